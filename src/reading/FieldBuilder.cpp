/*
 * Checks the numbers of one SFImage field and builds the image on the path TryTakePixel leaves:
 * header values, numbers whose text must be classified, and values that are refused. TakeInteger
 * counts each number in taken_ and routes it: the first three to TakeHeader, later ones to
 * TakePixel until pixelCount_ values are in, any more to FailTooMany. Finish then demands the
 * header and every pixel. Each refusal throws a TFieldError with the number's text and position.
 */
#include "FieldBuilder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "vellomar/SizeLimit.h"

namespace vellomar::reading {

namespace {

// Without a text length to go by, the pixel array grows from this as values arrive.
constexpr std::uint64_t kUnknownSizeReserve = std::uint64_t{1} << 16;

std::string Hex(std::uint32_t value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    return "0x" + std::string(digits, end);
}

} // namespace

// OutOfRange leaves the switch, so a token too large for 32 bits gets the same message as an
// integer refused by TakeInteger.
void TFieldBuilder::TakeChecked(std::string_view token, TTextPosition at) {
    std::int64_t value = 0;
    switch (ReadInt32Token(token, value)) {
    case TInt32Token::Number:
        return TakeInteger(value, token, at);
    case TInt32Token::NotANumber:
        throw TFieldError{Quoted(token) + " is not a number", at};
    case TInt32Token::OutOfRange:
        break;
    }
    throw TFieldError{Shown(token) + " is out of the 32-bit range", at};
}

void TFieldBuilder::TakeInteger(std::int64_t value, std::string_view shown, TTextPosition at) {
    // Integers that were already read arrive here without ReadInt32Token, so the range is checked
    // again.
    if (value < kMinInt32 || value > kMaxUint32)
        throw TFieldError{Shown(shown) + " is out of the 32-bit range", at};
    if (taken_ < 3)
        TakeHeader(value, shown, at);
    else if (image_.Pixels.size() < pixelCount_)
        TakePixel(value, shown, at);
    else
        FailTooMany(at);
    ++taken_;
}

void TFieldBuilder::TakeHeader(std::int64_t value, std::string_view shown, TTextPosition at) {
    // The width is held unchecked in width_, since the limit is on the product and needs the
    // height too.
    if (taken_ < 2) {
        if (value < 0)
            throw TFieldError{std::string(taken_ == 0 ? "the width " : "the height ") + Shown(shown) + " is negative", at};
        if (taken_ == 0) {
            width_ = static_cast<std::uint64_t>(value);
            return;
        }
        // Sides are bounded one by one too: a side of 0 makes any other side 0 pixels.
        const std::uint64_t width = width_;
        const auto height = static_cast<std::uint64_t>(value);
        if (width > kMaxPixels || height > kMaxPixels || width * height > kMaxPixels)
            throw TFieldError{"a " + std::to_string(width) + " x " + std::to_string(height) +
                                  " image has more than the " + std::to_string(kMaxPixels) +
                                  " pixels a texture may have",
                              at};
        image_.Width = static_cast<std::int32_t>(width);
        image_.Height = static_cast<std::int32_t>(height);
        pixelCount_ = width * height;
        return;
    }
    // 0 components is the field's empty default, "0 0 0", and fits only an image without pixels.
    if (value < 0 || value > 4 || (value == 0 && pixelCount_ > 0))
        throw TFieldError{"the component count " + Shown(shown) + " is not 1, 2, 3 or 4", at};
    image_.Components = static_cast<std::int32_t>(value);
    // Largest value a pixel can hold: 1 component gives 0xff, 2 give 0xffff and 3 give 0xffffff; 4
    // is set apart because shifting a 32-bit 1 by 32 is undefined.
    maxValue_ = value == 4 ? UINT32_MAX : (std::uint32_t{1} << (8 * value)) - 1;
    // Every value takes at least one digit and one separator of the text.
    const std::uint64_t room = textSize_ > 0 ? textSize_ / 2 + 1 : kUnknownSizeReserve;
    image_.Pixels.reserve(static_cast<std::size_t>(std::min(pixelCount_, room)));
}

void TFieldBuilder::TakePixel(std::int64_t value, std::string_view shown, TTextPosition at) {
    // A negative value is kept as its two's complement: -1 becomes 0xffffffff, accepted with 4
    // components and refused with 3.
    const auto bits = static_cast<std::uint32_t>(value < 0 ? value + kMaxUint32 + 1 : value);
    if (bits > maxValue_) {
        const int n = image_.Components;
        throw TFieldError{Shown(shown) + " is out of range for " + std::to_string(n) +
                              (n == 1 ? " component" : " components") + " (at most " + Hex(maxValue_) + ")",
                          at};
    }
    image_.Pixels.push_back(bits);
}

void TFieldBuilder::FailTooMany(TTextPosition at) const {
    throw TFieldError{"too many values: a " + std::to_string(image_.Width) + " x " + std::to_string(image_.Height) +
                          " image has " + std::to_string(pixelCount_),
                      at};
}

TSFImage TFieldBuilder::Finish(TTextPosition at) {
    // The header must be complete even for an empty image; "0 0 0" passes both checks with no
    // pixels.
    if (taken_ < 3)
        throw TFieldError{"the image field ends before its width, height and component count", at};
    if (image_.Pixels.size() < pixelCount_)
        throw TFieldError{"too few values: a " + std::to_string(image_.Width) + " x " +
                              std::to_string(image_.Height) + " image has " + std::to_string(pixelCount_) +
                              ", the field ends after " + std::to_string(image_.Pixels.size()),
                          at};
    // The pixels are moved out rather than copied.
    return std::move(image_);
}

} // namespace vellomar::reading
