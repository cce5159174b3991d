#pragma once
// The decimal exponent estimate of a binary exponent, from which the
// formatter scales a value to its 18 digits (decimal_exponent.h): the
// binary exponent times log10(2) cut to 16 bits, so that it is never above
// the true decimal exponent and at most one below it.

namespace kerbolin {

inline constexpr int log10Of2In16Bits = 19728;  // log10(2) × 2^16, cut

// The estimate for a binary exponent E: floor(E × 19728 / 2^16).
constexpr int decimalExponentOf(int binaryExponent) { return (binaryExponent * log10Of2In16Bits) >> 16; }

// The smallest binary exponent whose estimate is k.
constexpr int firstBinaryExponentOf(int k) {
    const int scaled = k * 65536;  // ceil(scaled / 19728); C++ division rounds toward zero
    return scaled > 0 ? (scaled + log10Of2In16Bits - 1) / log10Of2In16Bits : scaled / log10Of2In16Bits;
}

}  // namespace kerbolin
