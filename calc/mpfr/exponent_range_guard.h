#pragma once
// MPFR keeps its exponent range and its flags per thread, shared with any
// other MPFR user in the process. The extended arithmetic needs the range of
// the 80-bit format, so the guard sets it for as long as it lives and then
// puts back the caller's range and flags. Where the range is already set
// (an outer guard, as scanning and formatting hold one), it touches nothing.

#include <mpfr.h>

#include "extended_range.h"

namespace kerbolin {

class ExponentRangeGuard {
public:
    // In MPFR's terms (value = 0.1… × 2^exp) each exponent is one more: the
    // smallest subnormal 2^-16445 has −16444, the largest finite value lies
    // below 2^16384.
    static constexpr mpfr_exp_t minExponent = ExtendedRange::smallestSubnormalExponent + 1;
    static constexpr mpfr_exp_t maxExponent = ExtendedRange::largestExponent + 1;

    ExponentRangeGuard() : savedMin_(mpfr_get_emin()), savedMax_(mpfr_get_emax()) {
        changed_ = savedMin_ != minExponent || savedMax_ != maxExponent;
        if (!changed_) return;
        savedFlags_ = mpfr_flags_save();
        mpfr_set_emin(minExponent);
        mpfr_set_emax(maxExponent);
    }
    ~ExponentRangeGuard() {
        if (!changed_) return;
        mpfr_set_emin(savedMin_);
        mpfr_set_emax(savedMax_);
        mpfr_flags_restore(savedFlags_, MPFR_FLAGS_ALL);
    }
    ExponentRangeGuard(const ExponentRangeGuard&) = delete;
    ExponentRangeGuard& operator=(const ExponentRangeGuard&) = delete;

private:
    mpfr_exp_t savedMin_;
    mpfr_exp_t savedMax_;
    mpfr_flags_t savedFlags_ = 0;
    bool changed_;
};

}  // namespace kerbolin
