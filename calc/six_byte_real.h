#pragma once
// The six-byte real in which a parsed amount is held: 40 significant bits
// (an implied leading 1 and 39 fraction bits), an 8-bit exponent biased by
// 129 where 0 means zero, and a sign. No negative zero, infinity, NaN or
// subnormal value exists in it.

#include <bit>
#include <cstdint>
#include <limits>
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

// A finite, non-zero value's parts rounded to 40 significant bits, half
// away from zero: only the first dropped bit decides.
inline SixByteReal sixByteRealFromParts(ExtendedParts parts) {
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

// toSixByteReal for every value, by taking v apart.
SixByteReal toSixByteRealFromParts(Extended v);

// Rounds v to 40 significant bits, half away from zero. Magnitudes below
// 2^-128 become zero; from 2^127 − 2^86 on (and for infinities and NaN)
// FloatingPointOverflow is raised.
//
// Every typed amount passes through here, so the usual case is inline.
// Where taking v apart is slow, the parts come from v's nearest double,
// which has the 40 bits and the one after them as they are in v, with one
// exception: where rounding to the double carried up through the bits
// after the first dropped one (they were 0111111111111…, now
// 1000000000000), half away from zero would round up where v itself
// rounds down. That pattern, and exponents near the ends of the range,
// take v apart.
inline SixByteReal toSixByteReal(Extended v) {
    if constexpr (!takingApartIsSlow) return toSixByteRealFromParts(v);
    constexpr int doubleFractionBits = std::numeric_limits<double>::digits - 1;
    constexpr int afterFirstDropped = doubleFractionBits - SixByteReal::fractionBits - 1;  // 12 bits
    constexpr std::uint64_t droppedMask = (std::uint64_t{1} << (afterFirstDropped + 1)) - 1;
    constexpr std::uint64_t carriedPattern = std::uint64_t{1} << afterFirstDropped;
    const auto bits = std::bit_cast<std::uint64_t>(nearestDouble(v));
    const int exponent = static_cast<int>(bits >> doubleFractionBits & 0x7FF) - 1023;
    if ((bits & droppedMask) == carriedPattern || exponent <= -127 || exponent >= 126) return toSixByteRealFromParts(v);
    // The double's 53 bits as the top of a 64-bit significand.
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << doubleFractionBits) - 1);
    return sixByteRealFromParts(
        {bits >> 63 != 0, exponent, std::uint64_t{1} << 63 | fraction << (63 - doubleFractionBits)});
}

// The exact extended value of a six-byte real.
Extended fromSixByteReal(SixByteReal r);

}  // namespace kerbolin
