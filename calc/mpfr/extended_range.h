#pragma once
// The exponents of the 80-bit extended format, each E with
// 2^E ≤ |v| < 2^(E+1): the values and the operations on MPFR, and the
// exponent range they are lent to MPFR with, are bounded by them.

namespace kerbolin {

struct ExtendedRange {
    static constexpr int largestExponent = 16383;
    static constexpr int smallestNormalExponent = -16382;
    static constexpr int smallestSubnormalExponent = -16445;  // the subnormals' last bit
};

}  // namespace kerbolin
