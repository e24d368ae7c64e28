#include "PngStream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vellomar::detail {
namespace {

constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;
// Inflated bytes in each stored block handed on, and the length of each pixel data chunk handed
// on (the last one padded after the stream's end).
constexpr std::size_t kBlockBytes = std::size_t{1} << 15;
constexpr std::size_t kChunkBytes = std::size_t{1} << 15;
constexpr std::size_t kStoredHeader = 5;

std::uint32_t Big32(const std::uint8_t* p) noexcept {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void AppendBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.insert(out.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                           static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

void PutStoredHeader(std::uint8_t* p, bool last, std::size_t n) noexcept {
    const auto length = static_cast<std::uint16_t>(n);
    const auto inverse = static_cast<std::uint16_t>(~length);
    p[0] = last ? 1 : 0;
    p[1] = static_cast<std::uint8_t>(length);
    p[2] = static_cast<std::uint8_t>(length >> 8);
    p[3] = static_cast<std::uint8_t>(inverse);
    p[4] = static_cast<std::uint8_t>(inverse >> 8);
}

std::uint32_t Crc(std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
    return static_cast<std::uint32_t>(crc32(crc, p, static_cast<uInt>(n)));
}

} // namespace

TPngStream::TPngStream(TByteSource& source) : source_(source) {
    if (inflateInit(&zlib_) != Z_OK)
        throw std::bad_alloc();
}

TPngStream::~TPngStream() {
    inflateEnd(&zlib_);
}

bool TPngStream::Read(std::uint8_t* dst, std::size_t n) {
    while (n > 0) {
        if (outAt_ == out_.size()) {
            out_.clear();
            outAt_ = 0;
            if (!Produce())
                return false;
        }
        const std::size_t step = std::min(n, out_.size() - outAt_);
        std::memcpy(dst, out_.data() + outAt_, step);
        outAt_ += step;
        dst += step;
        n -= step;
    }
    return true;
}

// Puts the next piece of what the library reads into out_; false at the end or on damage.
bool TPngStream::Produce() {
    switch (phase_) {
    case TPhase::kSignature:
        if (source_.Ensure(8) < 8)
            return EndOfFile();
        out_.assign(source_.Data(), source_.Data() + 8);
        source_.Consume(8);
        phase_ = TPhase::kHeader;
        return true;
    case TPhase::kHeader:
        return TakeHeader();
    case TPhase::kBody:
        return Copy(static_cast<std::size_t>(std::min<std::uint64_t>(left_, TByteSource::kMaxRequest)));
    case TPhase::kCrc:
        phase_ = TPhase::kHeader;
        if (!CheckCrc())
            return false;
        out_.assign(crcBytes_.begin(), crcBytes_.end());
        return true;
    case TPhase::kPixelData:
        return ProducePixelChunk();
    case TPhase::kDrain:
        return Drain();
    }
    return false;
}

bool TPngStream::TakeHeader() {
    if (!headerPending_ && !source_.Read(header_.data(), header_.size()))
        return EndOfFile();
    headerPending_ = false;
    left_ = Big32(header_.data());
    if (left_ > kMaxChunkLength)
        return false;
    crc_ = Crc(0, header_.data() + 4, 4);
    if (std::memcmp(header_.data() + 4, "IDAT", 4) == 0 && !pixelDataStarted_) {
        pixelDataStarted_ = true;
        phase_ = TPhase::kPixelData;
        AppendPixelChunkHeader();
        return true;
    }
    out_.assign(header_.begin(), header_.end());
    phase_ = left_ > 0 ? TPhase::kBody : TPhase::kCrc;
    return true;
}

// The next bytes of a chunk's body, as they are.
bool TPngStream::Copy(std::size_t n) {
    if (source_.Ensure(n) < n)
        return EndOfFile();
    out_.assign(source_.Data(), source_.Data() + n);
    crc_ = Crc(crc_, source_.Data(), n);
    source_.Consume(n);
    left_ -= n;
    if (left_ == 0)
        phase_ = TPhase::kCrc;
    return true;
}

// Reads the chunk's CRC into crcBytes_; false when it is wrong or missing.
bool TPngStream::CheckCrc() {
    if (!source_.Read(crcBytes_.data(), crcBytes_.size()))
        return EndOfFile();
    return Big32(crcBytes_.data()) == crc_;
}

// A pixel data chunk's header, of the fixed length: announced before anything is inflated, so the
// header step reads no pixel data.
void TPngStream::AppendPixelChunkHeader() {
    AppendBig32(out_, static_cast<std::uint32_t>(kChunkBytes));
    out_.insert(out_.end(), {'I', 'D', 'A', 'T'});
}

// A pixel data chunk's body, kChunkBytes of the handed-on stream, its CRC (zeros), and the next
// pixel data chunk's header while the stream goes on.
bool TPngStream::ProducePixelChunk() {
    while (deflate_.size() < kChunkBytes && !deflateDone_)
        if (!ProduceBlock())
            return false;
    const std::size_t n = std::min(kChunkBytes, deflate_.size());
    out_.assign(deflate_.begin(), deflate_.begin() + static_cast<std::ptrdiff_t>(n));
    out_.resize(kChunkBytes + 4, 0); // padding after the stream's end, the CRC
    deflate_.erase(deflate_.begin(), deflate_.begin() + static_cast<std::ptrdiff_t>(n));
    if (deflateDone_ && deflate_.empty())
        phase_ = pixelChunksOver_ ? TPhase::kHeader : TPhase::kDrain;
    else
        AppendPixelChunkHeader();
    return true;
}

// Appends one stored block of inflated pixel data to the handed-on stream, and its end when the
// pixel data's stream ends.
bool TPngStream::ProduceBlock() {
    if (!zlibHeaderHandedOn_) {
        deflate_.insert(deflate_.end(), {0x78, 0x01});
        zlibHeaderHandedOn_ = true;
    }
    const std::size_t at = deflate_.size();
    deflate_.resize(at + kStoredHeader + kBlockBytes);
    const std::size_t made = Inflate(deflate_.data() + at + kStoredHeader, kBlockBytes);
    deflate_.resize(at + kStoredHeader + made);
    PutStoredHeader(deflate_.data() + at, false, made);
    // A short block without the stream's end: the pixel data, or the file, ended first, or damage.
    if (status_ == Z_OK)
        return made == kBlockBytes;
    if (status_ != Z_STREAM_END)
        return false;
    const std::size_t end = deflate_.size();
    deflate_.resize(end + kStoredHeader);
    PutStoredHeader(deflate_.data() + end, true, 0);
    AppendBig32(deflate_, static_cast<std::uint32_t>(zlib_.adler));
    deflateDone_ = true;
    return true;
}

// Inflates up to n bytes into dst, reading the pixel data chunks; the count made. Stops early at
// the stream's end, the pixel data's end, the file's end or on damage.
std::size_t TPngStream::Inflate(std::uint8_t* dst, std::size_t n) {
    zlib_.next_out = dst;
    zlib_.avail_out = static_cast<uInt>(n);
    while (zlib_.avail_out > 0 && status_ == Z_OK && PixelBytes()) {
        const auto have = static_cast<std::size_t>(std::min<std::uint64_t>(left_, source_.Buffered()));
        zlib_.next_in = const_cast<Bytef*>(source_.Data());
        zlib_.avail_in = static_cast<uInt>(have);
        status_ = inflate(&zlib_, Z_NO_FLUSH);
        const std::size_t used = have - zlib_.avail_in;
        crc_ = Crc(crc_, source_.Data(), used);
        source_.Consume(used);
        left_ -= used;
    }
    return n - zlib_.avail_out;
}

// Makes bytes of the current pixel data chunk readable, going on to the next pixel data chunk
// (the finished one's CRC checked) when it is used up. False at the end of the pixel data chunks
// (pixelChunksOver_, the next chunk's header kept), at the file's end or on damage.
bool TPngStream::PixelBytes() {
    while (left_ == 0) {
        if (pixelChunksOver_ || !CheckCrc())
            return false;
        if (!source_.Read(header_.data(), header_.size()))
            return EndOfFile();
        if (std::memcmp(header_.data() + 4, "IDAT", 4) != 0) {
            headerPending_ = true;
            pixelChunksOver_ = true;
            return false;
        }
        left_ = Big32(header_.data());
        if (left_ > kMaxChunkLength)
            return false;
        crc_ = Crc(0, header_.data() + 4, 4);
    }
    return source_.Ensure(1) > 0 || EndOfFile();
}

// The handed-on stream is complete: the rest of the pixel data chunks is read and checked only.
bool TPngStream::Drain() {
    while (PixelBytes()) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left_, source_.Buffered()));
        crc_ = Crc(crc_, source_.Data(), n);
        source_.Consume(n);
        left_ -= n;
    }
    if (!pixelChunksOver_)
        return false;
    phase_ = TPhase::kHeader;
    return TakeHeader();
}

} // namespace vellomar::detail
