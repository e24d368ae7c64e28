#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ClassicToken.h"
#include "FieldBuilder.h"
#include "vellomar/SFImage.h"

namespace vellomar::reading {

// Finds the image field in the tokens of a classic-encoding text. The first token decides what
// the text is: the word image or a number makes it one bare field (the plain style); anything else
// a VRML97 / X3D classic scene, searched for the PixelTexture named defName, or the first one.
// A scene is read to its end, so that an unclosed node or string is refused, but only the chosen
// texture's numbers are checked.
class TClassicGrammar {
public:
    static constexpr std::size_t kMaxDepth = 10000;

    TClassicGrammar(std::string_view defName, std::uint64_t textSize) : defName_(defName), field_(textSize) {}
    void Token(const TToken& token) {
        if (readingField_ && token.Kind == TTokenKind::Word && field_.TryTakePixel(token.Text))
            return;
        TokenChecked(token);
    }
    // The field, once End has been taken.
    TSFImage Result() { return std::move(*result_); }

private:
    enum class TMode { Undecided, Field, Scene };
    enum class TExpect { Anything, DefName, Name };
    struct TOpening {
        TTokenKind Kind;
        TTextPosition At;
    };

    void TokenChecked(const TToken& token);
    // A token while the field's numbers are being read; true when it was one of them.
    bool FieldToken(const TToken& token);
    void FieldEnds(TTextPosition at);
    void SceneToken(const TToken& token);
    void Open(const TToken& token);
    void Close(const TToken& token);
    void SceneEnds();

    std::string defName_;
    TMode mode_ = TMode::Undecided;
    TFieldBuilder field_;
    bool readingField_ = false;
    std::optional<TSFImage> result_;

    // The scene's state.
    std::vector<TOpening> open_;
    TExpect expect_ = TExpect::Anything;
    std::string defPending_;     // a DEF name waiting for its node's type
    std::string lastDef_;        // the DEF name of the type word just read
    bool lastWasTexture_ = false; // the token before was the type word PixelTexture
    // open_.size() inside the chosen texture; 0 before it is found, kTextureClosed after it.
    static constexpr std::size_t kTextureClosed = SIZE_MAX;
    std::size_t textureDepth_ = 0;
    std::string textureDef_;
    bool sawImage_ = false;
    bool anyTexture_ = false;
};

} // namespace vellomar::reading
