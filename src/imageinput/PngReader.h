#pragma once

// PNG pictures through libspng. The constructor is the header step: it reads the signature and
// every chunk before the pixel data, so the size is known before anything is decoded. One of
// Colours or Alpha is then called, once.

#include <cstdint>
#include <exception>
#include <memory>

#include "ByteSource.h"
#include "vellomar/RasterImage.h"

struct spng_ctx;

namespace vellomar::detail {

class TPngReader {
public:
    // Reads from source's current position, which holds the PNG signature. Throws EReadError when
    // the data ends before the pixel data, EInvalidGraphic when the header chunks are wrong.
    explicit TPngReader(TByteSource& source);
    ~TPngReader();
    TPngReader(const TPngReader&) = delete;
    TPngReader& operator=(const TPngReader&) = delete;

    std::int32_t Width() const noexcept { return width_; }
    std::int32_t Height() const noexcept { return height_; }
    // An alpha channel, or a transparency chunk that gives some pixels alpha.
    bool HasAlpha() const noexcept { return hasAlpha_; }

    // The stored colours: palette entries for palette pictures, grey as red = green = blue, 16-bit
    // samples narrowed to their high byte; alpha, transparency and gamma left out.
    // EInvalidGraphic when the pixel data is cut short or corrupt.
    TRasterImage Colours();
    // The alpha of every pixel (255 where the file gives none) as a grey picture.
    TRasterImage Alpha();

private:
    struct TContextFree {
        void operator()(spng_ctx* ctx) const noexcept;
    };

    static int Read(spng_ctx* ctx, void* user, void* dst, std::size_t length);
    // Turns a libspng failure into the loader's errors; inHeader picks what a cut-short file gives.
    [[noreturn]] void Fail(int status, bool inHeader) const;

    TByteSource& source_;
    std::unique_ptr<spng_ctx, TContextFree> ctx_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    bool interlaced_ = false;
    bool hasAlpha_ = false;
    bool ended_ = false;               // the data ran out under the library
    std::exception_ptr readFailure_;   // what the source threw, kept while the library unwinds
};

} // namespace vellomar::detail
