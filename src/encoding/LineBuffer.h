#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace vellomar {

// The text of one field line, built in place after a fixed opening and ended by a fixed closing
// (the C string framing, or nothing). It is sized once for the longest line of a call: a number of
// pixel tokens, each with its separator, plus what the token writer stores past a token's end.
class TLineBuffer {
public:
    TLineBuffer(std::size_t maxTokens, std::string_view opening, std::string_view closing);

    // Where a line's text starts, just after the opening.
    char* Start() const noexcept { return start_; }
    // Puts the closing at end and returns the whole line, valid until the buffer is written again.
    std::string_view Finish(char* end) const noexcept;

private:
    std::unique_ptr<char[]> data_;
    char* start_;
    std::string_view closing_;
};

} // namespace vellomar
