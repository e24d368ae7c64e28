#pragma once

#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vellomar {

namespace token_detail {
using TPairs = std::array<std::uint16_t, 256>;

// The two digits of every byte value, the high digit in the low byte.
constexpr TPairs MakePairs(std::string_view digits) noexcept {
    TPairs pairs{};
    for (std::size_t b = 0; b < pairs.size(); ++b)
        pairs[b] = static_cast<std::uint16_t>(static_cast<unsigned char>(digits[b >> 4]) |
                                              static_cast<unsigned char>(digits[b & 15]) << 8);
    return pairs;
}
inline constexpr TPairs kLowerPairs = MakePairs("0123456789abcdef");
inline constexpr TPairs kUpperPairs = MakePairs("0123456789ABCDEF");
} // namespace token_detail

// Writes pixel tokens: "0x" and the value in hexadecimal, most significant digit first, either
// without leading zeros or with a fixed number of digits.
class TTokenWriter {
public:
    // "0x" and 8 digits.
    static constexpr std::size_t kMaxLength = 10;
    // Bytes that Put may store after the end of the token it writes.
    static constexpr std::size_t kOverreach = 7;

    // fixedDigits 0: no leading zeros. 1 to 8: exactly that many digits; the value must fit in them.
    TTokenWriter(bool uppercase, int fixedDigits) noexcept
        : pairs_(uppercase ? token_detail::kUpperPairs.data() : token_detail::kLowerPairs.data()),
          prefix_{'0', uppercase ? 'X' : 'x'},
          floor_(fixedDigits > 0 ? 1u << (4 * fixedDigits - 1) : 1u) {}

    // Writes the token of value at p and returns its end.
    char* Put(char* p, std::uint32_t value) const noexcept {
        // All eight digits, the first in the low byte: a table look-up gives two digits per byte.
        // The top byte is zero for up to three components; naming its digits spares the look-up.
        const std::uint64_t top = (value >> 24) != 0 ? pairs_[value >> 24] : kZeroPair;
        const std::uint64_t all = top |
                                  std::uint64_t{pairs_[(value >> 16) & 0xFFu]} << 16 |
                                  std::uint64_t{pairs_[(value >> 8) & 0xFFu]} << 32 |
                                  std::uint64_t{pairs_[value & 0xFFu]} << 48;
        // Leading zero digits to drop. The floor is the smallest value that has all the digits
        // wanted, so the count never drops a digit that is wanted, and always keeps one.
        const int dropped = std::countl_zero(value | floor_) / 4;
        // Dropping moves the first digit kept to the low byte; one store of all eight bytes then
        // writes the digits in order, then junk that later text covers or the line leaves out.
        const std::uint64_t kept = InMemoryOrder(all >> (8 * dropped));
        std::memcpy(p, prefix_.data(), prefix_.size());
        std::memcpy(p + 2, &kept, sizeof kept);
        return p + kMaxLength - dropped;
    }

private:
    // The low byte of x first in memory.
    static constexpr std::uint64_t InMemoryOrder(std::uint64_t x) noexcept {
        if constexpr (std::endian::native == std::endian::little)
            return x;
        std::uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i, x >>= 8)
            swapped = swapped << 8 | (x & 0xFFu);
        return swapped;
    }

    static constexpr std::uint16_t kZeroPair = '0' | '0' << 8;

    const std::uint16_t* pairs_;
    std::array<char, 2> prefix_;
    std::uint32_t floor_;
};

// Writes pixel values as decimal numbers, the only form a JSON number has: no prefix, no leading
// zeros, no letters.
class TDecimalTokenWriter {
public:
    static constexpr std::size_t kMaxLength = 10;

    char* Put(char* p, std::uint32_t value) const noexcept { return std::to_chars(p, p + kMaxLength, value).ptr; }
};

} // namespace vellomar
