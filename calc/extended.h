#pragma once
// The extended value: the 80-bit x87 double-extended number in which every
// calculation is done. Each operation on it rounds once to 64 significant
// bits, to nearest with ties to even.

#include <bit>
#include <cmath>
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

// The helpers below take values apart and put them together with x87
// instructions rather than through their bytes in memory: reading the bytes
// of a value just computed stalls the processor for longer than a whole
// formatting step, and every amount and result passes through here.

// v rounded to a whole number in the current rounding mode (to nearest,
// ties to even, as the program runs), for |v| < 2^63: what llrint does,
// without the library call.
inline std::int64_t roundToInteger(Extended v) {
    std::int64_t whole;
    __asm__("fistpll %0" : "=m"(whole) : "t"(v) : "st");
    return whole;
}

// v × 2^n, exact while the result stays in the normal range.
inline Extended scaleByPowerOfTwo(Extended v, int n) {
    if (n >= -1022 && n <= 1023) {
        // 2^n as a double, made from its bits: cheaper than fscale.
        const auto power = std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52);
        return v * power;
    }
    const Extended power = n;
    Extended result;
    __asm__("fscale" : "=t"(result) : "0"(v), "u"(power));
    return result;
}

// The binary exponent E of a finite, non-zero v (2^E ≤ |v| < 2^(E+1)).
inline int binaryExponent(Extended v) {
    const Extended magnitude = std::fabs(v);
    if (magnitude >= 0x1p-1022L && magnitude < 0x1p1023L) {
        // Within the range of a double its exponent field tells, cheaper
        // than fxtract; only where rounding to 53 bits reached the next
        // power of two is it one too high.
        const double rounded = static_cast<double>(magnitude);
        const auto bits = std::bit_cast<std::uint64_t>(rounded);
        const int exponent = static_cast<int>(bits >> 52) - 1023;
        const bool powerOfTwo = (bits & ((std::uint64_t{1} << 52) - 1)) == 0;
        return powerOfTwo && magnitude < rounded ? exponent - 1 : exponent;
    }
    Extended significand;
    Extended exponent;
    __asm__("fxtract" : "=t"(significand), "=u"(exponent) : "0"(magnitude));
    return static_cast<int>(roundToInteger(exponent));
}

// The parts of a finite, non-zero extended value v = ±significand × 2^(exponent − 63),
// with the top bit of the significand set (a subnormal is normalised).
struct ExtendedParts {
    bool negative;
    int exponent;  // E with 2^E ≤ |v| < 2^(E+1)
    std::uint64_t significand;
};

inline ExtendedParts decompose(Extended v) {
    Extended significand;  // in [1, 2)
    Extended exponent;
    __asm__("fxtract" : "=t"(significand), "=u"(exponent) : "0"(std::fabs(v)));
    // (significand − 1) × 2^63 is exact and below 2^63: the 63 bits after the leading one.
    const auto fraction = static_cast<std::uint64_t>(roundToInteger((significand - 1) * 0x1p63L));
    return {v < 0, static_cast<int>(roundToInteger(exponent)), (std::uint64_t{1} << 63) | fraction};
}

}  // namespace kerbolin
