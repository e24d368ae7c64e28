/*
 * Builds the readers' one-line failure messages and throws them as EImageTextError: FailAt puts
 * the position in front of the text, FailNoTexture words a missing texture, and Shown and Quoted
 * cut a word of the text short for a message.
 */
#include "TextPosition.h"

#include <cctype>

#include "vellomar/ImageFieldReader.h"

namespace vellomar::reading {

[[noreturn]] void FailAt(TTextPosition at, const std::string& what) {
    std::string message;
    if (at.Line > 0) {
        message = "Line " + std::to_string(at.Line);
        if (at.Column > 0)
            message += ", column " + std::to_string(at.Column);
        message += ": ";
    }
    message += what;
    // With no position the message begins with what itself, so its first letter is raised: "no
    // PixelTexture in the text" becomes "No PixelTexture in the text".
    if (at.Line <= 0 && !message.empty())
        message[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(message[0])));
    // A column is passed on only with a known line.
    throw EImageTextError(std::move(message), at.Line, at.Line > 0 ? at.Column : 0);
}

[[noreturn]] void FailNoTexture(const std::string& defName, bool anyTexture) {
    if (defName.empty())
        FailAt({}, "no PixelTexture in the text");
    // When no texture was seen at all, the message says so after the name.
    FailAt({}, "no PixelTexture named " + Quoted(defName) +
                   (anyTexture ? std::string() : std::string(": the text has no PixelTexture at all")));
}

std::string Shown(std::string_view token) {
    constexpr std::size_t kMaxShown = 40;
    if (token.size() <= kMaxShown)
        return std::string(token);
    // A 50-byte token keeps its first 40 bytes and gains "...".
    return std::string(token.substr(0, kMaxShown)) + "...";
}

std::string Quoted(std::string_view word) {
    std::string quoted(1, '"');
    quoted += Shown(word);
    quoted += '"';
    return quoted;
}

} // namespace vellomar::reading
