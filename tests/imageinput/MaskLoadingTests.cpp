// Whether a mask is wanted, and which masks LoadMask keeps.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BitmapWriter.h"
#include "LoadOutcome.h"
#include "TestImages.h"
#include "vellomar/LoadErrors.h"
#include "vellomar/MaskLoading.h"

namespace vellomar {
namespace {

using test::BuildBitmap;
using test::PackRows;
using test::TBitmapLayout;
using test::TBytes;

// MaskWanted needs both a non-empty name and the tick. The name is not trimmed, and whether the
// file exists is not checked.
TEST(MaskWanted, NeedsANameAndTheTick) {
    struct Case {
        std::string name;
        bool useMask;
        bool wanted;
    };
    const Case cases[] = {
        {"mask.bmp", true, true},
        {"mask.bmp", false, false},
        {"", true, false},
        {"", false, false},
        {" ", true, true}, // used as typed: a blank is a name
        {"does not exist.bmp", true, true},
    };
    // The name is printed in quotes so that a blank or empty name is visible in a failure.
    for (const Case& c : cases)
        EXPECT_EQ(MaskWanted(c.name, c.useMask), c.wanted) << '"' << c.name << "\" " << c.useMask;
}

class LoadMaskTest : public ::testing::Test {
protected:
    // A white picture of any size and depth.
    std::string Write(const std::string& name, std::int32_t width, std::int32_t height, std::uint16_t bpp = 24) {
        // Builds a bitmap in which every pixel is white. At 8 bits or fewer, index 1 selects white
        // from the two-entry palette. At higher depths the pixel value is 0xFFFFFF.
        TBitmapLayout s;
        s.width = width;
        s.height = height;
        s.bitsPerPixel = bpp;
        const std::vector<std::uint32_t> row(static_cast<std::size_t>(width), bpp <= 8 ? 1 : 0xFFFFFF);
        s.pixels = PackRows(std::vector<std::vector<std::uint32_t>>(static_cast<std::size_t>(height), row), bpp);
        if (bpp <= 8)
            s.palette = {test::kBlack, test::kWhite};
        // colorsUsed matches the palette size; 0 is used when there is no palette.
        s.colorsUsed = bpp <= 8 ? 2 : 0;
        return dir.Write(name, BuildBitmap(s));
    }

    test::TTempDir dir;
    // The mask must match this 3 x 2 size; the picture's colour plays no part.
    TRasterImage image = test::MakeFilled(3, 2, test::kRed);
};

TEST_F(LoadMaskTest, KeepsAMaskOfTheImageSize) {
    const TLoadedMask mask = LoadMask(Write("mask.bmp", 3, 2), image);
    ASSERT_EQ(mask.Outcome, TMaskOutcome::Loaded);
    EXPECT_EQ(mask.Picture.Width(), 3);
    EXPECT_EQ(mask.Picture.Height(), 2);
}

TEST_F(LoadMaskTest, AcceptsAnotherColourDepth) {
    for (std::uint16_t bpp : {std::uint16_t{1}, std::uint16_t{8}, std::uint16_t{32}}) {
        const TLoadedMask mask = LoadMask(Write("mask.bmp", 3, 2, bpp), image);
        ASSERT_EQ(mask.Outcome, TMaskOutcome::Loaded) << bpp;
        // The bottom-right pixel must be white whether it comes through a palette (1 and 8 bits)
        // or directly (32 bits).
        EXPECT_EQ(mask.Picture.PixelColor(2, 1), test::kWhite) << bpp;
    }
}

TEST_F(LoadMaskTest, DropsAnEmptyOrDifferentlySizedMaskAndSaysWhich) {
    struct Case {
        const char* name;
        std::string file;
        TMaskOutcome outcome;
    };
    // An empty file gives the Empty outcome rather than an exception.
    const Case cases[] = {
        {"empty", dir.Write("empty.bmp", TBytes{}), TMaskOutcome::Empty},
        {"other width", Write("wide.bmp", 4, 2), TMaskOutcome::OtherSize},
        {"other height", Write("tall.bmp", 3, 1), TMaskOutcome::OtherSize},
        {"both differ", Write("both.bmp", 2, 3), TMaskOutcome::OtherSize},
        // The size is compared from the header, before the size limit and before any pixel
        // is decoded: a 1 KB mask that declares 16384 x 16384 costs nothing.
        {"declares 16384 x 16384", dir.Write("huge.bmp", test::RunLengthBomb(16384, 16384)),
         TMaskOutcome::OtherSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TLoadedMask mask = LoadMask(c.file, image);
        EXPECT_EQ(mask.Outcome, c.outcome);
        // A dropped mask, whatever the reason, carries an empty picture.
        EXPECT_TRUE(mask.Picture.Empty());
    }
}

TEST_F(LoadMaskTest, LoaderErrorsPassThrough) {
    // A path that does not exist must raise the open error, with the path in the message.
    const std::string missing = (dir.Path() / "missing.bmp").string();
    try {
        LoadMask(missing, image);
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message, "Cannot open file " + missing);
    }
    // Three bytes are too short for a bitmap header, so this gives a read error instead of a
    // dropped mask.
    EXPECT_THROW(LoadMask(dir.Write("short.bmp", TBytes{'B', 'M', 0}), image), EReadError);
    // A header of the right size with broken pixel data: its error, not a message.
    TBytes cut = test::RunLengthBomb(3, 2);
    // The declared 3 x 2 matches the image, so the file passes the size check and fails only in
    // decoding.
    cut.resize(cut.size() - 962); // all of its run-length data
    try {
        LoadMask(dir.Write("cut.bmp", cut), image);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Reason, lfBadPixelData);
    }
#ifndef _WIN32
    // A named pipe must be refused with the same open message as a missing file. This check is
    // skipped on Windows.
    const std::string fifo = dir.MakeFifo("pipe.bmp");
    EXPECT_EQ(test::LoadOutcome([&] { LoadMask(fifo, image); }, fifo), "Cannot open file " + fifo);
#endif
}

} // namespace
} // namespace vellomar
