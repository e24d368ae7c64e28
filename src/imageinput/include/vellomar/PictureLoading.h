#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "vellomar/PictureRows.h"
#include "vellomar/RasterImage.h"

namespace vellomar {

// The file's picture: a bitmap, or a PNG or JPEG file when built with them, told apart by the
// first bytes, never by the name. A zero-byte file gives an Empty picture.
// Throws the loader errors of LoadErrors.h, each with its reason, or std::bad_alloc when the
// picture does not fit in memory:
// EFOpenError, at once, also for names that are not regular files (folders, devices, pipes).
// EReadError when the file ends inside a header, the colour table or the bit-field masks;
// EInvalidGraphic for a width or height of 0 and for pixel data that ends early;
// EImageTooLarge for a picture beyond kMaxPixels, a PNG row beyond kMaxPngRowBytes, or a JPEG
// whose decoding would cost more than its budgets (SizeLimit.h);
// EUnsupportedGraphic for a CMYK or YCCK JPEG;
// ELoadError with lfFormatNotBuilt for a PNG or JPEG file in a build without them, whose message
// says so ("PNG images are not supported in this build").
// The file is read in 1 MiB chunks: memory use is the picture plus at most 64 MiB (a JPEG is held
// in memory up to its end-of-image marker, which its library decodes from).
TRasterImage LoadPictureFile(const std::string& fileName);
// The same from bytes in memory.
TRasterImage LoadPictureMemory(std::span<const std::uint8_t> data);

// The file's picture as rows for the encoder, null for a zero-byte file. The same checks and
// errors as LoadPictureFile, made before the answer, and the same pixels; but an uncompressed
// bitmap is not decoded here: its rows are read from the file as the encoder asks for them, so
// that no copy of the whole picture is made. Reading them throws only when the file was cut
// short or could not be read since (EInvalidGraphic, EReadError).
std::unique_ptr<TPictureRows> LoadPictureRows(const std::string& fileName);
// The same from bytes in memory, which must outlive the rows.
std::unique_ptr<TPictureRows> LoadPictureRowsMemory(std::span<const std::uint8_t> data);

// The formats this build reads, as the texts that tell the user name them: "bitmap, PNG or JPEG",
// or "bitmap" in a build without PNG and JPEG.
std::string ReadableFormats();

} // namespace vellomar
