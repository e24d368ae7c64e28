#pragma once

#include <cstdint>

#include "vellomar/RasterImage.h"
#include "vellomar/SizeLimit.h"

namespace vellomar::fuzz {

// Memory is bounded: a loaded picture has no more pixels than the limit allows.
inline bool WithinLoadBound(const TRasterImage& image) {
    return static_cast<std::uint64_t>(image.Width()) * static_cast<std::uint64_t>(image.Height()) <= kMaxPixels;
}

} // namespace vellomar::fuzz
