// Writes the seed corpora from the loader tests' sample bitmaps, and PNG and JPEG samples when
// they are read, one file each: the pictures themselves for bmp_fuzzer into BMP_FOLDER, and for
// convert_fuzzer into CONVERT_FOLDER each picture with settings and a mask (itself, another
// sample, or none) in that target's layout.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "BitmapWriter.h"
#include "SampleBitmaps.h"
#if VELLOMAR_WITH_PNG_JPEG
#include "JpegWriter.h"
#include "PngWriter.h"
#endif

namespace {

using vellomar::test::TBytes;

// convert_fuzzer's input: flags, PixelsPerLine, the picture's length, the picture, the mask.
TBytes ConvertInput(std::uint8_t flags, std::int32_t perLine, const TBytes& picture, const TBytes& mask) {
    const auto p = static_cast<std::uint32_t>(perLine);
    TBytes input = {flags,
                    static_cast<std::uint8_t>(p),
                    static_cast<std::uint8_t>(p >> 8),
                    static_cast<std::uint8_t>(p >> 16),
                    static_cast<std::uint8_t>(p >> 24),
                    static_cast<std::uint8_t>(picture.size()),
                    static_cast<std::uint8_t>(picture.size() >> 8)};
    input.insert(input.end(), picture.begin(), picture.end());
    input.insert(input.end(), mask.begin(), mask.end());
    return input;
}

#if VELLOMAR_WITH_PNG_JPEG
// Every PNG colour type and depth, plain and interlaced, with and without a transparency chunk,
// each kind of JPEG the loader decodes or refuses, and PNG files damaged after their pixels.
std::vector<TBytes> PngAndJpegSeeds() {
    namespace t = vellomar::test;
    std::vector<TBytes> seeds;
    for (const t::TPngFormat& f : t::kEveryPngFormat) {
        t::TPngLayout png = t::SamplePng(f.type, f.depth, 11, 9);
        seeds.push_back(t::BuildPng(png));
        png.interlaced = true;
        if (f.type == t::kPngPalette)
            png.transparency = TBytes{0, 128};
        else if (f.type == t::kPngGrey || f.type == t::kPngRgb)
            png.transparency = TBytes(f.type == t::kPngGrey ? 2 : 6, 0);
        seeds.push_back(t::BuildPng(png));
    }
    vellomar::TRasterImage picture(21, 13);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            picture.SetPixelColor(x, y, {static_cast<std::uint8_t>(x * 12), static_cast<std::uint8_t>(y * 19), 77});
    for (const t::TJpegKind kind : {t::TJpegKind::jkColour, t::TJpegKind::jkProgressive, t::TJpegKind::jkGrey,
                                    t::TJpegKind::jkCmyk})
        seeds.push_back(t::BuildJpeg(picture, kind, 80));
    // Many scans: within the library's 500 and beyond them.
    for (const int scans : {12, 501})
        seeds.push_back(t::ManyScanJpeg(21, 13, scans));
    // Damaged after the last pixel: the pixel data's and the end chunk's checksums wrong, the end
    // chunk missing, the file cut inside the Adler-32, the zlib stream without it; a palette index
    // beyond the palette; a PNG of zeros deflated as runs.
    const t::TPngLayout palette = t::SamplePng(t::kPngPalette, 8, 11, 9);
    const TBytes good = t::BuildPng(palette);
    const std::size_t iend = t::FindPngChunk(good, "IEND");
    const auto flipped = [&](std::size_t at) {
        TBytes bytes = good;
        bytes.at(at) ^= 0x01;
        return bytes;
    };
    seeds.push_back(flipped(iend - 1));
    seeds.push_back(flipped(good.size() - 1));
    seeds.push_back(t::Truncated(good, iend));
    seeds.push_back(t::Truncated(good, iend - 6));
    const std::size_t idat = t::FindPngChunk(good, "IDAT");
    TBytes noAdler(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(idat));
    const TBytes chunk = t::PngChunk("IDAT", TBytes(good.begin() + static_cast<std::ptrdiff_t>(idat + 8),
                                                    good.begin() + static_cast<std::ptrdiff_t>(iend - 8)));
    noAdler.insert(noAdler.end(), chunk.begin(), chunk.end());
    noAdler.insert(noAdler.end(), good.begin() + static_cast<std::ptrdiff_t>(iend), good.end());
    seeds.push_back(noAdler);
    t::TPngLayout outOfRange = palette;
    outOfRange.rows[4][5][0] = 250;
    seeds.push_back(t::BuildPng(outOfRange));
    seeds.push_back(t::PngOfZeros(300, 20, t::kPngRgba, 16));
    return seeds;
}
#endif

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BMP_FOLDER CONVERT_FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path bmpFolder = argv[1];
        const std::filesystem::path convertFolder = argv[2];
        std::filesystem::create_directories(bmpFolder);
        std::filesystem::create_directories(convertFolder);
        std::vector<TBytes> bitmaps;
        for (const auto& sample : vellomar::test::SampleBitmaps())
            bitmaps.push_back(vellomar::test::BuildBitmap(sample.layout));
#if VELLOMAR_WITH_PNG_JPEG
        for (TBytes& seed : PngAndJpegSeeds())
            bitmaps.push_back(std::move(seed));
#endif
        for (std::size_t i = 0; i < bitmaps.size(); ++i) {
            const std::string name = "seed-" + std::to_string(i);
            vellomar::test::WriteFileBytes(bmpFolder / name, bitmaps[i]);
            // Every style, both colour modes, both cases, padded or not, and a spread of line lengths
            // (7 lengths against 5 styles: every style meets every length).
            const auto flags = static_cast<std::uint8_t>((i / 5) % 2 << 6 | (i % 5) << 3 | (i & 3) | 4);
            const auto perLine = static_cast<std::int32_t>(i % 7) - 1;
            const TBytes& mask = i % 3 == 0 ? bitmaps[i] : i % 3 == 1 ? bitmaps[(i + 1) % bitmaps.size()] : TBytes{};
            vellomar::test::WriteFileBytes(convertFolder / name, ConvertInput(flags, perLine, bitmaps[i], mask));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
