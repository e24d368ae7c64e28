// Which reader a file goes to: its content decides, never its name.
#include <string>

#include <gtest/gtest.h>

#include "BitmapWriter.h"
#include "JpegWriter.h"
#include "PngWriter.h"
#include "TestImages.h"
#include "vellomar/PictureLoading.h"
#include "vellomar/RasterImage.h"

namespace vellomar {
namespace {

using test::TBytes;

// The loop pairs PNG bytes with a ".bmp" name and with no extension, and 24-bit bitmap bytes with
// ".png" and ".jpg" names. Each load must give exactly the six pixels of picture, so the reader is
// chosen from the bytes alone.
TEST(PictureFile, TheContentDecidesTheFormatNotTheName) {
    const TRasterImage picture = test::MakeImage({{test::kRed, test::kGreen, test::kBlue}, {test::kWhite, test::kBlack, test::kGrey128}});
    test::TPngLayout png;
    png.width = 3;
    png.height = 2;
    // These rows are picture's colours written as 8-bit triples, so the PNG and the bitmap decode
    // to the same pixel rows.
    png.rows = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {{255, 255, 255}, {0, 0, 0}, {128, 128, 128}}};
    const TBytes jpeg = test::BuildJpeg(test::MakeFilled(16, 16, test::kGrey128), test::TJpegKind::jkGrey, 100);

    const test::TTempDir dir;
    struct Case {
        std::string name;
        TBytes bytes;
    };
    for (const Case& c : {Case{"picture.bmp", test::BuildPng(png)}, Case{"picture", test::BuildPng(png)},
                          Case{"picture.png", test::Bitmap24(picture)}, Case{"picture.jpg", test::Bitmap24(picture)}}) {
        SCOPED_TRACE(c.name);
        const TRasterImage image = LoadPictureFile(dir.Write(c.name, c.bytes));
        EXPECT_EQ(test::PixelRows(image), test::PixelRows(picture));
    }
    // A grey JPEG is saved under a bitmap name. JPEG is lossy, so only the width and the centre
    // pixel of the uniform square are compared.
    const TRasterImage image = LoadPictureFile(dir.Write("photo.bmp", jpeg));
    EXPECT_EQ(image.Width(), 16);
    EXPECT_EQ(image.PixelColor(8, 8), test::kGrey128);
}

TEST(PictureFile, TheFormatsReadAreNamedForTheUser) {
    // This is the exact text the user sees, so reading one more format means changing this string.
    EXPECT_EQ(ReadableFormats(), "bitmap, PNG or JPEG");
}

} // namespace
} // namespace vellomar
