#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "care_level.h"
#include "nearest_extended.h"
#include "parse_amount.h"
#include "power_of_ten.h"

using namespace kerbolin;
using kerbolin::test::nearest;

namespace {

Extended parsed(std::string_view text) { return fromSixByteReal(parseAmount(text)); }

struct Row {
    std::string text;
    Extended value;
};

}  // namespace

TEST(ParseAmount, NumbersItAccepts) {
    const Row rows[] = {
        {"12.", 12},
        {".5", nearest("0.5")},
        {"+5", 5},
        {"-5", -5},
        {"0010.50", nearest("10.5")},
        {"   12", 12},
        {"1e3", 1000},
        {"1E+3", 1000},
        {"1E$10", nearest("1e16")},
        {"5E-$FFFFFFFF", 50},  // hexadecimal exponents are 32-bit two's complement
        {"5E-$1", nearest("0.5")},
        {"375", 375},
        {"10.78", nearest("10.77999999999883584678173065185546875")},
        {"0.14", nearest("0.140000000000100044417195022106170654296875")},
        {"0.04", nearest("0.04000000000002046363078989088535308837890625")},
        {std::string(38, '9'), nearest("99999999999991818610061493230523908096")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(parsed(row.text), row.value);
    }
}

TEST(ParseAmount, TextsThatDoNotScanCountAsZero) {
    const std::string texts[] = {
        "",
        "   ",
        ".",
        "-.",
        "-0",
        "12 ",
        "1,5",
        "1.2.",
        "--5",
        "+",
        "-",
        "1E",
        "1E+",
        "1E$",
        "1E$G",
        "\t12",
        "abc",
        "1a",
        "E5",
        "1E4998",
        "1E4999",
        "1E-4999",
        "1E2147483648",
        "1E$100000000",
        "1E+-3",
        "1E-40",  // below the six-byte range
        // An exponent past 4998 fails the scan, whatever the digits before it.
        "." + std::string(66, '0') + "1E4999",
        std::string(1, '\0'),
        "\xF6",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseAmount(text), SixByteReal{});
        EXPECT_FALSE(signBit(parsed(text)));
    }
}

TEST(ParseAmount, OverflowsBeyondTheSixByteRange) {
    const std::string texts[] = {
        std::string(39, '9'),
        "170141183460392000000000000000000000000",
        "-" + std::string(40, '1'),
        "1E4932",
        "1.8E38",
        "2E38",
        "1" + std::string(400, '0') /* cut to 255 characters, still 10^254 */,
        "0." + std::string(100, '0') + "1E140",
        "." + std::string(66, '0') + "1E4998",  // the largest exponent read: 10^4931
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        try {
            parseAmount(text);
            ADD_FAILURE() << "no overflow";
        } catch (const FloatingPointOverflow& e) {
            EXPECT_STREQ(e.what(),
                         "\xDC"
                         "berlauf bei Gleitkomma-Operation");
        }
    }
    // Just below the threshold is still an amount.
    EXPECT_NO_THROW(parseAmount("170141183460391000000000000000000000000"));
    EXPECT_NO_THROW(parseAmount(std::string(38, '9')));
}

TEST(ParseAmount, ReadsOnlyTheFirst255Characters) {
    // 255 characters form a number; whatever follows them is not read.
    const std::string amount = std::string(251, ' ') + "12.5";
    ASSERT_EQ(amount.size(), maxAmountTextLength);
    EXPECT_EQ(parsed(amount + "xyz"), nearest("12.5"));
    EXPECT_EQ(parsed(amount + std::string(100000, '9')), nearest("12.5"));
    // A text whose number is cut in the middle is read as far as it goes.
    EXPECT_EQ(parsed(std::string(254, ' ') + "75"), 7);
    EXPECT_EQ(parsed(std::string(300, '0') + "1"), 0);
}

TEST(ParseAmount, ScanKeepsTheExtendedValueBeforeRounding) {
    // The six-byte rounding happens after the scan, not in it.
    EXPECT_EQ(scanAmount("0.1"), nearest("0.1"));
    EXPECT_EQ(scanAmount("1E4932"), nearest("1e4932"));
    EXPECT_EQ(scanAmount("1E4933"), std::nullopt);
    // The exponents read end at ±4998; 10^-4998 lies below every subnormal.
    EXPECT_EQ(scanAmount("1E-4998"), 0);
    EXPECT_EQ(scanAmount("1E-4999"), std::nullopt);
}

// The scan must give exactly what digit-by-digit extended steps give,
// A = A × 10 then A = A + d, also where A outgrows 64 bits and every step
// rounds.
TEST(ParseAmount, DigitsAccumulateInExtendedSteps) {
    const std::string digitStrings[] = {
        "999999999999999999",
        "1000000000000000000",
        "9999999999999999999",
        "12345678901234567890",
        "18446744073709551615",
        "18446744073709551616",
        "98765432109876543210987",
        std::string(60, '7'),
        // Where the whole-number shortcut ends: one digit more would pass 2^63 − 1.
        "922337203685477579",
        "922337203685477580",
        "922337203685477581",
        "9223372036854775799",
        "9223372036854775807",
        "9223372036854775808",
        "9223372036854775809",
    };
    for (const std::string& digits : digitStrings) {
        SCOPED_TRACE(digits);
        Extended a = 0;  // each step rounded on its own
        for (char c : digits) {
            a = a * 10;
            a = a + (c - '0');
        }
        EXPECT_EQ(scanAmount(digits), static_cast<Extended>(a));
        EXPECT_EQ(scanAmount(digits.substr(0, 3) + "." + digits.substr(3)),
                  scaleByPowerOfTen(a, -static_cast<int>(digits.size() - 3)));
    }
}

// Up to 19 digits the accumulated number is exact, and with 10^n, |n| < 28,
// exact too, the scan is one correctly rounded multiplication or division:
// the extended value nearest to the decimal. Every amount in cents up to the
// largest maximum, and a fixed sample of other short decimals.
TEST(ParseAmount, ShortDecimalsScanToTheNearestExtendedValue) {
    long long largestCents = 0;
    for (const CareLevel& level : careLevels)
        largestCents = std::max({largestCents, 100LL * level.inKindMaximum, 100LL * level.allowanceMaximum});
    int failures = 0;
    auto check = [&](const std::string& text, Extended expected) {
        if (scanAmount(text) != expected && ++failures <= 5) ADD_FAILURE() << text << " scans to another value";
    };
    mpq_t exact;
    mpq_init(exact);
    for (long long c = 0; c <= largestCents; ++c) {
        char text[32];
        std::snprintf(text, sizeof text, "%lld.%02lld", c / 100, c % 100);
        mpq_set_ui(exact, static_cast<unsigned long>(c), 100);
        mpq_canonicalize(exact);
        check(text, nearest(exact));
    }
    mpq_clear(exact);

    std::mt19937_64 random(20261225);
    for (int i = 0; i < 100000; ++i) {
        const int length = static_cast<int>(random() % 19) + 1;
        std::string digits;
        for (int d = 0; d < length; ++d) digits += static_cast<char>('0' + random() % 10);
        const int decimals = static_cast<int>(random() % static_cast<unsigned>(length + 1));
        const int exponent = static_cast<int>(random() % 55) - 27 + decimals;  // the scale stays within ±27
        const std::string text = digits.substr(0, static_cast<std::size_t>(length - decimals)) + "." +
                                 digits.substr(static_cast<std::size_t>(length - decimals)) + "E" +
                                 std::to_string(exponent);
        check(text, nearest(text));
    }
}
