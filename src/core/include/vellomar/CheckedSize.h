#pragma once

#include <cstdint>

namespace vellomar {

// An unsigned 64-bit size that remembers overflow. Every product and sum of sizes that a file
// declares goes through it, so a whole expression is checked once, at its end.
class TCheckedSize {
public:
    constexpr TCheckedSize(std::uint64_t value) noexcept : value_(value) {} // NOLINT: implicit on purpose

    friend constexpr TCheckedSize operator*(TCheckedSize a, TCheckedSize b) noexcept {
        TCheckedSize r(0);
        r.overflow_ = a.overflow_ || b.overflow_ || __builtin_mul_overflow(a.value_, b.value_, &r.value_);
        return r;
    }
    friend constexpr TCheckedSize operator+(TCheckedSize a, TCheckedSize b) noexcept {
        TCheckedSize r(0);
        r.overflow_ = a.overflow_ || b.overflow_ || __builtin_add_overflow(a.value_, b.value_, &r.value_);
        return r;
    }

    // True when the exact value is at most limit.
    constexpr bool AtMost(std::uint64_t limit) const noexcept { return !overflow_ && value_ <= limit; }
    // The value; meaningful only after AtMost has said it fits.
    constexpr std::uint64_t Value() const noexcept { return value_; }

private:
    std::uint64_t value_;
    bool overflow_ = false;
};

} // namespace vellomar
