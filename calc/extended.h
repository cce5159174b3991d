#pragma once
// The extended value: the 80-bit x87 double-extended number in which every
// calculation is done. Each operation on it rounds once to 64 significant
// bits, to nearest with ties to even.

#include <cstdint>
#include <limits>

namespace kerbolin {

using Extended = long double;

// A platform whose long double is not the x87 format would show wrong cents;
// refuse to build there instead.
static_assert(std::numeric_limits<Extended>::radix == 2 &&
                  std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384 &&
                  std::numeric_limits<Extended>::min_exponent == -16381,
              "Kerbolin needs the x87 80-bit extended long double (x86-64)");
#if !defined(__x86_64__) && !defined(__i386__)
#error "Kerbolin needs the x87 floating-point unit"
#endif

// Sets the x87 unit to 64-bit precision and round to nearest, as every
// result relies on, and returns whether it now runs so. Called once at
// start-up by the program and by the tests.
bool initFloatingPoint();

// The parts of a finite, non-zero extended value v = ±significand × 2^(exponent − 63),
// with the top bit of the significand set (a subnormal is normalised).
struct ExtendedParts {
    bool negative;
    int exponent;           // E with 2^E ≤ |v| < 2^(E+1)
    std::uint64_t significand;
};
ExtendedParts decompose(Extended v);
// The inverse; the significand must have its top bit set and the exponent
// lie in the normal range of the format.
Extended compose(bool negative, int exponent, std::uint64_t significand);

}  // namespace kerbolin
