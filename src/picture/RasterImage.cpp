#include "vellomar/RasterImage.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>

#include "vellomar/CheckedSize.h"

namespace vellomar {

TRasterImage::TRasterImage(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0)
        throw std::length_error("picture size is negative");
    // Beyond what the address space can hold: the same failure as any other lack of memory.
    const TCheckedSize bytes = TCheckedSize(3) * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (!bytes.AtMost(static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max())))
        throw std::bad_alloc();
    pixels_ = TFreshBytes(static_cast<std::size_t>(bytes.Value())); // black
    width_ = width;
    height_ = height;
    empty_ = false;
}

} // namespace vellomar
