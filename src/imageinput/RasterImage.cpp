#include "vellomar/RasterImage.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>

#include "ByteSource.h"
#include "PictureDecoder.h"
#include "vellomar/CheckedSize.h"

namespace vellomar {

namespace detail {

void* AllocateZeroedPixels(std::size_t bytes) {
    void* p = std::calloc(bytes, 1); // a large block is fresh pages, which calloc does not write
    if (p == nullptr && bytes != 0)
        throw std::bad_alloc();
#ifdef __linux__
    // Fewer, larger pages: a 12 MiB picture costs a few page faults instead of thousands. Only
    // whole huge pages inside the block can be huge, so a small block is left alone.
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(p) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE); // only advice
#endif
    return p;
}

void FreePixels(void* p) noexcept { std::free(p); }

} // namespace detail

TRasterImage::TRasterImage(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0)
        throw std::length_error("picture size is negative");
    // Beyond what the address space can hold: the same failure as any other lack of memory.
    const TCheckedSize bytes = TCheckedSize(3) * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (!bytes.AtMost(static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max())))
        throw std::bad_alloc();
    pixels_.resize(static_cast<std::size_t>(bytes.Value())); // black: the memory comes zeroed
    width_ = width;
    height_ = height;
    empty_ = false;
}

// Both decode into a new picture first, so a failure leaves this one as it was.
void TRasterImage::LoadFromFile(const std::string& fileName) {
    detail::TFileSource source(fileName);
    *this = detail::DecodePicture(source);
}

void TRasterImage::LoadFromMemory(std::span<const std::uint8_t> data) {
    detail::TMemorySource source(data);
    *this = detail::DecodePicture(source);
}

} // namespace vellomar
