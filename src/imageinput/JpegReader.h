#pragma once

// JPEG pictures through the TurboJPEG interface of libjpeg-turbo. The constructor is the header
// step: it reads the file's bytes and its headers, so the size is known before anything is
// decoded. The library decodes from memory, so the whole file is held while it is loaded.

#include <cstdint>
#include <memory>
#include <vector>

#include "ByteSource.h"
#include "vellomar/RasterImage.h"

namespace vellomar::detail {

class TJpegReader {
public:
    // Reads source from its current position, which holds the JPEG signature, to its end.
    // Throws EReadError when the data ends before the first scan, EInvalidGraphic when the headers
    // are wrong, EUnsupportedGraphic for four-component (CMYK or YCCK) pictures.
    explicit TJpegReader(TByteSource& source);

    std::int32_t Width() const noexcept { return width_; }
    std::int32_t Height() const noexcept { return height_; }

    // The library's default decoding to RGB (grey gives red = green = blue). EInvalidGraphic for
    // corrupt or cut-short data, including what the library only warns about.
    TRasterImage Colours();

private:
    struct THandleDestroy {
        void operator()(void* handle) const noexcept;
    };

    std::unique_ptr<void, THandleDestroy> handle_;
    std::vector<std::uint8_t> data_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

} // namespace vellomar::detail
