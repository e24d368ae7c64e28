/*
 * Gathers lines in a 1 MiB buffer, each ended with CR LF, and hands the buffer to the TTextFile
 * when it fills or when Flush is called. Add takes one line, AddWithBreaks splits on line feeds
 * first, and both go through Put for text that does not fit; nothing more is copied once Failed()
 * is true.
 */
#include "vellomar/CrLfLines.h"

#include <algorithm>
#include <cstring>

namespace vellomar {

namespace {
constexpr std::size_t kBufferSize = std::size_t{1} << 20;
constexpr char kCrLf[2] = {'\r', '\n'};
} // namespace

TCrLfLines::TCrLfLines(TTextFile& file) : file_(file), buffer_(std::make_unique<char[]>(kBufferSize)) {}

void TCrLfLines::Put(const char* data, std::size_t size) {
    while (size > 0 && !Failed()) {
        // A full buffer is written out before more is copied, so a line longer than the buffer
        // leaves in buffer-sized pieces.
        if (used_ == kBufferSize)
            Flush();
        const std::size_t n = std::min(size, kBufferSize - used_);
        std::memcpy(buffer_.get() + used_, data, n);
        used_ += n;
        data += n;
        size -= n;
    }
}

void TCrLfLines::AddWithBreaks(std::string_view line) {
    // Each line feed ends a line: "a\nb" gives "a" and "b", each with CR LF, and a final line feed
    // gives an empty last line.
    for (std::size_t lf = line.find('\n'); lf != std::string_view::npos; lf = line.find('\n')) {
        Add(line.substr(0, lf));
        line.remove_prefix(lf + 1);
    }
    Add(line);
}

void TCrLfLines::Add(std::string_view line) {
    if (Failed())
        return;
    if (line.size() + sizeof kCrLf <= kBufferSize - used_) { // the usual case: one copy into the buffer
        char* at = buffer_.get() + used_;
        std::memcpy(at, line.data(), line.size());
        std::memcpy(at + line.size(), kCrLf, sizeof kCrLf);
        used_ += line.size() + sizeof kCrLf;
        return;
    }
    // A line that does not fit the room left goes through Put, which flushes as the buffer fills.
    Put(line.data(), line.size());
    Put(kCrLf, sizeof kCrLf);
}

void TCrLfLines::Flush() {
    file_.Write(buffer_.get(), used_);
    used_ = 0;
}

} // namespace vellomar
