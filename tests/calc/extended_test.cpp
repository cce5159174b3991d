#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "extended.h"

using namespace kerbolin;

// The x87 helpers against the plain library functions, at the edges where a
// shortcut could be off by one: just below a power of two (which rounds up
// to it as a double), outside the range of a double, and subnormals.
TEST(Extended, BinaryExponentAndPartsAtTheEdges) {
    const Extended values[] = {
        1,
        std::nextafter(2.0L, 0.0L),  // rounds to 2 as a double
        2,
        0.1L,
        -750.25L,
        std::nextafter(0x1p-1022L, 0.0L),
        0x1p-1022L,
        std::nextafter(0x1p1023L, 0.0L),
        0x1p1023L,
        1e4000L,
        std::numeric_limits<Extended>::max(),
        std::numeric_limits<Extended>::denorm_min(),
        std::numeric_limits<Extended>::min(),
        -std::numeric_limits<Extended>::min() / 3,
    };
    for (Extended v : values) {
        SCOPED_TRACE(static_cast<double>(v));
        const int expected = std::ilogb(v);
        EXPECT_EQ(binaryExponent(v), expected);
        const ExtendedParts parts = decompose(v);
        EXPECT_EQ(parts.negative, v < 0);
        EXPECT_EQ(parts.exponent, expected);
        // The significand with its top bit set gives the value back exactly.
        EXPECT_EQ(std::ldexp(static_cast<Extended>(parts.significand), parts.exponent - 63), std::fabs(v));
    }
}

TEST(Extended, RoundingAndScalingHelpers) {
    EXPECT_EQ(roundToInteger(2.5L), 2);  // ties to even, as the program runs
    EXPECT_EQ(roundToInteger(3.5L), 4);
    EXPECT_EQ(roundToInteger(-2.5L), -2);
    EXPECT_EQ(roundToInteger(999999999999999999.5L), 1000000000000000000);
    for (int n : {-16000, -1100, -1022, -1, 0, 1, 63, 1023, 1024, 16000}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(scaleByPowerOfTwo(1.5L, n), std::ldexp(1.5L, n));
    }
}
