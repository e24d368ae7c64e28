#pragma once

// PNG files built in code with known samples, for the loader tests and the fuzzer's seeds. The
// writer is our own (stored deflate blocks, filter 0, Adam7 when interlaced), so it shares no code
// with the decoder under test, and any field or chunk can be set to a wrong value.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "BitmapWriter.h"
#include "vellomar/RasterImage.h"

namespace vellomar::test {

enum TPngColourType : std::uint8_t { kPngGrey = 0, kPngRgb = 2, kPngPalette = 3, kPngGreyAlpha = 4, kPngRgba = 6 };

// Samples per pixel of a colour type.
int PngChannels(TPngColourType type);

// One pixel's samples in file order (grey; grey, alpha; red, green, blue; red, green, blue, alpha;
// or a palette index), each below 2 to the bit depth. Unused ones are ignored.
using TPngPixel = std::array<std::uint16_t, 4>;

struct TPngLayout {
    std::uint32_t width = 0; // as written in the header
    std::uint32_t height = 0;
    TPngColourType colourType = kPngRgb;
    std::uint8_t bitDepth = 8;
    bool interlaced = false;
    std::vector<TRGB> palette;              // a PLTE chunk when not empty
    std::optional<TBytes> transparency;     // the body of a tRNS chunk
    std::vector<TBytes> chunksBeforeData;   // whole chunks (PngChunk) written before the pixel data
    std::vector<std::vector<TPngPixel>> rows; // top row first; width x height of them
    std::size_t pixelChunkBytes = 0;          // the pixel data in IDAT chunks of that many bytes; 0: one
};

struct TPngFormat {
    TPngColourType type;
    std::uint8_t depth;
};

// Every colour type with every bit depth it allows.
inline constexpr TPngFormat kEveryPngFormat[] = {
    {kPngGrey, 1},      {kPngGrey, 2},      {kPngGrey, 4},    {kPngGrey, 8},     {kPngGrey, 16},
    {kPngRgb, 8},       {kPngRgb, 16},      {kPngPalette, 1}, {kPngPalette, 2},  {kPngPalette, 4},
    {kPngPalette, 8},   {kPngGreyAlpha, 8}, {kPngGreyAlpha, 16}, {kPngRgba, 8}, {kPngRgba, 16},
};

// A plain picture of that format with known samples: column 0 all zero, column 1 all at their
// maximum, the rest scattered over the range (at 16 bits with low bytes on both sides of 0x80,
// so rounding instead of taking the high byte shows). Palette pictures get a palette of 2 to the
// depth entries, 200 at depth 8, no two alike.
TPngLayout SamplePng(TPngColourType type, std::uint8_t depth, std::uint32_t width, std::uint32_t height);

// The whole file: signature, IHDR, the extra chunks, PLTE, tRNS, the IDAT chunks, IEND.
TBytes BuildPng(const TPngLayout& layout);

// An RGB PNG whose header declares that size, followed by a few bytes of pixel data: what a small
// file claiming a huge picture looks like.
TBytes PngBomb(std::uint32_t width, std::uint32_t height);

// A plain picture of that size, colour type (not palette) and depth whose every sample is 0, its
// pixel data deflated as long runs: about 1.6 bytes of file per 256 bytes of pixel data, so a large
// picture that decodes in full takes a small file.
TBytes PngOfZeros(std::uint32_t width, std::uint32_t height, TPngColourType type, std::uint8_t depth);

// A chunk: length, type, body and its CRC.
TBytes PngChunk(const std::string& type, std::span<const std::uint8_t> body);

// A zlib stream of the bytes in stored (uncompressed) blocks, as IDAT and iCCP hold.
TBytes StoredZlib(const TBytes& data);

// Offset of the first chunk of that type in a PNG file, or of the end when there is none.
std::size_t FindPngChunk(const TBytes& png, const std::string& type);

} // namespace vellomar::test
