// A loader built without PNG and JPEG: it reads bitmaps, and names the format it lacks when given
// a PNG or JPEG file instead of calling it a damaged bitmap.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vellomar/LoadErrors.h"
#include "vellomar/PictureLoading.h"
#include "vellomar/RasterImage.h"

namespace vellomar {
namespace {

using TBytes = std::vector<std::uint8_t>;

// One pixel, 24 bits, blue-green-red, its row padded to four bytes.
const TBytes kOnePixelBitmap = {
    'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                     // file header
    40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,       // size, 1 x 1, 1 plane, 24 bits
    4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,         // image size, the rest 0
    0x30, 0x20, 0x10, 0,                                                // the pixel
};

TEST(BitmapsOnlyBuild, ReadsBitmapsAndSaysSo) {
    const TRasterImage image = LoadPictureMemory(kOnePixelBitmap);
    ASSERT_EQ(image.Width(), 1);
    EXPECT_EQ(image.PixelColor(0, 0), (TRGB{0x10, 0x20, 0x30}));
    EXPECT_EQ(ReadableFormats(), "bitmap");
}

TEST(BitmapsOnlyBuild, APngOrJpegFileIsRefusedByItsFormat) {
    struct Case {
        const char* name;
        TBytes bytes;
        std::string message;
        TLoadFailure reason;
    };
    const Case cases[] = {
        {"PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'},
         "PNG images are not supported in this build", lfFormatNotBuilt},
        {"JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0},
         "JPEG images are not supported in this build", lfFormatNotBuilt},
        // Neither signature whole: an unknown file, with the bitmap's errors as before.
        {"PNG signature cut short", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "Bitmap image is not valid", lfBadSignature},
        {"two bytes of JPEG", {0xFF, 0xD8}, "Stream read error", lfTruncatedHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)LoadPictureMemory(c.bytes);
            ADD_FAILURE() << "loaded";
        } catch (const ELoadError& e) {
            EXPECT_EQ(e.Message, c.message);
            EXPECT_EQ(e.Reason, c.reason);
        }
    }
}

} // namespace
} // namespace vellomar
