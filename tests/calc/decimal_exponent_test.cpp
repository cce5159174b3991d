#include <gtest/gtest.h>

#include <cstdint>

#include "decimal_exponent.h"

using namespace kerbolin;

// However the estimate is found, it is the binary exponent's, for both ends
// of every binade: the powers of two where it steps must be the right ones.
TEST(DecimalExponent, EstimateIsTheBinaryExponentsAtBothEndsOfEveryBinade) {
    int wrong = 0;
    for (int e = -16445; e <= 16383 && wrong < 5; ++e) {
        const Extended lowest = exactly(1, e);
        // The largest value of the binade; a subnormal binade holds only its power of two here.
        const Extended highest = e >= -16382 ? exactly(~std::uint64_t{0}, e - 63) : lowest;
        for (Extended magnitude : {lowest, highest}) {
            if (decimalExponentEstimate(magnitude) != decimalExponentOf(e)) {
                ADD_FAILURE() << "binade 2^" << e;
                ++wrong;
            }
        }
    }
}

TEST(DecimalExponent, StepsWhereTheProductWithLog10Of2Does) {
    EXPECT_EQ(decimalExponentOf(0), 0);
    EXPECT_EQ(decimalExponentOf(3), 0);
    EXPECT_EQ(decimalExponentOf(4), 1);
    // Rounded down, not toward zero.
    EXPECT_EQ(decimalExponentOf(-1), -1);
    EXPECT_EQ(decimalExponentOf(-4), -2);
    // 2^289 ≈ 9.95 × 10^86: with log10(2) rounded up to 16 bits (19729) it would read 87.
    EXPECT_EQ(decimalExponentOf(289), 86);
    for (int k = -4950; k <= 4931; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(decimalExponentOf(firstBinaryExponentOf(k)), k);
        EXPECT_EQ(decimalExponentOf(firstBinaryExponentOf(k) - 1), k - 1);
    }
}
