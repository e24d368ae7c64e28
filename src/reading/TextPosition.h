#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vellomar::reading {

// Where a character stands in the text: 1-based line and column (in bytes); 0 when unknown.
struct TTextPosition {
    std::int64_t Line = 0;
    std::int64_t Column = 0;
};

// Throws EImageTextError with the message "Line L, column C: what" (the column left out when it
// is unknown, the position when the line is).
[[noreturn]] void FailAt(TTextPosition at, const std::string& what);

// A word of the text as a message shows it: in double quotes, cut short when long.
std::string Quoted(std::string_view word);

// A wrong value of an image field, before the format's reader has said where the field stands.
struct TFieldError {
    std::string What;
    TTextPosition At;
};

} // namespace vellomar::reading
