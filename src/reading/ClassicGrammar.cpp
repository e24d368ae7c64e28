/*
 * Finds a PixelTexture's image field in a scene's token stream, or reads the whole text as a bare
 * image field when it opens with "image" or a number. TokenChecked settles the mode on the first
 * token. It hands tokens to FieldToken while readingField_ is set, otherwise to SceneToken, which
 * tracks open braces and brackets and picks the first PixelTexture, or the one DEF'd as defName_.
 * Field errors are rethrown through FailAt with their positions.
 */
#include "ClassicGrammar.h"

#include <array>
#include <utility>

namespace vellomar::reading {

namespace {

// Expects a non-empty word. A leading digit, sign or dot marks a number, so "0x1F" and ".5" both
// count.
bool NumberLike(std::string_view word) noexcept {
    const char c = word.front();
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// The other fields of a PixelTexture: a word like these after too few numbers ends the field,
// where any other word is taken for a broken number.
bool TextureFieldName(std::string_view word) noexcept {
    static constexpr std::array<std::string_view, 5> kNames{"image", "repeatS", "repeatT", "textureProperties",
                                                           "metadata"};
    for (const auto name : kNames)
        if (word == name)
            return true;
    return false;
}

std::string_view Shown(TTokenKind kind) noexcept {
    switch (kind) {
    case TTokenKind::Open:
        return "\"{\"";
    case TTokenKind::Close:
        return "\"}\"";
    case TTokenKind::OpenList:
        return "\"[\"";
    case TTokenKind::CloseList:
        return "\"]\"";
    case TTokenKind::String:
        return "a string";
    default:
        return "the end";
    }
}

} // namespace

void TClassicGrammar::TokenChecked(const TToken& token) {
    try {
        if (mode_ == TMode::Undecided) {
            if (token.Kind == TTokenKind::End)
                FailAt({}, "the text is empty");
            if (token.Kind == TTokenKind::Word && (token.Text == "image" || NumberLike(token.Text))) {
                mode_ = TMode::Field;
                readingField_ = true;
                if (token.Text == "image")
                    return;
            } else {
                mode_ = TMode::Scene;
            }
        }
        // Field tokens go first. When FieldToken returns false, the field has just ended and the
        // same token is handled as scene or trailing text.
        if (readingField_ && FieldToken(token))
            return;
        if (mode_ == TMode::Scene) {
            SceneToken(token);
        } else if (token.Kind != TTokenKind::End) {
            const std::string what = token.Kind == TTokenKind::Word ? Quoted(token.Text)
                                                                    : std::string(Shown(token.Kind));
            FailAt(token.At, what + " follows the image field");
        } else if (!defName_.empty()) {
            FailAt({}, "no PixelTexture named " + Quoted(defName_) + ": the text is a bare image field");
        }
    } catch (const TFieldError& e) {
        FailAt(e.At, e.What);
    }
}

bool TClassicGrammar::FieldToken(const TToken& token) {
    const bool word = token.Kind == TTokenKind::Word;
    if (word && NumberLike(token.Text)) {
        if (field_.Complete())
            field_.FailTooMany(token.At);
        field_.Take(token.Text, token.At);
        return true;
    }
    // An "IS" before any number means the texture's image comes from a prototype field. The
    // texture is dropped (textureDepth_ back to 0), so a later PixelTexture may still be chosen,
    // and expect_ skips the interface name.
    if (!field_.Started() && word && token.Text == "IS" && mode_ == TMode::Scene) {
        // A prototype's texture takes its image from outside: no numbers to read here.
        readingField_ = false;
        textureDepth_ = 0;
        sawImage_ = false;
        expect_ = TExpect::Name;
        return true;
    }
    if (!field_.Complete() && word && !TextureFieldName(token.Text))
        field_.Take(token.Text, token.At); // refuses it as a number
    // The ending token is not consumed: returning false lets TokenChecked pass it on, for example
    // the "}" that closes the texture.
    FieldEnds(token.At);
    return false;
}

void TClassicGrammar::FieldEnds(TTextPosition at) {
    readingField_ = false;
    result_ = field_.Finish(at);
    result_->DefName = textureDef_;
}

void TClassicGrammar::SceneToken(const TToken& token) {
    // lastWasTexture_ holds only for the very next token, so "PixelTexture {" starts a texture but
    // a word between them does not.
    const bool afterTexture = std::exchange(lastWasTexture_, false);
    switch (token.Kind) {
    case TTokenKind::Word: {
        // The word after DEF, USE or IS is a name, not a node type; only the name after DEF is
        // kept.
        if (expect_ != TExpect::Anything) {
            if (expect_ == TExpect::DefName)
                defPending_ = token.Text;
            expect_ = TExpect::Anything;
            return;
        }
        if (token.Text == "DEF" || token.Text == "USE" || token.Text == "IS") {
            expect_ = token.Text == "DEF" ? TExpect::DefName : TExpect::Name;
            defPending_.clear();
            return;
        }
        if (textureDepth_ != 0 && open_.size() == textureDepth_ && token.Text == "image") {
            if (sawImage_)
                FailAt(token.At, "the PixelTexture has a second image field");
            sawImage_ = true;
            readingField_ = true;
            return;
        }
        lastWasTexture_ = token.Text == "PixelTexture";
        // Moved, then cleared, since a moved-from string's contents are unspecified. For example,
        // "DEF Sky PixelTexture {" leaves lastDef_ as "Sky" when the brace arrives.
        lastDef_ = std::move(defPending_);
        defPending_.clear();
        return;
    }
    case TTokenKind::Open:
        Open(token);
        if (afterTexture) {
            anyTexture_ = true;
            // Only the first matching texture is chosen: textureDepth_ is nonzero while it is
            // open, and result_ is set once it closes. textureDepth_ records the depth of the
            // texture's own brace.
            if (textureDepth_ == 0 && !result_ && (defName_.empty() || defName_ == lastDef_)) {
                textureDepth_ = open_.size();
                textureDef_ = lastDef_;
            }
        }
        return;
    case TTokenKind::OpenList:
        Open(token);
        return;
    case TTokenKind::Close:
    case TTokenKind::CloseList:
        Close(token);
        return;
    case TTokenKind::String:
        return;
    case TTokenKind::End:
        SceneEnds();
        return;
    }
}

void TClassicGrammar::Open(const TToken& token) {
    if (open_.size() >= kMaxDepth)
        FailAt(token.At, "the nodes nest more than " + std::to_string(kMaxDepth) + " deep");
    open_.push_back({token.Kind, token.At});
}

void TClassicGrammar::Close(const TToken& token) {
    const TTokenKind wanted = token.Kind == TTokenKind::Close ? TTokenKind::Open : TTokenKind::OpenList;
    if (open_.empty())
        FailAt(token.At, std::string(Shown(token.Kind)) + " closes nothing");
    const TOpening opening = open_.back();
    if (opening.Kind != wanted)
        FailAt(token.At, std::string(Shown(token.Kind)) + " does not close the " + std::string(Shown(opening.Kind)) +
                             " of line " + std::to_string(opening.At.Line) + ", column " +
                             std::to_string(opening.At.Column));
    // Checked before pop_back, since the texture's own brace is the one at depth textureDepth_.
    if (textureDepth_ != 0 && open_.size() == textureDepth_) {
        if (!result_) {
            // The chosen texture ends without an image field: its default, the empty image.
            result_ = TSFImage{};
            result_->DefName = textureDef_;
        }
        textureDepth_ = kTextureClosed;
    }
    open_.pop_back();
}

void TClassicGrammar::SceneEnds() {
    // An unclosed opener is reported at the innermost one, the last one pushed.
    if (!open_.empty())
        FailAt(open_.back().At, "this " + std::string(Shown(open_.back().Kind)) + " is never closed");
    if (!result_)
        FailNoTexture(defName_, anyTexture_);
}

} // namespace vellomar::reading
