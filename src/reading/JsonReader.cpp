// X3D JSON: {"PixelTexture": {"@DEF": "NAME", "@image": [W, H, C, values...]}} anywhere in the
// scene, read with nlohmann-json's SAX parser as the text arrives.
#include <charconv>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FieldBuilder.h"
#include "FormatReaders.h"

namespace vellomar::reading {

namespace {

using TJson = nlohmann::json;

// The characters of the source one by one, for the parser, counting lines as they pass so that
// a message can name where the parser stands.
class TCountingInput {
public:
    // The column starts one short, so the first Advance, reading the first character, puts Here()
    // at start itself.
    TCountingInput(TTextSource& source, std::string_view first, TTextPosition start)
        : source_(source), chunk_(first), here_{start.Line, start.Column - 1} {}

    // Fetches the next chunk once the current one is used up; an empty first is passed over, and
    // an empty chunk from the source ends the input.
    bool AtEnd() {
        if (next_ == chunk_.size()) {
            chunk_ = source_.Next();
            next_ = 0;
        }
        return chunk_.empty();
    }
    // Only after AtEnd() has said false.
    char Peek() const noexcept { return chunk_[next_]; }
    // before_ keeps the previous position; a line feed sets the column to 0 so the next character
    // is column 1.
    void Advance() noexcept {
        before_ = here_;
        if (chunk_[next_++] == '\n') {
            ++here_.Line;
            here_.Column = 0;
        } else {
            ++here_.Column;
        }
    }
    // The last character read; a number is ended by reading one character past it, so its own last
    // character is the one before.
    TTextPosition Here() const noexcept { return here_; }
    TTextPosition Before() const noexcept { return before_; }

private:
    TTextSource& source_;
    std::string_view chunk_;
    std::size_t next_ = 0;
    TTextPosition here_;
    TTextPosition before_;
};

// An input iterator over TCountingInput; a default one is the end.
class TInputIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = char;

    TInputIterator() = default;
    explicit TInputIterator(TCountingInput& input) : input_(&input) {}
    char operator*() const noexcept { return input_->Peek(); }
    TInputIterator& operator++() noexcept {
        input_->Advance();
        return *this;
    }
    // Equality only tells at-end from not, which is all a comparison with the default end iterator
    // needs; testing it may fetch the next chunk.
    bool operator==(const TInputIterator& other) const { return AtEnd() == other.AtEnd(); }
    bool operator!=(const TInputIterator& other) const { return !(*this == other); }

private:
    bool AtEnd() const { return input_ == nullptr || input_->AtEnd(); }

    TCountingInput* input_ = nullptr;
};

// SAX handler that keeps a stack of frames, one per open object or array, and the key whose value
// comes next. Integers in the @image array of a wanted PixelTexture go to a TFieldBuilder, the
// finished field waits in image_ until the texture's object ends, and then it becomes result_ if
// the texture is still wanted.
class TX3dJsonSax : public nlohmann::json_sax<TJson> {
public:
    // Bounds the frame stack, and with it memory, for deeply nested text.
    static constexpr std::size_t kMaxDepth = 10000;

    TX3dJsonSax(TCountingInput& input, std::string_view defName, std::uint64_t textSize)
        : input_(input), defName_(defName), textSize_(textSize) {}

    // Field failures become messages of this format.
    template <typename F>
    static auto Checked(F step) -> decltype(step()) {
        // A TFieldError becomes an EImageTextError at its own position; FailAt never returns, so
        // the catch needs no return.
        try {
            return step();
        } catch (const TFieldError& e) {
            FailAt(e.At, "\"@image\": " + e.What);
        }
    }

    bool null() override { return Scalar("null"); }
    bool boolean(bool value) override { return Scalar(value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override { return Integer(value); }
    bool number_unsigned(number_unsigned_t value) override {
        // Values above INT64_MAX are handled as scalars, so a wanted image refuses them with their
        // digits shown.
        if (value > static_cast<number_unsigned_t>(INT64_MAX))
            return Scalar(std::to_string(value));
        return Integer(static_cast<std::int64_t>(value));
    }
    // Floats are refused in a wanted image with their own text, quoted and cut short.
    bool number_float(number_float_t, const string_t& text) override { return Scalar(Quoted(text)); }
    bool binary(binary_t&) override { return Scalar("binary data"); }
    bool string(string_t& value) override {
        // @DEF and @USE count only as direct members of the texture object; a @USE texture is
        // never collected.
        if (Top() == TFrame::Texture) {
            if (key_ == "@DEF")
                def_ = value;
            else if (key_ == "@USE")
                isUse_ = true;
        }
        return Scalar("a string");
    }
    bool key(string_t& value) override {
        // Kept until its value's event; Push and every value handler clear it, so a key never
        // outlives its value.
        key_ = value;
        return true;
    }
    bool start_object(std::size_t) override {
        // A PixelTexture inside another one is an ordinary object.
        if (key_ == "PixelTexture" && !inTexture_) {
            StartTexture();
            return Push(TFrame::Texture);
        }
        // An object inside an image array is refused even when that texture is not wanted.
        return Push(InImage() ? Refuse("an object") : TFrame::Other);
    }
    bool end_object() override {
        if (Top() == TFrame::Texture)
            EndTexture();
        // The key is cleared because a key must follow a finished value.
        frames_.pop_back();
        key_.clear();
        return true;
    }
    bool start_array(std::size_t) override {
        if (Top() == TFrame::Texture && key_ == "@image") {
            // A new builder sized by the text's length; a second @image in the same texture
            // replaces it.
            field_.emplace(textSize_);
            return Push(TFrame::Image);
        }
        return Push(InImage() ? Refuse("an array") : TFrame::Other);
    }
    bool end_array() override {
        if (Top() == TFrame::Image && Collecting())
            image_ = Checked([&] { return field_->Finish(input_.Here()); });
        frames_.pop_back();
        key_.clear();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // The library's text after its own position, which counts from the first character we gave it.
        std::string what = e.what();
        // The library's message counts from the first character it was given, so everything up to
        // the ": " after its column goes, and our own position replaces it.
        const auto column = what.find(", column ");
        const auto colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
        if (colon != std::string::npos)
            what.erase(0, colon + 2);
        FailAt(input_.Here(), "JSON: " + what);
    }

    TSFImage Result() {
        // The result is moved out, so Result gives it once.
        if (result_)
            return std::move(*result_);
        FailNoTexture(defName_, anyTexture_);
    }

private:
    enum class TFrame { Other, Texture, Image };

    // An empty stack counts as Other, so top-level values take the Other path.
    TFrame Top() const noexcept { return frames_.empty() ? TFrame::Other : frames_.back(); }
    bool InImage() const noexcept { return Top() == TFrame::Image; }
    // Whether this texture's numbers are wanted: the first texture, or the one named, while its
    // name may still come after its image.
    bool Collecting() const {
        // With defName "A", a texture whose @image comes before its @DEF is collected while def_
        // is empty, then dropped at EndTexture when def_ turns out to be "B".
        return !result_ && !isUse_ && (defName_.empty() || def_.empty() || def_ == defName_);
    }

    bool Push(TFrame frame) {
        // The depth is checked before the push, so the stack never holds more than kMaxDepth.
        if (frames_.size() >= kMaxDepth)
            FailAt(input_.Here(), "the JSON nests more than " + std::to_string(kMaxDepth) + " deep");
        frames_.push_back(frame);
        key_.clear();
        return true;
    }

    bool Integer(std::int64_t value) {
        if (InImage() && Collecting()) {
            // 24 bytes hold INT64_MIN's 20 characters.
            char text[24];
            const auto end = std::to_chars(text, text + sizeof text, value).ptr;
            Checked([&] {
                // A number after the builder is complete is one too many; the number's position is
                // its last character, Before().
                if (field_->Complete())
                    field_->FailTooMany(input_.Before());
                field_->TakeInteger(value, std::string_view(text, static_cast<std::size_t>(end - text)),
                                    input_.Before());
            });
        }
        key_.clear();
        return true;
    }

    bool Scalar(const std::string& shown) {
        // Outside a wanted image any scalar is ignored.
        if (InImage() && Collecting())
            Refuse(shown);
        key_.clear();
        return true;
    }

    // Returns TFrame only so a call fits in Push's argument; it always throws.
    [[noreturn]] TFrame Refuse(const std::string& shown) {
        FailAt(input_.Here(), "\"@image\": " + shown + " is not a number");
    }

    void StartTexture() {
        inTexture_ = true;
        // anyTexture_ stays set so FailNoTexture can tell no texture at all from none of that
        // name.
        anyTexture_ = true;
        def_.clear();
        isUse_ = false;
        image_.reset();
        field_.reset();
    }
    void EndTexture() {
        inTexture_ = false;
        if (Collecting()) {
            // A wanted texture without @image gives a 0 x 0 TSFImage; once result_ is set,
            // Collecting is false for every later texture.
            result_ = image_ ? std::move(*image_) : TSFImage{};
            result_->DefName = def_;
        }
        image_.reset();
        field_.reset();
    }

    TCountingInput& input_;
    std::string defName_;
    std::uint64_t textSize_;
    std::vector<TFrame> frames_;
    std::string key_; // the key whose value comes next; empty in an array
    bool anyTexture_ = false;
    bool inTexture_ = false;
    // The texture's @DEF so far; empty until it is read.
    std::string def_;
    bool isUse_ = false;
    std::optional<TFieldBuilder> field_;
    // The finished field of the current texture, waiting for its object to end and its name to be
    // known.
    std::optional<TSFImage> image_;
    std::optional<TSFImage> result_;
};

} // namespace

TSFImage ReadJson(TTextSource& source, std::string_view first, TTextPosition start, std::string_view defName) {
    // first is the text the caller has already read from start on; the source continues after it.
    TCountingInput input(source, first, start);
    TX3dJsonSax sax(input, defName, source.Size());
    TInputIterator begin(input);
    // Every failure throws from the handler, so sax_parse's return is not needed.
    TJson::sax_parse(begin, TInputIterator(), &sax);
    return sax.Result();
}

} // namespace vellomar::reading
