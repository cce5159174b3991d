#include <gmp.h>
#include <gtest/gtest.h>
#include <cmath>

#include "extended.h"
#include "nearest_extended.h"
#include "power_of_ten.h"

using namespace kerbolin;
using kerbolin::test::nearest;

// Each table entry T is proved the extended value nearest to 10^p: with
// T = s × 2^(E−63), the exact 10^p must lie within half a unit of s, that
// is |10^p − s × 2^(E−63)| ≤ 2^(E−64), checked in exact integers.
TEST(PowerOfTen, TableEntriesAreCorrectlyRounded) {
    for (int i = 0; i < 10; ++i) {
        const unsigned long power = 8ul << i;
        SCOPED_TRACE(power);
        const ExtendedParts t = decompose(powersOfTenTable[i]);
        ASSERT_FALSE(t.negative);
        const int shift = t.exponent - 64;  // scale everything by 2^-shift to stay integral

        mpz_t exact, candidate, diff, halfUnit;
        mpz_inits(exact, candidate, diff, halfUnit, nullptr);
        mpz_ui_pow_ui(exact, 10, power);
        mpz_import(candidate, 1, 1, sizeof t.significand, 0, 0, &t.significand);
        mpz_mul_2exp(candidate, candidate, 1);  // s × 2^(E−63) = 2s × 2^shift
        mpz_set_ui(halfUnit, 1);
        if (shift >= 0) {
            mpz_mul_2exp(candidate, candidate, static_cast<mp_bitcnt_t>(shift));
            mpz_mul_2exp(halfUnit, halfUnit, static_cast<mp_bitcnt_t>(shift));
        } else {
            mpz_mul_2exp(exact, exact, static_cast<mp_bitcnt_t>(-shift));
        }
        mpz_sub(diff, exact, candidate);
        mpz_abs(diff, diff);
        EXPECT_LE(mpz_cmp(diff, halfUnit), 0) << "entry " << i << " is not the nearest value";
        // Ties would need ties-to-even; none of these powers is a tie.
        EXPECT_NE(mpz_cmp(diff, halfUnit), 0);
        mpz_clears(exact, candidate, diff, halfUnit, nullptr);
    }
}

TEST(PowerOfTen, ScalingIsExactWherePowersAreExact) {
    EXPECT_EQ(scaleByPowerOfTen(1, 0), 1);
    EXPECT_EQ(scaleByPowerOfTen(1, 27), nearest("1e27"));
    EXPECT_EQ(scaleByPowerOfTen(375, -2), nearest("3.75"));
    EXPECT_EQ(scaleByPowerOfTen(1078, -2), nearest("10.78"));  // one correctly rounded division
    EXPECT_EQ(scaleByPowerOfTen(1, 4096), powersOfTenTable[9]);
    EXPECT_EQ(scaleByPowerOfTen(1, -4096), 1 / powersOfTenTable[9]);
}

TEST(PowerOfTen, BeyondTheExtendedRangeIsInfiniteOrZero) {
    EXPECT_TRUE(isInfinite(scaleByPowerOfTen(1, 4998)));
    EXPECT_EQ(scaleByPowerOfTen(1, -4998 - 255), 0);
    EXPECT_GT(scaleByPowerOfTen(1, 4932), 0);
}
