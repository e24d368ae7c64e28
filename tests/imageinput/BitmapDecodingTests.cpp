// Decoding bitmap bytes: every accepted layout, the colours, the errors and hostile sizes.
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BitmapWriter.h"
#include "SampleBitmaps.h"
#include "TestImages.h"
#include "vellomar/LoadErrors.h"
#include "vellomar/PictureLoading.h"
#include "vellomar/RasterImage.h"
#include "vellomar/SizeLimit.h"

namespace vellomar {
namespace {

using test::BuildBitmap;
using test::kBiBitFields;
using test::kBiRle4;
using test::kBiRle8;
using test::PackRows;
using test::TBitmapLayout;
using test::TBytes;
using TRows = std::vector<std::vector<TRGB>>;
using TValues = std::vector<std::vector<std::uint32_t>>;

// Palette entries 0, 1 and 2 of the sample table. The cases below use them as the colours for
// indices 0 to 2, so an expected row reads directly as the indices the decoder should have picked.
constexpr TRGB P0 = test::kSamplePalette[0];
constexpr TRGB P1 = test::kSamplePalette[1];
constexpr TRGB P2 = test::kSamplePalette[2];

// Collects the colours row by row with y = 0 first, which is the top row (see
// TopLeftPixelIsTheFirstOfTheTopRow). Expected tables are therefore written top row first,
// whatever order the file stores them in. An image of height 0 gives an empty table.
TRows PixelsOf(const TRasterImage& image) {
    TRows rows(static_cast<std::size_t>(image.Height()));
    for (std::int32_t y = 0; y < image.Height(); ++y)
        for (std::int32_t x = 0; x < image.Width(); ++x)
            rows[static_cast<std::size_t>(y)].push_back(image.PixelColor(x, y));
    return rows;
}

TRasterImage Load(const TBytes& bytes) {
    return LoadPictureMemory(bytes);
}

TEST(Bitmap, ZeroBytesLoadAsEmpty) {
    // Starts from a non-empty 2 x 2 image so the assignment must really replace it. An empty
    // result cannot be the default-constructed state left in place.
    TRasterImage image(2, 2);
    image = LoadPictureMemory({});
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
}

TEST(Bitmap, LoadsEveryAcceptedVariant) {
    // Each sample's expected table gives the size: its row count is the height and its first row's
    // length is the width. So every sample needs at least one expected row.
    for (const test::TSampleBitmap& c : test::SampleBitmaps()) {
        SCOPED_TRACE(c.name);
        const TRasterImage image = Load(BuildBitmap(c.layout));
        ASSERT_FALSE(image.Empty());
        EXPECT_EQ(image.Width(), static_cast<std::int32_t>(c.expected[0].size()));
        EXPECT_EQ(image.Height(), static_cast<std::int32_t>(c.expected.size()));
        EXPECT_EQ(PixelsOf(image), c.expected);
    }
}

TEST(Bitmap, TopDownEqualsBottomUp) {
    // Three 3 x 3 value tables, one per storage kind. Indexed rows use only 0 and 1 so they fit
    // even at 1 bit per pixel; the others mix extremes with asymmetric values, so a flipped or
    // shifted row would show.
    const TValues rows24 = {{0xFF0000, 0x00FF00, 0x0000FF}, {0x102030, 0x405060, 0x708090}, {0, 0xFFFFFF, 1}};
    const TValues rowsIndexed = {{1, 0, 1}, {0, 1, 1}, {1, 1, 0}};
    const TValues rows16 = {{0x7C00, 0x03E0, 0x001F}, {0x1234, 0x4321, 0}, {0x7FFF, 1, 2}};
    const TValues rows32 = {{0xFF0000, 0x00FF00, 0x0000FF}, {1, 2, 3}, {0x11223344, 0, 0xFFFFFF}};
    struct Case {
        std::uint16_t bpp;
        const TValues& rows;
    };
    // Case holds a reference to one of the tables above, which outlive the loop. The braced list
    // of Case objects lives for the whole loop too.
    for (const Case& c : {Case{1, rowsIndexed}, Case{4, rowsIndexed}, Case{8, rowsIndexed}, Case{16, rows16},
                          Case{24, rows24}, Case{32, rows32}}) {
        SCOPED_TRACE(c.bpp);
        TBitmapLayout bottomUp = test::BitmapLayout(3, 3, c.bpp, PackRows(c.rows, c.bpp));
        // Indexed depths need a colour table; two entries cover indices 0 and 1, and colorsUsed
        // says so.
        if (c.bpp <= 8) {
            bottomUp.palette = {P0, P1};
            bottomUp.colorsUsed = 2;
        }
        TBitmapLayout topDown = bottomUp;
        // A negative height marks the rows as stored top first. PackRows is called again with true
        // so the bytes really are in that order, and only the interpretation must make the two
        // files decode alike.
        topDown.height = -3;
        topDown.pixels = PackRows(c.rows, c.bpp, true);
        const TRasterImage a = Load(BuildBitmap(bottomUp));
        const TRasterImage b = Load(BuildBitmap(topDown));
        // The decoded height is the magnitude, 3, not the stored -3.
        EXPECT_EQ(b.Height(), 3);
        EXPECT_EQ(PixelsOf(a), PixelsOf(b));
    }
}

TEST(Bitmap, TopLeftPixelIsTheFirstOfTheTopRow) {
    const TValues rows = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
    for (bool topDown : {false, true}) {
        // Red (0xFF0000) is the first value of the top row in both orders. A bottom-up file stores
        // it in its last row, a top-down file in its first.
        TBitmapLayout s = test::BitmapLayout(2, topDown ? -2 : 2, 24, PackRows(rows, 24, topDown));
        EXPECT_EQ(Load(BuildBitmap(s)).PixelColor(0, 0), test::kRed) << "top-down " << topDown;
    }
}

// Bit-field widening: the field is repeated from its top bit until 8 bits are filled; wider
// fields keep their top 8 bits. Shown on the red component of a 32-bit pixel; the green and
// blue masks are 0, which reads as 0.
TEST(Bitmap, WidensBitFieldsByReplication) {
    struct Case {
        std::uint32_t mask;
        std::uint32_t pixel;
        std::uint8_t red;
    };
    // Traced examples. 0x1F with 0x10 is the 5-bit value 10000, repeated as 10000 100 = 132. 0x7E0
    // with 0x400 is shifted down 5 to the 6-bit value 100000, giving 100000 10 = 130. 0xFFF with
    // 0xABC keeps the top 8 bits 0xAB.
    const Case cases[] = {
        {0x1, 0x1, 255},                    // 1 bit
        {0x1, 0x0, 0},                      //
        {0x70, 0x40, 0b10010010},           // 3 bits, 100 -> 100 100 10
        {0x70, 0x70, 255},                  //
        {0x1F, 0x10, 132},                  // 5 bits
        {0x1F, 0x1F, 255},                  //
        {0x7E0, 0x400, 130},                // 6 bits, shifted
        {0x7F, 0x7F, 255},                  // 7 bits
        {0xFF00, 0x5A00, 0x5A},             // 8 bits: as stored
        {0xFFF, 0xABC, 0xAB},               // 12 bits: top 8
        {0xFFFFFFFF, 0x80000000, 0x80},     // 32 bits
        {0xFFFFFFFF, 0xFFFFFFFF, 255},      //
    };
    for (const Case& c : cases) {
        // A single 32-bit pixel whose only non-zero mask is red, so green and blue must come out
        // 0.
        TBitmapLayout s = test::BitmapLayout(1, 1, 32, PackRows({{c.pixel}}, 32));
        s.compression = kBiBitFields;
        s.masks = {{c.mask, 0, 0}};
        EXPECT_EQ(Load(BuildBitmap(s)).PixelColor(0, 0), (TRGB{c.red, 0, 0}))
            << std::hex << "mask 0x" << c.mask << " pixel 0x" << c.pixel;
    }
}

TEST(Bitmap, ColourIndexBeyondTheTableIsBlack) {
    // Index 200 lies past the two-entry table; both the uncompressed and the run-length path must
    // give black rather than read outside it.
    TBitmapLayout uncompressed = test::BitmapLayout(3, 1, 8, PackRows({{0, 1, 200}}, 8));
    uncompressed.palette = {P0, P1};
    uncompressed.colorsUsed = 2;
    EXPECT_EQ(PixelsOf(Load(BuildBitmap(uncompressed))), (TRows{{P0, P1, test::kBlack}}));

    TBitmapLayout rle = uncompressed;
    rle.compression = kBiRle8;
    // Codes for the 3 x 1 picture: one pixel of index 1, then two pixels of index 9 (beyond the
    // table, so black), then end of bitmap.
    rle.pixels = {1, 1, 2, 9, 0, 1};
    EXPECT_EQ(PixelsOf(Load(BuildBitmap(rle))), (TRows{{P1, test::kBlack, test::kBlack}}));
}

// RLE codes that reach outside the picture are cut at its edges; what they never set keeps
// entry 0. The picture is 3 x 2, stored bottom row first.
TEST(Bitmap, RunLengthCodesStayInsideThePicture) {
    struct Case {
        const char* name;
        TBytes codes;
        TRows expected;
    };
    // Trace of the first case. The run of 10 pixels of index 1 fills the 3-pixel bottom row and
    // stops. End of line moves to the top row, one pixel of index 2 lands at x = 0, and end of
    // bitmap leaves the rest at entry 0. That gives {P2, P0, P0} on top and {P1, P1, P1} below.
    const Case cases[] = {
        {"run past the right edge does not wrap", {10, 1, 0, 0, 1, 2, 0, 1}, {{P2, P0, P0}, {P1, P1, P1}}},
        {"literal past the right edge", {0, 5, 1, 2, 1, 2, 1, 0, 0, 0, 2, 2, 0, 1}, {{P2, P2, P0}, {P1, P2, P1}}},
        {"delta past the right edge", {0, 2, 7, 0, 2, 1, 0, 0, 1, 1, 0, 1}, {{P1, P0, P0}, {P0, P0, P0}}},
        {"delta past the top", {0, 2, 0, 5, 1, 1, 0, 1}, {{P0, P0, P0}, {P0, P0, P0}}},
        {"delta to the top row", {0, 2, 1, 1, 1, 2, 0, 1}, {{P0, P2, P0}, {P0, P0, P0}}},
        {"end of line past the last row", {0, 0, 0, 0, 0, 0, 0, 0, 3, 1}, {{P0, P0, P0}, {P0, P0, P0}}},
        {"every row ended, no end of bitmap", {3, 1, 0, 0, 3, 2, 0, 0}, {{P2, P2, P2}, {P1, P1, P1}}},
        {"end of bitmap at once", {0, 1}, {{P0, P0, P0}, {P0, P0, P0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An 8-bit RLE picture 3 wide and 2 high with a three-entry table, so every index used by
        // the codes is valid.
        TBitmapLayout s = test::BitmapLayout(3, 2, 8, c.codes);
        s.compression = kBiRle8;
        s.palette = {P0, P1, P2};
        s.colorsUsed = 3;
        EXPECT_EQ(PixelsOf(Load(BuildBitmap(s))), c.expected);
    }
}

// The exact texts a user sees; RefusesBadFiles compares them character for character with
// ELoadError::Message.
constexpr const char* kRead = "Stream read error";
constexpr const char* kInvalid = "Bitmap image is not valid";
constexpr const char* kTooLarge = "Bitmap image is too large";

// The message the user sees, and the reason that tells which check refused the file.
struct TBadCase {
    const char* name;
    TBytes bytes;
    const char* message;
    TLoadFailure reason;
};

// Overwrites consecutive bytes starting at offset at in a copy of the file. It uses at(), so a
// patch running past the end throws std::out_of_range instead of writing outside the vector.
TBytes Patched(TBytes bytes, std::size_t at, std::initializer_list<std::uint8_t> values) {
    for (std::uint8_t v : values)
        bytes.at(at++) = v;
    return bytes;
}

// Each bad case changes one thing in one of three valid files: a 3 x 2 24-bit picture, a 2 x 1
// 8-bit indexed one and a 1 x 1 16-bit bit-field one. Patched offsets follow the BMP layout: the
// information header starts at 14, planes at 26, bits per pixel at 28, compression at 30 and
// colours used at 46.
std::vector<TBadCase> BadFiles() {
    const TBitmapLayout good24 = test::BitmapLayout(3, 2, 24, PackRows({{1, 2, 3}, {4, 5, 6}}, 24));
    const TBytes good = BuildBitmap(good24);
    // Copies the valid 24-bit layout, applies one change through the callable, and rebuilds the
    // bytes, so each case differs from a loadable file only in that change.
    auto with = [&](auto change) {
        TBitmapLayout s = good24;
        change(s);
        return BuildBitmap(s);
    };
    TBitmapLayout indexed = test::BitmapLayout(2, 1, 8, PackRows({{0, 1}}, 8));
    indexed.palette = {P0, P1};
    indexed.colorsUsed = 2;
    const TBytes goodIndexed = BuildBitmap(indexed);
    TBitmapLayout fields = test::BitmapLayout(1, 1, 16, PackRows({{0}}, 16));
    fields.compression = kBiBitFields;
    fields.masks = {{0xF800, 0x07E0, 0x001F}};
    const TBytes goodFields = BuildBitmap(fields);
    // A 3 x 2 RLE8 picture with a two-entry table, filled with whatever codes a case supplies;
    // used for the malformed run-length data below.
    auto rle = [](TBytes codes) {
        TBitmapLayout s = test::BitmapLayout(3, 2, 8, std::move(codes));
        s.compression = kBiRle8;
        s.palette = {P0, P1};
        s.colorsUsed = 2;
        return BuildBitmap(s);
    };
    // Plain text longer than both headers, so the only thing wrong is that it does not begin with
    // "BM".
    const std::string text = "This is a plain text file, not a picture.\n";

    return {
        {"1 byte", {'B'}, kRead, lfTruncatedHeader},
        {"13 bytes", test::Truncated(good, 13), kRead, lfTruncatedHeader},
        {"text file", TBytes(text.begin(), text.end()), kInvalid, lfBadSignature},
        {"BA instead of BM", Patched(good, 1, {'A'}), kInvalid, lfBadSignature},
        // A file that ends inside its information header: "Stream read error".
        {"ends inside the header size", test::Truncated(good, 16), kRead, lfTruncatedHeader},
        {"ends inside the header", test::Truncated(good, 14 + 39), kRead, lfTruncatedHeader},
        {"header longer than the file", Patched(good, 14, {200}), kRead, lfTruncatedHeader},
        {"header size 0xFFFFFFFF", Patched(good, 14, {0xFF, 0xFF, 0xFF, 0xFF}), kRead, lfTruncatedHeader},
        {"header size 0", Patched(good, 14, {0, 0, 0, 0}), kInvalid, lfBadHeader},
        {"header size 16", Patched(good, 14, {16}), kInvalid, lfBadHeader},
        {"header size 39", Patched(good, 14, {39}), kInvalid, lfBadHeader},
        {"planes 0", with([](TBitmapLayout& s) { s.planes = 0; }), kInvalid, lfBadHeader},
        {"planes 2", with([](TBitmapLayout& s) { s.planes = 2; }), kInvalid, lfBadHeader},
        {"0 bpp", with([](TBitmapLayout& s) { s.bitsPerPixel = 0; }), kInvalid, lfUnsupportedLayout},
        {"2 bpp", with([](TBitmapLayout& s) { s.bitsPerPixel = 2; }), kInvalid, lfUnsupportedLayout},
        {"64 bpp", with([](TBitmapLayout& s) { s.bitsPerPixel = 64; }), kInvalid, lfUnsupportedLayout},
        {"JPEG compression", with([](TBitmapLayout& s) { s.compression = 4; }), kInvalid, lfUnsupportedLayout},
        {"PNG compression", with([](TBitmapLayout& s) { s.compression = 5; }), kInvalid, lfUnsupportedLayout},
        {"RLE8 at 24 bpp", with([](TBitmapLayout& s) { s.compression = kBiRle8; }), kInvalid, lfUnsupportedLayout},
        {"RLE4 at 8 bpp", Patched(goodIndexed, 30, {kBiRle4}), kInvalid, lfUnsupportedLayout},
        {"RLE8 at 4 bpp", Patched(goodIndexed, 28, {4, 0, kBiRle8}), kInvalid, lfUnsupportedLayout},
        {"bit fields at 24 bpp", with([](TBitmapLayout& s) { s.compression = kBiBitFields; s.masks = {{1, 2, 4}}; }),
         kInvalid, lfUnsupportedLayout},
        // Width or height 0 is refused rather than loaded as Empty.
        {"width 0", with([](TBitmapLayout& s) { s.width = 0; }), kInvalid, lfBadHeader},
        {"height 0", with([](TBitmapLayout& s) { s.height = 0; }), kInvalid, lfBadHeader},
        {"core header width 0", with([](TBitmapLayout& s) { s.headerSize = 12; s.width = 0; }), kInvalid, lfBadHeader},
        {"negative width", with([](TBitmapLayout& s) { s.width = -3; }), kInvalid, lfBadHeader},
        {"height INT_MIN", with([](TBitmapLayout& s) { s.height = std::numeric_limits<std::int32_t>::min(); }),
         kInvalid, lfBadHeader},
        {"ends inside the colour table", test::Truncated(goodIndexed, 14 + 40 + 6), kRead, lfTruncatedHeader},
        {"ends inside a 3-byte colour table", [] {
             // A 1 x 1, 1-bit picture with the 12-byte core header, whose colour entries are 3
             // bytes each. It carries one entry and no pixel bytes, so the file ends inside the
             // table that a 1-bit picture needs.
             TBitmapLayout s = test::BitmapLayout(1, 1, 1, PackRows({{0}}, 1));
             s.headerSize = 12;
             s.palette = {P0};
             s.pixels.clear();
             return BuildBitmap(s);
         }(), kRead, lfTruncatedHeader},
        {"colours-used larger than the file", Patched(goodIndexed, 46, {0xFF, 0xFF, 0xFF, 0xFF}), kRead, lfTruncatedHeader},
        {"ends inside the bit-field masks", test::Truncated(goodFields, 14 + 40 + 10), kRead, lfTruncatedHeader},
        {"non-contiguous mask", [&] {
             TBitmapLayout s = fields;
             // 0xF0F0 sets two separate groups of bits, so the red field is not one contiguous
             // run.
             s.masks = {{0xF0F0, 0, 0}};
             return BuildBitmap(s);
         }(), kInvalid, lfBadColourMasks},
        {"mask beyond 16 bits", [&] {
             TBitmapLayout s = fields;
             // The red mask reaches bits 16 to 20, beyond the 16 bits a pixel of this depth holds.
             s.masks = {{0x1F0000, 0x07E0, 0x001F}};
             return BuildBitmap(s);
         }(), kInvalid, lfBadColourMasks},
        {"pixels one byte short", test::Truncated(good, good.size() - 4), kInvalid, lfTruncatedPixels},
        {"no pixel data", with([](TBitmapLayout& s) { s.pixels.clear(); }), kInvalid, lfTruncatedPixels},
        {"pixel offset past the end", with([](TBitmapLayout& s) { s.pixelOffset = 0x7FFFFFFF; }), kInvalid, lfTruncatedPixels},
        // A few bytes that claim a huge picture: refused before anything is allocated. Uncompressed
        // pictures have the limit too: a sparse file holds any number of pixels.
        {"30000 x 30000 with no pixels", with([](TBitmapLayout& s) { s.width = s.height = 30000; }), kTooLarge, lfTooLarge},
        {"1 bit, 8193 x 8192, every pixel there",
         [] {
             // Each 1-bit row of 8193 pixels takes (8193 + 31) / 32 * 4 = 1028 bytes, so all 8192
             // rows are present. Yet 8193 * 8192 = 67117056 pixels exceeds 2^26 = 67108864, so the
             // limit alone refuses it.
             TBitmapLayout layout = test::BitmapLayout(8193, 8192, 1, {});
             layout.pixels.assign((8193 + 31) / 32 * 4 * std::size_t{8192}, 0);
             return BuildBitmap(layout);
         }(),
         kTooLarge, lfTooLarge},
        {"row stride overflow", with([](TBitmapLayout& s) {
             // At 32 bits a row of 2^31 - 1 pixels needs about 2^33 bytes, past 32 bits. This must
             // be reported as too large, not wrap to a small stride.
             s.width = s.height = std::numeric_limits<std::int32_t>::max();
             s.bitsPerPixel = 32;
         }), kTooLarge, lfTooLarge},
        {"RLE data ends before the picture", rle({3, 1}), kInvalid, lfBadPixelData},
        {"RLE data empty", rle({}), kInvalid, lfBadPixelData},
        {"RLE delta cut short", rle({0, 2, 1}), kInvalid, lfBadPixelData},
        {"RLE literal cut short", rle({0, 5, 1, 1}), kInvalid, lfBadPixelData},
        // Run-length data can declare any size in a few bytes: beyond the limit it is refused
        // before anything is allocated, even when its data would be valid.
        {"RLE8 8193 x 8192", test::RunLengthBomb(8193, 8192), kTooLarge, lfTooLarge},
        {"RLE8 16384 x 16384", test::RunLengthBomb(16384, 16384), kTooLarge, lfTooLarge},
        {"RLE8 one row of 2^31 - 1", test::RunLengthBomb(std::numeric_limits<std::int32_t>::max(), 1), kTooLarge,
         lfTooLarge},
        {"RLE8 top-down 2^31 - 1 square", test::RunLengthBomb(std::numeric_limits<std::int32_t>::max(),
                                                             -std::numeric_limits<std::int32_t>::max()),
         kTooLarge, lfTooLarge},
        {"RLE4 16384 x 16384", Patched(test::RunLengthBomb(16384, 16384), 28, {4, 0, kBiRle4}), kTooLarge,
         lfTooLarge},
    };
}

TEST(Bitmap, RefusesBadFiles) {
    // Every case must throw ELoadError; a case that loads is reported as "loaded". Both the
    // visible message and the reason must match, so two checks sharing a text are still told
    // apart.
    for (const TBadCase& c : BadFiles()) {
        SCOPED_TRACE(c.name);
        TRasterImage image;
        try {
            image = LoadPictureMemory(c.bytes);
            ADD_FAILURE() << "loaded";
        } catch (const ELoadError& e) {
            EXPECT_EQ(e.Message, c.message);
            EXPECT_EQ(e.Reason, c.reason);
        }
    }
}

TEST(Bitmap, ErrorsCarryTheirExactTexts) {
    // These texts are fixed independently of the constants above, so a changed message fails here
    // too.
    EXPECT_EQ(EReadError(lfTruncatedHeader).Message, "Stream read error");
    EXPECT_EQ(EInvalidGraphic(lfBadHeader).Message, "Bitmap image is not valid");
    EXPECT_EQ(EImageTooLarge().Message, "Bitmap image is too large");
    // The name is appended after "Cannot open file " as given, spaces included.
    EXPECT_EQ(EFOpenError("a b.bmp").Message, "Cannot open file a b.bmp");
    EXPECT_STREQ(EInvalidGraphic(lfBadHeader).what(), "Bitmap image is not valid");
}

TEST(Bitmap, LastRowMayLackItsPadding) {
    // One pixel per row takes 3 bytes plus 1 byte of padding. The file is bottom-up, so its last
    // row is the top, red row, and dropping the final byte removes only that row's padding.
    const TBytes full = BuildBitmap(test::BitmapLayout(1, 2, 24, PackRows({{0xFF0000}, {0x0000FF}}, 24)));
    EXPECT_EQ(PixelsOf(Load(test::Truncated(full, full.size() - 1))), (TRows{{test::kRed}, {test::kBlue}}));
}

TEST(Bitmap, AFailedLoadKeepsThePreviousPicture) {
    TRasterImage image = Load(BuildBitmap(test::BitmapLayout(1, 1, 24, PackRows({{0xFF0000}}, 24))));
    // Two bytes end inside the file header, so the load throws EReadError before the assignment,
    // and the old red picture must survive.
    EXPECT_THROW(image = LoadPictureMemory(TBytes{'B', 'M'}), EReadError);
    ASSERT_FALSE(image.Empty());
    EXPECT_EQ(image.PixelColor(0, 0), test::kRed);
}

// The limit is on the pixel count, 2^26, for every picture: uncompressed ones too, since a sparse
// file holds any number of pixels at no cost on the disk.
TEST(Bitmap, SizeLimitCountsPixels) {
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    // 8192 * 8192 is exactly 2^26 and passes; 8192 * 8193 is over by 8192. kMax * kMax must be
    // refused even though its 32-bit product would wrap to a small value.
    EXPECT_NO_THROW(CheckSizeLimit(8192, 8192));
    EXPECT_NO_THROW(CheckSizeLimit(std::uint32_t{1} << 26, 1));
    EXPECT_THROW(CheckSizeLimit(8192, 8193), EImageTooLarge);
    EXPECT_THROW(CheckSizeLimit((std::uint32_t{1} << 26) + 1, 1), EImageTooLarge);
    EXPECT_THROW(CheckSizeLimit(kMax, kMax), EImageTooLarge); // the product overflows 32 bits
}

TEST(Bitmap, RunLengthPictureAtTheLimitLoads) {
    // 2^16 * 2^10 = 2^26 pixels, exactly at the limit, so the largest accepted run-length picture
    // really is decoded. The two corners checked are the expected colours of the top and bottom
    // rows.
    const TRasterImage image = Load(test::RunLengthBomb(std::int32_t{1} << 16, std::int32_t{1} << 10));
    EXPECT_EQ(image.Width(), 1 << 16);
    EXPECT_EQ(image.PixelColor(0, (1 << 10) - 1), test::kWhite);
    EXPECT_EQ(image.PixelColor(0, 0), test::kBlack);
}

// Beyond the address space: the same failure as running out of memory, without trying.
TEST(RasterImage, SizeBeyondMemoryIsBadAlloc) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Only on 64-bit size_t can the product be formed without first overflowing size_t itself.
    if constexpr (sizeof(std::size_t) == 8) {
        EXPECT_THROW(TRasterImage(kMax, kMax), std::bad_alloc); // 2^63 bytes: more than ptrdiff_t holds
    }
    // A negative width is refused with std::length_error rather than bad_alloc.
    EXPECT_THROW(TRasterImage(-1, 1), std::length_error);
}

} // namespace
} // namespace vellomar
