/*
 * Makes JPEG fixtures in two ways. BuildJpeg compresses a picture with TurboJPEG, either as RGB
 * or, for the four-component kinds, as CMYK built from R, G, B and 0; for jkCmyk it then rewrites
 * the Adobe segment's transform byte. ManyScanJpeg writes a one-component progressive file by
 * hand, segment by segment through AppendSegment, taking each scan's entropy-coded data from a
 * TBitWriter, so that a small picture can carry hundreds of scans.
 */
#include "JpegWriter.h"

#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <stdexcept>
#include <string>

namespace vellomar::test {
namespace {

// Owns a TurboJPEG compressor handle and destroys it on any way out of BuildJpeg.
struct TCompressor {
    tjhandle handle = tjInitCompress();
    ~TCompressor() { tjDestroy(handle); }
};

// The Adobe APP14 segment's last byte says how four components are stored: 2 YCCK, 0 as they are.
void MarkNoTransform(TBytes& jpeg) {
    const std::string adobe = "Adobe";
    // Walks the segments from just past the start marker. A segment's length is big-endian and
    // counts its own two bytes, so the next marker is at at + 2 + length.
    for (std::size_t at = 2; at + 4 < jpeg.size();) {
        const std::size_t length = std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        if (jpeg[at + 1] == 0xEE && std::equal(adobe.begin(), adobe.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at + 4))) {
            // The segment's last byte, at at + 1 + length, is the transform flag.
            jpeg[at + 1 + length] = 0;
            return;
        }
        at += 2 + length;
    }
    throw std::runtime_error("no Adobe segment in the JPEG");
}

} // namespace

TBytes BuildJpeg(const TRasterImage& picture, TJpegKind kind, int quality) {
    const bool fourComponents = kind == TJpegKind::jkYcck || kind == TJpegKind::jkCmyk;
    TBytes pixels;
    if (fourComponents) {
        for (std::int32_t y = 0; y < picture.Height(); ++y)
            for (std::int32_t x = 0; x < picture.Width(); ++x) {
                const TRGB c = picture.PixelColor(x, y);
                pixels.insert(pixels.end(), {c.Red, c.Green, c.Blue, 0});
            }
    }
    // The other kinds hand TurboJPEG the picture's own rows, read from Row(0) with a pitch of 3 *
    // width bytes.
    const std::uint8_t* source = fourComponents ? pixels.data() : picture.Row(0);
    const int pixelBytes = fourComponents ? 4 : 3;
    const int subsampling = kind == TJpegKind::jkGrey ? TJSAMP_GRAY : TJSAMP_420;
    const int flags = kind == TJpegKind::jkProgressive ? TJFLAG_PROGRESSIVE : 0;

    TCompressor compressor;
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    if (tjCompress2(compressor.handle, source, picture.Width(), pixelBytes * picture.Width(), picture.Height(),
                    fourComponents ? TJPF_CMYK : TJPF_RGB, &jpeg, &size, subsampling, quality, flags) != 0) {
        // The output buffer may already be allocated when compression fails.
        tjFree(jpeg);
        throw std::runtime_error(std::string("tjCompress2: ") + tjGetErrorStr2(compressor.handle));
    }
    TBytes out(jpeg, jpeg + size);
    tjFree(jpeg);
    if (kind == TJpegKind::jkCmyk)
        MarkNoTransform(out);
    return out;
}

} // namespace vellomar::test

namespace vellomar::test {
namespace {

// Entropy-coded bits, most significant first, with a 0 stuffed after every 0xFF byte.
class TBitWriter {
public:
    void Put(std::uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            // Bits go in most significant first; for example, Put(0b101, 3) followed by Finish
            // gives 10111111, which is 0xBF.
            byte_ = static_cast<std::uint8_t>(static_cast<std::uint32_t>(byte_) << 1 | (bits >> i & 1));
            if (++used_ == 8)
                Flush();
        }
    }
    // Pads the last byte with 1 bits.
    TBytes Finish() {
        while (used_ != 0)
            Put(1, 1);
        return std::move(out_);
    }

private:
    void Flush() {
        out_.push_back(byte_);
        // A 0xFF data byte is followed by a stuffed 0 so that it cannot be read as a marker.
        if (byte_ == 0xFF)
            out_.push_back(0);
        byte_ = 0;
        used_ = 0;
    }

    TBytes out_;
    std::uint8_t byte_ = 0;
    int used_ = 0;
};

void AppendSegment(TBytes& out, std::uint8_t marker, const TBytes& body) {
    // The length field counts its own two bytes plus the body, and is stored big-endian after the
    // 0xFF marker pair.
    const auto length = static_cast<std::uint16_t>(body.size() + 2);
    out.insert(out.end(), {0xFF, marker, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
    out.insert(out.end(), body.begin(), body.end());
}

constexpr int kMaxLowBit = 10; // the coarsest bit position an 8-bit AC scan may start at

} // namespace

TBytes ManyScanJpeg(std::uint16_t width, std::uint16_t height, int scans) {
    constexpr int kScansPerCoefficient = 1 + kMaxLowBit;
    // One DC scan, then a first scan and ten refinements for each of the 63 AC coefficients, gives
    // at most 1 + 63 * 11 = 694 scans.
    if (scans < 2 || scans > 1 + 63 * kScansPerCoefficient)
        throw std::invalid_argument("scan count");
    // Counts the 8x8 blocks of the one component: 20 x 10 pixels give 3 * 2 = 6.
    const std::size_t blocks = (std::size_t{width} + 7) / 8 * ((std::size_t{height} + 7) / 8);
    TBytes out{0xFF, 0xD8};
    TBytes quantisation(65, 1); // table 0, all ones
    quantisation[0] = 0;
    AppendSegment(out, 0xDB, quantisation);
    AppendSegment(out, 0xC2, {8, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                              static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 1, 1, 0x11, 0});
    // DC table: only difference category 0, code "0". AC table: the end-of-band runs EOB0 to EOB14,
    // four-bit codes 0 to 14.
    TBytes dc(17, 0);
    // One code of length 1, for symbol 0.
    dc[1] = 1;
    dc.push_back(0);
    AppendSegment(out, 0xC4, dc);
    TBytes ac(17, 0);
    ac[0] = 0x10;
    // Fifteen codes of length 4, assigned in order to the symbols 0x00 to 0xE0.
    ac[4] = 15;
    for (std::uint8_t r = 0; r < 15; ++r)
        ac.push_back(static_cast<std::uint8_t>(r << 4));
    AppendSegment(out, 0xC4, ac);

    const auto scan = [&](std::uint8_t first, std::uint8_t last, std::uint8_t high, std::uint8_t low) {
        AppendSegment(out, 0xDA, {1, 1, 0x00, first, last, static_cast<std::uint8_t>(high << 4 | low)});
        TBitWriter bits;
        // A DC first scan needs only the one-bit code for a zero difference in each block.
        if (first == 0) {
            for (std::size_t b = 0; b < blocks; ++b)
                bits.Put(0, 1);
        } else {
            for (std::size_t left = blocks; left > 0;) {
                // Runs are capped at 32767, the most that EOB14 can hold, so larger block counts
                // take several runs.
                const auto run = static_cast<std::uint32_t>(std::min<std::size_t>(left, 32767));
                // EOBr covers runs from 2^r up to 2^(r+1) - 1. For example, 6 blocks give r = 2,
                // so the code is 0010, followed by the extra bits 10 for 6 - 4.
                const int r = static_cast<int>(std::bit_width(run)) - 1;
                bits.Put(static_cast<std::uint32_t>(r), 4);
                bits.Put(run - (1u << r), r);
                left -= run;
            }
        }
        const TBytes data = bits.Finish();
        out.insert(out.end(), data.begin(), data.end());
    };
    scan(0, 0, 0, 0);
    for (int s = 1; s < scans; ++s) {
        // Scans s = 1 to 11 cover coefficient 1, scans 12 to 22 coefficient 2, and so on. Scan s =
        // 1 has Ah 0 and Al 10, s = 2 has Ah 10 and Al 9, and each further refinement goes one bit
        // lower, down to bit 0.
        const auto k = static_cast<std::uint8_t>(1 + (s - 1) / kScansPerCoefficient);
        const int step = (s - 1) % kScansPerCoefficient; // 0: first scan at kMaxLowBit, then refinements
        const auto low = static_cast<std::uint8_t>(kMaxLowBit - step);
        scan(k, k, static_cast<std::uint8_t>(step == 0 ? 0 : low + 1), low);
    }
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

} // namespace vellomar::test
