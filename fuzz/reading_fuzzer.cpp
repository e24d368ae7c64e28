// Any bytes as SFImage text: the reader returns a texture that keeps the field's rules, or refuses
// the text with EImageTextError; nothing else. The same text handed over in small chunks, as a
// file is read, must give the same texture or the same message.
//
// The input is the text alone, so the seeds are readable texts. Its length picks the chunk size
// (1 to 61 bytes) and, when odd, asks for the texture named TEXTURE instead of the first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FormatReaders.h"
#include "vellomar/ImageFieldReader.h"

namespace {

using namespace vellomar;

void Check(bool condition) {
    if (!condition)
        std::abort();
}

class TSmallChunks : public reading::TTextSource {
public:
    TSmallChunks(std::string_view text, std::size_t chunk) : text_(text), size_(text.size()), chunk_(chunk) {}
    std::string_view Next() override {
        const auto piece = text_.substr(0, chunk_);
        text_.remove_prefix(piece.size());
        return piece;
    }
    std::uint64_t Size() const noexcept override { return size_; }

private:
    std::string_view text_;
    std::uint64_t size_;
    std::size_t chunk_;
};

void CheckTexture(const TSFImage& image) {
    Check(image.Width >= 0 && image.Height >= 0);
    const auto pixels = static_cast<std::uint64_t>(image.Width) * static_cast<std::uint64_t>(image.Height);
    Check(image.Pixels.size() == pixels);
    Check(image.Components >= (pixels > 0 ? 1 : 0) && image.Components <= 4);
    if (image.Components > 0 && image.Components < 4)
        for (const auto p : image.Pixels)
            Check(p >> (8 * image.Components) == 0);
}

// The texture's numbers or the message, as one string.
std::string Outcome(reading::TTextSource& source, std::string_view defName) {
    try {
        const TSFImage image = reading::ReadFrom(source, defName);
        CheckTexture(image);
        std::string outcome = std::to_string(image.Width) + "x" + std::to_string(image.Height) + "x" +
                              std::to_string(image.Components) + image.DefName;
        for (const auto p : image.Pixels)
            outcome.append(" ").append(std::to_string(p));
        return outcome;
    } catch (const EImageTextError& e) {
        Check(!e.Message.empty() && e.Line >= 0 && e.Column >= 0);
        return "error: " + e.Message;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view defName = size % 2 == 1 ? "TEXTURE" : "";
    reading::TStringSource whole(text);
    TSmallChunks pieces(text, size % 61 + 1);
    Check(Outcome(whole, defName) == Outcome(pieces, defName));
    return 0;
}
