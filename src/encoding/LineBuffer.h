#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace vellomar {

// The text of one field line, built in place after a fixed opening and ended by a fixed closing
// (the C string framing, or nothing). It is sized once for the most tokens a call puts in it at a
// time: each with its separator, plus what the token writer stores past a token's end. A line of
// more tokens goes out in pieces of that many.
class TLineBuffer {
public:
    TLineBuffer(std::size_t maxTokens, std::string_view opening, std::string_view closing);

    // Where a line's text starts, just after the opening.
    char* Start() const noexcept { return start_; }
    // Puts the closing at end and returns the line, or its last piece when continued (the line's
    // earlier pieces handed over already, opening included), valid until the buffer is written again.
    std::string_view Finish(char* end, bool continued = false) const noexcept;
    // The piece of a long line from its start, or from Start() when continued, up to end.
    std::string_view Piece(char* end, bool continued) const noexcept {
        const char* from = continued ? start_ : data_.get();
        return {from, static_cast<std::size_t>(end - from)};
    }

private:
    std::unique_ptr<char[]> data_;
    char* start_;
    std::string_view closing_;
};

} // namespace vellomar
