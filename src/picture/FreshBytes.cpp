#include "vellomar/FreshBytes.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace vellomar {

namespace {
#ifdef __linux__
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
#else
constexpr std::uintptr_t kHugePage = 1; // no huge pages asked for: no boundary to reach
#endif
} // namespace

TFreshBytes::TFreshBytes(std::size_t size) {
    const std::size_t slack = size >= kHugePage ? kHugePage - 1 : 0;
    if (size > std::numeric_limits<std::size_t>::max() - slack)
        throw std::bad_alloc();
    // A large block is fresh pages, which calloc does not write.
    block_.reset(static_cast<std::uint8_t*>(std::calloc(size + slack == 0 ? 1 : size + slack, 1)));
    if (!block_)
        throw std::bad_alloc();
    const auto at = reinterpret_cast<std::uintptr_t>(block_.get());
    data_ = block_.get() + (slack != 0 ? ((at + slack) & ~(kHugePage - 1)) - at : 0);
    size_ = size;
#ifdef __linux__
    // Advice, which may be ignored.
    if (slack != 0)
        madvise(data_, size & ~(kHugePage - 1), MADV_HUGEPAGE);
#endif
}

TFreshBytes::TFreshBytes(const TFreshBytes& other) : TFreshBytes(other.size_) {
    if (size_ != 0)
        std::memcpy(data_, other.data_, size_);
}

TFreshBytes& TFreshBytes::operator=(const TFreshBytes& other) {
    if (this != &other)
        *this = TFreshBytes(other);
    return *this;
}

void TFreshBytes::TFree::operator()(std::uint8_t* p) const noexcept { std::free(p); }

} // namespace vellomar
