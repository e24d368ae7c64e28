#pragma once

#include <string>

#include "vellomar/Exception.h"

namespace vellomar {

// Why loading failed. Never shown: the user sees the error's message, which several reasons
// share. Tests assert it, so a file refused by some other check than the one meant is noticed.
enum TLoadFailure {
    lfCannotOpen,        // missing, no access, or not a regular file
    lfReadFailed,        // the system reported an error while reading
    lfTruncatedHeader,   // the file ends inside a header, the colour table or the colour masks
    lfBadSignature,      // the file does not begin with a signature this loader knows
    lfBadHeader,         // a header field out of range: header size, planes, width or height
    lfUnsupportedLayout, // bits per pixel or compression this loader does not read
    lfBadColourMasks,    // a bit-field mask that is not one run of bits inside the pixel
    lfTruncatedPixels,   // the pixel data ends before the last pixel
    lfBadPixelData,      // compressed pixel data that cannot be decoded (ends too early, ...)
    lfTooLarge,          // beyond a limit: pixels, a PNG row, a JPEG's work or memory
    lfFormatNotBuilt,    // a PNG or JPEG file, in a build that reads bitmaps only
};

// Every error the loader raises.
class ELoadError : public Exception {
public:
    ELoadError(std::string message, TLoadFailure reason) : Exception(std::move(message)), Reason(reason) {}

    TLoadFailure Reason;
};

// The file cannot be opened for reading.
class EFOpenError : public ELoadError {
public:
    explicit EFOpenError(const std::string& fileName) : ELoadError("Cannot open file " + fileName, lfCannotOpen) {}
};

// The file ends before a part the loader needs, or cannot be read.
class EReadError : public ELoadError {
public:
    explicit EReadError(TLoadFailure reason) : ELoadError("Stream read error", reason) {}
};

// The data is not a picture this loader can decode.
class EInvalidGraphic : public ELoadError {
public:
    explicit EInvalidGraphic(TLoadFailure reason) : ELoadError("Bitmap image is not valid", reason) {}
};

// The picture is beyond one of the loader's limits (SizeLimit.h): more pixels than any picture may
// have, a longer PNG row, or a JPEG that would cost more work or memory to decode.
class EImageTooLarge : public ELoadError {
public:
    EImageTooLarge() : ELoadError("Bitmap image is too large", lfTooLarge) {}
};

// A picture in a format the loader knows, of a kind it does not turn into RGB; the message says
// which.
class EUnsupportedGraphic : public ELoadError {
public:
    explicit EUnsupportedGraphic(std::string message) : ELoadError(std::move(message), lfUnsupportedLayout) {}
};

} // namespace vellomar
