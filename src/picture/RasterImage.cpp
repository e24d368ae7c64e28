#include "vellomar/RasterImage.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "vellomar/CheckedSize.h"

namespace vellomar {

namespace detail {

TPixelBytes::TPixelBytes(std::size_t size) {
    // A large block is fresh pages, which calloc does not write.
    data_.reset(static_cast<std::uint8_t*>(std::calloc(size == 0 ? 1 : size, 1)));
    if (!data_)
        throw std::bad_alloc();
    size_ = size;
#ifdef __linux__
    // Only whole huge pages inside the block can be huge; this is advice, and may be ignored.
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto at = reinterpret_cast<std::uintptr_t>(data_.get());
    const std::uintptr_t begin = (at + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (at + size) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

TPixelBytes::TPixelBytes(const TPixelBytes& other) : TPixelBytes(other.size_) {
    std::memcpy(data(), other.data(), size_);
}

TPixelBytes& TPixelBytes::operator=(const TPixelBytes& other) {
    if (this != &other)
        *this = TPixelBytes(other);
    return *this;
}

void TPixelBytes::TFree::operator()(std::uint8_t* p) const noexcept { std::free(p); }

} // namespace detail

TRasterImage::TRasterImage(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0)
        throw std::length_error("picture size is negative");
    // Beyond what the address space can hold: the same failure as any other lack of memory.
    const TCheckedSize bytes = TCheckedSize(3) * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (!bytes.AtMost(static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max())))
        throw std::bad_alloc();
    pixels_ = detail::TPixelBytes(static_cast<std::size_t>(bytes.Value())); // black
    width_ = width;
    height_ = height;
    empty_ = false;
}

} // namespace vellomar
