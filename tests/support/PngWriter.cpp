/*
 * Builds PNG files byte by byte. SamplePng fills a TPngLayout with known samples. BuildPng writes
 * the signature and IHDR through PngStart, then the optional chunks, then the scanlines. The
 * scanlines are wrapped by StoredZlib, cut into IDAT chunks and framed with their CRC by PngChunk.
 * PngOfZeros and PngBomb reuse PngStart but supply their own pixel data: a fixed-code deflate
 * stream of zero runs, or 64 stored zero bytes. FindPngChunk walks the chunk lengths of a finished
 * file.
 */
#include "PngWriter.h"

#include <algorithm>
#include <stdexcept>

namespace vellomar::test {
namespace {

// Big-endian, as PNG stores lengths and as zlib stores its checksum.
void AppendBig32(TBytes& out, std::uint32_t v) {
    out.insert(out.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                           static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

// The register starts all ones and is not inverted at the end; PngChunk applies that final XOR
// itself.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

} // namespace

// Splits the data into stored blocks of at most 65535 bytes, each after a 5-byte header: the
// final-block flag, then LEN little-endian, then its complement NLEN. Example: 70000 bytes give a
// block of 65535 and a last one of 4465.
TBytes StoredZlib(const TBytes& data) {
    // CMF 0x78 and FLG 0x01: 0x7801 is 31 x 991, so it passes zlib's header check.
    TBytes out{0x78, 0x01};
    std::size_t at = 0;
    // A do-while, so empty data still yields one final block of length 0; a stream without a final
    // block would never end.
    do {
        const std::size_t n = std::min<std::size_t>(data.size() - at, 65535);
        const bool last = at + n == data.size();
        const auto len = static_cast<std::uint16_t>(n);
        const auto nlen = static_cast<std::uint16_t>(~len);
        out.insert(out.end(), {static_cast<std::uint8_t>(last ? 1 : 0), static_cast<std::uint8_t>(len),
                               static_cast<std::uint8_t>(len >> 8), static_cast<std::uint8_t>(nlen),
                               static_cast<std::uint8_t>(nlen >> 8)});
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < data.size());
    // Adler-32 of the uncompressed data. Reducing modulo 65521 at each byte keeps both sums far
    // from overflow, and b goes in the high half.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    AppendBig32(out, b << 16 | a);
    return out;
}

namespace {

// Appends the scanlines (filter byte 0, then packed samples) of the pixels at
// (x0 + i * dx, y0 + j * dy): the whole picture, or one Adam7 pass of it.
void AppendScanlines(TBytes& out, const TPngLayout& layout, std::uint32_t x0, std::uint32_t y0, std::uint32_t dx,
                     std::uint32_t dy) {
    const int channels = PngChannels(layout.colourType);
    const int depth = layout.bitDepth;
    for (std::uint32_t y = y0; y < layout.height; y += dy) {
        // An Adam7 pass whose first column lies outside the picture has no scanlines, not even
        // filter bytes. A pass whose first row is outside is skipped by the loop itself.
        if (x0 >= layout.width)
            return;
        out.push_back(0);
        // Bits already filled in the row's last byte; it resets for each row because every
        // scanline starts on a byte boundary.
        int bitsUsed = 0;
        for (std::uint32_t x = x0; x < layout.width; x += dx) {
            const TPngPixel& p = layout.rows.at(y).at(x);
            for (int c = 0; c < channels; ++c) {
                const std::uint16_t v = p[static_cast<std::size_t>(c)];
                if (depth == 16) {
                    out.insert(out.end(), {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
                } else if (depth == 8) {
                    out.push_back(static_cast<std::uint8_t>(v));
                } else {
                    // Depths 1, 2 and 4 pack samples from the high bits down. Example at depth 2:
                    // samples 3 and 1 give bitsUsed 2 then 4, so they are shifted by 6 and by 4,
                    // giving byte 0xD0.
                    if (bitsUsed == 0)
                        out.push_back(0);
                    bitsUsed += depth;
                    out.back() = static_cast<std::uint8_t>(out.back() | (v << (8 - bitsUsed)));
                    // Returns to 0 when a byte is full, so the next sample opens a new byte.
                    bitsUsed %= 8;
                }
            }
        }
    }
}

// A repeatable sample below limit, made from the position and channel. Columns 0 and 1 are pinned
// to 0 and to limit - 1.
std::uint16_t Sample(std::uint32_t x, std::uint32_t y, std::uint32_t channel, std::uint32_t limit) {
    if (x < 2)
        return static_cast<std::uint16_t>(x == 0 ? 0 : limit - 1);
    // The product wraps modulo 2 to the 32. Dropping the low 8 bits before reducing modulo limit
    // uses the better-mixed high bits.
    const std::uint32_t h = (x * 7919u + y * 104729u + channel * 1299709u + 17u) * 2654435761u;
    return static_cast<std::uint16_t>((h >> 8) % limit);
}

} // namespace

TPngLayout SamplePng(TPngColourType type, std::uint8_t depth, std::uint32_t width, std::uint32_t height) {
    TPngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.colourType = type;
    layout.bitDepth = depth;
    // The count of sample values; at depth 16 this is 65536.
    std::uint32_t limit = 1u << depth;
    if (type == kPngPalette) {
        // A depth-8 palette has 200 entries, so indices stay below 200. Smaller depths fill their
        // whole index range.
        limit = depth == 8 ? 200 : limit;
        // Green is 255 - i, which differs for every index below 256, so no two entries are alike.
        for (std::uint32_t i = 0; i < limit; ++i)
            layout.palette.push_back({static_cast<std::uint8_t>(i * 7 + 1), static_cast<std::uint8_t>(255 - i),
                                      static_cast<std::uint8_t>(i * 13 + 100)});
    }
    layout.rows.assign(height, std::vector<TPngPixel>(width));
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            for (std::uint32_t c = 0; c < 4; ++c)
                layout.rows[y][x][c] = Sample(x, y, c, limit);
    return layout;
}

int PngChannels(TPngColourType type) {
    switch (type) {
    case kPngGrey: return 1;
    case kPngRgb: return 3;
    case kPngPalette: return 1;
    case kPngGreyAlpha: return 2;
    case kPngRgba: return 4;
    }
    // Reached only for a value that no case names, such as a header byte cast to TPngColourType.
    throw std::invalid_argument("colour type");
}

// Chunk layout: a 4-byte big-endian body length, a 4-byte type, the body, then the CRC. Example:
// an empty IEND is 12 bytes.
TBytes PngChunk(const std::string& type, std::span<const std::uint8_t> body) {
    TBytes out(12 + body.size());
    const auto put32 = [&out](std::size_t at, std::uint32_t v) {
        for (std::size_t i = 0; i < 4; ++i)
            out[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put32(0, static_cast<std::uint32_t>(body.size()));
    std::copy_n(type.begin(), 4, out.begin() + 4);
    std::copy(body.begin(), body.end(), out.begin() + 8);
    // The CRC covers the type and the body but not the length, so it spans 4 + body.size() bytes
    // from offset 4.
    put32(8 + body.size(), Crc32(std::span(out).subspan(4, 4 + body.size())) ^ 0xFFFFFFFFu);
    return out;
}

namespace {

// The signature and the header chunk.
TBytes PngStart(std::uint32_t width, std::uint32_t height, std::uint8_t depth, TPngColourType type, bool interlaced) {
    // The 13-byte IHDR body: width, height, depth, colour type, then compression 0, filter 0 and
    // interlace 0 or 1.
    TBytes header;
    AppendBig32(header, width);
    AppendBig32(header, height);
    header.insert(header.end(), {depth, type, 0, 0, static_cast<std::uint8_t>(interlaced)});
    TBytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const TBytes chunk = PngChunk("IHDR", header);
    out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

} // namespace

TBytes BuildPng(const TPngLayout& layout) {
    TBytes out = PngStart(layout.width, layout.height, layout.bitDepth, layout.colourType, layout.interlaced);
    const auto append = [&out](const TBytes& chunk) { out.insert(out.end(), chunk.begin(), chunk.end()); };
    for (const TBytes& chunk : layout.chunksBeforeData)
        append(chunk);
    // PLTE comes before tRNS and the IDAT chunks, the order PNG requires.
    if (!layout.palette.empty()) {
        TBytes plte;
        for (const TRGB& c : layout.palette)
            plte.insert(plte.end(), {c.Red, c.Green, c.Blue});
        append(PngChunk("PLTE", plte));
    }
    if (layout.transparency)
        append(PngChunk("tRNS", *layout.transparency));

    TBytes scanlines;
    if (!layout.interlaced) {
        AppendScanlines(scanlines, layout, 0, 0, 1, 1);
    } else {
        struct TPass {
            std::uint32_t x0, y0, dx, dy;
        };
        // Each Adam7 pass as start column, start row, column step and row step. The passes'
        // scanlines are concatenated into one stream before it is wrapped.
        constexpr TPass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const TPass& p : kAdam7)
            AppendScanlines(scanlines, layout, p.x0, p.y0, p.dx, p.dy);
    }
    const TBytes zlib = StoredZlib(scanlines);
    // A pixelChunkBytes of 0 means a single IDAT holding the whole zlib stream.
    const std::size_t piece = layout.pixelChunkBytes == 0 ? zlib.size() : layout.pixelChunkBytes;
    for (std::size_t at = 0; at < zlib.size(); at += piece) {
        const std::size_t n = std::min(piece, zlib.size() - at);
        append(PngChunk("IDAT", std::span(zlib).subspan(at, n)));
        // An empty IDAT follows every piece, the last one included.
        if (layout.pixelChunkBytes != 0)
            append(PngChunk("IDAT", {})); // an empty one between: allowed, and easily mishandled
    }
    append(PngChunk("IEND", {}));
    return out;
}

namespace {

// Deflate bits, least significant first; Huffman codes are put most significant bit first.
class TDeflateBits {
public:
    // Header fields and extra bits go least significant bit first.
    void Put(std::uint32_t bits, int count) {
        for (int i = 0; i < count; ++i)
            Bit(bits >> i & 1);
    }
    void PutCode(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i)
            Bit(code >> i & 1);
    }
    TBytes Finish() {
        // A partly filled last byte is padded with zero bits.
        if (used_ != 0)
            out_.push_back(byte_);
        return std::move(out_);
    }

private:
    void Bit(std::uint32_t bit) {
        // Bits fill each byte from bit 0 upward, as deflate packs them.
        byte_ = static_cast<std::uint8_t>(byte_ | bit << used_);
        if (++used_ == 8) {
            out_.push_back(byte_);
            byte_ = 0;
            used_ = 0;
        }
    }

    TBytes out_;
    std::uint8_t byte_ = 0;
    int used_ = 0;
};

// A zlib stream of n zero bytes in one block of the fixed codes: a literal 0, then copies of 258
// bytes from distance 1, then literals for the rest.
TBytes ZeroZlib(std::uint64_t n) {
    // Fixed-table Huffman codes for literal 0, for length symbol 285 (a copy of 258 bytes) and for
    // end of block.
    constexpr std::uint32_t kLiteralZero = 0x30, kLength258 = 0xC5, kEndOfBlock = 0;
    TDeflateBits bits;
    // BFINAL, then BTYPE 01 written as 2 bits with the low bit first.
    bits.Put(1, 1); // last block
    bits.Put(1, 2); // fixed codes
    std::uint64_t left = n;
    // The first zero must be a literal, because a copy from distance 1 needs a byte before it.
    // Example: n = 600 gives one literal, two copies covering 516 bytes, then 83 literals.
    if (left > 0) {
        bits.PutCode(kLiteralZero, 8);
        --left;
    }
    for (; left >= 258; left -= 258) {
        bits.PutCode(kLength258, 8);
        // Distance code 0 means distance 1 and, like length 258, takes no extra bits.
        bits.PutCode(0, 5); // distance 1
    }
    for (; left > 0; --left)
        bits.PutCode(kLiteralZero, 8);
    bits.PutCode(kEndOfBlock, 7);
    TBytes out{0x78, 0x01};
    const TBytes body = bits.Finish();
    out.insert(out.end(), body.begin(), body.end());
    // Adler-32 of zeros: the first sum stays 1, the second counts the bytes.
    AppendBig32(out, static_cast<std::uint32_t>(n % 65521) << 16 | 1);
    return out;
}

} // namespace

TBytes PngOfZeros(std::uint32_t width, std::uint32_t height, TPngColourType type, std::uint8_t depth) {
    if (type == kPngPalette)
        throw std::invalid_argument("palette");
    // Always written without interlacing.
    TBytes png = PngStart(width, height, depth, type, false);
    // Row bytes are rounded up to whole bytes, and each row also takes one filter byte of 0, so
    // all-zero data is valid. Example: width 10, grey, depth 1 gives 2 bytes, so 3 bytes per row.
    const std::uint64_t rowBytes = (std::uint64_t{width} * static_cast<std::uint64_t>(PngChannels(type)) * depth + 7) / 8;
    for (const TBytes& chunk : {PngChunk("IDAT", ZeroZlib((1 + rowBytes) * height)), PngChunk("IEND", {})})
        png.insert(png.end(), chunk.begin(), chunk.end());
    return png;
}

TBytes PngBomb(std::uint32_t width, std::uint32_t height) {
    TBytes png = PngStart(width, height, 8, kPngRgb, false);
    // The stored 64 bytes are all there is, whatever size the header claims, and no IEND follows.
    const TBytes chunk = PngChunk("IDAT", StoredZlib(TBytes(64, 0)));
    png.insert(png.end(), chunk.begin(), chunk.end());
    return png;
}

std::size_t FindPngChunk(const TBytes& png, const std::string& type) {
    // Starts past the 8-byte signature.
    std::size_t at = 8;
    // Needs the length and type fields to lie within the file. A length that runs past the end
    // moves at beyond the end and stops the walk.
    while (at + 8 <= png.size()) {
        if (std::equal(type.begin(), type.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 4)))
            return at;
        const std::uint32_t length = static_cast<std::uint32_t>(png[at]) << 24 | static_cast<std::uint32_t>(png[at + 1]) << 16 |
                                     static_cast<std::uint32_t>(png[at + 2]) << 8 | png[at + 3];
        at += 12 + std::size_t{length};
    }
    return png.size();
}

} // namespace vellomar::test
