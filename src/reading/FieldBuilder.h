#pragma once

#include <cstdint>
#include <string_view>

#include "TextPosition.h"
#include "vellomar/SFImage.h"

namespace vellomar::reading {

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
    void Take(std::string_view token, TTextPosition at);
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
    void TakeHeader(std::int64_t value, std::string_view shown, TTextPosition at);
    void TakePixel(std::int64_t value, std::string_view shown, TTextPosition at);

    std::uint64_t textSize_;
    std::uint64_t taken_ = 0;
    std::uint64_t width_ = 0; // until the height has been checked against the limit with it
    std::uint64_t pixelCount_ = 0;
    std::uint32_t maxValue_ = 0;
    TSFImage image_;
};

// Reads an SFInt32 token: optional sign, then decimal digits or 0x / 0X and hexadecimal digits.
// A value in [-2^31, 2^32 - 1] is set to value; anything else returns false with why set.
bool ReadInt32Token(std::string_view token, std::int64_t& value, std::string& why);

} // namespace vellomar::reading
