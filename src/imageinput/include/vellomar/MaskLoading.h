#pragma once

#include <cstdint>
#include <string>

#include "vellomar/RasterImage.h"

namespace vellomar {

// True exactly when a mask name is given and the use-mask flag is set.
bool MaskWanted(const std::string& maskFileName, bool useMask) noexcept;

// What became of a mask: kept, or dropped because it loaded Empty or has another size than the image.
enum class TMaskOutcome { Loaded, Empty, OtherSize };

struct TLoadedMask {
    TMaskOutcome Outcome;
    TRasterImage Picture; // Empty unless Outcome is Loaded
};

// Loads the mask for a loaded, non-Empty image. The size is compared from the mask's headers,
// before its pixels are decoded or the size limit applied (for a JPEG, from the segments up to its
// frame header: the rest of the file is read, and its other headers checked, only for a mask of the
// right size). Loader errors propagate. Telling the user is the caller's part.
TLoadedMask LoadMask(const std::string& maskFileName, std::int32_t width, std::int32_t height);
inline TLoadedMask LoadMask(const std::string& maskFileName, const TRasterImage& image) {
    return LoadMask(maskFileName, image.Width(), image.Height());
}

} // namespace vellomar
