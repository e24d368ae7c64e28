// JPEG pictures: the library's default decoding, grey, four-component files, damaged files.
#include <turbojpeg.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "JpegWriter.h"
#include "RefusedFiles.h"
#include "TestImages.h"
#include "vellomar/LoadErrors.h"
#include "vellomar/PictureLoading.h"
#include "vellomar/RasterImage.h"

namespace vellomar {
namespace {

using test::BuildJpeg;
using test::PixelRows;
using test::TBytes;
using test::TJpegKind;

// Every test decodes from memory through LoadPictureMemory, so nothing here touches the file
// system.
TRasterImage Load(const TBytes& bytes) {
    return LoadPictureMemory(bytes);
}

// Smooth colours with a few sharp edges, 37 x 21 so the blocks do not fit the size.
TRasterImage Gradient() {
    // Both sides fall between block multiples, so the edge blocks are partial. Red runs 0..252 (36
    // * 7) and green runs 0..240 (20 * 12), so neither wraps. Blue jumps from 40 to 220 between x
    // = 17 and x = 18, which gives the sharp vertical edge.
    TRasterImage image(37, 21);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.SetPixelColor(x, y, {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 12),
                                       static_cast<std::uint8_t>(x < 18 ? 40 : 220)});
    return image;
}

// What the library gives by default for the same bytes, into a bare buffer.
std::vector<std::uint8_t> LibraryDecoding(const TBytes& jpeg, int width, int height) {
    // Three bytes per RGB pixel: 37 x 21 gives 2331 bytes. The casts to size_t come before the
    // multiplication, so a large size cannot overflow int.
    std::vector<std::uint8_t> pixels(3 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    tjhandle handle = tjInitDecompress();
    // A pitch of 0 makes the library use width times the pixel size, so rows are packed. Flags 0
    // ask for the library's default decoding, which is the reference the loader must match.
    const int status = tjDecompress2(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), pixels.data(), width, 0, height, TJPF_RGB, 0);
    tjDestroy(handle);
    // The handle is destroyed before the status is checked, so it is released on failure too.
    // EXPECT is used because gtest's ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(status, 0);
    return pixels;
}

TEST(Jpeg, ColoursAreTheLibrarysDefaultDecoding) {
    const TRasterImage picture = Gradient();
    // The grey kind is included: the library expands it to RGB, and the loader must give the same
    // bytes.
    for (const TJpegKind kind : {TJpegKind::jkColour, TJpegKind::jkProgressive, TJpegKind::jkGrey}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const TBytes jpeg = BuildJpeg(picture, kind);
        const TRasterImage image = Load(jpeg);
        ASSERT_EQ(image.Width(), picture.Width());
        ASSERT_EQ(image.Height(), picture.Height());
        const std::vector<std::uint8_t> expected = LibraryDecoding(jpeg, picture.Width(), picture.Height());
        // Reads expected.size() bytes from Row(0) as one block. The comparison therefore holds
        // only if the image keeps its rows back to back as three bytes per pixel.
        EXPECT_EQ(std::vector<std::uint8_t>(image.Row(0), image.Row(0) + expected.size()), expected);
    }
}

// Flat colours survive compression almost exactly; the picture is right way up and not mirrored.
TEST(Jpeg, FlatColoursComeBackNearlyExactly) {
    // Four flat colours, each blown up into a 16 x 16 quadrant of the 32 x 32 picture.
    const TRasterImage picture = test::MakeImage({{test::kRed, test::kGreen}, {test::kBlue, test::kGrey128}});
    TRasterImage big(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            big.SetPixelColor(x, y, picture.PixelColor(x / 16, y / 16));
    const TRasterImage image = Load(BuildJpeg(big, TJpegKind::jkColour, 100));
    for (int y = 0; y < 32; y += 16)
        for (int x = 0; x < 32; x += 16) {
            // Samples the centres (8,8), (24,8), (8,24) and (24,24), away from the quadrant edges
            // where compression smears colour. A flipped or mirrored picture would swap quadrants
            // and fail here.
            const TRGB want = big.PixelColor(x + 8, y + 8);
            const TRGB got = image.PixelColor(x + 8, y + 8);
            // The tolerance is the sum of the absolute errors over the three channels.
            EXPECT_LE(std::abs(got.Red - want.Red) + std::abs(got.Green - want.Green) + std::abs(got.Blue - want.Blue), 6)
                << x << ',' << y;
        }
}

TEST(Jpeg, GreyGivesEqualRedGreenAndBlue) {
    const TRasterImage image = Load(BuildJpeg(Gradient(), TJpegKind::jkGrey));
    for (const auto& row : PixelRows(image))
        for (const TRGB& c : row) {
            EXPECT_EQ(c.Red, c.Green);
            EXPECT_EQ(c.Red, c.Blue);
        }
}

TEST(Jpeg, FourComponentFilesAreRefusedWithAClearMessage) {
    // Both four-component kinds must give the same message.
    for (const TJpegKind kind : {TJpegKind::jkYcck, TJpegKind::jkCmyk}) {
        SCOPED_TRACE(static_cast<int>(kind));
        try {
            Load(BuildJpeg(Gradient(), kind));
            // Reached only if Load returned instead of throwing.
            ADD_FAILURE() << "loaded";
        } catch (const EUnsupportedGraphic& e) {
            EXPECT_EQ(e.Message, "CMYK JPEG images are not supported");
        }
    }
}

// Progressive files of many scans decode; what follows the end of the image is never read.
TEST(Jpeg, ScansAreCountedAndTheEndOfImageEndsTheFile) {
    // 500 is the largest count expected to decode; BadFiles refuses 501.
    for (const int scans : {2, 30, 500}) {
        SCOPED_TRACE(scans);
        TBytes jpeg = test::ManyScanJpeg(19, 11, scans);
        // Trailing bytes that include a second start-of-image marker (0xFF 0xD8); they must be
        // ignored.
        jpeg.insert(jpeg.end(), {0x5A, 0xFF, 0xD8, 0xFF, 0x00});
        const TRasterImage image = Load(jpeg);
        ASSERT_EQ(image.Width(), 19);
        ASSERT_EQ(image.Height(), 11);
        // The bottom-right pixel is the last one decoded, so the whole image must come out before
        // the trailing bytes.
        EXPECT_EQ(image.PixelColor(18, 10), (TRGB{128, 128, 128}));
    }
}

// Returns the first offset of 0xFF followed by the marker, or jpeg.size() when there is none. In
// the file built here, the frame and scan headers come before any entropy data.
std::size_t FindMarker(const TBytes& jpeg, std::uint8_t marker) {
    for (std::size_t at = 0; at + 1 < jpeg.size(); ++at)
        if (jpeg[at] == 0xFF && jpeg[at + 1] == marker)
            return at;
    return jpeg.size();
}

std::vector<test::TRefusedFile> BadFiles() {
    const TBytes good = BuildJpeg(Gradient(), TJpegKind::jkColour);
    // 0xC0 is the baseline frame header and 0xDA the start of scan, so the cases below can cut or
    // patch at known points.
    const std::size_t frame = FindMarker(good, 0xC0);
    const std::size_t scan = FindMarker(good, 0xDA);
    // Each call copies the good file and changes one byte. at() throws rather than writing past
    // the end.
    const auto patched = [&](std::size_t at, std::uint8_t value) {
        TBytes bytes = good;
        bytes.at(at) = value;
        return bytes;
    };
    // Starts with the start-of-image marker and a lone 0xFF, then only 0x5A filler, so no valid
    // segment follows.
    TBytes garbage(200, 0x5A);
    garbage[0] = 0xFF;
    garbage[1] = 0xD8;
    garbage[2] = 0xFF;
    // The frame header: length (2), precision (1), height (2), width (2).
    const auto sized = [&](std::uint16_t width, std::uint16_t height) {
        // The offsets skip the 2-byte marker: frame+2 is the length, frame+4 the precision,
        // frame+5..6 the height and frame+7..8 the width, all big-endian. A height of 21, for
        // example, is written as 0x00 0x15.
        TBytes bytes = patched(frame + 5, static_cast<std::uint8_t>(height >> 8));
        bytes.at(frame + 6) = static_cast<std::uint8_t>(height);
        bytes.at(frame + 7) = static_cast<std::uint8_t>(width >> 8);
        bytes.at(frame + 8) = static_cast<std::uint8_t>(width);
        return bytes;
    };
    // Each entry gives a name, the bytes, the message text, then the reason. Cuts before the scan
    // count as a truncated header. Cuts inside the scan, or a missing end marker, count as bad
    // pixel data.
    return {
        {"signature only", test::Truncated(good, 3), test::kReadErrorText, lfTruncatedHeader},
        {"ends inside the frame header", test::Truncated(good, frame + 6), test::kReadErrorText, lfTruncatedHeader},
        {"ends before the first scan", test::Truncated(good, scan), test::kReadErrorText, lfTruncatedHeader},
        {"ends inside the scan", test::Truncated(good, scan + (good.size() - scan) / 2), test::kInvalidText, lfBadPixelData},
        {"end marker missing", test::Truncated(good, good.size() - 2), test::kInvalidText, lfBadPixelData},
        {"12-bit samples", patched(frame + 4, 12), test::kInvalidText, lfBadHeader},
        {"width 0", sized(0, 21), test::kInvalidText, lfBadHeader},
        {"scan data damaged", patched(scan + 40, 0xFF), test::kInvalidText, lfBadPixelData},
        {"no segments after the signature", garbage, test::kInvalidText, lfBadHeader},
        // The library's own limit on scans, whatever the size.
        {"501 scans", test::ManyScanJpeg(19, 11, 501), test::kInvalidText, lfBadPixelData},
        // Refused before decoding: 257 passes over 2^24 pixels, more work than the budget.
        {"4096 x 4096 of 257 scans", test::ManyScanJpeg(4096, 4096, 257), test::kTooLargeText, lfTooLarge},
        // 5800 x 5800 grey, progressive: 64.2 MiB of coefficients beside the picture.
        {"coefficients beyond the memory budget", test::ManyScanJpeg(5800, 5800, 2), test::kTooLargeText, lfTooLarge},
        // A few bytes can declare up to 65535 x 65535: beyond the limit nothing is decoded.
        {"8193 x 8192", sized(8193, 8192), test::kTooLargeText, lfTooLarge},
        {"65500 x 65500, the most the library reads", sized(65500, 65500), test::kTooLargeText, lfTooLarge},
    };
}

TEST(Jpeg, DamagedFilesGiveOneCleanError) {
    // Runs every case in BadFiles through the shared refusal check.
    test::ExpectRefused(BadFiles());
}

} // namespace
} // namespace vellomar
