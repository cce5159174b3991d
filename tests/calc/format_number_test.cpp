#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "format_number.h"

using namespace kerbolin;

namespace {
struct Row {
    Extended value;
    int width;
    int decimals;
    std::string text;
};
}  // namespace

TEST(FormatFixed, RoundsHalfUpOnTheDecimalExpansion) {
    const Row rows[] = {
        {0, 6, 2, "  0.00"},
        {200, 6, 2, "200.00"},
        {46.875L, 6, 2, " 46.88"},
        {0.005L, 6, 2, "  0.01"},
        {0.0049L, 6, 2, "  0.00"},
        {2.675L, 6, 2, "  2.68"},  // the binary value lies below 2.675
        {9.995L, 6, 2, " 10.00"},
        {999.995L, 6, 2, "1000.00"},  // never cut to the width
        {1295, 8, 2, " 1295.00"},
        {-0.001L, 6, 2, " -0.00"},
        {1294.99500000000054056L, 6, 2, "1295.00"},
        {1299.93499999999995353L, 6, 2, "1299.93"},
        {749.92499999999996163L, 6, 2, "749.92"},
        {748.125L, 6, 2, "748.13"},
        {0.38499999999995842L, 6, 2, "  0.38"},
        {99.61500000000004157L, 6, 2, " 99.62"},
        {-46.875L, 0, 2, "-46.88"},
        {0.5L, 0, 0, "1"},
        {0.4L, 0, 0, "0"},
        {99.5L, 0, 0, "100"},
        {1.25L, 0, 1, "1.3"},
        {0.0000123L, 0, 7, "0.0000123"},
        {1.0L / 3, 0, 20, "0.333333333333333333"},  // at most 18 decimals, 18 expansion digits
        {1e20L, 0, 2, "100000000000000000000.00"},
        {1, 40, 2, std::string(36, ' ') + "1.00"},  // wider than any label
        {-1, 3, 2, "-1.00"},
        {123456789012345678901.0L, 0, 2, "123456789012345679000.00"},  // 18 digits, then zeros
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(formatFixed(row.value, row.width, row.decimals), row.text);
    }
}

TEST(FormatFixed, ExponentFormFrom10To36) {
    EXPECT_EQ(formatFixed(5.333333333331865e36L, 6, 2).size(), 26u);
    EXPECT_EQ(formatFixed(1e36L, 6, 2), " 1.00000000000000000E+0036");
    EXPECT_EQ(formatFixed(-2.5e40L, 30, 2), "    -2.50000000000000000E+0040");
    EXPECT_EQ(formatFixed(9.99e35L, 0, 2), "999000000000000000000000000000000000.00");
    EXPECT_EQ(formatFixed(1e4000L, 0, 2), " 1.00000000000000000E+4000");
}

TEST(FormatFixed, LongestFixedFormHas56Characters) {
    const std::string text = formatFixed(-9.99999999999999999e35L, 0, 18);
    EXPECT_EQ(text.size(), 56u);
    EXPECT_EQ(text.substr(0, 19), "-999999999999999999");
}

TEST(FormatFixed, ExtremeValuesNeverFail) {
    EXPECT_EQ(formatFixed(std::ldexp(1.0L, -16445), 6, 2), "  0.00");  // smallest subnormal
    EXPECT_EQ(formatFixed(-0.0L, 6, 2), " -0.00");
    const std::string largest = formatFixed(std::numeric_limits<Extended>::max(), 0, 2);
    EXPECT_EQ(largest.size(), 26u);
    EXPECT_EQ(largest.substr(0, 16), " 1.1897314953572");
    EXPECT_EQ(largest.substr(20), "E+4932");
    EXPECT_EQ(formatFixed(INFINITY, 6, 2), "   INF");
    EXPECT_EQ(formatFixed(NAN, 0, 2), "NAN");
}

TEST(FormatFixed, SuffixFollowsThePaddedNumber) {
    EXPECT_EQ(formatFixed(46.875L, 6, 2, " DM"), " 46.88 DM");
    EXPECT_EQ(formatFixed(1300, 6, 2, " DM"), "1300.00 DM");
    EXPECT_EQ(formatFixed(0, 50, 2, " DM"), std::string(46, ' ') + "0.00 DM");
    EXPECT_EQ(formatFixed(5, 6, 2, " Deutsche Mark"), "  5.00 Deutsche Mark");
}

TEST(FormatInteger, PlainDigits) {
    EXPECT_EQ(formatInteger(400), "400");
    EXPECT_EQ(formatInteger(2800), "2800");
    EXPECT_EQ(formatInteger(0), "0");
    EXPECT_EQ(formatInteger(-2147483647 - 1), "-2147483648");
}
