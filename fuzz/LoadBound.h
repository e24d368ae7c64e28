#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "vellomar/RasterImage.h"
#include "vellomar/SizeLimit.h"

namespace vellomar::fuzz {

// Memory is bounded: a loaded picture has no more pixels than the limit allows, or than its file
// holds at one bit per pixel at least.
inline bool WithinLoadBound(const TRasterImage& image, std::size_t fileBytes) {
    const auto pixels = static_cast<std::uint64_t>(image.Width()) * static_cast<std::uint64_t>(image.Height());
    return pixels <= std::max(kMaxPixelsNotInFile, 8 * std::uint64_t{fileBytes});
}

} // namespace vellomar::fuzz
