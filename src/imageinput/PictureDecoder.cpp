#include "PictureDecoder.h"

#include "BitmapDecoder.h"

// The one place that knows the formats: their signatures and their header steps. Built without
// VELLOMAR_WITH_PNG_JPEG, PNG and JPEG files are not recognised, so they fail as unknown data.
#if VELLOMAR_WITH_PNG_JPEG
#include <algorithm>
#include <array>
#include <cstdint>

#include "JpegDecoder.h"
#include "PngDecoder.h"
#endif

namespace vellomar::detail {

#if VELLOMAR_WITH_PNG_JPEG
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Start of image, then the first segment's marker.
constexpr std::array<std::uint8_t, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};

// Looks at the first bytes without consuming them: never at a file's name.
template <std::size_t N>
bool StartsWith(TByteSource& source, const std::array<std::uint8_t, N>& signature) {
    return source.Ensure(N) >= N && std::equal(signature.begin(), signature.end(), source.Data());
}

} // namespace
#endif

std::unique_ptr<TPictureDecoder> ReadPictureHeader(TByteSource& source) {
    if (source.Size() == 0)
        return nullptr;
#if VELLOMAR_WITH_PNG_JPEG
    if (StartsWith(source, kPngSignature))
        return ReadPngHeader(source);
    if (StartsWith(source, kJpegSignature))
        return ReadJpegHeader(source);
#endif
    // Anything else is read as a bitmap, whose errors then describe it.
    return ReadBitmapHeader(source);
}

TRasterImage DecodePicture(TByteSource& source) {
    const std::unique_ptr<TPictureDecoder> decoder = ReadPictureHeader(source);
    return decoder ? decoder->DecodePixels() : TRasterImage();
}

} // namespace vellomar::detail
