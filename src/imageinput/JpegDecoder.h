#pragma once

#include <memory>

#include "ByteSource.h"
#include "PictureDecoder.h"

namespace vellomar::detail {

// The header step of a JPEG file held by source from its signature, through libjpeg-turbo's
// TurboJPEG interface, which decodes from memory: reads the rest of the file, then its headers.
// Throws EReadError when the data ends before the first scan, EInvalidGraphic when the headers are
// wrong, EUnsupportedGraphic for four-component (CMYK or YCCK) pictures.
//
// The pixel step is the library's default decoding to RGB (grey gives red = green = blue), for a
// mask too. EInvalidGraphic for corrupt or cut-short data, including what the library only warns
// about.
std::unique_ptr<TPictureDecoder> ReadJpegHeader(TByteSource& source);

} // namespace vellomar::detail
