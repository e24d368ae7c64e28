#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "vellomar/RasterImage.h"

namespace vellomar {

// The file's picture: a bitmap, or a PNG or JPEG file when built with them, told apart by the
// first bytes, never by the name. A zero-byte file gives an Empty picture.
// Throws the loader errors of LoadErrors.h, each with its reason, or std::bad_alloc when the
// picture does not fit in memory:
// EFOpenError, at once, also for names that are not regular files (folders, devices, pipes).
// EReadError when the file ends inside a header, the colour table or the bit-field masks;
// EInvalidGraphic for a width or height of 0 and for pixel data that ends early;
// EImageTooLarge for a run-length, PNG or JPEG picture beyond kMaxPixelsNotInFile (SizeLimit.h);
// EUnsupportedGraphic for a CMYK or YCCK JPEG.
// The file is read in 1 MiB chunks: memory use is the picture plus that buffer, and for a JPEG
// the whole file, which its library decodes from memory.
TRasterImage LoadPictureFile(const std::string& fileName);
// The same from bytes in memory.
TRasterImage LoadPictureMemory(std::span<const std::uint8_t> data);

} // namespace vellomar
