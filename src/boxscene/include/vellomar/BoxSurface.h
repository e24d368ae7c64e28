#pragma once

#include <cstdint>
#include <vector>

#include "vellomar/SFImage.h"

namespace vellomar {

// The colour of the box's surface before lighting: Material {} (diffuse 0.8 grey) with the texture
// applied, its alpha already blended over the black background. 0xFFRRGGBB per pixel, top row
// first, as pictures are held.
struct TSurfaceImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
};

// The surface of one texture value: a 3- or 4-component value replaces the diffuse colour, a 1-
// or 2-component value (an intensity) scales it; the alpha of 2- and 4-component values then
// blends the colour over black.
std::uint32_t SurfaceColor(std::uint32_t value, int components);

// The surface of a whole texture. One without pixels (0 x 0, or an image whose numbers do not
// fit its header) leaves the box untextured: one pixel of the plain diffuse grey.
TSurfaceImage SurfaceOf(const TSFImage& texture);

// The image at half the size (rounded up), each pixel the mean of the up to four it covers: the
// next level of detail for a face that shows the texture smaller than it is.
TSurfaceImage HalfSize(const TSurfaceImage& image);

} // namespace vellomar
