#pragma once

#include <memory>

#include "ByteSource.h"
#include "PictureDecoder.h"

namespace vellomar::detail {

// The header step of a JPEG file held by source from its signature, through libjpeg-turbo's
// TurboJPEG interface, which decodes from memory. The size comes from the frame header: the step
// walks the segments up to it and leaves the rest of the file, and the library's check of all the
// headers, to the pixel step. Only when those segments are not plainly well formed does it walk on
// to the end at once and let the library check the headers. The walk copies the file into memory
// up to its end-of-image marker, never further, and counts the scans.
// Either step then throws EReadError when the data ends before the first scan, EInvalidGraphic
// when the headers are wrong, EUnsupportedGraphic for four-component (CMYK or YCCK) pictures,
// EImageTooLarge when the file's bytes pass kMaxJpegBytes.
//
// The pixel step checks the size limit, then the budgets (kMaxJpegScanPixels, kMaxJpegBytes), and
// decodes with the library's default decoding to RGB (grey gives red = green = blue), for a mask
// too. EInvalidGraphic for corrupt or cut-short data, including what the library only warns about.
std::unique_ptr<TPictureDecoder> ReadJpegHeader(TByteSource& source);

} // namespace vellomar::detail
