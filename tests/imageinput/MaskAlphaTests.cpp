// A mask that brings its own alpha gives that alpha; any other mask keeps its colours, whose
// brightness the encoder turns into alpha.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BitmapWriter.h"
#include "JpegWriter.h"
#include "LineVector.h"
#include "PngWriter.h"
#include "TestImages.h"
#include "vellomar/LoadErrors.h"
#include "vellomar/ImageFieldWriter.h"
#include "vellomar/MaskLoading.h"
#include "vellomar/PictureLoading.h"

namespace vellomar {
namespace {

using test::TBytes;
using test::TPngLayout;
using TRows = std::vector<std::vector<TRGB>>;

// A grey picture whose every pixel is (a, a, a).
TRows Grey(const std::vector<std::vector<std::uint8_t>>& alpha) {
    TRows rows;
    for (const auto& row : alpha) {
        rows.emplace_back();
        for (std::uint8_t a : row)
            rows.back().push_back({a, a, a});
    }
    return rows;
}

TPngLayout Png(test::TPngColourType type, std::uint8_t depth, std::vector<std::vector<test::TPngPixel>> rows) {
    TPngLayout layout;
    layout.colourType = type;
    layout.bitDepth = depth;
    layout.height = static_cast<std::uint32_t>(rows.size());
    layout.width = static_cast<std::uint32_t>(rows[0].size());
    layout.rows = std::move(rows);
    return layout;
}

class MaskAlphaTest : public ::testing::Test {
protected:
    // The mask kept for a 3 x 2 picture, if any.
    std::optional<TRasterImage> Mask(const TBytes& bytes) {
        const TRasterImage image = test::MakeFilled(3, 2, test::kRed);
        TLoadedMask mask = LoadMask(dir.Write("mask", bytes), image);
        if (mask.Outcome != TMaskOutcome::Loaded)
            return std::nullopt;
        return std::move(mask.Picture);
    }

    test::TTempDir dir;
};

TEST_F(MaskAlphaTest, AlphaOfAPngMaskBecomesItsGrey) {
    TPngLayout palette = Png(test::kPngPalette, 4, {{{0}, {1}, {2}}, {{3}, {0}, {2}}});
    palette.palette = {test::kRed, test::kGreen, test::kBlue, test::kWhite};
    palette.transparency = TBytes{0, 100}; // entries 2 and 3 have none: opaque
    TPngLayout grey = Png(test::kPngGrey, 8, {{{7}, {8}, {7}}, {{0}, {255}, {7}}});
    grey.transparency = TBytes{0, 7};
    TPngLayout rgb = Png(test::kPngRgb, 16, {{{1, 2, 3}, {1, 2, 4}, {0, 0, 0}}, {{1, 2, 3}, {0xFFFF, 0, 0}, {1, 2, 3}}});
    rgb.transparency = TBytes{0, 1, 0, 2, 0, 3};
    TPngLayout interlaced = Png(test::kPngRgba, 8, {{{9, 9, 9, 0}, {9, 9, 9, 1}, {9, 9, 9, 2}}, {{9, 9, 9, 3}, {9, 9, 9, 4}, {9, 9, 9, 255}}});
    interlaced.interlaced = true;

    struct Case {
        const char* name;
        TPngLayout layout;
        TRows expected;
    };
    const Case cases[] = {
        {"RGBA", Png(test::kPngRgba, 8, {{{255, 0, 0, 0}, {0, 255, 0, 128}, {0, 0, 255, 255}}, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 9, 9, 9}}}),
         Grey({{0, 128, 255}, {4, 8, 9}})},
        {"grey and alpha, 16 bits: the high byte", Png(test::kPngGreyAlpha, 16, {{{0, 0x12FF}, {0, 0xFF00}, {0xFFFF, 0x0080}}, {{1, 0xFFFF}, {2, 0}, {3, 0x8000}}}),
         Grey({{0x12, 0xFF, 0x00}, {0xFF, 0, 0x80}})},
        {"palette with transparency", palette, Grey({{0, 100, 255}, {255, 0, 255}})},
        {"grey with a transparent grey", grey, Grey({{0, 255, 0}, {255, 255, 0}})},
        {"RGB 16 with a transparent colour", rgb, Grey({{0, 255, 255}, {0, 255, 0}})},
        {"interlaced RGBA", interlaced, Grey({{0, 1, 2}, {3, 4, 255}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mask = Mask(test::BuildPng(c.layout));
        ASSERT_TRUE(mask.has_value());
        EXPECT_EQ(test::PixelRows(*mask), c.expected);
    }
}

// 11 x 9 fills every Adam7 pass, so each pass's columns are put in their places. One row leaves
// the passes after the sixth empty, so the image ends without the library's end-of-image answer
// on its last row; one column leaves every pass but the first and seventh empty.
TEST_F(MaskAlphaTest, InterlacedAlphaEqualsPlain) {
    struct TSize {
        std::uint32_t width, height;
    };
    for (const TSize size : {TSize{11, 9}, TSize{5, 1}, TSize{1, 1}, TSize{1, 5}}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        TPngLayout layout = test::SamplePng(test::kPngRgba, 8, size.width, size.height);
        std::vector<std::vector<std::uint8_t>> alpha;
        for (const auto& row : layout.rows) {
            alpha.emplace_back();
            for (const test::TPngPixel& p : row)
                alpha.back().push_back(static_cast<std::uint8_t>(p[3]));
        }
        layout.interlaced = true;
        const TRasterImage image = test::MakeFilled(static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height), test::kRed);
        const TLoadedMask mask = LoadMask(dir.Write("mask.png", test::BuildPng(layout)), image);
        ASSERT_EQ(mask.Outcome, TMaskOutcome::Loaded);
        EXPECT_EQ(test::PixelRows(mask.Picture), Grey(alpha));
    }
}

TEST_F(MaskAlphaTest, MasksWithoutAlphaKeepTheirColours) {
    const TRasterImage colours = test::MakeImage({{test::kRed, test::kGreen, test::kBlue}, {test::kWhite, test::kBlack, test::kGrey128}});
    const TPngLayout rgb = Png(test::kPngRgb, 8, {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {{255, 255, 255}, {0, 0, 0}, {128, 128, 128}}});
    // A 32-bit bitmap's fourth byte stays ignored.
    test::TBitmapLayout bitmap = test::TBitmapLayout{};
    bitmap.width = 3;
    bitmap.height = 2;
    bitmap.bitsPerPixel = 32;
    bitmap.pixels = test::PackRows({{0x00FF0000, 0x1000FF00, 0x200000FF}, {0x30FFFFFF, 0x40000000, 0x50808080}}, 32);
    for (const TBytes& bytes : {test::BuildPng(rgb), test::BuildBitmap(bitmap)}) {
        const auto mask = Mask(bytes);
        ASSERT_TRUE(mask.has_value());
        EXPECT_EQ(test::PixelRows(*mask), test::PixelRows(colours));
    }
    const auto jpeg = Mask(test::BuildJpeg(test::MakeFilled(3, 2, test::kGrey128), test::TJpegKind::jkGrey, 100));
    ASSERT_TRUE(jpeg.has_value());
    EXPECT_EQ(jpeg->PixelColor(1, 1), test::kGrey128);
}

// The size is compared from the header: a mask claiming a huge size is dropped without decoding.
TEST_F(MaskAlphaTest, APngMaskOfAnotherSizeIsDroppedBeforeDecoding) {
    const TRasterImage image = test::MakeFilled(3, 2, test::kRed);
    for (const TBytes& bytes : {test::PngBomb(16384, 16384), test::PngBomb(3, 3)}) {
        EXPECT_EQ(LoadMask(dir.Write("mask.png", bytes), image).Outcome, TMaskOutcome::OtherSize);
    }
}

// A JPEG mask's size comes from its frame header, before the rest of the file is read: garbage after
// it is seen only when the size matches.
TEST_F(MaskAlphaTest, AJpegMaskOfAnotherSizeIsDroppedFromItsFrameHeader) {
    TBytes jpeg = test::BuildJpeg(test::MakeFilled(5, 4, test::kGrey128), test::TJpegKind::jkColour);
    std::size_t frame = 2;
    while (!(jpeg.at(frame) == 0xFF && jpeg.at(frame + 1) == 0xC0))
        frame += 2 + (std::size_t{jpeg.at(frame + 2)} << 8 | jpeg.at(frame + 3));
    const std::size_t afterFrame = frame + 2 + (std::size_t{jpeg.at(frame + 2)} << 8 | jpeg.at(frame + 3));
    std::fill(jpeg.begin() + static_cast<std::ptrdiff_t>(afterFrame), jpeg.end(), 0x5A);
    const std::string name = dir.Write("mask.jpg", jpeg);

    EXPECT_EQ(LoadMask(name, test::MakeFilled(3, 2, test::kRed)).Outcome, TMaskOutcome::OtherSize);
    try {
        LoadMask(name, test::MakeFilled(5, 4, test::kRed));
        ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Reason, lfBadHeader);
    }
}

// The same PNG as picture and mask: four components, the alpha the file's own.
TEST_F(MaskAlphaTest, OnePngAsPictureAndMaskGivesItsOwnTransparency) {
    const std::string name = dir.Write("icon.png", test::BuildPng(Png(test::kPngRgba, 8, {{{255, 0, 0, 0}, {0, 255, 0, 128}, {0, 0, 255, 255}}})));
    const TRasterImage picture = LoadPictureFile(name);
    const TLoadedMask mask = LoadMask(name, picture);
    ASSERT_EQ(mask.Outcome, TMaskOutcome::Loaded);
    test::TLineVector lines;
    TImageFieldWriter::Write(picture, &mask.Picture, TConvertOptions{}, lines);
    EXPECT_EQ(lines.Lines, (std::vector<std::string>{"image 3 1 4", "0xff000000 0xff0080 0xffff "}));
}

} // namespace
} // namespace vellomar
