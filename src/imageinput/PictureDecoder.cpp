#include "PictureDecoder.h"

#include "BitmapDecoder.h"
#include "vellomar/BitmapErrors.h"

// The one place that knows the formats: their signatures and their readers. Built without
// VELLOMAR_WITH_PNG_JPEG, PNG and JPEG files are not recognised, so they fail as unknown data.
#if VELLOMAR_WITH_PNG_JPEG
#include <algorithm>
#include <array>

#include "JpegReader.h"
#include "PngReader.h"
#endif

namespace vellomar::detail {
namespace {

#if VELLOMAR_WITH_PNG_JPEG

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Start of image, then the first segment's marker.
constexpr std::array<std::uint8_t, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};

// Looks at the first bytes without consuming them: never at a file's name.
template <std::size_t N>
bool StartsWith(TByteSource& source, const std::array<std::uint8_t, N>& signature) {
    return source.Ensure(N) >= N && std::equal(signature.begin(), signature.end(), source.Data());
}

template <class TReader>
void CheckSize(const TReader& reader, std::uint64_t maxPixels) {
    if (static_cast<std::uint64_t>(reader.Width()) * static_cast<std::uint64_t>(reader.Height()) > maxPixels)
        throw EInvalidGraphic();
}

#endif

} // namespace

TRasterImage DecodePicture(TByteSource& source, std::uint64_t maxPixels, [[maybe_unused]] TPictureUse use) {
#if VELLOMAR_WITH_PNG_JPEG
    if (StartsWith(source, kPngSignature)) {
        TPngReader reader(source);
        CheckSize(reader, maxPixels);
        return use == TPictureUse::puMask && reader.HasAlpha() ? reader.Alpha() : reader.Colours();
    }
    if (StartsWith(source, kJpegSignature)) {
        TJpegReader reader(source);
        CheckSize(reader, maxPixels);
        return reader.Colours();
    }
#endif
    // Anything else is read as a bitmap, whose errors then describe it.
    return DecodeBitmap(source, maxPixels);
}

} // namespace vellomar::detail
