#include "JpegDecoder.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "vellomar/LoadErrors.h"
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

// The segments before the frame header are mostly metadata of at most 64 KiB each. The header step
// reads no further than this to find the size; a file whose frame header lies beyond is read whole.
constexpr std::size_t kMaxHeaderRead = TFileSource::kChunk;

bool IsFrameHeader(std::uint8_t marker) {
    constexpr std::uint8_t kHuffmanTables = 0xC4, kExtension = 0xC8, kArithmeticConditioning = 0xCC;
    return marker >= 0xC0 && marker <= 0xCF && marker != kHuffmanTables && marker != kExtension &&
           marker != kArithmeticConditioning;
}

// Appends the next n bytes of source to data; false when the source ends first.
bool Append(TByteSource& source, std::vector<std::uint8_t>& data, std::uint64_t n) {
    while (n > 0) {
        const auto request = static_cast<std::size_t>(std::min<std::uint64_t>(n, TByteSource::kMaxRequest));
        const std::size_t have = source.Ensure(request);
        if (have == 0)
            return false;
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(have, n));
        data.insert(data.end(), source.Data(), source.Data() + step);
        source.Consume(step);
        n -= step;
    }
    return true;
}

// Appends the rest of the source to data; the library takes the length as an unsigned long, 32
// bits on some systems.
void AppendRest(TByteSource& source, std::vector<std::uint8_t>& data) {
    if (source.Remaining() > std::numeric_limits<unsigned long>::max() - data.size())
        throw EInvalidGraphic(lfUnsupportedLayout);
    data.reserve(data.size() + static_cast<std::size_t>(source.Remaining()));
    Append(source, data, source.Remaining()); // shorter than measured when it shrank while open
}

struct TFrameSize {
    std::int32_t Width;
    std::int32_t Height;
};

// Reads the segments from the start of the file through the frame header into data and gives the
// size it declares. None when the segments are anything but plainly well formed, when a scan or the
// end comes first or when that takes more than kMaxHeaderRead bytes: the library then judges the
// whole file, which it may still read.
std::optional<TFrameSize> ReadThroughFrameHeader(TByteSource& source, std::vector<std::uint8_t>& data) {
    if (!Append(source, data, 2)) // the start-of-image marker
        return std::nullopt;
    for (std::size_t at = 2; at <= kMaxHeaderRead;) {
        if (!Append(source, data, at + 4 - data.size()) || data[at] != kMarker)
            return std::nullopt;
        const std::uint8_t marker = data[at + 1];
        if (marker == kMarker) { // fill byte
            ++at;
            continue;
        }
        const std::size_t length = std::size_t{data[at + 2]} << 8 | data[at + 3];
        // Restart, start and end markers stand alone: here they are the library's to judge.
        const bool standsAlone = marker >= 0xD0 && marker <= 0xD9;
        if (marker == kStartOfScan || marker < kFirstSegmentMarker || standsAlone || length < 2 ||
            !Append(source, data, at + 2 + length - data.size()))
            return std::nullopt;
        if (IsFrameHeader(marker)) {
            // Length (2), precision (1), height (2), width (2). A height of 0 is left to the library.
            if (length < 7)
                return std::nullopt;
            const TFrameSize size{data[at + 7] << 8 | data[at + 8], data[at + 5] << 8 | data[at + 6]};
            if (size.Width == 0 || size.Height == 0)
                return std::nullopt;
            return size;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

// The library's reading of the headers of the whole file, and its refusals.
TFrameSize CheckHeaders(void* handle, const std::vector<std::uint8_t>& data) {
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    // Data that ends at once can pass the header step with no size.
    if (tjDecompressHeader3(handle, data.data(), static_cast<unsigned long>(data.size()), &width, &height,
                            &subsampling, &colourSpace) != 0 ||
        width <= 0 || height <= 0) {
        if (EndsBeforeFirstScan(data))
            throw EReadError(lfTruncatedHeader);
        throw EInvalidGraphic(lfBadHeader);
    }
    if (colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK)
        throw EUnsupportedGraphic("CMYK JPEG images are not supported");
    return {width, height};
}

struct THandleDestroy {
    void operator()(void* handle) const noexcept { tjDestroy(handle); }
};
using THandle = std::unique_ptr<void, THandleDestroy>;

class TJpegDecoder final : public TPictureDecoder {
public:
    // rest: the source still to be read after data, whose headers the library has not checked yet;
    // null when data is the whole file, checked.
    TJpegDecoder(THandle handle, std::vector<std::uint8_t> data, TByteSource* rest, TFrameSize size)
        : TPictureDecoder(size.Width, size.Height), handle_(std::move(handle)), data_(std::move(data)), rest_(rest) {}

    TRasterImage DecodePixels() override {
        if (rest_ != nullptr) {
            AppendRest(*rest_, data_);
            rest_ = nullptr;
            const TFrameSize size = CheckHeaders(handle_.get(), data_);
            if (size.Width != Width() || size.Height != Height())
                throw EInvalidGraphic(lfBadHeader);
        }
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
    TByteSource* rest_;
};

} // namespace

std::unique_ptr<TPictureDecoder> ReadJpegHeader(TByteSource& source) {
    THandle handle(tjInitDecompress());
    if (!handle)
        throw std::bad_alloc();
    std::vector<std::uint8_t> data;
    if (const std::optional<TFrameSize> size = ReadThroughFrameHeader(source, data))
        return std::make_unique<TJpegDecoder>(std::move(handle), std::move(data), &source, *size);
    AppendRest(source, data);
    const TFrameSize size = CheckHeaders(handle.get(), data);
    return std::make_unique<TJpegDecoder>(std::move(handle), std::move(data), nullptr, size);
}

} // namespace vellomar::detail
