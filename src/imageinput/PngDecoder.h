#pragma once

#include <memory>

#include "ByteSource.h"
#include "PictureDecoder.h"

namespace vellomar::detail {

// The header step of a PNG file held by source from its signature, through libspng: reads every
// chunk before the pixel data. Throws EReadError when the data ends there, EInvalidGraphic when
// those chunks are wrong.
//
// The pixel step gives the stored colours: palette entries, grey as red = green = blue, 16-bit
// samples narrowed to their high byte; alpha, transparency and gamma left out. For a mask with an
// alpha channel or a transparency chunk it gives that alpha (255 where none is given) as grey.
// EImageTooLarge beyond the size limit or kMaxPngRowBytes. EInvalidGraphic when the pixel data is
// cut short or corrupt, a palette index lies beyond the palette, the pixel data's zlib stream does
// not end with its checksum, or a chunk through the end chunk is damaged or missing.
std::unique_ptr<TPictureDecoder> ReadPngHeader(TByteSource& source);

} // namespace vellomar::detail
