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
void asAnotherMpfrUser(Body body) {
    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    mpfr_set_emin(-100);
    mpfr_set_emax(100);
    mpfr_clear_flags();
    mpfr_set_inexflag();
    body();
    EXPECT_EQ(mpfr_get_emin(), -100);
    EXPECT_EQ(mpfr_get_emax(), 100);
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
