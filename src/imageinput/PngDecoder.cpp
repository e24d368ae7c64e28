#include "PngDecoder.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

#include "vellomar/LoadErrors.h"
#include "vellomar/SizeLimit.h"

namespace vellomar::detail {
namespace {

// Ancillary chunks are read and kept by the library although none is used here; these bound the
// memory they may take, so a small file cannot make it hold much.
constexpr std::size_t kChunkSizeLimit = std::size_t{1} << 24;
constexpr std::size_t kChunkCacheLimit = std::size_t{1} << 26;

// Where each Adam7 pass puts its pixels along a row.
constexpr std::array<std::size_t, 7> kPassFirstColumn = {0, 4, 0, 2, 0, 1, 0};
constexpr std::array<std::size_t, 7> kPassColumnStep = {8, 8, 4, 4, 2, 2, 1};

constexpr int kColourTypeGreyAlpha = 4;
constexpr int kColourTypeRgba = 6;

// What the read callback shares with the decoder; on the heap, so the library's pointer to it
// stays valid.
struct TStream {
    TByteSource& source;
    bool ended = false;             // the data ran out under the library
    std::exception_ptr failure;     // what the source threw, kept while the library unwinds
};

int Read(spng_ctx*, void* user, void* dst, std::size_t length) {
    auto& stream = *static_cast<TStream*>(user);
    auto* out = static_cast<std::uint8_t*>(dst);
    try {
        while (length > 0) {
            const std::size_t have = stream.source.Ensure(std::min(length, TByteSource::kMaxRequest));
            if (have == 0) {
                stream.ended = true;
                return SPNG_IO_EOF;
            }
            const std::size_t step = std::min(length, have);
            std::memcpy(out, stream.source.Data(), step);
            stream.source.Consume(step);
            out += step;
            length -= step;
        }
    } catch (...) {
        // Nothing may unwind through the library.
        stream.failure = std::current_exception();
        return SPNG_IO_ERROR;
    }
    return 0;
}

// Turns a libspng failure into the loader's errors. As for bitmaps, a file that ends in its
// headers is a read error, one whose pixel data is cut short is not a valid picture.
[[noreturn]] void Fail(const TStream& stream, int status, bool inHeader) {
    if (stream.failure)
        std::rethrow_exception(stream.failure);
    if (status == SPNG_EMEM)
        throw std::bad_alloc();
    if (stream.ended) {
        if (inHeader)
            throw EReadError(lfTruncatedHeader);
        throw EInvalidGraphic(lfTruncatedPixels);
    }
    throw EInvalidGraphic(inHeader ? lfBadHeader : lfBadPixelData);
}

struct TContextFree {
    void operator()(spng_ctx* ctx) const noexcept { spng_ctx_free(ctx); }
};
using TContext = std::unique_ptr<spng_ctx, TContextFree>;

class TPngDecoder final : public TPictureDecoder {
public:
    TPngDecoder(std::unique_ptr<TStream> stream, TContext ctx, const spng_ihdr& ihdr, bool hasAlpha)
        // The library keeps both sizes below 2^31.
        : TPictureDecoder(static_cast<std::int32_t>(ihdr.width), static_cast<std::int32_t>(ihdr.height)),
          stream_(std::move(stream)), ctx_(std::move(ctx)), interlaced_(ihdr.interlace_method != 0),
          hasAlpha_(hasAlpha) {}

    TRasterImage DecodePixels() override {
        CheckLimit();
        return Colours();
    }

    TRasterImage DecodeMaskPixels() override {
        CheckLimit();
        return hasAlpha_ ? Alpha() : Colours();
    }

private:
    // The file holds compressed pixels, not each one.
    void CheckLimit() const {
        CheckSizeLimit(static_cast<std::uint32_t>(Width()), static_cast<std::uint32_t>(Height()), false);
    }

    TRasterImage Colours() {
        TRasterImage image(Width(), Height());
        // Without flags nothing but the stored values is used: no gamma, no transparency.
        const int status = spng_decode_image(ctx_.get(), image.Row(0), image.RowBytes() * static_cast<std::size_t>(Height()),
                                             SPNG_FMT_RGB8, 0);
        if (status != 0)
            Fail(*stream_, status, false);
        return image;
    }

    TRasterImage Alpha() {
        TRasterImage image(Width(), Height());
        const int started =
            spng_decode_image(ctx_.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
        if (started != 0)
            Fail(*stream_, started, false);
        // One RGBA row at a time. An interlaced picture comes pass by pass; each call fills only the
        // columns of its pass, at their places in the row.
        const auto width = static_cast<std::size_t>(Width());
        std::vector<std::uint8_t> row(4 * width);
        for (int status = 0; status != SPNG_EOI;) {
            spng_row_info info{};
            if (const int rowStatus = spng_get_row_info(ctx_.get(), &info); rowStatus != 0)
                Fail(*stream_, rowStatus, false);
            // The last row comes with SPNG_EOI.
            status = spng_decode_row(ctx_.get(), row.data(), row.size());
            if (status != 0 && status != SPNG_EOI)
                Fail(*stream_, status, false);
            // A plain picture fills every column of a row, as the last pass does.
            const std::size_t pass = interlaced_ ? static_cast<std::size_t>(info.pass) : 6;
            std::uint8_t* grey = image.Row(static_cast<std::int32_t>(info.row_num));
            for (std::size_t x = kPassFirstColumn[pass]; x < width; x += kPassColumnStep[pass])
                std::memset(grey + 3 * x, row[4 * x + 3], 3);
        }
        return image;
    }

    std::unique_ptr<TStream> stream_;
    TContext ctx_;
    bool interlaced_;
    bool hasAlpha_;
};

} // namespace

std::unique_ptr<TPictureDecoder> ReadPngHeader(TByteSource& source) {
    auto stream = std::make_unique<TStream>(TStream{source, false, {}});
    TContext ctx(spng_ctx_new(0));
    if (!ctx)
        throw std::bad_alloc();
    spng_set_chunk_limits(ctx.get(), kChunkSizeLimit, kChunkCacheLimit);
    spng_set_png_stream(ctx.get(), &Read, stream.get());

    spng_ihdr ihdr{};
    if (const int status = spng_get_ihdr(ctx.get(), &ihdr); status != 0)
        Fail(*stream, status, true);
    // Asking for the transparency chunk reads every chunk before the pixel data.
    spng_trns trns{};
    const int status = spng_get_trns(ctx.get(), &trns);
    if (status != 0 && status != SPNG_ECHUNKAVAIL)
        Fail(*stream, status, true);
    const bool hasAlpha = status == 0 || ihdr.color_type == kColourTypeGreyAlpha || ihdr.color_type == kColourTypeRgba;
    return std::make_unique<TPngDecoder>(std::move(stream), std::move(ctx), ihdr, hasAlpha);
}

} // namespace vellomar::detail
