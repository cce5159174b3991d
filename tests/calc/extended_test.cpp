#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "extended.h"
#include "nearest_extended.h"

using namespace kerbolin;

namespace {

constexpr std::uint64_t allOnes = ~std::uint64_t{0};
constexpr std::uint64_t topBit = std::uint64_t{1} << 63;

}  // namespace

// Parts of values at the edges where a shortcut could be off by one: just
// below a power of two (which rounds up to it as a double), outside the
// range of a double, and subnormals.
TEST(Extended, BinaryExponentAndPartsAtTheEdges) {
    struct Row {
        const char* what;
        Extended value;
        bool negative;
        int exponent;
        std::uint64_t significand;
    };
    const Extended smallestNormal = exactly(1, -16382);
    const Row rows[] = {
        {"1", 1, false, 0, topBit},
        {"just below 2", exactly(allOnes, -63), false, 0, allOnes},
        {"2", 2, false, 1, topBit},
        {"0.1 rounded", exactly(0xCCCCCCCCCCCCCCCD, -67), false, -4, 0xCCCCCCCCCCCCCCCD},
        {"-750.25", -exactly(3001, -2), true, 9, std::uint64_t{3001} << 52},
        {"just below 2^-1022", exactly(allOnes, -1086), false, -1023, allOnes},
        {"2^-1022", exactly(1, -1022), false, -1022, topBit},
        {"just below 2^1023", exactly(allOnes, 959), false, 1022, allOnes},
        {"2^1023", exactly(1, 1023), false, 1023, topBit},
        {"beyond a double", exactly(topBit | 1, 13000), false, 13063, topBit | 1},
        {"largest", exactly(allOnes, 16320), false, 16383, allOnes},
        {"smallest subnormal", exactly(1, -16445), false, -16445, topBit},
        {"smallest normal", smallestNormal, false, -16382, topBit},
        {"subnormal, rounded to 62 bits", -(smallestNormal / 3), true, -16384, 0xAAAAAAAAAAAAAAAC},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(binaryExponent(row.value), row.exponent);
        const ExtendedParts parts = decompose(row.value);
        EXPECT_EQ(parts.negative, row.negative);
        EXPECT_EQ(parts.exponent, row.exponent);
        EXPECT_EQ(parts.significand, row.significand);
        // The parts give the value back exactly.
        const Extended back = exactly(parts.significand, parts.exponent - 63);
        EXPECT_EQ(parts.negative ? -back : back, row.value);
    }
}

TEST(Extended, ConversionsFromIntegersAreExact) {
    EXPECT_EQ(decompose(Extended(allOnes)).significand, allOnes);  // above 2^63, as the scanner needs
    EXPECT_EQ(decompose(Extended(std::int64_t{-1} << 63)).significand, topBit);
    EXPECT_TRUE(decompose(Extended(std::int64_t{-1} << 63)).negative);
    EXPECT_EQ(Extended(std::int16_t{-2800}), -exactly(175, 4));
    EXPECT_EQ(Extended(0u), 0);
}

TEST(Extended, RoundingAndScalingHelpers) {
    struct Whole {
        Extended value;
        std::int64_t rounded;
    };
    const Whole wholes[] = {
        {exactly(5, -1), 2},  // ties to even
        {exactly(7, -1), 4},
        {-exactly(5, -1), -2},
        {exactly(1999999999999999999, -1), 1000000000000000000},
        {exactly(1, -16445), 0},
        {exactly(1, -1), 0},  // the tie below 1, where the leading bit is the half itself
        {-exactly(1, -1), 0},
        {exactly(topBit | 1, -64), 1},  // just above the half
        {exactly(allOnes, -65), 0},     // just below it
        {exactly(3, -1), 2},
        {exactly(1, -2), 0},
        {exactly((std::uint64_t{1} << 62) + 1, -1), std::int64_t{1} << 61},  // a tie with two bits dropped
    };
    for (const Whole& w : wholes) {
        SCOPED_TRACE(w.rounded);
        EXPECT_EQ(roundToInteger(w.value), w.rounded);
        EXPECT_EQ(roundToWhole(w.value), w.rounded);
    }
    // Around the ends of a double's exponent range too, where a double 2^n stops existing.
    for (int n : {-16000, -1100, -1075, -1074, -1024, -1023, -1022, -1021, -1, 0, 1, 63, 1022, 1023, 1024, 16000}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(scaleByPowerOfTwo(exactly(3, -1), n), exactly(3, n - 1));
    }
    // Into the subnormals a scaling rounds, ties to even; past the top it
    // overflows.
    EXPECT_EQ(scaleByPowerOfTwo(exactly(3, -16445), -1), exactly(1, -16444));
    EXPECT_EQ(scaleByPowerOfTwo(exactly(5, -16445), -1), exactly(1, -16444));
    EXPECT_EQ(scaleByPowerOfTwo(exactly(3, -16444), -1), exactly(3, -16445));
    EXPECT_EQ(scaleByPowerOfTwo(exactly(1, -16445), -1), 0);
    EXPECT_TRUE(isInfinite(scaleByPowerOfTwo(1, 16384)));
}

// A scaling that leaves the normal range keeps only the bits a subnormal
// has, already in the first binade below it (63 there), and rounds once:
// each result against the correctly rounded one, for significands whose
// last bit is set, from sources near 1, near the bottom and near the top of
// the range, into the binades around the smallest normal.
TEST(Extended, ScalingIntoTheSubnormalsRoundsOnce) {
    const std::uint64_t significands[] = {topBit | 1, topBit | 3, 0xAAAAAAAAAAAAAAAB, allOnes};
    mpq_t exact;
    mpq_init(exact);
    for (const std::uint64_t significand : significands) {
        for (const int source : {0, -16000, 16000}) {
            for (const int target : {-16381, -16382, -16383, -16384, -16444, -16445}) {
                for (const bool negative : {false, true}) {
                    SCOPED_TRACE(testing::Message() << std::hex << significand << std::dec << " × 2^" << source
                                                    << " into 2^" << target << (negative ? ", negative" : ""));
                    const Extended magnitude = exactly(significand, source - 63);
                    const Extended value = negative ? -magnitude : magnitude;
                    const int n = target - source;
                    test::setExact(exact, value);
                    if (n < 0)
                        mpq_div_2exp(exact, exact, static_cast<mp_bitcnt_t>(-n));
                    else
                        mpq_mul_2exp(exact, exact, static_cast<mp_bitcnt_t>(n));
                    const Extended expected = test::nearest(exact);
                    const Extended scaled = scaleByPowerOfTwo(value, n);
                    EXPECT_EQ(scaled, expected);
                    EXPECT_EQ(signBit(scaled), negative);
                }
            }
        }
    }
    mpq_clear(exact);
}

// Each operation rounds once, to nearest with ties to even, also where the
// result is subnormal: rounding first to 64 bits and then to the subnormal's
// fewer bits would move some results by a unit.
TEST(Extended, EachOperationRoundsOnce) {
    struct Row {
        const char* what;
        Extended got;
        Extended expected;
    };
    const Extended one = 1;
    const Extended halfUnit = exactly(1, -64);  // half a unit of the last place of 1
    Extended zero = 0;
    const Row rows[] = {
        {"64 bits kept", one + exactly(1, -63), exactly(topBit | 1, -63)},
        {"tie to even, down", one + halfUnit, one},
        {"tie to even, up", exactly(topBit | 1, -63) + halfUnit, exactly(topBit | 2, -63)},
        {"above the tie", one + (halfUnit + exactly(1, -100)), exactly(topBit | 1, -63)},
        {"division rounded", one / 3, exactly(0xAAAAAAAAAAAAAAAB, -65)},
        {"subnormal product, one rounding",
         exactly((std::uint64_t{1} << 40) + 1, -16040) * exactly((std::uint64_t{1} << 40) + 1, -447),
         exactly((std::uint64_t{1} << 38) + 1, -16445)},
        {"subnormal quotient, tie to even", exactly(3, -16445) / 2, exactly(1, -16444)},
        {"half the smallest subnormal is zero", exactly(1, -16445) / 2, 0},
        {"subnormal difference is exact", exactly(1, -16382) - exactly(1, -16445), exactly(allOnes >> 1, -16445)},
        {"overflow", exactly(allOnes, 16320) * 2, infinity()},
        {"division by zero", one / zero, infinity()},
        {"negative zero from a product", Extended(0) * -1, -Extended(0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.got, row.expected);
        EXPECT_EQ(signBit(row.got), signBit(row.expected));
    }
}

TEST(Extended, SpecialValuesCompareAsNumbersDo) {
    const Extended nan = quietNaN();
    EXPECT_TRUE(isNaN(nan));
    EXPECT_TRUE(isNaN(infinity() - infinity()));
    Extended zero = 0;
    EXPECT_TRUE(isNaN(zero / zero));
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    EXPECT_FALSE(nan < 1 || nan > 1 || nan <= 1 || nan >= 1);
    const Extended negativeZero = -Extended(0);
    EXPECT_TRUE(signBit(negativeZero));
    EXPECT_EQ(negativeZero, 0);
    EXPECT_FALSE(signBit(Extended(1) - 1));
    EXPECT_TRUE(signBit(-Extended(0) * 3));
    EXPECT_FALSE(signBit(absoluteValue(-Extended(5))));
    EXPECT_TRUE(-infinity() < exactly(allOnes, 16320) * -1);
    EXPECT_FALSE(isInfinite(exactly(allOnes, 16320)));
}
