/*
 * Turns classic-encoding text into tokens for TClassicGrammar, and unwraps C string literals into
 * such text. TClassicTokenizer::FeedAt runs a state machine over each chunk; state_ survives
 * between calls, so a word, comment or string may end in a later chunk than the one it began in.
 * Finish settles what is left and sends End. TCFragmentDecoder drops the quotes, decodes escapes,
 * and passes each run of characters to the tokenizer's FeedAt with the position it has in the C
 * text. Both use TChunkLines to give each byte its line and column without counting columns byte
 * by byte.
 */
#include "ClassicTokenizer.h"

#include <array>
#include <cstdint>
#include <string>

namespace vellomar::reading {

namespace {

// The table starts zeroed, so every byte not set below is a word character: letters, digits,
// signs, dots and any non-ASCII byte all build words.
enum : std::uint8_t { kWordChar = 0, kBlank, kNewline, kComment, kQuote, kSingle };

// What each byte does between tokens. Commas are white space in the classic encoding.
constexpr std::array<std::uint8_t, 256> kClasses = [] {
    std::array<std::uint8_t, 256> t{};
    t[' '] = t['\t'] = t['\r'] = t[','] = kBlank;
    t['\n'] = kNewline;
    t['#'] = kComment;
    t['"'] = kQuote;
    // These end any word next to them and are tokens on their own, so "a[1" gives a word, OpenList
    // and a word.
    t['{'] = t['}'] = t['['] = t[']'] = kSingle;
    return t;
}();

// One character for a message: printable ASCII in quotes, anything else by its code.
std::string Quoted(char c) {
    const auto code = static_cast<unsigned char>(c);
    // Space and control bytes have no visible form; a tab, for example, is shown as "the byte
    // 0x09".
    if (code > 0x20 && code < 0x7f)
        return std::string("\"") + c + '"';
    static constexpr char kHex[] = "0123456789abcdef";
    return std::string("the byte 0x") + kHex[code >> 4] + kHex[code & 15];
}

std::uint8_t ClassOf(char c) noexcept { return kClasses[static_cast<unsigned char>(c)]; }

TTokenKind SingleKind(char c) noexcept {
    switch (c) {
    case '{':
        return TTokenKind::Open;
    case '}':
        return TTokenKind::Close;
    case '[':
        return TTokenKind::OpenList;
    default:
        return TTokenKind::CloseList;
    }
}

// Positions inside one chunk: the column of a byte follows from its offset and where its line began.
struct TChunkLines {
    const char* begin;
    std::int64_t line;
    std::int64_t lineBegin; // offset of the line's first byte; negative when it began in an earlier chunk

    // The column is the byte's offset minus its line's start plus one; with lineBegin 11 after a
    // newline at offset 10, the byte at offset 11 is column 1.
    TTextPosition At(const char* p) const noexcept { return {line, (p - begin) - lineBegin + 1}; }
    void NewlineAt(const char* p) noexcept {
        ++line;
        lineBegin = (p - begin) + 1;
    }
};

} // namespace

void TClassicTokenizer::FailLongWord() const {
    FailAt(wordStart_, "a word of more than " + std::to_string(kMaxWord) + " characters");
}

// lastEnd_ follows the end of every token sent, and becomes the position of End.
void TClassicTokenizer::EmitWord(std::string_view word, TTextPosition end) {
    if (word.size() > kMaxWord)
        FailLongWord();
    lastEnd_ = end;
    sink_.Token({TTokenKind::Word, word, wordStart_});
}

void TClassicTokenizer::FeedAt(std::string_view text, TTextPosition at) {
    // The chunk's first byte stands at at.Column, so its line begins before the chunk: at column
    // 5, lineBegin is -4 and At(text.data()) gives 5.
    TChunkLines lines{text.data(), at.Line, -(at.Column - 1)};
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        switch (state_) {
        case TState::Between:
            // Words and the white space between them are most of a text: they stay in this loop.
            while (p < end) {
                const std::uint8_t kind = ClassOf(*p);
                if (kind == kBlank) {
                    ++p;
                } else if (kind == kWordChar) {
                    wordStart_ = lines.At(p);
                    const char* q = p + 1;
                    while (q < end && ClassOf(*q) == kWordChar)
                        ++q;
                    // A word that reaches the chunk's end may go on in the next chunk, so it is
                    // copied into word_ and only sent once a later byte or Finish ends it.
                    if (q == end) {
                        word_.assign(p, q);
                        state_ = TState::Word;
                    } else {
                        EmitWord({p, static_cast<std::size_t>(q - p)}, lines.At(q));
                    }
                    p = q;
                } else if (kind == kNewline) {
                    lines.NewlineAt(p++);
                } else if (kind == kSingle) {
                    const TTextPosition here = lines.At(p);
                    lastEnd_ = {here.Line, here.Column + 1};
                    sink_.Token({SingleKind(*p++), {}, here});
                } else {
                    if (kind == kComment) {
                        state_ = TState::Comment;
                    } else {
                        stringStart_ = lines.At(p);
                        state_ = TState::String;
                    }
                    ++p;
                    break;
                }
            }
            break;
        case TState::Word: {
            const char* q = p;
            while (q < end && ClassOf(*q) == kWordChar)
                ++q;
            // The length is checked before appending, so word_ never grows past kMaxWord across
            // any number of chunks.
            if (word_.size() + static_cast<std::size_t>(q - p) > kMaxWord)
                FailLongWord();
            word_.append(p, q);
            // Still at the chunk's end, the state stays Word and the next chunk continues the same
            // word.
            if (q < end) {
                EmitWord(word_, lines.At(q));
                word_.clear();
                state_ = TState::Between;
            }
            p = q;
            break;
        }
        case TState::Comment:
            // The comment stops before the line break, so Between counts a '\n'; a lone '\r' is
            // then just a blank.
            while (p < end && *p != '\n' && *p != '\r')
                ++p;
            if (p < end)
                state_ = TState::Between; // which counts the line
            break;
        case TState::String:
            // The string's contents are not kept, only its start; a backslash sends the next byte
            // to StringEscape, so an escaped quote does not close it.
            while (p < end && *p != '"' && *p != '\\') {
                if (*p == '\n')
                    lines.NewlineAt(p);
                ++p;
            }
            if (p < end) {
                if (*p == '"') {
                    lastEnd_ = lines.At(p + 1);
                    sink_.Token({TTokenKind::String, {}, stringStart_});
                    state_ = TState::Between;
                } else {
                    state_ = TState::StringEscape;
                }
                ++p;
            }
            break;
        case TState::StringEscape:
            // The outer loop runs this only with a byte left, so the escaped byte may be the first
            // of the next chunk; an escaped newline still counts as a line.
            if (*p == '\n')
                lines.NewlineAt(p);
            ++p;
            state_ = TState::String;
            break;
        }
    }
    // Where the next Feed continues, and the end position Finish gives a word still in progress.
    pos_ = lines.At(end);
}

void TClassicTokenizer::Finish() {
    if (state_ == TState::String || state_ == TState::StringEscape)
        FailAt(stringStart_, "the string that starts here is not closed");
    if (state_ == TState::Word) {
        EmitWord(word_, pos_);
        word_.clear();
    }
    // Reset so that no word or string is taken twice if Finish is reached again.
    state_ = TState::Between;
    sink_.Token({TTokenKind::End, {}, lastEnd_});
}

void TCFragmentDecoder::Feed(std::string_view text) {
    // The same offset trick as FeedAt: the chunk begins at pos_, where the last one ended.
    TChunkLines lines{text.data(), pos_.Line, -(pos_.Column - 1)};
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        switch (state_) {
        case TState::Outside:
            if (*p == '"') {
                literalStart_ = lines.At(p);
                state_ = TState::Inside;
            } else if (*p == '\n') {
                lines.NewlineAt(p);
            } else if (*p != ' ' && *p != '\t' && *p != '\r') {
                FailAt(lines.At(p), Quoted(*p) + " stands outside the C string literals");
            }
            ++p;
            break;
        case TState::Inside: {
            const char* q = p;
            // A run stops at a quote, a backslash or a line break; it goes to the tokenizer with
            // its own start position, so a literal split over chunks arrives in pieces, each
            // placed where it stands.
            while (q < end && *q != '"' && *q != '\\' && *q != '\n')
                ++q;
            if (q > p)
                inner_.FeedAt({p, static_cast<std::size_t>(q - p)}, lines.At(p));
            if (q < end) {
                if (*q == '\n')
                    FailAt(literalStart_, "the C string literal that starts here is not closed on its line");
                if (*q == '"')
                    state_ = TState::Outside;
                else {
                    escapeAt_ = lines.At(q);
                    state_ = TState::Escape;
                }
                ++q;
            }
            p = q;
            break;
        }
        case TState::Escape: {
            // The decoded character goes on as one-byte text placed at its backslash, so a message
            // about it names the escape as written.
            char decoded = 0;
            switch (*p) {
            case 'n':
                decoded = '\n';
                break;
            case 't':
                decoded = '\t';
                break;
            case 'r':
                decoded = '\r';
                break;
            case '\\':
            case '"':
            case '\'':
                decoded = *p;
                break;
            default:
                FailAt(escapeAt_, "the escape \\ followed by " + Quoted(*p) + " is not one of \\n \\t \\r \\\\ \\\" \\'");
            }
            inner_.FeedAt({&decoded, 1}, escapeAt_);
            state_ = TState::Inside;
            ++p;
            break;
        }
        }
    }
    pos_ = lines.At(end);
}

void TCFragmentDecoder::Finish() {
    // Only Outside means every literal was closed; then the tokenizer's Finish refuses whatever
    // the decoded text leaves open.
    if (state_ != TState::Outside)
        FailAt(literalStart_, "the C string literal that starts here is not closed");
    inner_.Finish();
}

} // namespace vellomar::reading
