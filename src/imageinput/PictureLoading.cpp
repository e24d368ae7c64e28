#include "vellomar/RasterImage.h"

#include <cstddef>
#include <limits>
#include <new>
#include <stdexcept>

#include "ByteSource.h"
#include "PictureDecoder.h"
#include "vellomar/CheckedSize.h"

namespace vellomar {

TRasterImage::TRasterImage(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0)
        throw std::length_error("picture size is negative");
    // Beyond what the address space can hold: the same failure as any other lack of memory.
    const TCheckedSize bytes = TCheckedSize(3) * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (!bytes.AtMost(static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max())))
        throw std::bad_alloc();
    pixels_.assign(static_cast<std::size_t>(bytes.Value()), 0);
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
