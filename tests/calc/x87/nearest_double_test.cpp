/*
 * Checks nearestDouble against a table of extended values built bit by bit, each beside the double
 * it must round to. The rows cover ties, carries, both ends of the normal range and the
 * subnormals. NaN and infinite results are checked apart, after the loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "extended.h"

using namespace kerbolin;

// The x87's nearest double, from which the six-byte rounding reads the bits
// of the usual amounts.
TEST(NearestDouble, RoundsTiesToEvenSubnormalsIncluded) {
    struct Row {
        const char* what;
        Extended value;
        double nearest;
    };
    // exactly(m, e) gives m times 2^e here, so top with -63 is 1 and 0x800, the lowest bit kept,
    // adds 2^-52. 0x400 is then half a unit: alone it drops to the even 1, while 0xC00, one and a
    // half units, goes up to 1 + 2^-51.
    const std::uint64_t top = std::uint64_t{1} << 63;  // the leading bit; 11 bits fall off after bit 53
    const Row rows[] = {
        {"exact", exactly(top | 0x800, -63), 1 + 0x1p-52},
        {"below half drops", exactly(top | 0x3FF, -63), 1},
        {"half to even, down", exactly(top | 0x400, -63), 1},
        {"half to even, up", exactly(top | 0xC00, -63), 1 + 0x1p-51},
        {"above half rounds up", exactly(top | 0x401, -63), 1 + 0x1p-52},
        {"carry into a new leading bit", exactly(~std::uint64_t{0}, -63), 2},
        {"negative", -exactly(top | 0x401, 10), -(1 + 0x1p-52) * 0x1p73},
        {"smallest normal", exactly(1, -1022), 0x1p-1022},
        {"largest", exactly(~std::uint64_t{0x7FF}, 1023 - 63), std::numeric_limits<double>::max()},
        {"zero", 0, 0},
        {"just below 2^-1022 rounds up to it", exactly(~std::uint64_t{0}, -1086), 0x1p-1022},
        {"subnormal 2^-1023", exactly(1, -1023), 0x1p-1023},
        {"subnormal 2^-1050", exactly(1, -1050), 0x1p-1050},
        {"smallest subnormal 2^-1074", exactly(1, -1074), 0x1p-1074},
        {"subnormal, its last bit rounded to even", exactly(3, -1075), 0x1p-1073},
        {"three quarters of the smallest rounds up", exactly(3, -1076), 0x1p-1074},
        {"half the smallest goes to the even 0", exactly(1, -1075), 0},
        {"far below", exactly(1, -1100), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(nearestDouble(row.value), row.nearest);
    }
    // NaN equals nothing, itself included, so it cannot be a row compared with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(nearestDouble(quietNaN())));
    EXPECT_EQ(nearestDouble(-infinity()), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(nearestDouble(exactly(1, 1024)), std::numeric_limits<double>::infinity());
}
