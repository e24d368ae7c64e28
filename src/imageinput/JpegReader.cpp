#include "JpegReader.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "vellomar/BitmapErrors.h"

namespace vellomar::detail {
namespace {

// Stops at the first warning (a cut-short or damaged file decodes with made-up pixels otherwise)
// and refuses progressive files with an unreasonable number of scans, which take very long.
// Neither changes how a sound file is decoded.
constexpr int kDecodeFlags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kFirstSegmentMarker = 0xC0; // those below are reserved

// True when the data ends inside the segments before the first scan: a file cut short in its
// headers rather than one whose headers are wrong.
bool EndsBeforeFirstScan(const std::vector<std::uint8_t>& data) {
    std::size_t at = 2; // after the start-of-image marker
    for (;;) {
        if (at + 4 > data.size())
            return true;
        if (data[at] != kMarker)
            return false;
        const std::uint8_t marker = data[at + 1];
        if (marker == kMarker) { // fill byte
            ++at;
            continue;
        }
        if (marker == kStartOfScan || marker < kFirstSegmentMarker)
            return false;
        at += 2 + (std::size_t{data[at + 2]} << 8 | data[at + 3]);
    }
}

} // namespace

TJpegReader::TJpegReader(TByteSource& source) {
    // The library takes the length as an unsigned long, 32 bits on some systems.
    if (source.Remaining() > std::numeric_limits<unsigned long>::max())
        throw EInvalidGraphic();
    data_.resize(static_cast<std::size_t>(source.Remaining()));
    std::size_t filled = 0;
    while (filled < data_.size()) {
        const std::size_t have = source.Ensure(TByteSource::kMaxRequest);
        if (have == 0)
            break; // shorter than measured: it shrank while open
        const std::size_t step = std::min(have, data_.size() - filled);
        std::memcpy(data_.data() + filled, source.Data(), step);
        source.Consume(step);
        filled += step;
    }
    data_.resize(filled);

    handle_.reset(tjInitDecompress());
    if (!handle_)
        throw std::bad_alloc();
    int subsampling = 0;
    int colourSpace = 0;
    // Data that ends at once can pass the header step with no size.
    if (tjDecompressHeader3(handle_.get(), data_.data(), static_cast<unsigned long>(data_.size()), &width_, &height_,
                            &subsampling, &colourSpace) != 0 ||
        width_ <= 0 || height_ <= 0) {
        if (EndsBeforeFirstScan(data_))
            throw EReadError();
        throw EInvalidGraphic();
    }
    if (colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK)
        throw EUnsupportedGraphic("CMYK JPEG images are not supported");
}

void TJpegReader::THandleDestroy::operator()(void* handle) const noexcept {
    tjDestroy(handle);
}

TRasterImage TJpegReader::Colours() {
    TRasterImage image(width_, height_);
    if (tjDecompress2(handle_.get(), data_.data(), static_cast<unsigned long>(data_.size()), image.Row(0), width_,
                      static_cast<int>(image.RowBytes()), height_, TJPF_RGB, kDecodeFlags) != 0)
        throw EInvalidGraphic();
    return image;
}

} // namespace vellomar::detail
