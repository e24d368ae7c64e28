#include "JpegDecoder.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "vellomar/BitmapErrors.h"
#include "vellomar/SizeLimit.h"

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

// The rest of the source; the library takes its length as an unsigned long, 32 bits on some
// systems.
std::vector<std::uint8_t> ReadAll(TByteSource& source) {
    if (source.Remaining() > std::numeric_limits<unsigned long>::max())
        throw EInvalidGraphic(lfUnsupportedLayout);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(source.Remaining()));
    std::size_t filled = 0;
    while (filled < data.size()) {
        const std::size_t have = source.Ensure(TByteSource::kMaxRequest);
        if (have == 0)
            break; // shorter than measured: it shrank while open
        const std::size_t step = std::min(have, data.size() - filled);
        std::memcpy(data.data() + filled, source.Data(), step);
        source.Consume(step);
        filled += step;
    }
    data.resize(filled);
    return data;
}

struct THandleDestroy {
    void operator()(void* handle) const noexcept { tjDestroy(handle); }
};
using THandle = std::unique_ptr<void, THandleDestroy>;

class TJpegDecoder final : public TPictureDecoder {
public:
    TJpegDecoder(THandle handle, std::vector<std::uint8_t> data, std::int32_t width, std::int32_t height)
        : TPictureDecoder(width, height), handle_(std::move(handle)), data_(std::move(data)) {}

    TRasterImage DecodePixels() override {
        // The file holds compressed pixels, not each one.
        CheckSizeLimit(static_cast<std::uint32_t>(Width()), static_cast<std::uint32_t>(Height()), false);
        TRasterImage image(Width(), Height());
        if (tjDecompress2(handle_.get(), data_.data(), static_cast<unsigned long>(data_.size()), image.Row(0), Width(),
                          static_cast<int>(image.RowBytes()), Height(), TJPF_RGB, kDecodeFlags) != 0)
            throw EInvalidGraphic(lfBadPixelData);
        return image;
    }

private:
    THandle handle_;
    std::vector<std::uint8_t> data_;
};

} // namespace

std::unique_ptr<TPictureDecoder> ReadJpegHeader(TByteSource& source) {
    std::vector<std::uint8_t> data = ReadAll(source);
    THandle handle(tjInitDecompress());
    if (!handle)
        throw std::bad_alloc();
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    // Data that ends at once can pass the header step with no size.
    if (tjDecompressHeader3(handle.get(), data.data(), static_cast<unsigned long>(data.size()), &width, &height,
                            &subsampling, &colourSpace) != 0 ||
        width <= 0 || height <= 0) {
        if (EndsBeforeFirstScan(data))
            throw EReadError(lfTruncatedHeader);
        throw EInvalidGraphic(lfBadHeader);
    }
    if (colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK)
        throw EUnsupportedGraphic("CMYK JPEG images are not supported");
    return std::make_unique<TJpegDecoder>(std::move(handle), std::move(data), width, height);
}

} // namespace vellomar::detail
