/*
 * Builds bitmap files byte by byte from a TBitmapLayout, writing every header field as given
 * rather than checking it, and adds small file and folder helpers for the tests. BuildBitmap lays
 * out the 14-byte file header, the info header, any masks and the colour table, then the pixels,
 * and fills in the pixel offset and file size last. PackRows and Bitmap24 produce the pixel bytes
 * it takes, and RunLengthBomb feeds it hand-written run-length codes. TTempDir owns a folder that
 * its Write and MakeFifo fill and its destructor removes.
 */
#include "BitmapWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace vellomar::test {
namespace {

// Little-endian, as bitmap fields are stored: only the low 16 bits of v are written, low byte
// first, so 0x1234 becomes 34 12.
void Put16(TBytes& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Two Put16 calls, low half first, so 0x12345678 is written as 78 56 34 12.
void Put32(TBytes& out, std::size_t at, std::uint32_t v) {
    Put16(out, at, v);
    Put16(out, at + 2, v >> 16);
}

// Grows out by four bytes and writes v into them; used for masks that lie after a short header.
void Append32(TBytes& out, std::uint32_t v) {
    out.resize(out.size() + 4);
    Put32(out, out.size() - 4, v);
}

} // namespace

TBytes BuildBitmap(const TBitmapLayout& layout) {
    const bool core = layout.headerSize == 12;
    // Leaves room for the file header and the whole info header, and at least for the four-byte
    // size field at 14 even when headerSize is below 4. Fields never set stay zero, so any header
    // size other than 12 that is below 40 gets only its size written.
    TBytes out(14 + std::max<std::size_t>(layout.headerSize, 4), 0);
    out[0] = static_cast<std::uint8_t>(layout.magic[0]);
    out[1] = static_cast<std::uint8_t>(layout.magic[1]);
    Put32(out, 14, layout.headerSize);
    if (core) {
        Put16(out, 18, static_cast<std::uint32_t>(layout.width));
        Put16(out, 20, static_cast<std::uint32_t>(layout.height));
        Put16(out, 22, layout.planes);
        Put16(out, 24, layout.bitsPerPixel);
    } else if (layout.headerSize >= 40) {
        Put32(out, 18, static_cast<std::uint32_t>(layout.width));
        Put32(out, 22, static_cast<std::uint32_t>(layout.height));
        Put16(out, 26, layout.planes);
        Put16(out, 28, layout.bitsPerPixel);
        Put32(out, 30, layout.compression);
        // The image-size field holds the byte count of the pixels as given, whatever width and
        // height say.
        Put32(out, 34, static_cast<std::uint32_t>(layout.pixels.size()));
        Put32(out, 38, 2835); // 72 dots per inch
        Put32(out, 42, 2835);
        Put32(out, 46, layout.colorsUsed);
        // Offset 54 is the first byte after a 40-byte info header, where larger headers keep the
        // red, green and blue masks.
        if (layout.masks && layout.headerSize >= 52)
            for (std::size_t i = 0; i < 3; ++i)
                Put32(out, 54 + 4 * i, (*layout.masks)[i]);
    }
    // With a smaller header, the core one included, the three masks follow the header directly,
    // before the colour table.
    if (layout.masks && layout.headerSize < 52)
        for (std::uint32_t m : *layout.masks)
            Append32(out, m);
    for (const TRGB& c : layout.palette) {
        out.insert(out.end(), {c.Blue, c.Green, c.Red});
        // Core-header entries are three bytes; all others take a fourth, zero byte.
        if (!core)
            out.push_back(0);
    }
    // Taken before the pixels are added, so it points at their first byte unless pixelOffset
    // overrides it.
    const auto offset = static_cast<std::uint32_t>(out.size());
    Put32(out, 10, layout.pixelOffset.value_or(offset));
    out.insert(out.end(), layout.pixels.begin(), layout.pixels.end());
    // Written last, once every part is in. For example, a 40-byte header with no palette and one
    // 2-pixel 24-bit row of 8 bytes gives offset 54 and size 62.
    Put32(out, 2, static_cast<std::uint32_t>(out.size()));
    return out;
}

TBytes PackRows(const std::vector<std::vector<std::uint32_t>>& rows, int bitsPerPixel, bool topDown) {
    TBytes out;
    const auto bpp = static_cast<std::size_t>(bitsPerPixel);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        // n counts rows in output order; without topDown the last input row is taken first.
        const auto& row = rows[topDown ? n : rows.size() - 1 - n];
        // Rounds the row length up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, so (72
        // + 31) / 32 * 4 = 12 bytes, 9 of pixels and 3 of zero padding.
        TBytes packed((row.size() * bpp + 31) / 32 * 4, 0);
        for (std::size_t x = 0; x < row.size(); ++x) {
            const std::uint32_t v = row[x];
            switch (bitsPerPixel) {
            case 1:
            case 4:
            case 8: {
                const std::size_t bit = x * bpp;
                // Pixels fill each byte from its high bits: at 4 bits, x = 0 gets shift 4 (the
                // high nibble) and x = 1 gets shift 0. Values are masked to bpp bits.
                const auto shift = 8 - bpp - bit % 8;
                packed[bit / 8] = static_cast<std::uint8_t>(packed[bit / 8] | (v & ((1u << bpp) - 1)) << shift);
                break;
            }
            case 16: Put16(packed, 2 * x, v); break;
            case 24: // stored blue, green, red
                packed[3 * x] = static_cast<std::uint8_t>(v);
                packed[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                packed[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
                break;
            case 32: Put32(packed, 4 * x, v); break;
            // The depth is checked per pixel, so rows that are all empty pack to nothing without
            // throwing.
            default: throw std::invalid_argument("PackRows: bits per pixel");
            }
        }
        out.insert(out.end(), packed.begin(), packed.end());
    }
    return out;
}

TBytes RunLengthBomb(std::int32_t width, std::int32_t height) {
    TBitmapLayout s;
    s.width = width;
    s.height = height;
    s.bitsPerPixel = 8;
    s.compression = kBiRle8;
    s.palette = {TRGB{}, TRGB{255, 255, 255}};
    s.colorsUsed = 2;
    // 480 runs of 255 pixels of colour 1 set 122400 pixels in 962 bytes of data, however large the
    // declared picture is.
    for (int i = 0; i < 480; ++i)
        s.pixels.insert(s.pixels.end(), {255, 1});
    s.pixels.insert(s.pixels.end(), {0, 1});
    return BuildBitmap(s);
}

TBytes Bitmap24(const TRasterImage& picture, bool topDown) {
    std::vector<std::vector<std::uint32_t>> rows(static_cast<std::size_t>(picture.Height()));
    for (std::int32_t y = 0; y < picture.Height(); ++y)
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            const TRGB c = picture.PixelColor(x, y);
            // Each pixel becomes 0xRRGGBB, the value PackRows stores blue first at 24 bits.
            rows[static_cast<std::size_t>(y)].push_back(std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 |
                                                        c.Blue);
        }
    TBitmapLayout layout;
    layout.width = picture.Width();
    // A negative height marks top-down rows, which matches the order PackRows writes them in.
    layout.height = topDown ? -picture.Height() : picture.Height();
    layout.pixels = PackRows(rows, 24, topDown);
    return BuildBitmap(layout);
}

TBytes Truncated(const TBytes& bytes, std::size_t n) {
    // n is clamped to the size, so asking for more bytes than there are returns a full copy.
    return TBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(n, bytes.size())));
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check makes a failed final flush count as a failure too.
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

void WriteFileText(const std::filesystem::path& path, const std::string& text) {
    WriteFileBytes(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TTempDir::TTempDir() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    // Random names may collide. create_directory returns false when the name exists, and after 100
    // such tries the constructor throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("vellomar-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TTempDir::~TTempDir() {
    std::error_code ignored;
    // The error_code form keeps the destructor from throwing; a folder that cannot be removed is
    // left behind.
    std::filesystem::remove_all(path_, ignored);
}

#ifndef _WIN32
std::string TTempDir::MakeFifo(const std::string& name) const {
    const auto path = (path_ / name).string();
    // Fails, and throws, if the name already exists in the folder.
    if (mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make the named pipe " + path);
    return path;
}
#endif

std::string TTempDir::Write(const std::string& name, std::span<const std::uint8_t> bytes) const {
    const auto path = path_ / name;
    WriteFileBytes(path, bytes);
    return path.string();
}

} // namespace vellomar::test
