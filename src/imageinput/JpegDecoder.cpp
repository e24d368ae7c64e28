#include "JpegDecoder.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "vellomar/CheckedSize.h"
#include "vellomar/LoadErrors.h"
#include "vellomar/SizeLimit.h"

namespace vellomar::detail {
namespace {

// Stops at the first warning (a cut-short or damaged file decodes with made-up pixels otherwise)
// and refuses progressive files of more than 500 scans. Neither changes how a sound file is
// decoded; the work and memory budgets below are checked before the library starts.
constexpr int kDecodeFlags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kTemporary = 0x01;
constexpr std::uint8_t kFirstSegmentMarker = 0xC0; // those below are reserved, but for kTemporary

bool IsRestart(std::uint8_t marker) {
    return marker >= 0xD0 && marker <= 0xD7;
}

bool IsFrameHeader(std::uint8_t marker) {
    constexpr std::uint8_t kHuffmanTables = 0xC4, kExtension = 0xC8, kArithmeticConditioning = 0xCC;
    return marker >= 0xC0 && marker <= 0xCF && marker != kHuffmanTables && marker != kExtension &&
           marker != kArithmeticConditioning;
}

// Progressive frames: SOF2, SOF6, SOF10, SOF14.
bool IsProgressive(std::uint8_t marker) {
    return (marker & 0x03) == 0x02;
}

struct TComponent {
    std::uint32_t h = 1; // sampling factors
    std::uint32_t v = 1;
};

// What the frame header declares.
struct TFrame {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool Progressive = false;
    std::vector<TComponent> Components;
};

// The one walk over a JPEG file's segments, which copies them into memory for the library as it
// goes: through the frame header for the size, then on to the end of the image, counting the scans.
// It stops at the end-of-image marker (whatever follows is never read), where the data ends, or at
// the first byte that is not where a segment could be; the library then judges what it was given.
class TJpegWalk {
public:
    explicit TJpegWalk(TByteSource& source) : source_(source) {
        // Room for all the data the budget allows, taken only as it is filled: growing by copies
        // would hold the data twice for a moment.
        data_.reserve(static_cast<std::size_t>(std::min(source.Remaining(), kMaxJpegBytes)));
        Take(2); // the start-of-image marker
    }

    // Walks until the frame header has been read; false when the walk stopped first.
    bool ToFrame() {
        while (!frame_ && Step()) {
        }
        return frame_.has_value();
    }
    void ToEnd() {
        while (Step()) {
        }
    }

    const std::vector<std::uint8_t>& Data() const noexcept { return data_; }
    const std::optional<TFrame>& Frame() const noexcept { return frame_; }
    std::uint64_t Scans() const noexcept { return scans_; }
    // The data ended inside the segments before the first scan: a file cut short in its headers
    // rather than one whose headers are wrong.
    bool EndedBeforeFirstScan() const noexcept { return ended_ && scans_ == 0; }

private:
    // One marker and what belongs to it; false when the walk is over.
    bool Step() {
        if (stopped_ || !Take(1))
            return false;
        if (data_.back() != kMarker)
            return Stop();
        std::uint8_t marker = kMarker;
        while (marker == kMarker) { // fill bytes
            if (!Take(1))
                return false;
            marker = data_.back();
        }
        if (marker == kEndOfImage)
            return Stop();
        if (marker == kTemporary || IsRestart(marker))
            return true;
        if (marker < kFirstSegmentMarker || marker == kStartOfImage || !Take(2))
            return Stop();
        const std::size_t length = std::size_t{data_[data_.size() - 2]} << 8 | data_.back();
        const std::size_t body = data_.size();
        if (length < 2 || !Take(length - 2))
            return Stop();
        if (IsFrameHeader(marker) && !frame_)
            ReadFrame(marker, body);
        if (marker != kStartOfScan)
            return true;
        ++scans_;
        return TakeScanData();
    }

    // Length (2), precision (1), height (2), width (2), component count (1), then 3 bytes a
    // component: its number, its sampling factors, its table. A size of 0 is left to the library.
    void ReadFrame(std::uint8_t marker, std::size_t body) {
        const std::size_t length = data_.size() - body;
        if (length < 6)
            return;
        TFrame frame;
        frame.Height = data_[body + 1] << 8 | data_[body + 2];
        frame.Width = data_[body + 3] << 8 | data_[body + 4];
        frame.Progressive = IsProgressive(marker);
        const std::size_t count = data_[body + 5];
        if (frame.Width == 0 || frame.Height == 0 || count == 0 || length < 6 + 3 * count)
            return;
        for (std::size_t c = 0; c < count; ++c) {
            const std::uint8_t factors = data_[body + 6 + 3 * c + 1];
            // A factor of 0 is the library's to refuse; counted as 1 here.
            frame.Components.push_back({std::max<std::uint32_t>(factors >> 4, 1), std::max<std::uint32_t>(factors & 15u, 1)});
        }
        frame_ = std::move(frame);
    }

    // The entropy-coded bytes after a scan header, up to the next marker: a 0xFF there is followed
    // by 0 (a stuffed byte), a restart marker or another 0xFF (fill).
    bool TakeScanData() {
        for (;;) {
            const std::size_t have = source_.Ensure(TByteSource::kMaxRequest);
            if (have == 0)
                return End();
            const std::uint8_t* p = source_.Data();
            std::size_t n = 0; // bytes of scan data in view; the last one waits for its follower
            bool atMarker = false;
            while (n + 1 < have) {
                const void* next = std::memchr(p + n, kMarker, have - 1 - n);
                if (next == nullptr) {
                    n = have - 1;
                    break;
                }
                n = static_cast<std::size_t>(static_cast<const std::uint8_t*>(next) - p);
                const std::uint8_t follower = p[n + 1];
                if (follower != 0 && follower != kMarker && !IsRestart(follower)) {
                    atMarker = true;
                    break;
                }
                ++n;
            }
            if (!atMarker && have == 1) // the data's last byte
                n = 1;
            Keep(p, n);
            source_.Consume(n);
            if (atMarker)
                return true;
        }
    }

    // Copies the next n bytes; false, with the walk over, when the data ends first.
    bool Take(std::size_t n) {
        while (n > 0) {
            const std::size_t have = source_.Ensure(std::min(n, TByteSource::kMaxRequest));
            if (have == 0)
                return End();
            const std::size_t step = std::min(n, have);
            Keep(source_.Data(), step);
            source_.Consume(step);
            n -= step;
        }
        return true;
    }

    void Keep(const std::uint8_t* bytes, std::size_t n) {
        if (!(TCheckedSize(data_.size()) + n).AtMost(kMaxJpegBytes))
            throw EImageTooLarge();
        data_.insert(data_.end(), bytes, bytes + n);
    }

    bool End() {
        ended_ = true;
        return Stop();
    }
    bool Stop() {
        stopped_ = true;
        return false;
    }

    TByteSource& source_;
    std::vector<std::uint8_t> data_;
    std::optional<TFrame> frame_;
    std::uint64_t scans_ = 0;
    bool ended_ = false;
    bool stopped_ = false;
};

// The library's whole-image coefficient buffer, which it keeps for a progressive or multi-scan
// file: 128 bytes for each 8 x 8 block of each component, padded to whole units of its sampling.
std::uint64_t CoefficientBytes(const TFrame& frame) {
    std::uint32_t hMax = 1, vMax = 1;
    for (const TComponent& c : frame.Components) {
        hMax = std::max(hMax, c.h);
        vMax = std::max(vMax, c.v);
    }
    const auto blocks = [](std::uint64_t size, std::uint32_t factor, std::uint32_t max) {
        const std::uint64_t samples = (size * factor + max - 1) / max;
        return ((samples + 7) / 8 + factor - 1) / factor * factor;
    };
    TCheckedSize total = 0;
    for (const TComponent& c : frame.Components)
        total = total + TCheckedSize(blocks(static_cast<std::uint64_t>(frame.Width), c.h, hMax)) *
                            blocks(static_cast<std::uint64_t>(frame.Height), c.v, vMax) * 128;
    return total.AtMost(kMaxJpegBytes) ? total.Value() : kMaxJpegBytes + 1;
}

// The budgets, checked before the library decodes anything: the work of all the scans, and the
// memory beside the picture (the file's bytes and, for more than one scan, the coefficients).
void CheckBudgets(const TJpegWalk& walk, std::int32_t width, std::int32_t height) {
    const TCheckedSize pixels = TCheckedSize(static_cast<std::uint64_t>(width)) * static_cast<std::uint64_t>(height);
    if (!(pixels * walk.Scans()).AtMost(kMaxJpegScanPixels))
        throw EImageTooLarge();
    const TFrame* frame = walk.Frame() ? &*walk.Frame() : nullptr;
    const bool multiScan = walk.Scans() > 1 || (frame != nullptr && frame->Progressive);
    const std::uint64_t coefficients = multiScan && frame != nullptr ? CoefficientBytes(*frame) : 0;
    if (!(TCheckedSize(walk.Data().size()) + coefficients).AtMost(kMaxJpegBytes))
        throw EImageTooLarge();
}

struct TFrameSize {
    std::int32_t Width;
    std::int32_t Height;
};

// The library's reading of the headers of the whole file, and its refusals.
TFrameSize CheckHeaders(void* handle, const TJpegWalk& walk) {
    const std::vector<std::uint8_t>& data = walk.Data();
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    // Data that ends at once can pass the header step with no size.
    if (tjDecompressHeader3(handle, data.data(), static_cast<unsigned long>(data.size()), &width, &height,
                            &subsampling, &colourSpace) != 0 ||
        width <= 0 || height <= 0) {
        if (walk.EndedBeforeFirstScan())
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
    // headersChecked: the walk is over and the library has checked the headers.
    TJpegDecoder(THandle handle, std::unique_ptr<TJpegWalk> walk, TFrameSize size, bool headersChecked)
        : TPictureDecoder(size.Width, size.Height), handle_(std::move(handle)), walk_(std::move(walk)),
          headersChecked_(headersChecked) {}

    TRasterImage DecodePixels() override {
        CheckSizeLimit(static_cast<std::uint32_t>(Width()), static_cast<std::uint32_t>(Height()));
        if (!headersChecked_) {
            walk_->ToEnd();
            const TFrameSize size = CheckHeaders(handle_.get(), *walk_);
            if (size.Width != Width() || size.Height != Height())
                throw EInvalidGraphic(lfBadHeader);
        }
        CheckBudgets(*walk_, Width(), Height());
        const std::vector<std::uint8_t>& data = walk_->Data();
        TRasterImage image(Width(), Height());
        if (tjDecompress2(handle_.get(), data.data(), static_cast<unsigned long>(data.size()), image.Row(0), Width(),
                          static_cast<int>(image.RowBytes()), Height(), TJPF_RGB, kDecodeFlags) != 0)
            throw EInvalidGraphic(lfBadPixelData);
        return image;
    }

private:
    THandle handle_;
    std::unique_ptr<TJpegWalk> walk_;
    bool headersChecked_;
};

} // namespace

std::unique_ptr<TPictureDecoder> ReadJpegHeader(TByteSource& source) {
    THandle handle(tjInitDecompress());
    if (!handle)
        throw std::bad_alloc();
    auto walk = std::make_unique<TJpegWalk>(source);
    if (walk->ToFrame()) {
        const TFrameSize size{walk->Frame()->Width, walk->Frame()->Height};
        return std::make_unique<TJpegDecoder>(std::move(handle), std::move(walk), size, false);
    }
    // Headers that are not plainly well formed: the library judges them at once.
    walk->ToEnd();
    const TFrameSize size = CheckHeaders(handle.get(), *walk);
    return std::make_unique<TJpegDecoder>(std::move(handle), std::move(walk), size, true);
}

} // namespace vellomar::detail
