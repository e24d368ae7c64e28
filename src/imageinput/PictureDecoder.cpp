#include "PictureDecoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "BitmapDecoder.h"
#include "vellomar/LoadErrors.h"
#include "vellomar/PictureLoading.h"
#if VELLOMAR_WITH_PNG_JPEG
#include "JpegDecoder.h"
#include "PngDecoder.h"
#endif

// The one place that knows the formats: their signatures and their header steps. A build without
// VELLOMAR_WITH_PNG_JPEG still tells PNG and JPEG files apart, so that their message names what
// the build lacks instead of calling them damaged bitmaps.
namespace vellomar::detail {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Start of image, then the first segment's marker.
constexpr std::array<std::uint8_t, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};

struct TFormat {
    const char* name;
    std::span<const std::uint8_t> signature;
    std::unique_ptr<TPictureDecoder> (*readHeader)(TByteSource&); // null: not in this build
};

#if VELLOMAR_WITH_PNG_JPEG
constexpr TFormat kFormats[] = {{"PNG", kPngSignature, ReadPngHeader}, {"JPEG", kJpegSignature, ReadJpegHeader}};
#else
constexpr TFormat kFormats[] = {{"PNG", kPngSignature, nullptr}, {"JPEG", kJpegSignature, nullptr}};
#endif

// Looks at the first bytes without consuming them: never at a file's name.
bool StartsWith(TByteSource& source, std::span<const std::uint8_t> signature) {
    return source.Ensure(signature.size()) >= signature.size() &&
           std::equal(signature.begin(), signature.end(), source.Data());
}

} // namespace

std::unique_ptr<TPictureDecoder> ReadPictureHeader(TByteSource& source) {
    if (source.Size() == 0)
        return nullptr;
    for (const TFormat& format : kFormats) {
        if (!StartsWith(source, format.signature))
            continue;
        if (format.readHeader == nullptr)
            throw ELoadError(std::string(format.name) + " images are not supported in this build", lfFormatNotBuilt);
        return format.readHeader(source);
    }
    // Anything else is read as a bitmap, whose errors then describe it.
    return ReadBitmapHeader(source);
}

TRasterImage DecodePicture(TByteSource& source) {
    const std::unique_ptr<TPictureDecoder> decoder = ReadPictureHeader(source);
    return decoder ? decoder->DecodePixels() : TRasterImage();
}

} // namespace vellomar::detail

namespace vellomar {

std::string ReadableFormats() {
    std::string names = "bitmap";
    auto left = std::count_if(std::begin(detail::kFormats), std::end(detail::kFormats),
                              [](const detail::TFormat& format) { return format.readHeader != nullptr; });
    for (const detail::TFormat& format : detail::kFormats) {
        if (format.readHeader == nullptr)
            continue;
        names += --left == 0 ? " or " : ", ";
        names += format.name;
    }
    return names;
}

} // namespace vellomar
