#include <gtest/gtest.h>

#include <mpfr.h>

#include "conversion.h"
#include "format_number.h"
#include "parse_amount.h"

using namespace kerbolin;

namespace {

// Another MPFR user in the process: a narrow exponent range and flags of
// its own. Runs body under it and checks that both are as it left them.
template <typename Body>
void asAnotherMpfrUser(Body body, mpfr_exp_t otherMin = -100, mpfr_exp_t otherMax = 100) {
    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    mpfr_set_emin(otherMin);
    mpfr_set_emax(otherMax);
    mpfr_clear_flags();
    mpfr_set_inexflag();
    body();
    EXPECT_EQ(mpfr_get_emin(), otherMin);
    EXPECT_EQ(mpfr_get_emax(), otherMax);
    EXPECT_EQ(mpfr_flags_save(), MPFR_FLAGS_INEXACT) << "the other user's flags were changed";
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
}

}  // namespace

// The extended range holds inside every operation, and another MPFR user's
// range and flags are left as they were.
TEST(ExponentRangeGuard, ArithmeticIgnoresAndKeepsAnotherUsersRange) {
    asAnotherMpfrUser([] {
        EXPECT_EQ(scanAmount("1E4998"), std::nullopt);  // overflows inside the scan
        EXPECT_EQ(formatFixed(*scanAmount("1E4000"), 0, 2), " 1.00000000000000000E+4000");
        EXPECT_EQ(resultTexts(Direction::AllowanceToInKind, "0.04")[0], "749.92 DM");
        EXPECT_EQ(exactly(3, -16445) / 2, exactly(1, -16444));  // a subnormal, far below -100
        EXPECT_TRUE(isInfinite(exactly(1, 16383) * 2));
    });
}

// Another user who changed one end of the range only: the other end is the
// extended one, but the range as a whole is not.
TEST(ExponentRangeGuard, AnotherUsersRangeWithOneEndChanged) {
    struct Range {
        mpfr_exp_t min;
        mpfr_exp_t max;
    };
    for (const Range range : {Range{-16444, 100}, Range{-100, 16384}}) {
        SCOPED_TRACE(range.min);
        asAnotherMpfrUser(
            [] {
                EXPECT_EQ(exactly(3, 199) * 2, exactly(3, 200));        // beyond 2^100
                EXPECT_EQ(exactly(3, -16445) / 2, exactly(1, -16444));  // below 2^-100
                EXPECT_EQ(resultTexts(Direction::AllowanceToInKind, "0.04")[0], "749.92 DM");
            },
            range.min, range.max);
    }
}
