#pragma once

#include <cstdint>

#include "ByteSource.h"
#include "vellomar/RasterImage.h"

namespace vellomar::detail {

// What a loaded picture is used for. A mask with its own alpha gives that alpha as grey, whose
// brightness is the alpha again; any other picture gives its colours.
enum class TPictureUse { puPicture, puMask };

// Decodes the picture file held by source, from its first byte, in whichever format its first
// bytes name. Empty data gives an Empty picture. maxPixels caps Width * Height.
TRasterImage DecodePicture(TByteSource& source, std::uint64_t maxPixels, TPictureUse use);

} // namespace vellomar::detail
