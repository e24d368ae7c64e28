#pragma once

#include <span>
#include <string_view>

#include "vellomar/ConvertOptions.h"

namespace vellomar {

// The fixed text around the field's lines in one output style. The field itself is the header line
// (the header word, then width, height and component count) and the pixel lines.
struct TStyleFrame {
    std::span<const std::string_view> Head;    // lines before the header line
    std::string_view HeaderWord;               // before the width
    std::string_view LineOpening;              // before every field line, the header line included
    std::string_view LineClosing;              // after every field line
    std::span<const std::string_view> Trailer; // lines after the last pixel line
    std::string_view HeaderSeparator = " ";    // between width, height and component count
    // The values as a JSON array: decimal numbers, a comma after each but the last, the header's
    // included. Otherwise hexadecimal tokens separated by white space.
    bool JsonArray = false;
};

// The frame of style; a value outside the enumeration gets the plain style's.
const TStyleFrame& StyleFrame(TOutputStyle style) noexcept;

} // namespace vellomar
