#pragma once
// toSixByteReal on the x87. Taking v apart waits for it to pass through
// memory, so in the usual case the parts come from v's nearest double
// instead: the x87 store to a double is one step, and the double has the 40
// bits and the one after them as they are in v, with one exception: where
// rounding to the double carried up through the bits after the first
// dropped one (they were 0111111111111…, now 1000000000000), half away from
// zero would round up where v itself rounds down. That pattern, and
// exponents near the ends of the range, take v apart. Included by
// six_byte_real.h.

#include <bit>
#include <cstdint>
#include <limits>

#include "extended.h"
#include "six_byte_real_parts.h"

namespace kerbolin {

inline SixByteReal toSixByteReal(Extended v) {
    constexpr int doubleFractionBits = std::numeric_limits<double>::digits - 1;
    constexpr int afterFirstDropped = doubleFractionBits - SixByteReal::fractionBits - 1;  // 12 bits
    constexpr std::uint64_t droppedMask = (std::uint64_t{1} << (afterFirstDropped + 1)) - 1;
    constexpr std::uint64_t carriedPattern = std::uint64_t{1} << afterFirstDropped;
    const auto bits = std::bit_cast<std::uint64_t>(nearestDouble(v));
    const int exponent = static_cast<int>(bits >> doubleFractionBits & 0x7FF) - 1023;
    if ((bits & droppedMask) == carriedPattern || exponent <= -127 || exponent >= 126)
        return toSixByteRealByTakingApart(v);
    // The double's 53 bits as the top of a 64-bit significand.
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << doubleFractionBits) - 1);
    return roundPartsToSixByteReal(
        {bits >> 63 != 0, exponent, std::uint64_t{1} << 63 | fraction << (63 - doubleFractionBits)});
}

}  // namespace kerbolin
