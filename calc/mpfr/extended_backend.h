#pragma once
// The MPFR backend: the extended value in Kerbolin's own code, for every
// processor. A value is kept as its parts (no allocation, trivially
// copied); each operation lends them to GNU MPFR at 64 bits with the
// extended exponent range, so that it rounds exactly as the x87 does,
// subnormals included.

#include <bit>
#include <concepts>
#include <cstdint>

#include "extended_parts.h"
#include "extended_range.h"

namespace kerbolin {

class Extended {
public:
    constexpr Extended() = default;  // +0

    // Every integer of up to 64 bits is exact.
    template <std::integral I>
    constexpr Extended(I value) {  // NOLINT: converts as a built-in number does
        if (value == 0) return;
        negative_ = value < 0;
        const auto bits = static_cast<std::uint64_t>(value);
        const std::uint64_t magnitude = negative_ ? 0 - bits : bits;
        const int leadingZeros = std::countl_zero(magnitude);
        kind_ = Kind::Regular;
        exponent_ = 63 - leadingZeros;
        significand_ = magnitude << leadingZeros;
    }

    constexpr Extended operator-() const {
        Extended v = *this;
        v.negative_ = !v.negative_;
        return v;
    }

    friend Extended operator+(const Extended& a, const Extended& b);
    friend Extended operator-(const Extended& a, const Extended& b);
    friend Extended operator*(const Extended& a, const Extended& b);
    friend Extended operator/(const Extended& a, const Extended& b);
    Extended& operator+=(const Extended& b) { return *this = *this + b; }
    Extended& operator-=(const Extended& b) { return *this = *this - b; }
    Extended& operator*=(const Extended& b) { return *this = *this * b; }
    Extended& operator/=(const Extended& b) { return *this = *this / b; }

    // As for built-in numbers: NaN is unordered and unequal to everything,
    // −0 equals +0. Read off the parts, which costs less than lending them
    // to MPFR; the differential fuzz target holds them to the x87's results.
    friend constexpr bool operator==(const Extended& a, const Extended& b) {
        return !isNaN(a) && !isNaN(b) && compare(a, b) == 0;
    }
    friend constexpr bool operator<(const Extended& a, const Extended& b) {
        return !isNaN(a) && !isNaN(b) && compare(a, b) < 0;
    }
    friend constexpr bool operator<=(const Extended& a, const Extended& b) {
        return !isNaN(a) && !isNaN(b) && compare(a, b) <= 0;
    }
    friend bool operator>(const Extended& a, const Extended& b) { return b < a; }
    friend bool operator>=(const Extended& a, const Extended& b) { return b <= a; }

    friend constexpr Extended exactly(std::uint64_t significand, int exponent);
    friend constexpr Extended quietNaN();
    friend constexpr Extended infinity();
    friend constexpr bool isNaN(const Extended& v) { return v.kind_ == Kind::NaN; }
    friend constexpr bool isInfinite(const Extended& v) { return v.kind_ == Kind::Infinite; }
    friend constexpr bool signBit(const Extended& v) { return v.negative_; }
    friend constexpr Extended absoluteValue(const Extended& v) {
        Extended a = v;
        a.negative_ = false;
        return a;
    }
    friend constexpr int binaryExponent(const Extended& v) { return v.exponent_; }
    friend constexpr ExtendedParts decompose(const Extended& v) { return {v.negative_, v.exponent_, v.significand_}; }

private:
    friend class MpfrNumber;          // lends the parts to MPFR
    friend struct ExtendedInternals;  // reads them off where no rounding is needed
    friend Extended roundToWhole(const Extended& v);
    friend std::int64_t roundToInteger(const Extended& v);
    friend Extended scaleByPowerOfTwo(const Extended& v, int n);
    enum class Kind : std::uint8_t { Zero, Regular, Infinite, NaN };

    // |a| against |b| for values that are not NaN: −1, 0 or 1.
    static constexpr int compareMagnitudes(const Extended& a, const Extended& b) {
        const auto rank = [](Kind k) { return k == Kind::Zero ? 0 : k == Kind::Regular ? 1 : 2; };
        if (rank(a.kind_) != rank(b.kind_)) return rank(a.kind_) < rank(b.kind_) ? -1 : 1;
        if (a.kind_ != Kind::Regular) return 0;
        if (a.exponent_ != b.exponent_) return a.exponent_ < b.exponent_ ? -1 : 1;
        if (a.significand_ != b.significand_) return a.significand_ < b.significand_ ? -1 : 1;
        return 0;
    }

    // a − b as −1, 0 or 1, for values that are not NaN; −0 equals +0.
    static constexpr int compare(const Extended& a, const Extended& b) {
        const bool aBelowZero = a.negative_ && a.kind_ != Kind::Zero;
        const bool bBelowZero = b.negative_ && b.kind_ != Kind::Zero;
        if (aBelowZero != bBelowZero) return aBelowZero ? -1 : 1;
        const int magnitudes = compareMagnitudes(a, b);
        return aBelowZero ? -magnitudes : magnitudes;
    }

    std::uint64_t significand_ = 0;  // the top bit set when regular
    std::int32_t exponent_ = 0;      // E with 2^E ≤ |v| < 2^(E+1), when regular
    Kind kind_ = Kind::Zero;
    bool negative_ = false;
};

// Found by qualified names too (kerbolin::isNaN), not only beside an argument.
constexpr bool isNaN(const Extended& v);
constexpr bool isInfinite(const Extended& v);
constexpr bool signBit(const Extended& v);
constexpr Extended absoluteValue(const Extended& v);
constexpr int binaryExponent(const Extended& v);
constexpr ExtendedParts decompose(const Extended& v);

// Nothing to set up: each operation brings its own settings. False only
// where the MPFR in use cannot hold the extended exponent range.
bool initFloatingPoint();

constexpr Extended quietNaN() {
    Extended v;
    v.kind_ = Extended::Kind::NaN;
    return v;
}

constexpr Extended infinity() {
    Extended v;
    v.kind_ = Extended::Kind::Infinite;
    return v;
}

// significand × 2^exponent, exact for every value the format holds. Beyond
// the range it is infinity or zero, as on the x87, so that no operation is
// handed a value MPFR could not hold.
constexpr Extended exactly(std::uint64_t significand, int exponent) {
    Extended v = significand;
    if (v.kind_ != Extended::Kind::Regular) return v;
    const long long e = static_cast<long long>(v.exponent_) + exponent;
    if (e > ExtendedRange::largestExponent) return infinity();
    if (e < ExtendedRange::smallestSubnormalExponent) return Extended();
    v.exponent_ = static_cast<std::int32_t>(e);
    return v;
}

// To the nearest whole number, ties to even.
Extended roundToWhole(const Extended& v);

// v rounded to a whole number, ties to even, for |v| < 2^63.
std::int64_t roundToInteger(const Extended& v);

// v × 2^n, rounded once.
Extended scaleByPowerOfTwo(const Extended& v, int n);

}  // namespace kerbolin
