#include "PngDecoder.h"
#include "PngStream.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

#include "vellomar/CheckedSize.h"
#include "vellomar/LoadErrors.h"
#include "vellomar/SizeLimit.h"

namespace vellomar::detail {
namespace {

// Ancillary chunks are read and kept by the library although none is used here; these bound the
// memory they may take, so a small file cannot make it hold much.
constexpr std::size_t kChunkSizeLimit = std::size_t{1} << 24;
constexpr std::size_t kChunkCacheLimit = std::size_t{1} << 24;

// Where each Adam7 pass puts its pixels along a row.
constexpr std::array<std::size_t, 7> kPassFirstColumn = {0, 4, 0, 2, 0, 1, 0};
constexpr std::array<std::size_t, 7> kPassColumnStep = {8, 8, 4, 4, 2, 2, 1};

constexpr int kColourTypeRgb = 2;
constexpr int kColourTypePalette = 3;
constexpr int kColourTypeGreyAlpha = 4;
constexpr int kColourTypeRgba = 6;

// What the read callback shares with the decoder; on the heap, so the library's pointer to it
// stays valid.
struct TStream {
    explicit TStream(TByteSource& source) : png(source) {}
    TPngStream png;
    bool ended = false;         // the data ran out under the library
    std::exception_ptr failure; // what the source threw, kept while the library unwinds
};

int Read(spng_ctx*, void* user, void* dst, std::size_t length) {
    auto& stream = *static_cast<TStream*>(user);
    try {
        if (stream.png.Read(static_cast<std::uint8_t*>(dst), length))
            return 0;
        stream.ended = stream.png.Ended();
        return stream.ended ? SPNG_IO_EOF : SPNG_IO_ERROR;
    } catch (...) {
        // Nothing may unwind through the library.
        stream.failure = std::current_exception();
        return SPNG_IO_ERROR;
    }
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

// Sample i of a scanline as the file stores it (samples of 1, 2, 4 or 8 bits).
std::uint8_t PackedSample(const std::uint8_t* scanline, std::size_t i, int depth) noexcept {
    const auto bits = static_cast<std::size_t>(depth);
    const std::size_t bit = i * bits;
    return static_cast<std::uint8_t>(scanline[bit / 8] >> (8 - bits - bit % 8) & ((1u << bits) - 1));
}

class TPngDecoder final : public TPictureDecoder {
public:
    TPngDecoder(std::unique_ptr<TStream> stream, TContext ctx, const spng_ihdr& ihdr, bool hasAlpha)
        // The library keeps both sizes below 2^31.
        : TPictureDecoder(static_cast<std::int32_t>(ihdr.width), static_cast<std::int32_t>(ihdr.height)),
          stream_(std::move(stream)), ctx_(std::move(ctx)), ihdr_(ihdr), hasAlpha_(hasAlpha) {}

    TRasterImage DecodePixels() override { return Decode(false); }
    TRasterImage DecodeMaskPixels() override { return Decode(hasAlpha_); }

private:
    TRasterImage Decode(bool alpha) {
        CheckSizeLimit(static_cast<std::uint32_t>(Width()), static_cast<std::uint32_t>(Height()));
        // The library holds a few rows as the file stores them, up to 8 bytes a pixel.
        const int channels = ihdr_.color_type == kColourTypeRgba ? 4 : ihdr_.color_type == kColourTypeRgb ? 3
                             : ihdr_.color_type == kColourTypeGreyAlpha ? 2 : 1;
        if (!(TCheckedSize(static_cast<std::uint64_t>(Width())) * static_cast<std::uint64_t>(channels) * ihdr_.bit_depth)
                 .AtMost(8 * kMaxPngRowBytes))
            throw EImageTooLarge();
        TRasterImage image(Width(), Height());
        if (ihdr_.color_type == kColourTypePalette)
            Palette(image, alpha);
        else if (alpha)
            Alpha(image);
        else
            Colours(image);
        // The rest of the pixel data and the chunks after it, through the end chunk: the stream
        // checks them on the way.
        if (const int status = spng_decode_chunks(ctx_.get()); status != 0)
            Fail(*stream_, status, false);
        return image;
    }

    void Colours(TRasterImage& image) {
        // Without flags nothing but the stored values is used: no gamma, no transparency.
        const int status = spng_decode_image(ctx_.get(), image.Row(0), image.RowBytes() * static_cast<std::size_t>(Height()),
                                             SPNG_FMT_RGB8, 0);
        if (status != 0)
            Fail(*stream_, status, false);
    }

    // The alpha of an alpha channel or a transparency chunk, as grey.
    void Alpha(TRasterImage& image) {
        EachScanline(image, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS, 4,
                     [](const std::uint8_t* scanline, std::size_t i, std::uint8_t* grey, std::size_t x) {
                         std::memset(grey + 3 * x, scanline[4 * i + 3], 3);
                     });
    }

    // Palette pictures are looked up here rather than by the library, which gives black for an
    // index beyond the palette: such a file is damaged.
    void Palette(TRasterImage& image, bool alpha) {
        spng_plte plte{};
        if (const int status = spng_get_plte(ctx_.get(), &plte); status != 0)
            Fail(*stream_, status, false);
        spng_trns trns{};
        if (alpha && spng_get_trns(ctx_.get(), &trns) != 0)
            trns.n_type3_entries = 0;
        const int depth = ihdr_.bit_depth;
        EachScanline(image, SPNG_FMT_PNG, 0, 1, [&](const std::uint8_t* scanline, std::size_t i, std::uint8_t* out, std::size_t x) {
            const std::uint8_t index = depth == 8 ? scanline[i] : PackedSample(scanline, i, depth);
            if (index >= plte.n_entries)
                throw EInvalidGraphic(lfBadPixelData);
            std::uint8_t* p = out + 3 * x;
            if (alpha) {
                std::memset(p, index < trns.n_type3_entries ? trns.type3_alpha[index] : 255, 3);
            } else {
                const spng_plte_entry& c = plte.entries[index];
                p[0] = c.red;
                p[1] = c.green;
                p[2] = c.blue;
            }
        });
    }

    // Decodes one scanline at a time in fmt, at most bytesPerPixel a pixel, and calls
    // put(scanline, i, picture row, x) for its pixel i, which sits in column x. An interlaced
    // picture comes pass by pass, each scanline holding only the columns of its pass.
    template <class TPut>
    void EachScanline(TRasterImage& image, int fmt, int flags, std::size_t bytesPerPixel, TPut put) {
        const auto width = static_cast<std::size_t>(Width());
        if (const int status = spng_decode_image(ctx_.get(), nullptr, 0, fmt, flags | SPNG_DECODE_PROGRESSIVE); status != 0)
            Fail(*stream_, status, false);
        std::vector<std::uint8_t> scanline(bytesPerPixel * width);
        for (;;) {
            spng_row_info info{};
            // The last scanline may come with SPNG_EOI or, when the passes after it are empty,
            // without: the next question then answers SPNG_EOI.
            const int infoStatus = spng_get_row_info(ctx_.get(), &info);
            if (infoStatus == SPNG_EOI)
                return;
            if (infoStatus != 0)
                Fail(*stream_, infoStatus, false);
            const int status = spng_decode_scanline(ctx_.get(), scanline.data(), scanline.size());
            if (status != 0 && status != SPNG_EOI)
                Fail(*stream_, status, false);
            // A plain picture fills every column of a row, as the last pass does.
            const std::size_t pass = ihdr_.interlace_method != 0 ? static_cast<std::size_t>(info.pass) : 6;
            std::uint8_t* out = image.Row(static_cast<std::int32_t>(info.row_num));
            for (std::size_t x = kPassFirstColumn[pass], i = 0; x < width; x += kPassColumnStep[pass], ++i)
                put(scanline.data(), i, out, x);
            if (status == SPNG_EOI)
                return;
        }
    }

    std::unique_ptr<TStream> stream_;
    TContext ctx_;
    spng_ihdr ihdr_;
    bool hasAlpha_;
};

} // namespace

std::unique_ptr<TPictureDecoder> ReadPngHeader(TByteSource& source) {
    auto stream = std::make_unique<TStream>(source);
    // The stream checks every CRC and the Adler-32, and hands on pixel data that carries neither.
    TContext ctx(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32));
    if (!ctx)
        throw std::bad_alloc();
    spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE);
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
