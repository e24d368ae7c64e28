#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vellomar {

// The numbers of one SFImage field as read back from text: what a browser would take as the
// texture. The reader fills it; the converter writes it out as a picture and the window draws it.
struct TSFImage {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Components = 0; // 1 grey, 2 grey + alpha, 3 RGB, 4 RGBA; 0 for a 0 x 0 image
    // One value per pixel in the field's own order: bottom row first, left to right. The
    // components are packed high to low (0xRRGGBBAA for 4), each value below 2^(8 * Components).
    std::vector<std::uint32_t> Pixels;
    std::string DefName; // the DEF name of the PixelTexture node, when it has one
};

} // namespace vellomar
