#pragma once

#include <cstdint>

namespace kerbolin {

// The parts of a finite, non-zero extended value v = ±significand × 2^(exponent − 63),
// with the top bit of the significand set (a subnormal is normalised).
struct ExtendedParts {
    bool negative;
    int exponent;  // E with 2^E ≤ |v| < 2^(E+1)
    std::uint64_t significand;
};

}  // namespace kerbolin
