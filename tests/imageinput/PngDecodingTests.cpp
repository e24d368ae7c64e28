// PNG pictures: every colour type and bit depth, plain and interlaced, what is left out of the
// colours, and damaged files.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PngWriter.h"
#include "RefusedFiles.h"
#include "TestImages.h"
#include "vellomar/LoadErrors.h"
#include "vellomar/PictureLoading.h"
#include "vellomar/RasterImage.h"

namespace vellomar {
namespace {

using test::BuildPng;
using test::PixelRows;
using test::PngChunk;
using test::TBytes;
using test::TPngLayout;
using test::TPngPixel;
using TRows = std::vector<std::vector<TRGB>>;

// Reads from memory, so no file name takes part in choosing the reader.
TRasterImage Load(const TBytes& bytes) {
    return LoadPictureMemory(bytes);
}

// The colours the rules give: palette entries, grey widened to 8 bits and copied to red, green
// and blue, 16-bit samples narrowed to their high byte, alpha left out.
TRows Expected(const TPngLayout& layout) {
    // Widens a sample to 8 bits. At depth 4, 9 becomes 9 * 255 / 15 = 153. At depth 1, 1 becomes
    // 255. At depth 16, 0xABCD becomes its high byte 0xAB.
    const auto eight = [&](std::uint16_t v) {
        if (layout.bitDepth == 16)
            return static_cast<std::uint8_t>(v >> 8);
        return static_cast<std::uint8_t>(v * 255u / ((1u << layout.bitDepth) - 1));
    };
    TRows rows;
    for (const auto& row : layout.rows) {
        rows.emplace_back();
        for (const TPngPixel& p : row) {
            switch (layout.colourType) {
            // at() throws for an index past the palette, so a sample layout with a bad index fails
            // loudly and nothing is read out of bounds.
            case test::kPngPalette: rows.back().push_back(layout.palette.at(p[0])); break;
            case test::kPngGrey:
            // Only p[0] is used, so the alpha sample of grey-alpha pixels never reaches the
            // result.
            case test::kPngGreyAlpha: rows.back().push_back({eight(p[0]), eight(p[0]), eight(p[0])}); break;
            case test::kPngRgb:
            // The fourth sample of RGBA pixels is never read, which is how alpha is left out.
            case test::kPngRgba: rows.back().push_back({eight(p[0]), eight(p[1]), eight(p[2])}); break;
            }
        }
    }
    return rows;
}

// 11 x 9 fills every Adam7 pass and ends rows inside a byte; 1 x 1 and 3 x 2 leave passes empty.
TEST(Png, EveryColourTypeAndDepthPlainAndInterlaced) {
    struct TSize {
        std::uint32_t width, height;
    };
    // Each format is decoded six times: three sizes, each plain and interlaced.
    for (const test::TPngFormat& f : test::kEveryPngFormat)
        for (const TSize size : {TSize{11, 9}, TSize{1, 1}, TSize{3, 2}})
            for (const bool interlaced : {false, true}) {
                TPngLayout layout = test::SamplePng(f.type, f.depth, size.width, size.height);
                layout.interlaced = interlaced;
                // The pixel data in pieces of 7 bytes, with empty chunks between, for some.
                layout.pixelChunkBytes = interlaced == (size.width == 11) ? 7 : 0;
                // The trace names the format, size and layout, so a failure among the many decodes
                // says which one failed.
                SCOPED_TRACE(testing::Message() << "colour type " << int{f.type} << ", depth " << int{f.depth} << ", "
                                                << size.width << " x " << size.height << (interlaced ? ", interlaced" : "")
                                                << (layout.pixelChunkBytes != 0 ? ", pixel data in pieces" : ""));
                const TRasterImage image = Load(BuildPng(layout));
                EXPECT_EQ(PixelRows(image), Expected(layout));
            }
}

TEST(Png, GammaProfileAndTransparencyDoNotChangeTheColours) {
    const TBytes gamma = PngChunk("gAMA", TBytes{0, 0, 0x58, 0xCA}); // 0.22727: would darken
    const TBytes chromaticities = PngChunk("cHRM", TBytes(32, 0x10));
    // The iCCP data is a one-letter profile name, its terminating zero, compression method 0, then
    // a zlib stream of 200 bytes.
    TBytes profile{'p', 0, 0};
    const TBytes compressed = test::StoredZlib(TBytes(200, 0x42));
    profile.insert(profile.end(), compressed.begin(), compressed.end());
    const TBytes iccp = PngChunk("iCCP", profile);

    struct Case {
        const char* name;
        TPngLayout layout;
    };
    std::vector<Case> cases = {
        {"rgb", test::SamplePng(test::kPngRgb, 8, 5, 3)},
        {"palette", test::SamplePng(test::kPngPalette, 4, 5, 3)},
        {"grey", test::SamplePng(test::kPngGrey, 8, 5, 3)},
    };
    // For RGB, the transparency chunk holds three 16-bit samples. For grey, below, it holds one
    // 16-bit sample.
    cases[0].layout.transparency = TBytes{0, 0, 0, 0, 0, 0}; // black is transparent
    cases[1].layout.transparency = TBytes{0, 0, 0, 128};     // entries 0 to 2 clear, 3 half
    cases[2].layout.transparency = TBytes{0, 0};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same three chunks go before the pixel data in every case. Expected ignores them all,
        // so the decoded colours must come out untouched.
        c.layout.chunksBeforeData = {gamma, chromaticities, iccp};
        EXPECT_EQ(PixelRows(Load(BuildPng(c.layout))), Expected(c.layout));
    }
}

// Bytes after the end of the pixel data's zlib stream, in its last chunk and in a chunk of their
// own, are read, their CRCs checked, and otherwise left alone.
TEST(Png, PixelDataAfterTheStreamsEndIsIgnored) {
    const TPngLayout layout = test::SamplePng(test::kPngRgb, 8, 5, 3);
    const TBytes good = BuildPng(layout);
    // The offsets point at the start of a chunk. Adding 8 skips its length and type fields, and
    // subtracting 4 from IEND drops IDAT's CRC, which leaves the bare zlib stream.
    const std::size_t idat = test::FindPngChunk(good, "IDAT");
    const std::size_t iend = test::FindPngChunk(good, "IEND");
    TBytes zlib(good.begin() + static_cast<std::ptrdiff_t>(idat + 8), good.begin() + static_cast<std::ptrdiff_t>(iend - 4));
    // Three bytes follow the stream's end inside the same chunk.
    zlib.insert(zlib.end(), {1, 2, 3});
    TBytes bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(idat));
    // A second IDAT holds two further bytes after the stream has ended. PngChunk gives both chunks
    // correct CRCs, so they must be read and then ignored.
    for (const TBytes& chunk : {PngChunk("IDAT", zlib), PngChunk("IDAT", TBytes{4, 5})})
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    bytes.insert(bytes.end(), good.begin() + static_cast<std::ptrdiff_t>(iend), good.end());
    EXPECT_EQ(PixelRows(Load(bytes)), Expected(layout));
}

// Each case holds damaged bytes, the text the user is shown, and the error code.
std::vector<test::TRefusedFile> BadFiles() {
    TPngLayout palette = test::SamplePng(test::kPngPalette, 8, 6, 4);
    const TBytes good = BuildPng(palette);
    const std::size_t plte = test::FindPngChunk(good, "PLTE");
    const std::size_t idat = test::FindPngChunk(good, "IDAT");
    // Changes a copy of the layout and rebuilds it, so every CRC is correct and only the content
    // is wrong.
    const auto with = [&](auto change) {
        TPngLayout layout = palette;
        change(layout);
        return BuildPng(layout);
    };
    // XORs bits at one byte offset without recomputing any CRC or Adler-32, so it is the checksums
    // that must catch the change.
    const auto flipped = [&](std::size_t at, std::uint8_t bits) {
        TBytes bytes = good;
        bytes.at(at) ^= bits;
        return bytes;
    };
    // IDAT holding a complete zlib stream of only the first row.
    TBytes oneRow = good;
    {
        // One scanline is a filter byte of 0 followed by six 8-bit palette indices, all 1. The
        // picture is 6 x 4, so the stream ends three rows early.
        TBytes scanline(1 + 6, 1);
        scanline[0] = 0;
        TBytes chunk = PngChunk("IDAT", test::StoredZlib(scanline));
        const std::size_t iend = test::FindPngChunk(good, "IEND");
        // Every byte from the first IDAT up to IEND is replaced by the one short chunk.
        oneRow.erase(oneRow.begin() + static_cast<std::ptrdiff_t>(idat), oneRow.begin() + static_cast<std::ptrdiff_t>(iend));
        oneRow.insert(oneRow.begin() + static_cast<std::ptrdiff_t>(idat), chunk.begin(), chunk.end());
    }
    // The pixel data's zlib stream (stored blocks) ends with its 4-byte Adler-32, the chunk with
    // its CRC; IEND follows.
    const std::size_t iend = test::FindPngChunk(good, "IEND");
    // The last 8 bytes before IEND are the stream's Adler-32, followed by IDAT's CRC.
    const std::size_t adler = iend - 8;
    const auto withIdat = [&](const TBytes& zlib) {
        TBytes bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(idat));
        const TBytes chunk = PngChunk("IDAT", zlib);
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
        bytes.insert(bytes.end(), good.begin() + static_cast<std::ptrdiff_t>(iend), good.end());
        return bytes;
    };
    const TBytes zlib(good.begin() + static_cast<std::ptrdiff_t>(idat + 8), good.begin() + static_cast<std::ptrdiff_t>(iend - 4));
    TPngLayout outOfRange = palette;
    // This index lies in row 2, column 3.
    outOfRange.rows[2][3][0] = 250; // 200 entries
    // Files cut before the pixel data give the read-error text and a truncated header. Files cut
    // inside or after it give the invalid-file text and truncated pixels.
    return {
        {"signature only", test::Truncated(good, 8), test::kReadErrorText, lfTruncatedHeader},
        {"ends inside the header chunk", test::Truncated(good, 20), test::kReadErrorText, lfTruncatedHeader},
        {"ends inside the palette", test::Truncated(good, plte + 20), test::kReadErrorText, lfTruncatedHeader},
        {"ends before the pixel data", test::Truncated(good, idat), test::kReadErrorText, lfTruncatedHeader},
        {"ends inside the pixel data", test::Truncated(good, idat + 40), test::kInvalidText, lfTruncatedPixels},
        {"too few rows of pixel data", oneRow, test::kInvalidText, lfBadPixelData},
        {"header checksum wrong", flipped(20, 0x01), test::kInvalidText, lfBadHeader},
        {"pixel data checksum wrong", flipped(idat + 30, 0x01), test::kInvalidText, lfBadPixelData},
        {"pixel data chunk's checksum wrong", flipped(iend - 1, 0x01), test::kInvalidText, lfBadPixelData},
        {"unused chunk's checksum wrong", [&] {
             TPngLayout layout = palette;
             layout.chunksBeforeData = {PngChunk("tEXt", TBytes{'a', 0, 'b'})};
             TBytes bytes = BuildPng(layout);
             // The tEXt data is 3 bytes at offsets 8 to 10, so its CRC takes offsets 11 to 14.
             // Offset 14 is the CRC's last byte.
             bytes.at(test::FindPngChunk(bytes, "tEXt") + 14) ^= 0x01;
             return bytes;
         }(), test::kInvalidText, lfBadHeader},
        {"second of several pixel data chunks' checksum wrong", [&] {
             TPngLayout layout = palette;
             layout.pixelChunkBytes = 10;
             TBytes bytes = BuildPng(layout);
             // Each full piece takes 12 bytes of length, type and CRC plus 10 bytes of data, and
             // an empty chunk takes 12.
             const std::size_t second = test::FindPngChunk(bytes, "IDAT") + 12 + 10 + 12; // after an empty one
             // Offset 12 + 10 - 1 from the second data chunk's start is the last byte of its CRC.
             bytes.at(second + 12 + 10 - 1) ^= 0x01;
             return bytes;
         }(), test::kInvalidText, lfBadPixelData},
        {"end chunk's checksum wrong", flipped(good.size() - 1, 0x01), test::kInvalidText, lfBadPixelData},
        {"end chunk missing", test::Truncated(good, iend), test::kInvalidText, lfTruncatedPixels},
        {"cut inside the end chunk", test::Truncated(good, iend + 6), test::kInvalidText, lfTruncatedPixels},
        {"cut inside the pixel data chunk's checksum", test::Truncated(good, iend - 2), test::kInvalidText,
         lfTruncatedPixels},
        {"cut inside the Adler-32", test::Truncated(good, adler + 2), test::kInvalidText, lfTruncatedPixels},
        {"cut after the last pixel byte", test::Truncated(good, adler), test::kInvalidText, lfTruncatedPixels},
        {"cut after the last pixel byte, a pixel bit flipped", test::Truncated(flipped(adler - 5, 0x10), adler),
         test::kInvalidText, lfTruncatedPixels},
        {"zlib stream without its Adler-32", withIdat(TBytes(zlib.begin(), zlib.end() - 4)), test::kInvalidText,
         lfBadPixelData},
        {"Adler-32 wrong", withIdat([&] {
             TBytes z = zlib;
             z.back() ^= 0x01;
             return z;
         }()), test::kInvalidText, lfBadPixelData},
        {"palette index beyond the palette", BuildPng(outOfRange), test::kInvalidText, lfBadPixelData},
        {"reserved deflate block type", flipped(idat + 10, 0x06), test::kInvalidText, lfBadPixelData},
        {"width 0", with([](TPngLayout& l) { l.width = 0; l.rows.assign(4, {}); }), test::kInvalidText, lfBadHeader},
        {"no such bit depth for colour", with([](TPngLayout& l) { l.colourType = test::kPngRgb; l.bitDepth = 4; }),
         test::kInvalidText, lfBadHeader},
        {"palette picture without palette", with([](TPngLayout& l) { l.palette.clear(); }), test::kInvalidText, lfBadHeader},
        {"first chunk not the header", [&] {
             TBytes bytes = good;
             // Offset 12 is the first letter of the first chunk's type, after the 8-byte signature
             // and 4-byte length.
             bytes[12] = 'X';
             return bytes;
         }(), test::kInvalidText, lfBadHeader},
        // Compressed pixels can declare any size in a few bytes: beyond the limit nothing is
        // allocated or decoded.
        {"8193 x 8192", test::PngBomb(8193, 8192), test::kTooLargeText, lfTooLarge},
        {"2^20 square", test::PngBomb(1u << 20, 1u << 20), test::kTooLargeText, lfTooLarge},
        // Rows longer than the library's own arithmetic takes are refused by its header check.
        {"one row of 2^31 - 1", test::PngBomb(0x7FFFFFFF, 1), test::kInvalidText, lfBadHeader},
    };
}

TEST(Png, DamagedFilesGiveOneCleanError) {
    // Every case from BadFiles is passed with its expected text and code.
    test::ExpectRefused(BadFiles());
}

} // namespace
} // namespace vellomar
