// Picture -> text -> picture: whatever the style and the options, the reader gives back exactly
// the pixel values the encoder wrote, over many random pictures.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "LineVector.h"
#include "vellomar/ImageFieldReader.h"
#include "vellomar/ImageFieldWriter.h"
#include "vellomar/PixelEncoding.h"

namespace {

using namespace vellomar;

TRasterImage RandomImage(std::int32_t width, std::int32_t height, std::mt19937& random) {
    TRasterImage image(width, height);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            image.SetPixelColor(x, y, {static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)),
                                  static_cast<std::uint8_t>(byte(random))});
    return image;
}

// What the text holds: the values the encoder computes, bottom row first.
std::vector<std::uint32_t> ExpectedPixels(const TRasterImage& image, const TRasterImage* mask, TColorMode mode) {
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = image.Height() - 1; y >= 0; --y)
        for (std::int32_t x = 0; x < image.Width(); ++x)
            pixels.push_back(PixelValue(image, mask, mode, x, y));
    return pixels;
}

// The fixed seed makes every run draw the same pictures and options, so a failing text can be
// reproduced.
TEST(RoundTrip, EveryStyleAndOptionGivesBackThePixels) {
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> side(1, 13);
    // The range includes zero and negative counts, so values below one reach the writer as well as
    // ordinary ones.
    std::uniform_int_distribution<int> perLine(-3, 16);
    for (int run = 0; run < 60; ++run) {
        const TRasterImage image = RandomImage(side(random), side(random), random);
        // The mask has the same size as the picture and is drawn from the same generator right
        // after it.
        const TRasterImage maskImage = RandomImage(image.Width(), image.Height(), random);
        for (const bool withMask : {false, true})
            for (const TColorMode mode : {cmRGB, cmGrayscale})
                for (int style = osPlainText; style <= osX3DJSON; ++style) {
                    // A braced initializer evaluates left to right, so the per-line count is drawn
                    // before the two flags, which come from the low bit of raw generator output;
                    // the draw order stays fixed for the seed.
                    const TConvertOptions options{mode, static_cast<TOutputStyle>(style), perLine(random),
                                                  random() % 2 == 0, random() % 2 == 0};
                    const TRasterImage* mask = withMask ? &maskImage : nullptr;
                    test::TLineVector lines;
                    TImageFieldWriter::Write(image, mask, options, lines);
                    std::string text;
                    // Each line gets CR LF, as it would in a saved file.
                    for (const auto& line : lines.Lines)
                        text.append(line).append("\r\n");

                    const TSFImage texture = ReadImageField(text);
                    // Any failure below prints the whole text that was read.
                    SCOPED_TRACE(text);
                    EXPECT_EQ(texture.Width, image.Width());
                    EXPECT_EQ(texture.Height, image.Height());
                    // The expected count depends on both the colour mode and whether a mask was
                    // given.
                    EXPECT_EQ(texture.Components, ComponentCount(mode, withMask));
                    EXPECT_EQ(texture.Pixels, ExpectedPixels(image, mask, mode));
                    // This relies on the style enumeration putting osVRMLBox and every later style
                    // up to osX3DJSON after the others; only those styles should name the texture
                    // TEXTURE.
                    EXPECT_EQ(texture.DefName, style >= osVRMLBox ? "TEXTURE" : "");
                }
    }
}

} // namespace
