#include "PngReader.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "vellomar/BitmapErrors.h"

namespace vellomar::detail {
namespace {

// Ancillary chunks are read and kept by the library although none is used here; these bound the
// memory they may take, so a small file cannot make it hold much.
constexpr std::size_t kChunkSizeLimit = std::size_t{1} << 24;
constexpr std::size_t kChunkCacheLimit = std::size_t{1} << 26;

// Where each Adam7 pass puts its pixels along a row.
constexpr std::array<std::uint32_t, 7> kPassFirstColumn = {0, 4, 0, 2, 0, 1, 0};
constexpr std::array<std::uint32_t, 7> kPassColumnStep = {8, 8, 4, 4, 2, 2, 1};

constexpr int kColourTypeGreyAlpha = 4;
constexpr int kColourTypeRgba = 6;

} // namespace

void TPngReader::TContextFree::operator()(spng_ctx* ctx) const noexcept {
    spng_ctx_free(ctx);
}

TPngReader::TPngReader(TByteSource& source) : source_(source), ctx_(spng_ctx_new(0)) {
    if (!ctx_)
        throw std::bad_alloc();
    spng_set_chunk_limits(ctx_.get(), kChunkSizeLimit, kChunkCacheLimit);
    spng_set_png_stream(ctx_.get(), &TPngReader::Read, this);

    spng_ihdr ihdr{};
    if (const int status = spng_get_ihdr(ctx_.get(), &ihdr); status != 0)
        Fail(status, true);
    // The library keeps both sizes below 2^31.
    width_ = static_cast<std::int32_t>(ihdr.width);
    height_ = static_cast<std::int32_t>(ihdr.height);
    interlaced_ = ihdr.interlace_method != 0;

    // Asking for the transparency chunk reads every chunk before the pixel data.
    spng_trns trns{};
    const int status = spng_get_trns(ctx_.get(), &trns);
    if (status != 0 && status != SPNG_ECHUNKAVAIL)
        Fail(status, true);
    hasAlpha_ = status == 0 || ihdr.color_type == kColourTypeGreyAlpha || ihdr.color_type == kColourTypeRgba;
}

TPngReader::~TPngReader() = default;

int TPngReader::Read(spng_ctx*, void* user, void* dst, std::size_t length) {
    auto& self = *static_cast<TPngReader*>(user);
    auto* out = static_cast<std::uint8_t*>(dst);
    try {
        while (length > 0) {
            const std::size_t have = self.source_.Ensure(std::min(length, TByteSource::kMaxRequest));
            if (have == 0) {
                self.ended_ = true;
                return SPNG_IO_EOF;
            }
            const std::size_t step = std::min(length, have);
            std::memcpy(out, self.source_.Data(), step);
            self.source_.Consume(step);
            out += step;
            length -= step;
        }
    } catch (...) {
        // Nothing may unwind through the library.
        self.readFailure_ = std::current_exception();
        return SPNG_IO_ERROR;
    }
    return 0;
}

void TPngReader::Fail(int status, bool inHeader) const {
    if (readFailure_)
        std::rethrow_exception(readFailure_);
    if (status == SPNG_EMEM)
        throw std::bad_alloc();
    // As for bitmaps: a file that ends in its headers is a read error, one whose pixel data is cut
    // short is not a valid picture.
    if (ended_ && inHeader)
        throw EReadError();
    throw EInvalidGraphic();
}

TRasterImage TPngReader::Colours() {
    TRasterImage image(width_, height_);
    // Without flags nothing but the stored values is used: no gamma, no transparency.
    const int status = spng_decode_image(ctx_.get(), image.Row(0), image.RowBytes() * static_cast<std::size_t>(height_),
                                         SPNG_FMT_RGB8, 0);
    if (status != 0)
        Fail(status, false);
    return image;
}

TRasterImage TPngReader::Alpha() {
    TRasterImage image(width_, height_);
    const int started = spng_decode_image(ctx_.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    if (started != 0)
        Fail(started, false);
    // One RGBA row at a time. An interlaced picture comes pass by pass; each call fills only the
    // columns of its pass, at their places in the row.
    std::vector<std::uint8_t> row(4 * static_cast<std::size_t>(width_));
    for (int status = 0; status != SPNG_EOI;) {
        spng_row_info info{};
        if (const int rowStatus = spng_get_row_info(ctx_.get(), &info); rowStatus != 0)
            Fail(rowStatus, false);
        // The last row comes with SPNG_EOI.
        status = spng_decode_row(ctx_.get(), row.data(), row.size());
        if (status != 0 && status != SPNG_EOI)
            Fail(status, false);
        // A plain picture fills every column of a row, as the last pass does.
        const std::size_t pass = interlaced_ ? static_cast<std::size_t>(info.pass) : 6;
        std::uint8_t* grey = image.Row(static_cast<std::int32_t>(info.row_num));
        for (std::size_t x = kPassFirstColumn[pass]; x < static_cast<std::size_t>(width_); x += kPassColumnStep[pass])
            std::memset(grey + 3 * x, row[4 * x + 3], 3);
    }
    return image;
}

} // namespace vellomar::detail
