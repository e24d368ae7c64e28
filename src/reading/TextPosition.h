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

// The failure of a text without the texture asked for: none at all, or none of that DEF name.
[[noreturn]] void FailNoTexture(const std::string& defName, bool anyTexture);

// A word of the text as a message shows it: cut short when long, so the message stays one short
// line; Quoted puts it in double quotes as well.
std::string Shown(std::string_view word);
std::string Quoted(std::string_view word);

// A wrong value of an image field, before the format's reader has said where the field stands.
struct TFieldError {
    std::string What;
    TTextPosition At;
};

} // namespace vellomar::reading
