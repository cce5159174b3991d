#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "six_byte_real.h"

using namespace kerbolin;

namespace {

Extended roundTrip(Extended v) { return fromSixByteReal(toSixByteReal(v)); }

}  // namespace

TEST(SixByteReal, LayoutOfOne) {
    auto bytesOf = [](SixByteReal r) {
        std::array<int, 6> bytes{};
        for (int i = 0; i < 6; ++i) bytes[static_cast<std::size_t>(i)] = r.byte(i);
        return bytes;
    };
    EXPECT_EQ(bytesOf(toSixByteReal(1)), (std::array<int, 6>{129, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bytesOf(toSixByteReal(-0.5L)), (std::array<int, 6>{128, 0, 0, 0, 0, 0x80}));
    // 10.75 = 1.34375 × 2^3: fraction .01011 in the top bits of byte 5.
    EXPECT_EQ(bytesOf(toSixByteReal(10.75L)), (std::array<int, 6>{132, 0, 0, 0, 0, 0x2C}));
    EXPECT_EQ(bytesOf(toSixByteReal(0)), (std::array<int, 6>{}));
}

TEST(SixByteReal, RoundsHalfAwayFromZeroOnTheFortiethBit) {
    const Extended ulp = std::ldexp(1.0L, -39);  // one unit of the last kept bit at 1
    struct Row {
        const char* what;
        Extended in;
        Extended out;
    };
    const Row rows[] = {
        {"exact", 1 + ulp, 1 + ulp},
        {"just below half drops", 1 + std::ldexp(1.0L, -40) - std::ldexp(1.0L, -63), 1},
        {"exactly half rounds up, not to even", 1 + std::ldexp(1.0L, -40), 1 + ulp},
        {"half above an odd unit rounds up", 1 + ulp + std::ldexp(1.0L, -40), 1 + 2 * ulp},
        {"negative half rounds away from zero", -(1 + std::ldexp(1.0L, -40)), -(1 + ulp)},
        {"carry into a new leading bit", 2 - std::ldexp(1.0L, -40), 2},
        {"below 2^-128 is zero", std::ldexp(1.0L, -129), 0},
        // Its 40 bits would round up to 2^-128, but the exponent decides first.
        {"just below 2^-128 is zero", std::ldexp(Extended{1}, -128) - std::ldexp(Extended{1}, -192), 0},
        {"2^-128 is kept", std::ldexp(1.0L, -128), std::ldexp(1.0L, -128)},
        {"negative zero loses its sign", -0.0L, 0},
        {"10.78", 10.78L, 10.77999999999883584678173065185546875L},
        {"0.14", 0.14L, 0.140000000000100044417195022106170654296875L},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Extended got = roundTrip(row.in);
        EXPECT_EQ(got, row.out);
        EXPECT_FALSE(std::signbit(got) && got == 0);
    }
}

TEST(SixByteReal, OverflowsFromTwoToThe127MinusTwoToThe86) {
    const Extended largest = std::ldexp(2.0L - std::ldexp(1.0L, -39), 126);
    EXPECT_EQ(roundTrip(largest), largest);
    // Just below the threshold still rounds down to the largest value.
    EXPECT_EQ(roundTrip(std::ldexp(1.0L, 127) - std::ldexp(1.0L, 86) - std::ldexp(1.0L, 70)), largest);
    const Extended overflowing[] = {std::ldexp(1.0L, 127) - std::ldexp(1.0L, 86), std::ldexp(1.0L, 127), -std::ldexp(1.0L, 127),
                                    1e4000L, INFINITY, NAN};
    for (Extended v : overflowing) {
        SCOPED_TRACE(static_cast<double>(v));
        try {
            toSixByteReal(v);
            ADD_FAILURE() << "no overflow";
        } catch (const FloatingPointOverflow& e) {
            EXPECT_STREQ(e.what(), "\xDC" "berlauf bei Gleitkomma-Operation");
        }
    }
}
