// Loading from a named file: opening errors, and files larger than the read buffer giving the
// same picture as the same bytes in memory. Then the picture as rows that flow from the file as
// the encoder asks for them: the same pixels, the same refusals, and a file cut short meanwhile.
#ifndef _WIN32
#include <unistd.h>
#endif

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BitmapWriter.h"
#include "LoadOutcome.h"
#include "NullDevice.h"
#include "vellomar/LoadErrors.h"
#include "TestImages.h"
#include "vellomar/PictureLoading.h"
#include "vellomar/PictureRows.h"
#include "vellomar/RasterImage.h"

namespace vellomar {
namespace {

using test::BuildBitmap;
using test::PackRows;
using test::TBitmapLayout;
using test::TBytes;
using test::TTempDir;

std::string OpenFailure(const std::string& name) {
    try {
        (void)LoadPictureFile(name);
    } catch (const EFOpenError& e) {
        return e.Message;
    }
    return "no EFOpenError";
}

TEST(BitmapFile, CannotOpenGivesTheNameAsGiven) {
    const TTempDir dir;
    const std::string missing = (dir.Path() / " no such file.bmp").string();
    EXPECT_EQ(OpenFailure(missing), "Cannot open file " + missing);
    EXPECT_EQ(OpenFailure("relative/ missing .bmp"), "Cannot open file relative/ missing .bmp");
    EXPECT_EQ(OpenFailure(""), "Cannot open file ");
    EXPECT_EQ(OpenFailure(dir.Path().string()), "Cannot open file " + dir.Path().string()); // a folder
    // Not a regular file: no length to check the header's sizes against.
    EXPECT_EQ(OpenFailure(test::kNullDevice), std::string("Cannot open file ") + test::kNullDevice);
}

#ifndef _WIN32
// A pipe with no writer would block a plain open for ever: it is refused at once.
TEST(BitmapFile, NamedPipeIsRefusedWithoutWaiting) {
    const TTempDir dir;
    const std::string fifo = dir.MakeFifo("pipe.bmp");
    EXPECT_EQ(test::LoadOutcome([&] { (void)LoadPictureFile(fifo); }, fifo), "Cannot open file " + fifo);
}
#endif

// Whether taking a file's read permission bits away keeps this process from reading it.
bool ReadPermissionIsEnforced() {
#ifdef _WIN32
    return false; // Windows files can be made read-only, not unreadable
#else
    return geteuid() != 0; // root reads every file
#endif
}

TEST(BitmapFile, CannotOpenWithoutReadAccess) {
    if (!ReadPermissionIsEnforced())
        GTEST_SKIP() << "read permission bits are not enforced for this process";
    const TTempDir dir;
    const std::string name = dir.Write("locked.bmp", BuildBitmap([] {
        TBitmapLayout s;
        s.width = s.height = 1;
        s.pixels = PackRows({{0}}, 24);
        return s;
    }()));
    std::filesystem::permissions(name, std::filesystem::perms::none);
    EXPECT_EQ(OpenFailure(name), "Cannot open file " + name);
}

TEST(BitmapFile, SmallFilesFollowTheSameRules) {
    const TTempDir dir;
    EXPECT_TRUE(LoadPictureFile(dir.Write("empty.bmp", TBytes{})).Empty());
    EXPECT_THROW(LoadPictureFile(dir.Write("short.bmp", TBytes(13, 'B'))), EReadError);
    const std::string text = "Fourteen bytes or more of plain text.";
    EXPECT_THROW(LoadPictureFile(dir.Write("text.bmp", TBytes(text.begin(), text.end()))), EInvalidGraphic);
}

std::vector<std::uint32_t> RandomValues(std::size_t n, std::uint32_t& seed) {
    std::vector<std::uint32_t> v(n);
    for (auto& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = seed;
    }
    return v;
}

TBitmapLayout Uncompressed(std::int32_t width, std::int32_t height, std::uint16_t bpp, bool topDown) {
    std::uint32_t seed = 7;
    std::vector<std::vector<std::uint32_t>> rows;
    for (std::int32_t y = 0; y < height; ++y) {
        rows.push_back(RandomValues(static_cast<std::size_t>(width), seed));
        if (bpp <= 8)
            for (auto& value : rows.back())
                value &= (1u << bpp) - 1;
    }
    TBitmapLayout s;
    s.width = width;
    s.height = topDown ? -height : height;
    s.bitsPerPixel = bpp;
    s.pixels = PackRows(rows, bpp, topDown);
    if (bpp <= 8)
        for (std::uint32_t i = 0; i < (1u << bpp); ++i)
            s.palette.push_back(TRGB{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7});
    return s;
}

// Runs and literals of many lengths, so codes straddle the read buffer's edges.
TBitmapLayout RunLength(std::int32_t width, std::int32_t height) {
    std::uint32_t seed = 11;
    TBitmapLayout s;
    s.width = width;
    s.height = height;
    s.bitsPerPixel = 8;
    s.compression = test::kBiRle8;
    for (std::uint32_t i = 0; i < 256; ++i)
        s.palette.push_back(TRGB{static_cast<std::uint8_t>(i), 3, static_cast<std::uint8_t>(i ^ 0x55)});
    for (std::int32_t y = 0; y < height; ++y) {
        std::int32_t x = 0;
        while (x < width) {
            const std::uint32_t r = RandomValues(1, seed)[0];
            const auto left = static_cast<std::uint32_t>(width - x);
            const auto n = static_cast<std::uint8_t>(std::min<std::uint32_t>(3 + (r >> 8) % 253, left));
            if (n >= 3 && (r & 1)) {
                s.pixels.insert(s.pixels.end(), {0, n});
                for (std::uint8_t i = 0; i < n; ++i)
                    s.pixels.push_back(static_cast<std::uint8_t>(RandomValues(1, seed)[0] >> 24));
                if (n & 1)
                    s.pixels.push_back(0);
            } else {
                s.pixels.insert(s.pixels.end(), {n, static_cast<std::uint8_t>(r >> 24)});
            }
            x += n;
        }
        s.pixels.insert(s.pixels.end(), {0, 0});
    }
    s.pixels.insert(s.pixels.end(), {0, 1});
    return s;
}

TBitmapLayout WithBitFields(TBitmapLayout layout, const std::array<std::uint32_t, 3>& masks) {
    layout.compression = test::kBiBitFields;
    layout.masks = masks;
    return layout;
}

struct TNamedLayout {
    const char* name;
    TBitmapLayout layout;
};

TEST(BitmapFile, LargeFilesLoadAsFromMemory) {
    const TBitmapLayout fields = WithBitFields(Uncompressed(601, 500, 32, false), {0x3FF00000, 0x000FFC00, 0x000003FF});
    const TNamedLayout cases[] = {
        {"24 bpp", Uncompressed(1237, 300, 24, false)},
        {"24 bpp top-down", Uncompressed(1237, 300, 24, true)},
        {"4 bpp", Uncompressed(2001, 1100, 4, false)},
        {"1 bpp", Uncompressed(4099, 2100, 1, false)},
        {"16 bpp", Uncompressed(1001, 600, 16, false)},
        {"32 bpp bit fields", fields},
        {"RLE8", RunLength(1000, 3000)},
    };
    const TTempDir dir;
    for (const TNamedLayout& c : cases) {
        SCOPED_TRACE(c.name);
        const TBytes bytes = BuildBitmap(c.layout);
        ASSERT_GT(bytes.size(), std::size_t{1} << 20);
        const TRasterImage fromMemory = LoadPictureMemory(bytes);
        const TRasterImage fromFile = LoadPictureFile(dir.Write("large.bmp", bytes));
        ASSERT_EQ(fromFile.Width(), fromMemory.Width());
        ASSERT_EQ(fromFile.Height(), fromMemory.Height());
        for (std::int32_t y = 0; y < fromFile.Height(); ++y)
            ASSERT_EQ(std::memcmp(fromFile.Row(y), fromMemory.Row(y), fromFile.RowBytes()), 0) << "row " << y;
    }
}

TEST(BitmapFile, LargeFileCutShortIsRefused) {
    const TTempDir dir;
    const TBytes bytes = BuildBitmap(Uncompressed(1237, 300, 24, false));
    EXPECT_THROW(LoadPictureFile(dir.Write("cut.bmp", test::Truncated(bytes, bytes.size() - 100))),
                 EInvalidGraphic);
    const TBytes rle = BuildBitmap(RunLength(1000, 3000));
    EXPECT_THROW(LoadPictureFile(dir.Write("cut-rle.bmp", test::Truncated(rle, rle.size() - 3000))),
                 EInvalidGraphic);
}

// Names are UTF-8 byte strings on every platform, whatever the program's code page on Windows.
TEST(BitmapFile, ANameThatIsNotAsciiOpens) {
    const TTempDir dir;
    const std::filesystem::path file = dir.Path() / u8"café-маска.bmp";
    test::WriteFileBytes(file, BuildBitmap(Uncompressed(3, 2, 24, false)));
    const std::u8string name = file.u8string();
    const TRasterImage image = LoadPictureFile(std::string(name.begin(), name.end()));
    EXPECT_EQ(image.Width(), 3);
}

// Every pixel of the rows, read in runs of rowsPerRun rows, or of single rows in pieces of
// pieceWidth pixels, as the encoder asks for them; top row first, as the picture has them.
std::vector<std::vector<TRGB>> ReadRows(const TPictureRows& rows, std::int64_t rowsPerRun, std::int64_t pieceWidth) {
    const std::unique_ptr<TRowReader> reader = rows.Reader();
    const std::int64_t width = rows.Width();
    const std::int64_t height = rows.Height();
    std::vector<std::vector<TRGB>> pixels(static_cast<std::size_t>(height), std::vector<TRGB>(rows.Width()));
    for (std::int64_t first = 0; first < height; first += rowsPerRun) {
        const std::int64_t end = std::min(height, first + rowsPerRun);
        for (std::int64_t left = 0; left < width; left += pieceWidth) {
            const std::int64_t right = std::min(width, left + pieceWidth);
            const TRowReader::TRun run = reader->Read(first, end, left, right);
            for (std::int64_t r = first; r < end; ++r)
                for (std::int64_t x = left; x < right; ++x) {
                    const std::uint8_t* p = run.At + (r - first) * run.Step + 3 * (x - left);
                    pixels[static_cast<std::size_t>(height - 1 - r)][static_cast<std::size_t>(x)] =
                        run.BlueFirst ? TRGB{p[2], p[1], p[0]} : TRGB{p[0], p[1], p[2]};
                }
        }
    }
    return pixels;
}

// The last row in the file without its padding, which the loader does not ask for.
TBitmapLayout WithoutLastPadding(TBitmapLayout layout) {
    layout.pixels.pop_back();
    return layout;
}

TEST(PictureRows, GiveTheLoadedPixelsHoweverTheyAreAskedFor) {
    TBitmapLayout core = Uncompressed(37, 9, 8, false);
    core.headerSize = 12;
    const TNamedLayout cases[] = {
        {"24 bpp", Uncompressed(37, 9, 24, false)},
        {"24 bpp top-down", Uncompressed(37, 9, 24, true)},
        {"24 bpp, last padding missing", WithoutLastPadding(Uncompressed(37, 9, 24, false))},
        {"24 bpp top-down, last padding missing", WithoutLastPadding(Uncompressed(37, 9, 24, true))},
        {"32 bpp", Uncompressed(37, 9, 32, true)},
        {"32 bpp bit fields", WithBitFields(Uncompressed(37, 9, 32, false), {0x3FF00000, 0x000FFC00, 0x000003FF})},
        {"16 bpp", Uncompressed(37, 9, 16, false)},
        {"16 bpp bit fields top-down", WithBitFields(Uncompressed(37, 9, 16, true), {0xF800, 0x07E0, 0x001F})},
        {"8 bpp core header", core},
        {"4 bpp", Uncompressed(37, 9, 4, false)},
        {"1 bpp top-down", Uncompressed(37, 9, 1, true)},
        {"1 bpp one column", Uncompressed(1, 9, 1, false)},
        {"RLE8", RunLength(37, 9)},
    };
    const TTempDir dir;
    for (const TNamedLayout& c : cases) {
        SCOPED_TRACE(c.name);
        const TBytes bytes = BuildBitmap(c.layout);
        const auto loaded = test::PixelRows(LoadPictureMemory(bytes));
        const std::unique_ptr<TPictureRows> fromFile = LoadPictureRows(dir.Write("rows.bmp", bytes));
        const std::unique_ptr<TPictureRows> fromMemory = LoadPictureRowsMemory(bytes);
        for (const TPictureRows* rows : {fromFile.get(), fromMemory.get()}) {
            ASSERT_NE(rows, nullptr);
            EXPECT_EQ(rows->Width(), c.layout.width);
            EXPECT_EQ(rows->Height(), 9);
            // All at once; row by row; runs that end before the last row; pieces that start
            // inside a byte of 1- and 4-bit pixels; single pixels.
            for (const auto& [rowsPerRun, pieceWidth] : {std::pair<std::int64_t, std::int64_t>{9, 37}, {1, 37}, {4, 37},
                                                         {1, 5}, {1, 1}})
                EXPECT_EQ(ReadRows(*rows, rowsPerRun, pieceWidth), loaded) << rowsPerRun << " rows, " << pieceWidth;
        }
    }
}

// What the loader says of a file, or "loaded".
std::string Outcome(const std::function<void()>& load) {
    try {
        load();
    } catch (const ELoadError& e) {
        return e.Message + " (" + std::to_string(e.Reason) + ")";
    }
    return "loaded";
}

// The rows refuse what the loader refuses, with the same error and reason, before a row is read;
// a zero-byte file gives none.
TEST(PictureRows, RefuseWhatTheLoaderRefuses) {
    const TBytes plain = BuildBitmap(Uncompressed(37, 9, 24, false));
    TBitmapLayout huge = Uncompressed(37, 9, 24, false);
    huge.width = huge.height = 16384; // beyond the pixel limit, and far more than the file holds
    TBitmapLayout badDepth = Uncompressed(37, 9, 24, false);
    badDepth.bitsPerPixel = 2;
    const std::pair<const char*, TBytes> files[] = {
        {"pixels cut short", test::Truncated(plain, plain.size() - 2)},
        {"top-down pixels cut short", test::Truncated(BuildBitmap(Uncompressed(37, 9, 24, true)), 200)},
        {"1 bpp pixels cut short", test::Truncated(BuildBitmap(Uncompressed(37, 9, 1, false)), 100)},
        {"header cut short", test::Truncated(plain, 30)},
        {"no signature", TBytes(100, 'x')},
        {"too large", BuildBitmap(huge)},
        {"2 bpp", BuildBitmap(badDepth)},
        {"bit fields not one run", BuildBitmap(WithBitFields(Uncompressed(37, 9, 32, false),
                                                             {0x00FF00FF, 0x0000FF00, 0xFF000000}))},
        {"RLE8 cut short", test::Truncated(BuildBitmap(RunLength(37, 9)), 40)},
    };
    const TTempDir dir;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const std::string file = dir.Write("bad.bmp", bytes);
        const std::string expected = Outcome([&] { (void)LoadPictureFile(file); });
        EXPECT_NE(expected, "loaded");
        EXPECT_EQ(Outcome([&] { (void)LoadPictureRows(file); }), expected);
        EXPECT_EQ(Outcome([&] { (void)LoadPictureRowsMemory(bytes); }), expected);
    }
    EXPECT_EQ(LoadPictureRows(dir.Write("empty.bmp", TBytes{})), nullptr);
}

// A file cut short after its rows were opened: reading the rows it lost fails as loading such a
// file fails, in either row order; the rows it kept still read.
TEST(PictureRows, AFileCutShortWhileOpenIsRefusedWhenItsRowsAreRead) {
    const TTempDir dir;
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        const TBytes bytes = BuildBitmap(Uncompressed(64, 64, 24, topDown));
        const std::string file = dir.Write("cut.bmp", bytes);
        const std::unique_ptr<TPictureRows> rows = LoadPictureRows(file);
        std::filesystem::resize_file(file, bytes.size() / 2);
        const std::unique_ptr<TRowReader> reader = rows->Reader();
        // The first half of the file holds the bottom rows when bottom-up, the top ones when top-down.
        EXPECT_NO_THROW(reader->Read(topDown ? 63 : 0, topDown ? 64 : 1, 0, 64));
        try {
            reader->Read(topDown ? 0 : 63, topDown ? 1 : 64, 0, 64);
            ADD_FAILURE() << "read";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Reason, lfTruncatedPixels);
        }
    }
}

} // namespace
} // namespace vellomar
