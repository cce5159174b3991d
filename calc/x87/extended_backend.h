#pragma once
// The x87 backend: the extended value is the processor's own 80-bit long
// double, rounded by the x87 unit as initFloatingPoint sets it.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "extended_parts.h"

namespace kerbolin {

using Extended = long double;

// A compiler whose long double is not the x87 format would show wrong cents;
// CMake only picks this backend on x86, and this keeps it so.
static_assert(std::numeric_limits<Extended>::radix == 2 && std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384 &&
                  std::numeric_limits<Extended>::min_exponent == -16381,
              "the x87 backend needs the 80-bit extended long double of x86");

// Sets the x87 unit to 64-bit precision and round to nearest, as every
// result relies on, and returns whether it now runs so. Called once at
// start-up by the program and by the tests.
bool initFloatingPoint();

// significand × 2^exponent, exact for every value the format holds. In a
// constant expression it is built by multiplications by powers of two,
// each exact; at run time the library's ldexp does the same.
constexpr Extended exactly(std::uint64_t significand, int exponent) {
    if (!std::is_constant_evaluated()) return std::ldexp(static_cast<Extended>(significand), exponent);
    Extended v = static_cast<Extended>(significand);
    Extended step = exponent < 0 ? Extended{0.5} : Extended{2};
    for (unsigned n = static_cast<unsigned>(exponent < 0 ? -exponent : exponent); n != 0; n >>= 1) {
        if (n & 1) v *= step;
        // Squaring once more could leave the range; no step is needed past the last bit.
        if (n >> 1 == 0) break;
        step *= step;
    }
    return v;
}

constexpr Extended quietNaN() { return std::numeric_limits<Extended>::quiet_NaN(); }
constexpr Extended infinity() { return std::numeric_limits<Extended>::infinity(); }

inline bool isNaN(Extended v) { return std::isnan(v); }
inline bool isInfinite(Extended v) { return std::isinf(v); }
inline bool signBit(Extended v) { return std::signbit(v); }
inline Extended absoluteValue(Extended v) { return std::fabs(v); }
// To the nearest whole number in the current rounding mode (to nearest,
// ties to even, as the program runs).
inline Extended roundToWhole(Extended v) { return std::rint(v); }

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

// Each of the helpers above that takes a value apart waits for it to pass
// through memory; comparisons and the nearest double below do not.

// v rounded to a double in the current rounding mode (to nearest, ties to
// even, as the program runs), subnormal doubles included, by the x87 store:
// one step, where taking v apart takes several. The six-byte rounding's
// shortcut reads its bits.
inline double nearestDouble(Extended v) { return static_cast<double>(v); }

inline ExtendedParts decompose(Extended v) {
    Extended significand;  // in [1, 2)
    Extended exponent;
    __asm__("fxtract" : "=t"(significand), "=u"(exponent) : "0"(std::fabs(v)));
    // (significand − 1) × 2^63 is exact and below 2^63: the 63 bits after the leading one.
    const auto fraction = static_cast<std::uint64_t>(roundToInteger((significand - 1) * 0x1p63L));
    return {v < 0, static_cast<int>(roundToInteger(exponent)), (std::uint64_t{1} << 63) | fraction};
}

}  // namespace kerbolin
