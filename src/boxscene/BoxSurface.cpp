/*
 * Turns texture values into opaque 0xFFRRGGBB surface pixels and builds smaller copies of them for
 * levels of detail. SurfaceOf checks that the texture's header agrees with its pixel count, then
 * passes each value through SurfaceColor and flips the rows so the top row comes first. HalfSize
 * averages 2 x 2 blocks of such a surface and can be applied again to its own result.
 */
#include "vellomar/BoxSurface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vellomar {

namespace {

// Material {}: diffuse colour 0.8 0.8 0.8.
constexpr double kDiffuse = 0.8;

// Alpha is always 0xFF, since any texture alpha has already been blended over black; each channel
// must already lie in 0 to 255.
std::uint32_t Opaque(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

std::uint32_t Channel(std::uint32_t value, int shift) { return value >> shift & 0xFFu; }

// Rounds to the nearest level: 255 * 0.8 = 204.
std::uint32_t Scaled(double level, double factor) { return static_cast<std::uint32_t>(std::lround(level * factor)); }

} // namespace

std::uint32_t SurfaceColor(std::uint32_t value, int components) {
    switch (components) {
    case 1: {
        // The single byte is an intensity that scales the diffuse grey, so 255 gives 204.
        const std::uint32_t grey = Scaled(Channel(value, 0), kDiffuse);
        return Opaque(grey, grey, grey);
    }
    case 2: {
        // The high byte is the intensity and the low byte the alpha: 0xFF80 gives 255 * 0.8 * 128
        // / 255 = 102.4, so 102.
        const std::uint32_t grey = Scaled(Channel(value, 8), kDiffuse * Channel(value, 0) / 255);
        return Opaque(grey, grey, grey);
    }
    case 3:
        return Opaque(Channel(value, 16), Channel(value, 8), Channel(value, 0));
    default: {
        // RGBA with alpha in the low byte: 0xFF000080 gives a red of 255 * 128 / 255 = 128.
        const double alpha = Channel(value, 0) / 255.0;
        return Opaque(Scaled(Channel(value, 24), alpha), Scaled(Channel(value, 16), alpha),
                      Scaled(Channel(value, 8), alpha));
    }
    }
}

TSurfaceImage SurfaceOf(const TSFImage& texture) {
    // The product is taken in 64 bits so that large dimensions cannot overflow before they are
    // compared with the pixel count.
    const bool usable = texture.Width > 0 && texture.Height > 0 && texture.Components >= 1 &&
                        texture.Components <= 4 &&
                        static_cast<std::uint64_t>(texture.Width) * static_cast<std::uint64_t>(texture.Height) ==
                            texture.Pixels.size();
    if (!usable) {
        const std::uint32_t grey = Scaled(255, kDiffuse);
        return {1, 1, {Opaque(grey, grey, grey)}};
    }
    TSurfaceImage image{texture.Width, texture.Height, std::vector<std::uint32_t>(texture.Pixels.size())};
    const auto width = static_cast<std::size_t>(texture.Width);
    for (std::size_t row = 0; row < static_cast<std::size_t>(texture.Height); ++row) {
        // The field runs from the bottom row up; the picture from the top row down.
        const std::uint32_t* from = texture.Pixels.data() + row * width;
        // The rows are mirrored: with Height 3, source row 0 lands in destination row 2.
        std::uint32_t* to = image.Pixels.data() + (static_cast<std::size_t>(texture.Height) - 1 - row) * width;
        std::transform(from, from + width, to,
                       [&](std::uint32_t value) { return SurfaceColor(value, texture.Components); });
    }
    return image;
}

TSurfaceImage HalfSize(const TSurfaceImage& image) {
    // Sizes round up, so a width of 5 becomes 3.
    TSurfaceImage half{(image.Width + 1) / 2, (image.Height + 1) / 2, {}};
    half.Pixels.reserve(static_cast<std::size_t>(half.Width) * static_cast<std::size_t>(half.Height));
    const auto at = [&](int x, int y) {
        return image.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) +
                            static_cast<std::size_t>(x)];
    };
    for (int y = 0; y < half.Height; ++y)
        for (int x = 0; x < half.Width; ++x) {
            // On an odd size the last column or row pairs with itself.
            const int right = std::min(2 * x + 1, image.Width - 1);
            const int below = std::min(2 * y + 1, image.Height - 1);
            const std::uint32_t quad[4] = {at(2 * x, 2 * y), at(right, 2 * y), at(2 * x, below), at(right, below)};
            std::uint32_t mean[3];
            for (int c = 0; c < 3; ++c) {
                std::uint32_t sum = 0;
                for (std::uint32_t pixel : quad) sum += Channel(pixel, 16 - 8 * c);
                // Adding 2 rounds the mean of four to the nearest value; a sum is at most 1020.
                mean[c] = (sum + 2) / 4;
            }
            half.Pixels.push_back(Opaque(mean[0], mean[1], mean[2]));
        }
    return half;
}

} // namespace vellomar
