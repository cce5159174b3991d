/*
 * Tests the conversion between extended values and the six-byte format: the byte layout, the
 * rounding to 40 significant bits, and the two ends of the range. Rounding and range are observed
 * by converting there and back, so expected results can be written as extended values, while the
 * layout test reads the bytes directly. Too small a value becomes zero, too large a one throws.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "format_number.h"
#include "nearest_extended.h"
#include "six_byte_real.h"

using namespace kerbolin;
using kerbolin::test::nearest;

namespace {

Extended roundTrip(Extended v) { return fromSixByteReal(toSixByteReal(v)); }

}  // namespace

TEST(SixByteReal, LayoutOfOne) {
    auto bytesOf = [](SixByteReal r) {
        std::array<int, 6> bytes{};
        for (int i = 0; i < 6; ++i) bytes[static_cast<std::size_t>(i)] = r.byte(i);
        return bytes;
    };
    // Byte 0 holds the binary exponent plus 129, so 1 gives 129, 0.5 gives 128 and 10.75, with
    // exponent 3, gives 132. The sign is the top bit of byte 5, and the leading one bit is not
    // stored.
    EXPECT_EQ(bytesOf(toSixByteReal(1)), (std::array<int, 6>{129, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bytesOf(toSixByteReal(-nearest("0.5"))), (std::array<int, 6>{128, 0, 0, 0, 0, 0x80}));
    // 10.75 = 1.34375 × 2^3: fraction .01011 in the top bits of byte 5.
    EXPECT_EQ(bytesOf(toSixByteReal(nearest("10.75"))), (std::array<int, 6>{132, 0, 0, 0, 0, 0x2C}));
    EXPECT_EQ(bytesOf(toSixByteReal(0)), (std::array<int, 6>{}));
}

TEST(SixByteReal, RoundsHalfAwayFromZeroOnTheFortiethBit) {
    const Extended ulp = exactly(1, -39);  // one unit of the last kept bit at 1
    struct Row {
        const char* what;
        Extended in;
        Extended out;
    };
    // At 1 an extended value's last bit is 2^-63, so the "just below half" input is the closest
    // one under the tie. Ties to even would turn 1 + 2^-40 into 1; the expected result is 1 +
    // 2^-39.
    const Row rows[] = {
        {"exact", 1 + ulp, 1 + ulp},
        {"just below half drops", 1 + exactly(1, -40) - exactly(1, -63), 1},
        {"exactly half rounds up, not to even", 1 + exactly(1, -40), 1 + ulp},
        {"half above an odd unit rounds up", 1 + ulp + exactly(1, -40), 1 + 2 * ulp},
        {"negative half rounds away from zero", -(1 + exactly(1, -40)), -(1 + ulp)},
        {"carry into a new leading bit", 2 - exactly(1, -40), 2},
        {"below 2^-128 is zero", exactly(1, -129), 0},
        // Its 40 bits would round up to 2^-128, but the exponent decides first.
        {"just below 2^-128 is zero", exactly(1, -128) - exactly(1, -192), 0},
        {"2^-128 is kept", exactly(1, -128), exactly(1, -128)},
        {"negative zero loses its sign", -Extended(0), 0},
        {"10.78", nearest("10.78"), nearest("10.77999999999883584678173065185546875")},
        {"0.14", nearest("0.14"), nearest("0.140000000000100044417195022106170654296875")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Extended got = roundTrip(row.in);
        EXPECT_EQ(got, row.out);
        // Negative zero compares equal to zero, so the check above would not notice a kept sign.
        EXPECT_FALSE(signBit(got) && got == 0);
    }
}

TEST(SixByteReal, OverflowsFromTwoToThe127MinusTwoToThe86) {
    // This equals 2^127 - 2^87. Half a unit more is 2^127 - 2^86, the tie that rounds away from
    // zero to 2^127, whose exponent byte would have to be 256.
    const Extended largest = exactly((std::uint64_t{1} << 40) - 1, 87);  // 40 bits set, the last at 2^87
    EXPECT_EQ(roundTrip(largest), largest);
    // Just below the threshold still rounds down to the largest value.
    EXPECT_EQ(roundTrip(exactly(1, 127) - exactly(1, 86) - exactly(1, 70)), largest);
    // The threshold itself comes first; infinity and NaN are expected to raise the same exception
    // as numbers that are too large.
    const Extended overflowing[] = {
        exactly(1, 127) - exactly(1, 86), exactly(1, 127), -exactly(1, 127), nearest("1e4000"), infinity(), quietNaN()};
    for (Extended v : overflowing) {
        SCOPED_TRACE(formatFixed(v, 0, 0));
        try {
            toSixByteReal(v);
            ADD_FAILURE() << "no overflow";
        } catch (const FloatingPointOverflow& e) {
            // The literal is split after \xDC because the b that follows is itself a hex digit and
            // would be read as part of the escape.
            EXPECT_STREQ(e.what(),
                         "\xDC"
                         "berlauf bei Gleitkomma-Operation");
        }
    }
}
