#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "TextPosition.h"
#include "vellomar/SFImage.h"

namespace vellomar::reading {

inline constexpr std::int64_t kMinInt32 = -(std::int64_t{1} << 31);
inline constexpr std::int64_t kMaxUint32 = (std::int64_t{1} << 32) - 1;

enum class TInt32Token { Number, NotANumber, OutOfRange };

// The value of every hexadecimal digit; 16 for any other byte.
inline constexpr std::array<std::uint8_t, 256> kDigitValues = [] {
    std::array<std::uint8_t, 256> t{};
    t.fill(16);
    for (std::size_t d = 0; d < 10; ++d)
        t['0' + d] = static_cast<std::uint8_t>(d);
    for (std::size_t d = 0; d < 6; ++d)
        t['a' + d] = t['A' + d] = static_cast<std::uint8_t>(10 + d);
    return t;
}();

// Reads an SFInt32 token: optional sign, then decimal digits or 0x / 0X and hexadecimal digits.
// Sets value for a number in [-2^31, 2^32 - 1], the range of a signed and an unsigned 32-bit value.
inline TInt32Token ReadInt32Token(std::string_view token, std::int64_t& value) noexcept {
    const char* p = token.data();
    const char* const end = p + token.size();
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    unsigned base = 10;
    if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (p == end)
        return TInt32Token::NotANumber;
    // Leading zeros count for nothing; beyond 11 digits that remain no value fits in 32 bits, so
    // such a token only has its digits checked.
    while (end - p > 1 && *p == '0')
        ++p;
    const bool tooLong = end - p > 11;
    std::uint64_t magnitude = 0;
    bool wrong = false;
    for (; p < end; ++p) {
        const unsigned d = kDigitValues[static_cast<unsigned char>(*p)];
        wrong |= d >= base;
        magnitude = magnitude * base + d;
    }
    if (wrong)
        return TInt32Token::NotANumber;
    const std::int64_t signedValue =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (tooLong || signedValue < kMinInt32 || signedValue > kMaxUint32)
        return TInt32Token::OutOfRange;
    value = signedValue;
    return TInt32Token::Number;
}

// Turns the numbers of one SFImage field, one at a time, into a TSFImage, checking each as it
// comes: the header (width, height, component count) and then one value per pixel. Every reader
// of every format feeds its numbers through this, so all formats accept and refuse the same.
// Failures throw TFieldError at the position given with the number.
class TFieldBuilder {
public:
    // textSize: the length of the text the field comes from, or 0 when unknown. The pixel array is
    // reserved up to what that text can hold, never just from what its header claims.
    explicit TFieldBuilder(std::uint64_t textSize) : textSize_(textSize) {}

    // A number as written: decimal or 0x hexadecimal in either case, with an optional sign.
    void Take(std::string_view token, TTextPosition at) {
        if (!TryTakePixel(token))
            TakeChecked(token, at);
    }
    // The way of almost every number, kept short: takes a pixel value that fits and is wanted;
    // false, with nothing taken, for anything else.
    bool TryTakePixel(std::string_view token) {
        std::int64_t value = 0;
        if (taken_ < 3 || image_.Pixels.size() >= pixelCount_ || ReadInt32Token(token, value) != TInt32Token::Number ||
            static_cast<std::uint32_t>(value) > maxValue_)
            return false;
        image_.Pixels.push_back(static_cast<std::uint32_t>(value)); // a negative one as its two's complement
        ++taken_;
        return true;
    }
    // A number already read as an integer (JSON); shown is its text for messages.
    void TakeInteger(std::int64_t value, std::string_view shown, TTextPosition at);

    bool Started() const noexcept { return taken_ > 0; }
    bool Complete() const noexcept { return taken_ >= 3 && image_.Pixels.size() == pixelCount_; }
    // How many numbers were taken, header included.
    std::uint64_t Taken() const noexcept { return taken_; }
    // Throws when numbers are missing; at is where the field ended.
    TSFImage Finish(TTextPosition at);
    // The field says more values than the header allows; at is where the first extra one stands.
    [[noreturn]] void FailTooMany(TTextPosition at) const;

private:
    void TakeChecked(std::string_view token, TTextPosition at);
    void TakeHeader(std::int64_t value, std::string_view shown, TTextPosition at);
    void TakePixel(std::int64_t value, std::string_view shown, TTextPosition at);

    std::uint64_t textSize_;
    std::uint64_t taken_ = 0;
    std::uint64_t width_ = 0; // until the height has been checked against the limit with it
    std::uint64_t pixelCount_ = 0;
    std::uint32_t maxValue_ = 0;
    TSFImage image_;
};

} // namespace vellomar::reading
