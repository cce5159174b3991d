#include "extended.h"

#include <mpfr.h>

#include "exponent_range_guard.h"

namespace kerbolin {

static_assert(GMP_NUMB_BITS == 64, "one limb holds the 64-bit significand");

// An MPFR number over an extended value's own significand, in place
// (mpfr_custom_*): no allocation per operation.
class MpfrNumber {
public:
    static constexpr mpfr_prec_t precision = 64;

    MpfrNumber() { mpfr_custom_init_set(x_, MPFR_ZERO_KIND, 0, precision, &limb_); }
    explicit MpfrNumber(const Extended& v) : limb_(v.significand_) {
        mpfr_custom_init_set(x_, kindOf(v), v.exponent_ + 1, precision, &limb_);
    }
    MpfrNumber(const MpfrNumber&) = delete;
    MpfrNumber& operator=(const MpfrNumber&) = delete;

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
            v.significand_ = limb_;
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

    mp_limb_t limb_ = 0;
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
    mpfr_subnormalize(result.get(), direction, MPFR_RNDN);
    return result.value();
}

}  // namespace

Extended operator+(const Extended& a, const Extended& b) { return rounded(mpfr_add, a, b); }
Extended operator-(const Extended& a, const Extended& b) { return rounded(mpfr_sub, a, b); }
Extended operator*(const Extended& a, const Extended& b) { return rounded(mpfr_mul, a, b); }
Extended operator/(const Extended& a, const Extended& b) { return rounded(mpfr_div, a, b); }

bool operator==(const Extended& a, const Extended& b) {
    return mpfr_equal_p(MpfrNumber(a).get(), MpfrNumber(b).get()) != 0;
}
bool operator<(const Extended& a, const Extended& b) {
    return mpfr_less_p(MpfrNumber(a).get(), MpfrNumber(b).get()) != 0;
}
bool operator<=(const Extended& a, const Extended& b) {
    return mpfr_lessequal_p(MpfrNumber(a).get(), MpfrNumber(b).get()) != 0;
}

Extended roundToWhole(const Extended& v) {
    const ExponentRangeGuard range;
    const MpfrNumber x(v);
    MpfrNumber result;
    mpfr_rint(result.get(), x.get(), MPFR_RNDN);  // a whole number of 64 bits or fewer: exact
    return result.value();
}

std::int64_t roundToInteger(const Extended& v) {
    const ExponentRangeGuard range;
    return static_cast<std::int64_t>(mpfr_get_sj(MpfrNumber(v).get(), MPFR_RNDN));
}

Extended scaleByPowerOfTwo(const Extended& v, int n) {
    const ExponentRangeGuard range;
    const MpfrNumber x(v);
    MpfrNumber result;
    const int direction = mpfr_mul_2si(result.get(), x.get(), n, MPFR_RNDN);
    mpfr_subnormalize(result.get(), direction, MPFR_RNDN);
    return result.value();
}

bool initFloatingPoint() {
    return mpfr_get_emin_min() <= ExponentRangeGuard::minExponent &&
           mpfr_get_emax_max() >= ExponentRangeGuard::maxExponent;
}

}  // namespace kerbolin
