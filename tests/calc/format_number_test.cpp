#include <gmp.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "format_number.h"
#include "nearest_extended.h"

using namespace kerbolin;
using kerbolin::test::nearest;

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
        {nearest("46.875"), 6, 2, " 46.88"},
        {nearest("0.005"), 6, 2, "  0.01"},
        {nearest("0.0049"), 6, 2, "  0.00"},
        {nearest("2.675"), 6, 2, "  2.68"},  // the binary value lies below 2.675
        {nearest("9.995"), 6, 2, " 10.00"},
        {nearest("999.995"), 6, 2, "1000.00"},  // never cut to the width
        {1295, 8, 2, " 1295.00"},
        {-nearest("0.001"), 6, 2, " -0.00"},
        {nearest("1294.99500000000054056"), 6, 2, "1295.00"},
        {nearest("1299.93499999999995353"), 6, 2, "1299.93"},
        {nearest("749.92499999999996163"), 6, 2, "749.92"},
        {nearest("748.125"), 6, 2, "748.13"},
        {nearest("0.38499999999995842"), 6, 2, "  0.38"},
        {nearest("99.61500000000004157"), 6, 2, " 99.62"},
        {-nearest("46.875"), 0, 2, "-46.88"},
        {nearest("0.5"), 0, 0, "1"},
        {nearest("0.4"), 0, 0, "0"},
        {nearest("99.5"), 0, 0, "100"},
        {nearest("1.25"), 0, 1, "1.3"},
        {nearest("0.0000123"), 0, 7, "0.0000123"},
        {Extended(1) / 3, 0, 20, "0.333333333333333333"},  // at most 18 decimals, 18 expansion digits
        {nearest("1e20"), 0, 2, "100000000000000000000.00"},
        {1, 40, 2, std::string(36, ' ') + "1.00"},  // wider than any label
        {-1, 3, 2, "-1.00"},
        {nearest("123456789012345678901"), 0, 2, "123456789012345679000.00"},  // 18 digits, then zeros
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(formatFixed(row.value, row.width, row.decimals), row.text);
    }
}

TEST(FormatFixed, ExponentFormFrom10To36) {
    EXPECT_EQ(formatFixed(nearest("5.333333333331865e36"), 6, 2), " 5.33333333333186500E+0036");
    EXPECT_EQ(formatFixed(nearest("1e36"), 6, 2), " 1.00000000000000000E+0036");
    EXPECT_EQ(formatFixed(-nearest("2.5e40"), 30, 2), "    -2.50000000000000000E+0040");
    EXPECT_EQ(formatFixed(nearest("9.99e35"), 0, 2), "999000000000000000000000000000000000.00");
    EXPECT_EQ(formatFixed(nearest("1e4000"), 0, 2), " 1.00000000000000000E+4000");
    // Both sides of 2^289, from where log10(2) taken any larger than cut to
    // 16 bits would give one decimal exponent too many.
    EXPECT_EQ(formatFixed(exactly(1, 288), 0, 2), " 4.97323236409786642E+0086");
    EXPECT_EQ(formatFixed(exactly(1, 289), 0, 2), " 9.94646472819573284E+0086");
}

namespace {

// 10^n as an exact rational.
void setPowerOfTen(mpq_t q, long n) {
    mpz_t power;
    mpz_init(power);
    mpz_ui_pow_ui(power, 10, static_cast<unsigned long>(std::labs(n)));
    mpq_set_z(q, power);
    if (n < 0) mpq_inv(q, q);
    mpz_clear(power);
}

// The number a formatFixed text stands for, exactly: ±digits × 10^unitExponent,
// the exponent being that of the last digit written. False for a text of
// another shape.
bool readShown(const std::string& text, mpq_t shown, long& unitExponent) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    std::string digits;
    long decimals = 0;
    bool point = false;
    for (; i < text.size() && text[i] != 'E'; ++i) {
        if (text[i] == '.' && !point) {
            point = true;
        } else if (text[i] >= '0' && text[i] <= '9') {
            digits += text[i];
            if (point) ++decimals;
        } else {
            return false;
        }
    }
    unitExponent = -decimals;
    if (i < text.size()) {  // E, sign and four digits
        if (text.size() != i + 6 || (text[i + 1] != '+' && text[i + 1] != '-')) return false;
        const long exponent = std::stol(text.substr(i + 2));
        unitExponent += text[i + 1] == '-' ? -exponent : exponent;
    }
    if (digits.empty()) return false;
    mpz_t whole;
    mpz_init_set_str(whole, digits.c_str(), 10);
    if (negative) mpz_neg(whole, whole);
    mpq_set_z(shown, whole);
    mpz_clear(whole);
    mpq_t scale;
    mpq_init(scale);
    setPowerOfTen(scale, unitExponent);
    mpq_mul(shown, shown, scale);
    mpq_clear(scale);
    return true;
}

}  // namespace

// Random values over the whole range above 2^-64, against their exact
// decimal value: the text is off by less than one unit of its last digit,
// and that digit is the 18th significant one (or the 18th decimal).
TEST(FormatFixed, DigitsAndExponentAgreeWithTheExactValue) {
    std::mt19937_64 random(20261222);
    std::uniform_int_distribution<int> exponents(-64, 16383);  // up to the largest binary exponent
    mpq_t exact, shown, unit, bound;
    mpq_inits(exact, shown, unit, bound, nullptr);
    int failures = 0;
    for (int i = 0; i < 20000 && failures < 5; ++i) {
        const bool negative = random() & 1;
        const std::uint64_t significand = random() | std::uint64_t{1} << 63;
        const int exponent = exponents(random);  // 2^exponent ≤ |v| < 2^(exponent + 1)
        const Extended magnitude = exactly(significand, exponent - 63);
        const Extended v = negative ? -magnitude : magnitude;

        mpz_t bits;
        mpz_init(bits);
        mpz_import(bits, 1, 1, sizeof significand, 0, 0, &significand);
        mpq_set_z(exact, bits);
        mpz_clear(bits);
        if (exponent >= 63)
            mpq_mul_2exp(exact, exact, static_cast<mp_bitcnt_t>(exponent - 63));
        else
            mpq_div_2exp(exact, exact, static_cast<mp_bitcnt_t>(63 - exponent));
        // The decimal exponent k with 10^k ≤ |v| < 10^(k + 1), from an
        // estimate made exact by comparison.
        long k = std::lround(std::floor(exponent * std::log10(2.0)));
        for (setPowerOfTen(bound, k); mpq_cmp(exact, bound) < 0; setPowerOfTen(bound, --k)) {
        }
        for (setPowerOfTen(bound, k + 1); mpq_cmp(exact, bound) >= 0; setPowerOfTen(bound, ++k + 1)) {
        }
        if (negative) mpq_neg(exact, exact);

        const std::string text = formatFixed(v, 0, 18);
        SCOPED_TRACE(text);
        long unitExponent = 0;
        if (!readShown(text, shown, unitExponent)) {
            ADD_FAILURE() << "not a number";
            ++failures;
            continue;
        }
        // Rounding may carry into a new leading digit: 9.99…95 × 10^k shows as 1.00… × 10^(k + 1).
        bool ok;
        if (text.find('E') != std::string::npos) {
            const bool carried = unitExponent == k - 16;
            ok = (unitExponent == k - 17 || carried) && (k >= 36 || (carried && k == 35)) && text[1] != '0';
        } else {
            ok = unitExponent == -18 && k < 36;
        }
        mpq_sub(shown, shown, exact);
        mpq_abs(shown, shown);
        setPowerOfTen(unit, std::max(k - 17, long{-18}));
        ok = ok && mpq_cmp(shown, unit) < 0;
        if (!ok) {
            ADD_FAILURE() << "2^" << exponent << ", decimal exponent " << k;
            ++failures;
        }
    }
    mpq_clears(exact, shown, unit, bound, nullptr);
}

TEST(FormatFixed, LongestFixedFormHas56Characters) {
    const std::string text = formatFixed(-nearest("9.99999999999999999e35"), 0, 18);
    EXPECT_EQ(text.size(), 56u);
    EXPECT_EQ(text.substr(0, 19), "-999999999999999999");
}

TEST(FormatFixed, ExtremeValuesNeverFail) {
    EXPECT_EQ(formatFixed(exactly(1, -16445), 6, 2), "  0.00");  // smallest subnormal
    EXPECT_EQ(formatFixed(-Extended(0), 6, 2), " -0.00");
    const std::string largest = formatFixed(exactly(~std::uint64_t{0}, 16320), 0, 2);
    EXPECT_EQ(largest.size(), 26u);
    EXPECT_EQ(largest.substr(0, 16), " 1.1897314953572");
    EXPECT_EQ(largest.substr(20), "E+4932");
    EXPECT_EQ(formatFixed(infinity(), 6, 2), "   INF");
    EXPECT_EQ(formatFixed(quietNaN(), 0, 2), "NAN");
}

TEST(FormatFixed, SuffixFollowsThePaddedNumber) {
    EXPECT_EQ(formatFixed(nearest("46.875"), 6, 2, " DM"), " 46.88 DM");
    EXPECT_EQ(formatFixed(1300, 6, 2, " DM"), "1300.00 DM");
    EXPECT_EQ(formatFixed(0, 50, 2, " DM"), std::string(46, ' ') + "0.00 DM");
    EXPECT_EQ(formatFixed(5, 6, 2, " Deutsche Mark"), "  5.00 Deutsche Mark");
}
