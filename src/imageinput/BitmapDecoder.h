#pragma once

#include <memory>

#include "ByteSource.h"
#include "PictureDecoder.h"

namespace vellomar::detail {

// The header step of a Windows bitmap file held by source from its first byte: reads and checks
// the file and information headers, the colour masks and the colour table, and leaves source at
// the first byte of the pixel data. Throws EReadError or EInvalidGraphic.
std::unique_ptr<TPictureDecoder> ReadBitmapHeader(TByteSource& source);

} // namespace vellomar::detail
