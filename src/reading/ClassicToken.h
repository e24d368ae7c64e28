#pragma once

#include <string_view>

#include "TextPosition.h"

namespace vellomar::reading {

enum class TTokenKind { Word, Open, Close, OpenList, CloseList, String, End };

struct TToken {
    TTokenKind Kind;
    std::string_view Text; // the word; empty for the other kinds
    TTextPosition At;      // where the token starts; for End, just after the last token
};

} // namespace vellomar::reading
