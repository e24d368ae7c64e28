#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "vellomar/BoxSurface.h"

namespace vellomar {
namespace {

TEST(SurfaceColor, IntensityScalesTheGreyColourReplacesIt) {
    struct TCase {
        std::uint32_t Value;
        int Components;
        std::uint32_t Expected;
    };
    const TCase cases[] = {
        {0xff, 1, 0xffcccccc},       // 0.8 of full intensity: 204
        {0x80, 1, 0xff666666},       // 0.8 * 128 = 102.4
        {0x00, 1, 0xff000000},
        {0xffff, 2, 0xffcccccc},     // opaque
        {0xff80, 2, 0xff666666},     // 204 * 128 / 255 = 102.4
        {0xff00, 2, 0xff000000},     // clear: the black background
        {0x123456, 3, 0xff123456},   // the colour itself, not 0.8 of it
        {0xffffff, 3, 0xffffffff},
        {0x204080ff, 4, 0xff204080}, // opaque
        {0x204080c0, 4, 0xff183060}, // 0x20 * 192 / 255 = 24.1, 0x40 -> 48.2, 0x80 -> 96.4
        {0xffffff00, 4, 0xff000000}, // clear
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.Value << " in " << c.Components);
        EXPECT_EQ(SurfaceColor(c.Value, c.Components), c.Expected);
    }
}

TEST(SurfaceOf, TurnsTheBottomRowFirstFieldIntoAPicture) {
    // Bottom row 1 2 3, top row 4 5 6.
    const TSFImage texture{3, 2, 3, {0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006}, {}};
    const TSurfaceImage image = SurfaceOf(texture);
    EXPECT_EQ(image.Width, 3);
    EXPECT_EQ(image.Height, 2);
    EXPECT_EQ(image.Pixels, (std::vector<std::uint32_t>{0xff000004, 0xff000005, 0xff000006, 0xff000001,
                                                        0xff000002, 0xff000003}));
}

TEST(SurfaceOf, WithoutUsablePixelsTheBoxIsPlainGrey) {
    const TSFImage cases[] = {
        {0, 0, 0, {}, {}},
        {2, 0, 3, {}, {}},
        {2, 2, 3, {1, 2, 3}, {}},       // a number short
        {1, 1, 5, {1}, {}},             // no such component count
        {65536, 65536, 1, {1, 2}, {}},  // a size whose product does not fit 32 bits
    };
    for (const TSFImage& texture : cases) {
        SCOPED_TRACE(testing::Message() << texture.Width << " x " << texture.Height << " x " << texture.Components);
        const TSurfaceImage image = SurfaceOf(texture);
        EXPECT_EQ(image.Width, 1);
        EXPECT_EQ(image.Height, 1);
        EXPECT_EQ(image.Pixels, std::vector<std::uint32_t>{0xffcccccc});
    }
}

TEST(HalfSize, AveragesTheUpToFourPixelsEachCovers) {
    // 3 x 3: the last column and row have no partners.
    const TSurfaceImage image{3, 3, {0xff000000, 0xff040404, 0xff102030, //
                                     0xff080808, 0xff0c0c0c, 0xff000000, //
                                     0xff405060, 0xff000000, 0xffffffff}};
    const TSurfaceImage half = HalfSize(image);
    EXPECT_EQ(half.Width, 2);
    EXPECT_EQ(half.Height, 2);
    EXPECT_EQ(half.Pixels, (std::vector<std::uint32_t>{0xff060606, 0xff081018, 0xff202830, 0xffffffff}));
    // Down to one pixel, never to none.
    const TSurfaceImage single = HalfSize(HalfSize(half));
    EXPECT_EQ(single.Width, 1);
    EXPECT_EQ(single.Height, 1);
}

} // namespace
} // namespace vellomar
