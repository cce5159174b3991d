#pragma once
// The six-byte real in which a parsed amount is held: 40 significant bits
// (an implied leading 1 and 39 fraction bits), an 8-bit exponent biased by
// 129 where 0 means zero, and a sign. No negative zero, infinity, NaN or
// subnormal value exists in it. With it, the pieces from which each
// backend's toSixByteReal (six_byte_real.h) is made.

#include <cstdint>
#include <stdexcept>

#include "extended.h"

namespace kerbolin {

struct SixByteReal {
    // The six bytes, byte i in bits 8i to 8i + 7. Byte 0: the biased
    // exponent (0 = zero). Bytes 1 to 5: the 39 fraction bits, least
    // significant first; bit 7 of byte 5 is the sign.
    std::uint64_t bits = 0;

    static constexpr int exponentBias = 129;
    static constexpr int fractionBits = 39;
    static constexpr std::uint64_t fractionMask = (std::uint64_t{1} << fractionBits) - 1;
    static constexpr int signBit = 47;

    std::uint8_t byte(int i) const { return static_cast<std::uint8_t>(bits >> (8 * i)); }
    friend bool operator==(const SixByteReal&, const SixByteReal&) = default;
};

// Raised for a value too large for the six-byte real. Its message is the
// Windows-1252 text that the error box shows (without the final point).
class FloatingPointOverflow : public std::runtime_error {
public:
    FloatingPointOverflow();
};

// A finite, non-zero value's parts, already taken apart, rounded to 40
// significant bits, half away from zero: only the first dropped bit decides.
inline SixByteReal roundPartsToSixByteReal(ExtendedParts parts) {
    constexpr int droppedBits = 64 - (SixByteReal::fractionBits + 1);
    constexpr int overflowExponent = 127;
    if (parts.exponent <= -SixByteReal::exponentBias) [[unlikely]]
        return {};
    std::uint64_t kept = (parts.significand >> droppedBits) + (parts.significand >> (droppedBits - 1) & 1);
    const int carry = static_cast<int>(kept >> (SixByteReal::fractionBits + 1));  // into a new leading bit
    kept >>= carry;
    const int exponent = parts.exponent + carry;
    if (exponent >= overflowExponent) [[unlikely]]
        throw FloatingPointOverflow();
    const auto biased = static_cast<std::uint64_t>(exponent + SixByteReal::exponentBias);
    return {biased | (kept & SixByteReal::fractionMask) << 8 |
            static_cast<std::uint64_t>(parts.negative) << SixByteReal::signBit};
}

// toSixByteReal for any value, zero, infinities and NaN included, by taking
// it apart with decompose.
SixByteReal toSixByteRealByTakingApart(Extended v);

}  // namespace kerbolin
