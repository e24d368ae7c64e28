#include "JpegWriter.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace vellomar::test {
namespace {

struct TCompressor {
    tjhandle handle = tjInitCompress();
    ~TCompressor() { tjDestroy(handle); }
};

// The Adobe APP14 segment's last byte says how four components are stored: 2 YCCK, 0 as they are.
void MarkNoTransform(TBytes& jpeg) {
    const std::string adobe = "Adobe";
    for (std::size_t at = 2; at + 4 < jpeg.size();) {
        const std::size_t length = std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        if (jpeg[at + 1] == 0xEE && std::equal(adobe.begin(), adobe.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at + 4))) {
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
    const std::uint8_t* source = fourComponents ? pixels.data() : picture.Row(0);
    const int pixelBytes = fourComponents ? 4 : 3;
    const int subsampling = kind == TJpegKind::jkGrey ? TJSAMP_GRAY : TJSAMP_420;
    const int flags = kind == TJpegKind::jkProgressive ? TJFLAG_PROGRESSIVE : 0;

    TCompressor compressor;
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    if (tjCompress2(compressor.handle, source, picture.Width(), pixelBytes * picture.Width(), picture.Height(),
                    fourComponents ? TJPF_CMYK : TJPF_RGB, &jpeg, &size, subsampling, quality, flags) != 0) {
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
