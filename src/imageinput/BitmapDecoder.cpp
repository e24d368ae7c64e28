#include "BitmapDecoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "vellomar/LoadErrors.h"
#include "vellomar/CheckedSize.h"
#include "vellomar/SizeLimit.h"

namespace vellomar::detail {
namespace {

constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
// Headers this long or longer carry the red, green and blue masks at offset 40 themselves;
// shorter ones have the three masks right after them.
constexpr std::uint32_t kHeaderWithMasks = 52;
// The part of any information header this loader reads; the rest is skipped.
constexpr std::size_t kHeaderPrefix = 52;

enum TCompression : std::uint32_t { kUncompressed = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

std::uint16_t U16(const std::uint8_t* p) noexcept {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t U32(const std::uint8_t* p) noexcept {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The information header's fields this loader uses.
struct TInfoHeader {
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0; // as stored: negative means top-down
    std::uint16_t planes = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = kUncompressed;
    std::uint32_t colorsUsed = 0;
    std::array<std::uint32_t, 3> masks{}; // red, green, blue; only when the header holds them
};

// Reads the information header and leaves the source just after it. A file that ends inside it
// raises EReadError, like one that ends inside the colour table.
TInfoHeader ReadInfoHeader(TByteSource& source) {
    std::array<std::uint8_t, kHeaderPrefix> h{};
    if (!source.Read(h.data(), 4))
        throw EReadError(lfTruncatedHeader);
    TInfoHeader header;
    header.size = U32(h.data());
    if (header.size != kCoreHeaderSize && header.size < kInfoHeaderSize)
        throw EInvalidGraphic(lfBadHeader);
    if (header.size - 4 > source.Remaining())
        throw EReadError(lfTruncatedHeader);
    const std::size_t prefix = std::min<std::size_t>(header.size, kHeaderPrefix);
    if (!source.Read(h.data() + 4, prefix - 4))
        throw EReadError(lfTruncatedHeader);
    if (source.Skip(header.size - prefix) != header.size - prefix)
        throw EReadError(lfTruncatedHeader);

    if (header.size == kCoreHeaderSize) {
        // Unsigned 16-bit sizes: always bottom-up, never compressed.
        header.width = U16(&h[4]);
        header.height = U16(&h[6]);
        header.planes = U16(&h[8]);
        header.bitsPerPixel = U16(&h[10]);
        return header;
    }
    header.width = static_cast<std::int32_t>(U32(&h[4]));
    header.height = static_cast<std::int32_t>(U32(&h[8]));
    header.planes = U16(&h[12]);
    header.bitsPerPixel = U16(&h[14]);
    header.compression = U32(&h[16]);
    header.colorsUsed = U32(&h[32]);
    if (header.size >= kHeaderWithMasks)
        header.masks = {U32(&h[40]), U32(&h[44]), U32(&h[48])};
    return header;
}

bool ValidCompression(std::uint32_t compression, std::uint16_t bpp) noexcept {
    switch (compression) {
    case kUncompressed: return true;
    case kRle8: return bpp == 8;
    case kRle4: return bpp == 4;
    case kBitFields: return bpp == 16 || bpp == 32;
    default: return false;
    }
}

// One colour component of a bit-field pixel. Fields narrower than 8 bits are widened by bit
// replication (the value repeated from the top bit down until 8 bits are filled), so 0 gives 0,
// the field's maximum gives 255 and the steps in between stay even; wider fields keep their top
// 8 bits. A zero mask gives a component that is always 0.
class TChannel {
public:
    TChannel() = default;

    // A mask that is not one contiguous run of bits, or that reaches beyond the pixel's bits,
    // describes no picture: EInvalidGraphic.
    TChannel(std::uint32_t mask, int pixelBits) : mask_(mask) {
        if (mask == 0)
            return;
        if (pixelBits < 32 && (mask >> pixelBits) != 0)
            throw EInvalidGraphic(lfBadColourMasks);
        shift_ = std::countr_zero(mask);
        const std::uint32_t field = mask >> shift_;
        if ((field & (field + 1)) != 0)
            throw EInvalidGraphic(lfBadColourMasks);
        bits_ = std::popcount(field);
        if (bits_ >= 8)
            return;
        for (std::uint32_t v = 0; v <= field; ++v) {
            std::uint32_t wide = 0;
            int filled = 0;
            for (; filled < 8; filled += bits_)
                wide = wide << bits_ | v;
            widened_[v] = static_cast<std::uint8_t>(wide >> (filled - 8));
        }
    }

    std::uint8_t operator()(std::uint32_t pixel) const noexcept {
        const std::uint32_t v = (pixel & mask_) >> shift_;
        return bits_ >= 8 ? static_cast<std::uint8_t>(v >> (bits_ - 8)) : widened_[v & 0xFF];
    }

private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    int bits_ = 0;
    std::array<std::uint8_t, 256> widened_{};
};

using TPalette = std::array<TRGB, 256>; // entries the file does not give stay black

void Put(std::uint8_t* dst, TRGB c) noexcept {
    dst[0] = c.Red;
    dst[1] = c.Green;
    dst[2] = c.Blue;
}

// Pixels stored blue, green, red, in Stride bytes each: a fourth byte is ignored. The stride is a
// constant, so that the compiler vectorises the loop.
template <std::size_t Stride>
void PutBgr(const std::uint8_t* src, std::size_t count, std::uint8_t* dst) noexcept {
    for (std::size_t i = 0; i < count; ++i, src += Stride, dst += 3) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
    }
}

// Turns stored pixels into RGB triples. A run of pixels starts on a byte boundary.
class TRowConverter {
public:
    enum TKind { kIndexed1, kIndexed4, kIndexed8, kBgr24, kBgrx32, kFields16, kFields32 };

    TRowConverter(TKind kind, const TPalette& palette, const std::array<TChannel, 3>& channels)
        : kind_(kind), palette_(palette), channels_(channels) {}

    void operator()(const std::uint8_t* src, std::size_t count, std::uint8_t* dst) const noexcept {
        switch (kind_) {
        case kIndexed1:
            for (std::size_t i = 0; i < count; ++i, dst += 3)
                Put(dst, palette_[(src[i >> 3] >> (7 - (i & 7))) & 1]);
            break;
        case kIndexed4:
            for (std::size_t i = 0; i < count; ++i, dst += 3)
                Put(dst, palette_[(i & 1) ? src[i >> 1] & 0x0F : src[i >> 1] >> 4]);
            break;
        case kIndexed8:
            for (std::size_t i = 0; i < count; ++i, dst += 3)
                Put(dst, palette_[src[i]]);
            break;
        case kBgr24:
            PutBgr<3>(src, count, dst);
            break;
        case kBgrx32:
            PutBgr<4>(src, count, dst);
            break;
        case kFields16:
            PutFields<2>(src, count, dst);
            break;
        case kFields32:
            PutFields<4>(src, count, dst);
            break;
        }
    }

private:
    template <std::size_t Bytes>
    void PutFields(const std::uint8_t* src, std::size_t count, std::uint8_t* dst) const noexcept {
        for (std::size_t i = 0; i < count; ++i, src += Bytes, dst += 3) {
            const std::uint32_t pixel = Bytes == 2 ? U16(src) : U32(src);
            dst[0] = channels_[0](pixel);
            dst[1] = channels_[1](pixel);
            dst[2] = channels_[2](pixel);
        }
    }

    TKind kind_;
    const TPalette& palette_;
    const std::array<TChannel, 3>& channels_;
};

// The colour masks of 16- and 32-bit pixels: those of the header or right after it for bit
// fields, 5 bits each for plain 16-bit pixels.
std::array<TChannel, 3> ReadColourChannels(TByteSource& source, const TInfoHeader& info) {
    const int bpp = info.bitsPerPixel;
    if (info.compression != kBitFields)
        return bpp == 16 ? std::array<TChannel, 3>{TChannel(0x7C00, 16), TChannel(0x03E0, 16), TChannel(0x001F, 16)}
                         : std::array<TChannel, 3>{};
    std::array<std::uint32_t, 3> masks = info.masks;
    if (info.size < kHeaderWithMasks) {
        std::array<std::uint8_t, 12> m{};
        if (!source.Read(m.data(), m.size()))
            throw EReadError(lfTruncatedHeader);
        masks = {U32(&m[0]), U32(&m[4]), U32(&m[8])};
    }
    return {TChannel(masks[0], bpp), TChannel(masks[1], bpp), TChannel(masks[2], bpp)};
}

// The colour table: read into palette for indexed pixels, which need all of it in the file.
// Other pixels do not read it: the answer is then its length, to be stepped over when the pixels
// follow it. At most 4 * 2^32 bytes, so no product here can overflow.
std::uint64_t ReadColourTable(TByteSource& source, const TInfoHeader& info, TPalette& palette) {
    const std::uint64_t entrySize = info.size == kCoreHeaderSize ? 3 : 4;
    if (info.bitsPerPixel > 8)
        return entrySize * info.colorsUsed;
    const std::uint64_t entries = info.colorsUsed != 0 ? info.colorsUsed : std::uint64_t{1} << info.bitsPerPixel;
    const std::uint64_t tableBytes = entrySize * entries;
    if (tableBytes > source.Remaining())
        throw EReadError(lfTruncatedHeader);
    const auto kept = static_cast<std::size_t>(std::min<std::uint64_t>(entries, palette.size()));
    for (std::size_t i = 0; i < kept; ++i) {
        std::array<std::uint8_t, 4> e{};
        if (!source.Read(e.data(), static_cast<std::size_t>(entrySize)))
            throw EReadError(lfTruncatedHeader);
        palette[i] = TRGB{e[2], e[1], e[0]};
    }
    if (source.Skip(tableBytes - kept * entrySize) != tableBytes - kept * entrySize)
        throw EReadError(lfTruncatedHeader);
    return 0;
}

// What the headers say: everything the pixel step needs.
struct TBitmapHeader {
    std::int32_t width = 0;
    std::int32_t height = 0; // always positive; topDown gives the row order
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = kUncompressed;
    std::array<TChannel, 3> channels; // red, green, blue of 16- and 32-bit pixels
    TPalette palette{};               // for 1, 4 and 8 bits per pixel

    bool RunLength() const noexcept { return compression == kRle8 || compression == kRle4; }

    // File row r is picture row r when stored top-down.
    std::int32_t PictureRow(std::int64_t fileRow) const noexcept {
        return static_cast<std::int32_t>(topDown ? fileRow : height - 1 - fileRow);
    }
};

// Where the rows of uncompressed and bit-field pixels lie in the data.
struct TRowLayout {
    explicit TRowLayout(const TBitmapHeader& h) noexcept
        : bitsPerPixel(static_cast<std::uint64_t>(h.bitsPerPixel)),
          rowBytes((static_cast<std::uint64_t>(h.width) * bitsPerPixel + 7) / 8),
          stride((static_cast<std::uint64_t>(h.width) * bitsPerPixel + 31) / 32 * 4) {}

    // The data must hold every pixel; the last row's padding may be missing. Checked before
    // anything is allocated, so a short file never makes a big picture.
    void CheckData(const TByteSource& source, std::int32_t height) const {
        if (!(TCheckedSize(stride) * (static_cast<std::uint64_t>(height) - 1) + rowBytes).AtMost(source.Remaining()))
            throw EInvalidGraphic(lfTruncatedPixels);
    }

    std::uint64_t bitsPerPixel;
    std::uint64_t rowBytes; // the pixels of one row
    std::uint64_t stride;   // with the padding to a multiple of 4 bytes
};

TRowConverter::TKind ConverterKind(const TBitmapHeader& h) noexcept {
    using K = TRowConverter::TKind;
    switch (h.bitsPerPixel) {
    case 1: return K::kIndexed1;
    case 4: return K::kIndexed4;
    case 8: return K::kIndexed8;
    case 16: return K::kFields16;
    case 32: return h.compression == kBitFields ? K::kFields32 : K::kBgrx32;
    default: return K::kBgr24;
    }
}

// Uncompressed and bit-field pixels, read in order through the source's window.
TRasterImage DecodeUncompressed(TByteSource& source, const TBitmapHeader& h) {
    const TRowLayout layout(h);
    layout.CheckData(source, h.height);

    TRasterImage image(h.width, h.height);
    const TRowConverter convert(ConverterKind(h), h.palette, h.channels);
    const int bpp = h.bitsPerPixel;
    const std::size_t unit = bpp >= 8 ? static_cast<std::size_t>(bpp / 8) : 1;
    const std::size_t pixelsPerUnit = bpp >= 8 ? 1 : static_cast<std::size_t>(8 / bpp);
    const auto width = static_cast<std::size_t>(h.width);
    for (std::int64_t r = 0; r < h.height; ++r) {
        std::uint8_t* dst = image.Row(h.PictureRow(r));
        std::size_t x = 0;
        while (x < width) {
            // Enough data was there at the start; a file cut short since then ends here.
            if (source.Ensure(unit) < unit)
                throw EInvalidGraphic(lfTruncatedPixels);
            const std::size_t units = source.Buffered() / unit;
            const std::size_t count = std::min(width - x, units * pixelsPerUnit);
            convert(source.Data(), count, dst + 3 * x);
            source.Consume(bpp >= 8 ? count * unit : (count * static_cast<std::size_t>(bpp) + 7) / 8);
            x += count;
        }
        source.Skip(layout.stride - layout.rowBytes);
    }
    return image;
}

// A buffer that grows to the largest size asked of it and is reused, never cleared: every byte
// used is written first.
class TScratch {
public:
    std::uint8_t* Room(std::size_t size) {
        if (size > size_) {
            data_ = std::make_unique_for_overwrite<std::uint8_t[]>(size);
            size_ = size;
        }
        return data_.get();
    }

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t size_ = 0;
};

// Uncompressed and bit-field pixels straight from the source, a run of rows at a time: every
// row's place in the data is known from the headers, in either row order.
class TBitmapRows final : public TPictureRows {
public:
    TBitmapRows(const TByteSource& source, const TBitmapHeader& h)
        : TPictureRows(h.width, h.height), source_(source), header_(h), layout_(h), dataOffset_(source.Position()) {}

    std::unique_ptr<TRowReader> Reader() const override;

private:
    friend class TBitmapRowReader;

    const TByteSource& source_;
    const TBitmapHeader header_;
    const TRowLayout layout_;
    const std::uint64_t dataOffset_;
};

class TBitmapRowReader final : public TRowReader {
public:
    explicit TBitmapRowReader(const TBitmapRows& rows)
        : rows_(rows), convert_(ConverterKind(rows.header_), rows.header_.palette, rows.header_.channels) {}

    // The rows are one run of the data in both orders: the text's order is the file's when stored
    // bottom-up, its reverse when top-down. One read brings them in; then each is converted, unless
    // its bytes are triples already.
    TRun Read(std::int64_t first, std::int64_t end, std::int64_t left, std::int64_t right) override {
        if (end <= first || right <= left)
            return {};
        const TRowLayout& layout = rows_.layout_;
        const bool topDown = rows_.header_.topDown;
        const auto count = static_cast<std::uint64_t>(end - first);
        // Pixels of fewer than 8 bits start at a byte boundary, a few before left.
        const std::uint64_t byteLeft = static_cast<std::uint64_t>(left) * layout.bitsPerPixel / 8;
        const std::uint64_t byteRight = (static_cast<std::uint64_t>(right) * layout.bitsPerPixel + 7) / 8;
        const auto pixelLeft = static_cast<std::int64_t>(byteLeft * 8 / layout.bitsPerPixel);
        const auto firstFileRow = static_cast<std::uint64_t>(topDown ? rows_.Height() - end : first);
        const std::uint64_t bytes = layout.stride * (count - 1) + (byteRight - byteLeft);

        std::uint8_t* raw = raw_.Room(static_cast<std::size_t>(bytes));
        if (rows_.source_.ReadAt(rows_.dataOffset_ + firstFileRow * layout.stride + byteLeft, raw,
                                 static_cast<std::size_t>(bytes)) < bytes)
            throw EInvalidGraphic(lfTruncatedPixels); // the file was cut short since it was opened
        const auto lastRow = static_cast<std::ptrdiff_t>(count - 1);
        if (layout.bitsPerPixel == 24) { // blue, green, red already: read in place
            const auto stride = static_cast<std::ptrdiff_t>(layout.stride);
            return {topDown ? raw + lastRow * stride : raw, topDown ? -stride : stride, true};
        }
        const auto pixels = static_cast<std::size_t>(right - pixelLeft);
        const std::size_t rgbStride = 3 * pixels;
        std::uint8_t* rgb = rgb_.Room(rgbStride * static_cast<std::size_t>(count));
        for (std::uint64_t k = 0; k < count; ++k) // in the file's order
            convert_(raw + k * layout.stride, pixels, rgb + k * rgbStride);
        const std::size_t skipped = 3 * static_cast<std::size_t>(left - pixelLeft);
        const auto step = static_cast<std::ptrdiff_t>(rgbStride);
        return {(topDown ? rgb + lastRow * step : rgb) + skipped, topDown ? -step : step};
    }

private:
    const TBitmapRows& rows_;
    const TRowConverter convert_;
    TScratch raw_;
    TScratch rgb_;
};

std::unique_ptr<TRowReader> TBitmapRows::Reader() const {
    return std::make_unique<TBitmapRowReader>(*this);
}

// A picture of one colour. Run-length data need not set every pixel; those it leaves show
// colour-table entry 0.
TRasterImage FilledPicture(std::int32_t width, std::int32_t height, TRGB colour) {
    TRasterImage image(width, height);
    if (colour == TRGB{} || height == 0) // a new picture is black already
        return image;
    for (std::int32_t x = 0; x < width; ++x)
        Put(image.Row(0) + 3 * static_cast<std::size_t>(x), colour);
    for (std::int32_t y = 1; y < height; ++y)
        std::memcpy(image.Row(y), image.Row(0), image.RowBytes());
    return image;
}

// Where run-length data puts its next pixel: a column, kept <= width, and a file row.
class TRunLengthCursor {
public:
    TRunLengthCursor(TRasterImage& image, const TBitmapHeader& h) : image_(image), h_(h) {}

    // Rows past the last one end the decoding.
    bool InPicture() const noexcept { return r_ < h_.height; }

    // Writes n pixels of palette entry index(i), dropping those past the right edge.
    template <class Index>
    void PutPixels(std::size_t n, Index index) noexcept {
        const auto inside = static_cast<std::size_t>(std::min(static_cast<std::int64_t>(n), h_.width - x_));
        std::uint8_t* dst = image_.Row(h_.PictureRow(r_)) + 3 * x_;
        for (std::size_t i = 0; i < inside; ++i, dst += 3)
            Put(dst, h_.palette[static_cast<std::size_t>(index(i))]);
        x_ += static_cast<std::int64_t>(inside);
    }
    void EndLine() noexcept {
        x_ = 0;
        ++r_;
    }
    // Right, and towards the top of the picture.
    void Move(std::uint8_t right, std::uint8_t up) noexcept {
        x_ = std::min<std::int64_t>(x_ + right, h_.width);
        r_ += up;
    }

private:
    TRasterImage& image_;
    const TBitmapHeader& h_;
    std::int64_t x_ = 0;
    std::int64_t r_ = 0;
};

// count pixels of one code byte: one index, or two alternating 4-bit indexes, high first.
void PutRun(TRunLengthCursor& cursor, std::uint8_t count, std::uint8_t code, bool fourBit) {
    const auto high = static_cast<std::uint8_t>(code >> 4);
    const auto low = static_cast<std::uint8_t>(code & 0x0F);
    if (fourBit)
        cursor.PutPixels(count, [&](std::size_t i) { return (i & 1) ? low : high; });
    else
        cursor.PutPixels(count, [&](std::size_t) { return code; });
}

// count pixels given one by one, their bytes padded to an even count.
void PutLiteral(TByteSource& source, TRunLengthCursor& cursor, std::uint8_t count, bool fourBit) {
    const std::size_t bytes = fourBit ? (count + 1u) / 2 : count;
    if (source.Ensure(bytes + 1) < bytes)
        throw EInvalidGraphic(lfBadPixelData);
    const std::uint8_t* lit = source.Data();
    if (fourBit)
        cursor.PutPixels(count, [&](std::size_t i) { return (i & 1) ? lit[i >> 1] & 0x0F : lit[i >> 1] >> 4; });
    else
        cursor.PutPixels(count, [&](std::size_t i) { return lit[i]; });
    source.Consume(std::min(bytes + (bytes & 1), source.Buffered()));
}

// Run-length encoded pixels, 8 or 4 bits each. Runs, literal runs and deltas that go past the
// right edge are cut there, and rows past the last one end the decoding. Data that ends before
// the end-of-bitmap code and before the last row is finished is refused. Both row orders are
// decoded.
TRasterImage DecodeRunLength(TByteSource& source, const TBitmapHeader& h) {
    const bool fourBit = h.compression == kRle4;
    TRasterImage image = FilledPicture(h.width, h.height, h.palette[0]);
    TRunLengthCursor cursor(image, h);
    while (cursor.InPicture()) {
        if (source.Ensure(2) < 2)
            throw EInvalidGraphic(lfBadPixelData);
        const std::uint8_t count = source.Data()[0];
        const std::uint8_t code = source.Data()[1];
        source.Consume(2);
        if (count != 0) {
            PutRun(cursor, count, code, fourBit);
            continue;
        }
        switch (code) {
        case 0: // end of line
            cursor.EndLine();
            break;
        case 1: // end of bitmap
            return image;
        case 2: { // delta
            std::uint8_t d[2];
            if (!source.Read(d, 2))
                throw EInvalidGraphic(lfBadPixelData);
            cursor.Move(d[0], d[1]);
            break;
        }
        default:
            PutLiteral(source, cursor, code, fourBit);
            break;
        }
    }
    return image;
}

class TBitmapDecoder final : public TPictureDecoder {
public:
    TBitmapDecoder(TByteSource& source, const TBitmapHeader& header)
        : TPictureDecoder(header.width, header.height), source_(source), header_(header) {}

    TRasterImage DecodePixels() override {
        CheckSizeLimit(static_cast<std::uint32_t>(header_.width), static_cast<std::uint32_t>(header_.height));
        return header_.RunLength() ? DecodeRunLength(source_, header_) : DecodeUncompressed(source_, header_);
    }

    // Run-length data says where a pixel goes only once all before it are decoded.
    std::unique_ptr<TPictureRows> DecodeRows() override {
        if (header_.RunLength())
            return TPictureDecoder::DecodeRows();
        CheckSizeLimit(static_cast<std::uint32_t>(header_.width), static_cast<std::uint32_t>(header_.height));
        TRowLayout(header_).CheckData(source_, header_.height);
        return std::make_unique<TBitmapRows>(source_, header_);
    }

private:
    TByteSource& source_;
    TBitmapHeader header_;
};

} // namespace

std::unique_ptr<TPictureDecoder> ReadBitmapHeader(TByteSource& source) {
    std::array<std::uint8_t, 14> fileHeader{};
    if (!source.Read(fileHeader.data(), fileHeader.size()))
        throw EReadError(lfTruncatedHeader);
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M')
        throw EInvalidGraphic(lfBadSignature);
    const std::uint32_t pixelOffset = U32(&fileHeader[10]);

    const TInfoHeader info = ReadInfoHeader(source);
    const int bpp = info.bitsPerPixel;
    if (info.planes != 1)
        throw EInvalidGraphic(lfBadHeader);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        throw EInvalidGraphic(lfUnsupportedLayout);
    if (!ValidCompression(info.compression, info.bitsPerPixel))
        throw EInvalidGraphic(lfUnsupportedLayout);
    // Width or height 0 holds no picture; it is refused rather than loaded as Empty.
    if (info.width <= 0 || info.height == 0 || info.height == std::numeric_limits<std::int32_t>::min())
        throw EInvalidGraphic(lfBadHeader);

    TBitmapHeader h;
    h.width = info.width;
    h.height = info.height < 0 ? -info.height : info.height;
    h.topDown = info.height < 0;
    h.bitsPerPixel = bpp;
    h.compression = info.compression;
    h.channels = ReadColourChannels(source, info);
    const std::uint64_t unreadTable = ReadColourTable(source, info, h.palette);

    // An offset pointing back into the headers (often 0) means the pixels follow the table.
    if (pixelOffset >= source.Position())
        source.Skip(pixelOffset - source.Position());
    else
        source.Skip(unreadTable);
    return std::make_unique<TBitmapDecoder>(source, h);
}

} // namespace vellomar::detail
