#include "MessageLines.h"

#include <iostream>

namespace vellomar {

namespace {

void AppendEscape(std::string& out, unsigned char byte) {
    constexpr char kHex[] = "0123456789abcdef";
    switch (byte) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default:
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
}

// The length of the well-formed UTF-8 character at the start of text and its code point; 0 when
// the first byte starts none (a stray continuation byte, an overlong form, a surrogate, a
// character beyond U+10FFFF, or one cut short).
std::size_t DecodeCharacter(std::string_view text, char32_t& character) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80; // the range the second byte must lie in, which rules out overlong
    unsigned char high = 0xBF; // forms, surrogates and characters beyond U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        character = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        character = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        character = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
        character = (character << 6) | (next & 0x3Fu);
    }
    return length;
}

// Characters that move or break a terminal line without being control characters: the line and
// paragraph separators and the bidirectional marks, embeddings, overrides and isolates.
bool ReordersOrBreaksLine(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool ShownEscaped(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || ReordersOrBreaksLine(c); }

} // namespace

std::string EscapeForTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t character = 0;
        std::size_t length = DecodeCharacter(text, character);
        const bool escaped = length == 0 || ShownEscaped(character);
        if (length == 0)
            length = 1; // a byte that is not UTF-8 is shown alone, and the next one read afresh
        for (std::size_t i = 0; i < length; ++i) {
            if (escaped)
                AppendEscape(out, static_cast<unsigned char>(text[i]));
            else
                out += text[i];
        }
        text.remove_prefix(length);
    }
    return out;
}

void PrintMessage(std::string_view text) { std::cerr << EscapeForTerminal(text) << '\n'; }

} // namespace vellomar
