#pragma once

#include <string>
#include <string_view>

#include "ClassicGrammar.h"
#include "ClassicToken.h"
#include "TextPosition.h"

namespace vellomar::reading {

// Splits text of the VRML97 / X3D classic encoding into tokens as it arrives, chunk by chunk:
// words (names and numbers alike), braces, brackets and strings. Comments, white space and commas
// separate tokens and are dropped. A word is held only while it spans two chunks, and no longer
// than kMaxWord characters.
class TClassicTokenizer {
public:
    static constexpr std::size_t kMaxWord = 4096;

    TClassicTokenizer(TClassicGrammar& sink, TTextPosition start) : sink_(sink), pos_(start) {}

    // Text that continues where the last chunk ended.
    void Feed(std::string_view text) { FeedAt(text, pos_); }
    // Text whose first character stands at `at`; what a decoding layer uses, whose characters
    // come from other places of the source than their order alone would say.
    void FeedAt(std::string_view text, TTextPosition at);
    // The end of the text: a word in progress is ended, an open string refused, End sent.
    void Finish();

private:
    enum class TState { Between, Word, Comment, String, StringEscape };

    void EmitWord(std::string_view word, TTextPosition end);
    [[noreturn]] void FailLongWord() const;

    TClassicGrammar& sink_; // one kind of reader, called directly: a token is taken in a few instructions
    TTextPosition pos_;
    TTextPosition lastEnd_{pos_};
    TState state_ = TState::Between;
    std::string word_; // a word that spans chunks
    TTextPosition wordStart_;
    TTextPosition stringStart_;
};

// Reads text written as adjacent C string literals ("...\n" "..." ...), as the converter's C
// style writes it, and hands what the literals hold to a tokenizer, each character with its place
// in the C text, so messages name the lines the user sees.
class TCFragmentDecoder {
public:
    TCFragmentDecoder(TClassicTokenizer& inner, TTextPosition start) : inner_(inner), pos_(start) {}
    void Feed(std::string_view text);
    void Finish();

private:
    enum class TState { Outside, Inside, Escape };

    TClassicTokenizer& inner_;
    TTextPosition pos_;
    TState state_ = TState::Outside;
    TTextPosition literalStart_;
    TTextPosition escapeAt_;
};

} // namespace vellomar::reading
