#include "vellomar/ImageFieldReader.h"

#include "ClassicGrammar.h"
#include "ClassicTokenizer.h"
#include "FormatReaders.h"
#include "TextSource.h"

namespace vellomar {

namespace reading {

TSFImage ReadClassic(TTextSource& source, std::string_view first, TTextPosition start, std::string_view defName,
                     bool cFragments) {
    TClassicGrammar grammar(defName, source.Size());
    TClassicTokenizer tokens(grammar, start);
    if (cFragments) {
        TCFragmentDecoder decoder(tokens, start);
        for (std::string_view chunk = first; !chunk.empty(); chunk = source.Next())
            decoder.Feed(chunk);
        decoder.Finish();
    } else {
        for (std::string_view chunk = first; !chunk.empty(); chunk = source.Next())
            tokens.Feed(chunk);
        tokens.Finish();
    }
    return grammar.Result();
}

// Tells the form of the text from its first character that is not white space (after a UTF-8
// byte-order mark): < XML, { JSON, " C string literals, anything else the classic encoding.
// White space before it is counted for the positions of messages, not kept.
TSFImage ReadFrom(TTextSource& source, std::string_view defName) {
    TTextPosition start{1, 1};
    std::string_view chunk = source.Next();
    // A byte-order mark, which may come in pieces.
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    for (std::size_t matched = 0; !chunk.empty() && chunk.front() == kByteOrderMark[matched];) {
        chunk.remove_prefix(1);
        if (++matched == kByteOrderMark.size())
            break;
        if (chunk.empty())
            chunk = source.Next();
        if (chunk.empty() || chunk.front() != kByteOrderMark[matched])
            FailAt(start, "the text starts with a broken UTF-8 byte-order mark");
    }
    for (;;) {
        std::size_t i = 0;
        for (; i < chunk.size(); ++i) {
            const char c = chunk[i];
            if (c == '\n') {
                ++start.Line;
                start.Column = 1;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++start.Column;
            } else {
                break;
            }
        }
        if (i < chunk.size()) {
            chunk.remove_prefix(i);
            break;
        }
        chunk = source.Next();
        if (chunk.empty())
            FailAt({}, "the text is empty");
    }
    switch (chunk.front()) {
    case '<':
        return reading::ReadXml(source, chunk, start, defName);
    case '{':
        return reading::ReadJson(source, chunk, start, defName);
    default:
        return reading::ReadClassic(source, chunk, start, defName, chunk.front() == '"');
    }
}

} // namespace reading

TSFImage ReadImageField(std::string_view text, std::string_view defName) {
    reading::TStringSource source(text);
    return reading::ReadFrom(source, defName);
}

TSFImage ReadImageFieldFile(const std::string& fileName, std::string_view defName) {
    reading::TFileSource source(fileName);
    return reading::ReadFrom(source, defName);
}

} // namespace vellomar
