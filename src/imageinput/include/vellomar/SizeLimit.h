#pragma once

#include <cstdint>

namespace vellomar {

// The most pixels a picture may declare, in any format: 2^26, 8192 x 8192, a 192 MiB picture. A
// compressed file (run-length, PNG, JPEG) can declare any size in a few bytes, and even an
// uncompressed one costs up to 24 bytes of memory a byte of its length (1 bit a pixel), more
// still when the file is sparse, so a file's length bounds nothing.
inline constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 26;

// The most bytes one row of a PNG may take as the file stores it: 8 MiB, 2^20 pixels at 16-bit
// RGBA. Its library holds a few such rows beside the picture.
inline constexpr std::uint64_t kMaxPngRowBytes = std::uint64_t{1} << 23;

// The most memory a JPEG may take beside its picture: its bytes, which the library decodes from
// memory, and, when it has more than one scan, the library's coefficients of the whole picture
// (2 bytes a sample of each component). 64 MiB: a 4:2:0 progressive photo of 22 million pixels.
inline constexpr std::uint64_t kMaxJpegBytes = std::uint64_t{1} << 26;

// The most work a JPEG may ask for: its scans times its pixels. Each scan is a pass over the
// whole picture, about 0.3 ns a pixel here even when the scan holds nothing; 2^32 is about 1.3 s,
// 64 scans of the largest picture or 10 scans of 430 million pixels.
inline constexpr std::uint64_t kMaxJpegScanPixels = std::uint64_t{1} << 32;

// The size check of every format's pixel step, made before any pixel is decoded or allocated.
// Throws EImageTooLarge when width * height exceeds kMaxPixels.
void CheckSizeLimit(std::uint32_t width, std::uint32_t height);

} // namespace vellomar
