#include "extended.h"

#include <mpfr.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "exponent_range_guard.h"

namespace kerbolin {

// The 64-bit significand in GMP's limbs, the least significant first: one
// on 64-bit limbs, two where GMP's limbs have 32 bits (armhf, armel, a
// wasm32 GMP on long). Every limb bit is a value bit (no nails).
static_assert(GMP_NAIL_BITS == 0 && 64 % GMP_NUMB_BITS == 0, "the significand fills whole limbs");
using SignificandLimbs = std::array<mp_limb_t, 64 / GMP_NUMB_BITS>;

constexpr SignificandLimbs toLimbs(std::uint64_t significand) {
    SignificandLimbs limbs{};
    for (std::size_t i = 0; i < limbs.size(); ++i)
        limbs[i] = static_cast<mp_limb_t>(significand >> (i * GMP_NUMB_BITS));
    return limbs;
}

constexpr std::uint64_t fromLimbs(const SignificandLimbs& limbs) {
    std::uint64_t significand = 0;
    for (std::size_t i = 0; i < limbs.size(); ++i) significand |= std::uint64_t{limbs[i]} << (i * GMP_NUMB_BITS);
    return significand;
}

static_assert(fromLimbs(toLimbs(0x8123456789ABCDEFu)) == 0x8123456789ABCDEFu);
static_assert(toLimbs(std::uint64_t{1} << 63).back() == mp_limb_t{1} << (GMP_NUMB_BITS - 1),
              "the leading bit is the top bit of the last limb, where MPFR wants it");

// An MPFR number over an extended value's own significand, in place
// (mpfr_custom_*): no allocation per operation.
class MpfrNumber {
public:
    static constexpr mpfr_prec_t precision = 64;

    MpfrNumber() { mpfr_custom_init_set(x_, MPFR_ZERO_KIND, 0, precision, limbs_.data()); }
    explicit MpfrNumber(const Extended& v) : limbs_(toLimbs(v.significand_)) {
        mpfr_custom_init_set(x_, kindOf(v), v.exponent_ + 1, precision, limbs_.data());
    }
    MpfrNumber(const MpfrNumber&) = delete;
    MpfrNumber& operator=(const MpfrNumber&) = delete;

    // Rounds a result below the normal range once more, to the fewer bits of
    // a subnormal; `direction` is the first rounding's, which keeps the
    // second from rounding twice. A normal result needs nothing.
    void subnormalize(int direction) {
        if (mpfr_regular_p(x_) && mpfr_get_exp(x_) >= ExponentRangeGuard::minExponent + precision - 1) return;
        mpfr_subnormalize(x_, direction, MPFR_RNDN);
    }

    mpfr_ptr get() { return x_; }
    mpfr_srcptr get() const { return x_; }

    Extended value() const {
        Extended v;
        v.negative_ = mpfr_signbit(x_) != 0;
        if (mpfr_nan_p(x_)) {
            v.kind_ = Extended::Kind::NaN;
        } else if (mpfr_inf_p(x_)) {
            v.kind_ = Extended::Kind::Infinite;
        } else if (!mpfr_zero_p(x_)) {
            v.kind_ = Extended::Kind::Regular;
            v.exponent_ = static_cast<std::int32_t>(mpfr_get_exp(x_) - 1);
            v.significand_ = fromLimbs(limbs_);
        }
        return v;
    }

private:
    static int kindOf(const Extended& v) {
        const int sign = v.negative_ ? -1 : 1;
        switch (v.kind_) {
        case Extended::Kind::Regular: return sign * MPFR_REGULAR_KIND;
        case Extended::Kind::Infinite: return sign * MPFR_INF_KIND;
        case Extended::Kind::NaN: return MPFR_NAN_KIND;
        case Extended::Kind::Zero: break;
        }
        return sign * MPFR_ZERO_KIND;
    }

    SignificandLimbs limbs_{};
    mpfr_t x_;
};

namespace {

using BinaryOperation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// One operation rounded once into the extended format: to 64 bits within
// the extended exponent range, then to the fewer bits of a subnormal,
// where the first rounding's direction keeps the second from rounding twice.
Extended rounded(BinaryOperation operation, const Extended& a, const Extended& b) {
    const ExponentRangeGuard range;
    const MpfrNumber x(a);
    const MpfrNumber y(b);
    MpfrNumber result;
    const int direction = operation(result.get(), x.get(), y.get(), MPFR_RNDN);
    result.subnormalize(direction);
    return result.value();
}

}  // namespace

Extended operator+(const Extended& a, const Extended& b) { return rounded(mpfr_add, a, b); }
Extended operator-(const Extended& a, const Extended& b) { return rounded(mpfr_sub, a, b); }
Extended operator*(const Extended& a, const Extended& b) { return rounded(mpfr_mul, a, b); }
Extended operator/(const Extended& a, const Extended& b) { return rounded(mpfr_div, a, b); }

// Rounding to whole numbers needs no rounding of a significand: it is read
// off the parts, cheaper than lending them to MPFR; the differential fuzz
// target holds it to the x87's results.
struct ExtendedInternals {
    // |v| rounded to a whole number, ties to even, for a regular |v| < 2^63.
    static std::uint64_t wholeMagnitude(const Extended& v) {
        if (v.exponent_ < -1) return 0;
        if (v.exponent_ == -1) return v.significand_ > std::uint64_t{1} << 63;  // a half goes to 0, the even
        const int dropped = 63 - v.exponent_;
        if (dropped == 0) return v.significand_;
        const std::uint64_t whole = v.significand_ >> dropped;
        const std::uint64_t rest = v.significand_ & ((std::uint64_t{1} << dropped) - 1);
        const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
        return whole + (rest > half || (rest == half && (whole & 1)));
    }
};

Extended roundToWhole(const Extended& v) {
    // From 2^63 on every value is whole.
    if (v.kind_ != Extended::Kind::Regular || v.exponent_ >= 63) return v;
    const Extended magnitude = ExtendedInternals::wholeMagnitude(v);
    return v.negative_ ? -magnitude : magnitude;
}

std::int64_t roundToInteger(const Extended& v) {
    if (v.kind_ != Extended::Kind::Regular) return 0;
    const std::uint64_t magnitude = ExtendedInternals::wholeMagnitude(v);
    return static_cast<std::int64_t>(v.negative_ ? 0 - magnitude : magnitude);
}

Extended scaleByPowerOfTwo(const Extended& v, int n) {
    // Within the normal range only the exponent changes.
    constexpr long long lowestNormal = ExtendedRange::smallestNormalExponent;
    constexpr long long highest = ExtendedRange::largestExponent;
    if (v.kind_ == Extended::Kind::Regular && v.exponent_ + static_cast<long long>(n) >= lowestNormal &&
        v.exponent_ + static_cast<long long>(n) <= highest) {
        Extended scaled = v;
        scaled.exponent_ += n;
        return scaled;
    }
    const ExponentRangeGuard range;
    const MpfrNumber x(v);
    MpfrNumber result;
    const int direction = mpfr_mul_2si(result.get(), x.get(), n, MPFR_RNDN);
    result.subnormalize(direction);
    return result.value();
}

bool initFloatingPoint() {
    return mpfr_get_emin_min() <= ExponentRangeGuard::minExponent &&
           mpfr_get_emax_max() >= ExponentRangeGuard::maxExponent;
}

}  // namespace kerbolin
