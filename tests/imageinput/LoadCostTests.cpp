// Small files that would cost much: each is refused before the cost, or loads within the memory
// bound, the picture plus 64 MiB, measured as the peak resident memory of a child process.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BitmapWriter.h"
#include "ChildLoad.h"
#include "JpegWriter.h"
#include "PngWriter.h"
#include "RefusedFiles.h"
#include "SampleBitmaps.h"
#include "vellomar/PictureLoading.h"

namespace vellomar {
namespace {

using test::TBytes;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

struct TCostlyFile {
    std::string name;
    TBytes bytes;
    std::uint64_t length; // of the file: beyond the bytes, a sparse tail of zeros
    std::string outcome;
    std::uint64_t pictureBytes;
};

// A 1-bit bitmap of that size whose pixels are a sparse tail.
TCostlyFile SparseBitmap(std::int32_t width, std::int32_t height) {
    test::TBitmapLayout layout = test::BitmapLayout(width, height, 1, {});
    const TBytes header = test::BuildBitmap(layout);
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) + 31) / 32 * 4;
    return {"1-bit bitmap of 2^29 pixels, sparse", header, header.size() + stride * static_cast<std::uint64_t>(height),
            test::kTooLargeText, 0};
}

TEST(LoadCost, CostlyFilesAreRefusedOrLoadWithinTheBound) {
    const TBytes sound = test::ManyScanJpeg(64, 48, 10);
    const std::vector<TCostlyFile> files = {
        // The library would hold rows of 384 MiB.
        {"PNG, one row of 2^26 16-bit RGB pixels", test::PngOfZeros(1u << 26, 1, test::kPngRgb, 16), 0,
         test::kTooLargeText, 0},
        {"PNG, rows of 2^20 16-bit RGBA pixels", test::PngOfZeros(1u << 20, 8, test::kPngRgba, 16), 0, "loaded",
         3 * 8 * kMiB},
        // 65 passes over 2^26 pixels, about 1.5 s each.
        {"JPEG 8192 x 8192 of 65 scans", test::ManyScanJpeg(8192, 8192, 65), 0, test::kTooLargeText, 0},
        // The library would keep 128 MiB of coefficients.
        {"JPEG 8192 x 8192 of 2 scans", test::ManyScanJpeg(8192, 8192, 2), 0, test::kTooLargeText, 0},
        {"JPEG 4096 x 4096 of 30 scans", test::ManyScanJpeg(4096, 4096, 30), 0, "loaded", 48 * kMiB},
        // Reading stops at the end of the image.
        {"JPEG with a 2 GiB sparse tail", sound, std::uint64_t{2} << 30, "loaded", 64 * 48 * 3},
        SparseBitmap(1 << 16, 1 << 13),
    };
    test::TTempDir dir;
    for (const TCostlyFile& f : files) {
        SCOPED_TRACE(f.name);
        const std::string name = dir.Write("costly", f.bytes);
        if (f.length > f.bytes.size())
            std::filesystem::resize_file(name, f.length);
        const test::TChildLoad load = test::LoadInChild([&] { LoadPictureFile(name); });
        EXPECT_EQ(load.outcome, f.outcome);
#if !defined(__SANITIZE_ADDRESS__)
        // The sanitizer keeps freed memory for a while, so its figure says nothing.
        EXPECT_LE(load.peakGrowth, f.pictureBytes + 64 * kMiB);
#endif
    }
}

} // namespace
} // namespace vellomar
