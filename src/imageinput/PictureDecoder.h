#pragma once

#include <cstdint>
#include <memory>

#include "ByteSource.h"
#include "vellomar/PictureRows.h"
#include "vellomar/RasterImage.h"

namespace vellomar::detail {

// A picture whose headers have been read and checked and whose pixels are not decoded yet.
// Loading takes these two steps so that a caller can judge the declared size before anything
// large is allocated: the mask is compared with the picture this way.
class TPictureDecoder {
public:
    TPictureDecoder(const TPictureDecoder&) = delete;
    TPictureDecoder& operator=(const TPictureDecoder&) = delete;
    virtual ~TPictureDecoder() = default;

    // The size the headers declare, both above 0.
    std::int32_t Width() const noexcept { return width_; }
    std::int32_t Height() const noexcept { return height_; }

    // The pixel step: checks the size limit (SizeLimit.h), then allocates the picture and fills it
    // from the data that follows the headers. Call it once.
    virtual TRasterImage DecodePixels() = 0;
    // The pixel step for a mask, in place of DecodePixels. A picture with an alpha of its own gives
    // that alpha as a grey picture, whose brightness is the alpha again; others their colours.
    virtual TRasterImage DecodeMaskPixels() { return DecodePixels(); }
    // The pixel step for a reader of rows, in place of DecodePixels: the same checks and the same
    // pixels, but a format whose rows can be found in the data without decoding what comes before
    // them gives rows read from the source as they are asked for, and no whole picture. Others
    // decode the whole picture here. The source must outlive the rows.
    virtual std::unique_ptr<TPictureRows> DecodeRows() { return std::make_unique<TOwnedRasterRows>(DecodePixels()); }

protected:
    TPictureDecoder(std::int32_t width, std::int32_t height) noexcept : width_(width), height_(height) {}

private:
    std::int32_t width_;
    std::int32_t height_;
};

// The header step for the picture held by source, which must outlive the answer. Null for zero
// bytes: an Empty picture. Throws the loader errors of LoadErrors.h.
std::unique_ptr<TPictureDecoder> ReadPictureHeader(TByteSource& source);

// Both steps: the picture, Empty for zero bytes.
TRasterImage DecodePicture(TByteSource& source);

} // namespace vellomar::detail
