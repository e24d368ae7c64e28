#pragma once

#include <cstddef>
#include <cstdint>

#include "vellomar/FreshBytes.h"

namespace vellomar {

struct TRGB {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;

    friend bool operator==(const TRGB&, const TRGB&) = default;
};

// One picture as a grid of 8-bit red, green and blue, row 0 at the top. The loader makes it from
// a file (PictureLoading.h), the encoder reads it; it knows nothing of files itself.
// Pixels are stored as packed RGB triples, rows top-down with no padding, so a row is
// one contiguous run of 3 * Width bytes.
class TRasterImage {
public:
    // An Empty picture: loading produced no image.
    TRasterImage() = default;
    // A black picture of the given size. Throws std::length_error for a negative size and
    // std::bad_alloc when it does not fit in memory.
    TRasterImage(std::int32_t width, std::int32_t height);

    std::int32_t Width() const noexcept { return width_; }
    std::int32_t Height() const noexcept { return height_; }
    bool Empty() const noexcept { return empty_; }

    // One pixel at a time, for tests, fuzzers and fixtures that build or check a few pixels; the
    // decoders and the encoder work on whole rows. Defined for 0 <= x < Width and 0 <= y < Height.
    TRGB PixelColor(std::int32_t x, std::int32_t y) const noexcept {
        const std::uint8_t* p = Row(y) + 3 * static_cast<std::size_t>(x);
        return TRGB{p[0], p[1], p[2]};
    }
    void SetPixelColor(std::int32_t x, std::int32_t y, TRGB c) noexcept {
        std::uint8_t* p = Row(y) + 3 * static_cast<std::size_t>(x);
        p[0] = c.Red;
        p[1] = c.Green;
        p[2] = c.Blue;
    }

    // The 3 * Width bytes of row y, red first.
    const std::uint8_t* Row(std::int32_t y) const noexcept {
        return pixels_.data() + RowBytes() * static_cast<std::size_t>(y);
    }
    std::uint8_t* Row(std::int32_t y) noexcept {
        return pixels_.data() + RowBytes() * static_cast<std::size_t>(y);
    }
    std::size_t RowBytes() const noexcept { return 3 * static_cast<std::size_t>(width_); }

private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    bool empty_ = true;
    TFreshBytes pixels_;
};

} // namespace vellomar
