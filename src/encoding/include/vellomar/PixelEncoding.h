#pragma once

#include <cstddef>
#include <cstdint>

#include "vellomar/ConvertOptions.h"
#include "vellomar/RasterImage.h"

namespace vellomar {

// Grey level: the integer BT.601 weights 77, 150, 29 (they add up to 256), rounded down.
constexpr std::uint8_t Luminance(TRGB c) noexcept {
    return static_cast<std::uint8_t>((77u * c.Red + 150u * c.Green + 29u * c.Blue) >> 8);
}

// 1 grey, 2 grey + alpha, 3 RGB, 4 RGB + alpha.
constexpr int ComponentCount(TColorMode mode, bool hasMask) noexcept {
    return (mode == cmGrayscale ? 1 : 3) + (hasMask ? 1 : 0);
}

// The colour part of a pixel value: the grey level, or 0xRRGGBB with red in the high byte.
constexpr std::uint32_t ColorValue(TRGB c, TColorMode mode) noexcept {
    return mode == cmGrayscale ? Luminance(c)
                               : (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
}

// Appends the mask's grey level as alpha in the low byte. Unsigned throughout: with four
// components a red of 0x80 or more gives a value of 0x80000000 or more, never a negative one.
constexpr std::uint32_t WithAlpha(std::uint32_t value, TRGB maskColor) noexcept {
    return (value << 8) | Luminance(maskColor);
}

// The value of pixel x of one row, given as TRasterImage::Row gives it (packed RGB triples, or
// BGR ones when blueFirst), and of the mask's row at the same position (null for no mask). The
// encoder reads its rows through this.
constexpr std::uint32_t RowPixelValue(const std::uint8_t* row, const std::uint8_t* maskRow, TColorMode mode,
                                      std::int32_t x, bool blueFirst = false) noexcept {
    const std::size_t at = 3 * static_cast<std::size_t>(x);
    const TRGB color = blueFirst ? TRGB{row[at + 2], row[at + 1], row[at]} : TRGB{row[at], row[at + 1], row[at + 2]};
    const std::uint32_t value = ColorValue(color, mode);
    return maskRow != nullptr ? WithAlpha(value, TRGB{maskRow[at], maskRow[at + 1], maskRow[at + 2]}) : value;
}

// The value of the pixel at (x, y). The mask is null or of the image's size. Only the tests ask
// for one pixel's value; the encoder reads whole rows through RowPixelValue.
inline std::uint32_t PixelValue(const TRasterImage& image, const TRasterImage* mask, TColorMode mode,
                                std::int32_t x, std::int32_t y) noexcept {
    return RowPixelValue(image.Row(y), mask != nullptr ? mask->Row(y) : nullptr, mode, x);
}

} // namespace vellomar
