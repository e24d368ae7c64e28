#pragma once

// JPEG files made with the library's own compressor, for the loader tests, the fuzzer's seeds and
// the benchmark. JPEG is lossy, so tests compare against the library's decoding of the same bytes,
// or allow a small difference for flat colours.

#include "BitmapWriter.h"
#include "vellomar/RasterImage.h"

namespace vellomar::test {

enum class TJpegKind { jkColour, jkProgressive, jkGrey, jkYcck, jkCmyk };

// The picture as a JPEG of that kind: colour (4:2:0) baseline or progressive, or one grey channel
// (the picture's luminance). The four-component kinds hold each pixel's red, green and blue as
// cyan, magenta and yellow, and no black; jkCmyk marks its Adobe segment "no transform".
TBytes BuildJpeg(const TRasterImage& picture, TJpegKind kind, int quality = 95);

// A progressive grey JPEG of that size and number of scans (2 to 694), flat mid-grey: one DC scan,
// then AC scans one coefficient at a time, each first at a coarse bit position and then refined
// bit by bit. Every coefficient is 0, so each scan is a few bytes of end-of-band runs (the DC scan
// one bit a block): a small file that costs the decoder its full work per scan.
TBytes ManyScanJpeg(std::uint16_t width, std::uint16_t height, int scans);

} // namespace vellomar::test
