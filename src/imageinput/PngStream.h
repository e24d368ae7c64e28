#pragma once

#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ByteSource.h"

namespace vellomar::detail {

// A PNG file as its decoding library is to read it: the same chunks, each checked against its CRC
// here, except that the pixel data is inflated here, once, and handed on as stored (uncompressed)
// deflate blocks in chunks of a fixed length, so that the library's own inflating only copies.
// This way the loader sees what the library does not check once it has every pixel: that the pixel
// data's zlib stream ends, with the right Adler-32. The library is to take the chunks without
// checking CRCs or the Adler-32: the handed-on pixel data carries neither.
class TPngStream {
public:
    explicit TPngStream(TByteSource& source);
    TPngStream(const TPngStream&) = delete;
    TPngStream& operator=(const TPngStream&) = delete;
    ~TPngStream();

    // Copies the next n bytes into dst. False when the file ends first (Ended()) or proves damaged:
    // a wrong CRC, damaged pixel data, pixel data whose stream does not end.
    bool Read(std::uint8_t* dst, std::size_t n);
    bool Ended() const noexcept { return ended_; }

private:
    enum class TPhase { kSignature, kHeader, kBody, kCrc, kPixelData, kDrain };

    bool Produce();
    bool TakeHeader();
    void AppendPixelChunkHeader();
    bool ProducePixelChunk();
    bool ProduceBlock();
    bool Drain();
    std::size_t Inflate(std::uint8_t* dst, std::size_t n);
    bool PixelBytes();
    bool CheckCrc();
    bool Copy(std::size_t n);
    bool EndOfFile() {
        ended_ = true;
        return false;
    }

    TByteSource& source_;
    TPhase phase_ = TPhase::kSignature;
    std::vector<std::uint8_t> out_; // what the library reads next, from outAt_
    std::size_t outAt_ = 0;
    std::array<std::uint8_t, 8> header_{};
    bool headerPending_ = false; // header_ holds the next chunk's header, read already
    std::uint64_t left_ = 0;     // bytes of the current chunk's body still to come
    std::uint32_t crc_ = 0;      // of the current chunk so far
    std::array<std::uint8_t, 4> crcBytes_{};
    bool pixelDataStarted_ = false;
    bool pixelChunksOver_ = false;  // a chunk other than pixel data followed them
    std::vector<std::uint8_t> deflate_; // the handed-on zlib stream not yet handed on
    bool zlibHeaderHandedOn_ = false;
    bool deflateDone_ = false;
    z_stream zlib_{};
    int status_ = Z_OK;
    bool ended_ = false;
};

} // namespace vellomar::detail
