#pragma once

#include <cstdint>

namespace vellomar {

// The most pixels a picture may declare when its file does not hold every pixel (run-length or
// otherwise compressed data): 2^26, 8192 x 8192, a 192 MiB picture. Such a file can declare any
// size in a few bytes, so without a limit a 1 KB file could take gigabytes. Uncompressed pictures
// have no limit: the file must hold their pixels, which bounds them by its length.
inline constexpr std::uint64_t kMaxPixelsNotInFile = std::uint64_t{1} << 26;

// The size check of every format's header step, made before any pixel is decoded or allocated.
// Throws EImageTooLarge when the file does not hold every pixel and width * height exceeds
// kMaxPixelsNotInFile.
void CheckSizeLimit(std::uint32_t width, std::uint32_t height, bool fileHoldsEveryPixel);

} // namespace vellomar
