/*
 * Checks the calculation of what is left of one benefit when part of the other is used: (1 − x /
 * L) × M, where L limits the amount entered and M is the maximum of the other benefit. Typed
 * amounts go through resultText and resultTexts and are compared with complete result texts;
 * further tests call remainingAmount and isOverLimit on parsed amounts, to pin the binary value
 * and the comparison behind those texts. The index into careLevels also picks the expected text,
 * so the tables keep the levels in the order I, II, III.
 */
#include <gtest/gtest.h>

#include <string>

#include "conversion.h"
#include "explanation.h"
#include "format_number.h"
#include "known_results.h"
#include "nearest_extended.h"
#include "parse_amount.h"

using namespace kerbolin;
using kerbolin::test::nearest;

namespace {

// \xF6 is ö as a single Windows-1252 byte; the g after it is no hex digit and so ends the escape.
const std::string notPossible = "nicht m\xF6glich";
using Texts = std::array<std::string, 3>;

struct Row {
    std::string amount;
    Texts inKindToAllowance;
    Texts allowanceToInKind;
};

}  // namespace

TEST(ResultTexts, BothDirectionsForTypicalAmounts) {
    // What remains when nothing is used. The empty text shares these values with "1.2." and "abc",
    // which cannot be parsed and count as 0.
    const Texts fullAllowance{"400.00 DM", "800.00 DM", "1300.00 DM"};
    const Texts fullInKind{"750.00 DM", "1800.00 DM", "2800.00 DM"};
    const Row rows[] = {
        {"", fullAllowance, fullInKind},
        {"750", {"  0.00 DM", "466.67 DM", "951.79 DM"}, {notPossible, "112.50 DM", "1184.62 DM"}},
        {"750.01", {notPossible, "466.66 DM", "951.78 DM"}, {notPossible, "112.48 DM", "1184.59 DM"}},
        {"1000", {notPossible, "355.56 DM", "835.71 DM"}, {notPossible, notPossible, "646.15 DM"}},
        {"2800", {notPossible, notPossible, "  0.00 DM"}, {notPossible, notPossible, notPossible}},
        {"1.2.", fullAllowance, fullInKind},
        {"abc", fullAllowance, fullInKind},
        {"0.04", {"399.98 DM", "799.98 DM", "1299.98 DM"}, {"749.92 DM", "1799.91 DM", "2799.91 DM"}},
        {"10.78", {"394.25 DM", "795.21 DM", "1295.00 DM"}, {"729.79 DM", "1775.75 DM", "2776.78 DM"}},
        {"-100", {"453.33 DM", "844.44 DM", "1346.43 DM"}, {"937.50 DM", "2025.00 DM", "3015.38 DM"}},
        {"0.14", {"399.93 DM", "799.94 DM", "1299.93 DM"}, {"749.74 DM", "1799.68 DM", "2799.70 DM"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.amount);
        EXPECT_EQ(resultTexts(Direction::InKindToAllowance, row.amount), row.inKindToAllowance);
        EXPECT_EQ(resultTexts(Direction::AllowanceToInKind, row.amount), row.allowanceToInKind);
        // The call for one level must give the same text as its place in the array, so the two
        // functions cannot drift apart.
        for (std::size_t i = 0; i < careLevels.size(); ++i) {
            EXPECT_EQ(resultText(Direction::InKindToAllowance, row.amount, careLevels[i]), row.inKindToAllowance[i]);
            EXPECT_EQ(resultText(Direction::AllowanceToInKind, row.amount, careLevels[i]), row.allowanceToInKind[i]);
        }
    }
}

TEST(ResultTexts, TheSharedKnownResults) {
    const std::vector<KnownResult> rows = readKnownResults();
    // With no rows the loop would pass without checking anything.
    ASSERT_FALSE(rows.empty()) << "no rows in " << KERBOLIN_KNOWN_RESULTS;
    for (const KnownResult& row : rows) {
        SCOPED_TRACE(row.amount);
        EXPECT_EQ(resultTexts(row.direction, row.amount), row.results);
        for (std::size_t i = 0; i < careLevels.size(); ++i)
            EXPECT_EQ(resultText(row.direction, row.amount, careLevels[i]), row.results[i]);
    }
}

TEST(ResultTexts, NegativeAmountsOfPastedTextShowLongValues) {
    // -10^37 is below every limit, so it is calculated and not refused. The result, about 5.33 ×
    // 10^36, is past 10^36, where the text changes to exponent form. Its threes end after twelve
    // digits because the amount has passed through a six-byte real.
    const std::string thirtySeven = "-1" + std::string(37, '0');
    EXPECT_EQ(resultText(Direction::InKindToAllowance, thirtySeven, careLevels[0]), " 5.33333333333186538E+0036 DM");
    // One zero fewer gives about 5.33 × 10^35, still written out in full: 18 significant digits,
    // then zeros.
    const std::string thirtySix = "-1" + std::string(36, '0');
    EXPECT_EQ(resultText(Direction::InKindToAllowance, thirtySix, careLevels[0]),
              "533333333333315490000000000000000000.00 DM");
}

TEST(ResultTexts, OverflowingAmountRaises) {
    for (auto direction : {Direction::InKindToAllowance, Direction::AllowanceToInKind}) {
        // 39 nines exceed the largest six-byte real, about 1.7 × 10^38. 38 nines still fit, so
        // they are merely over the limit and get the ordinary refusal.
        EXPECT_THROW(resultTexts(direction, std::string(39, '9')), FloatingPointOverflow);
        EXPECT_EQ(resultTexts(direction, std::string(38, '9')), (Texts{notPossible, notPossible, notPossible}));
    }
}

TEST(RemainingAmount, OneRoundingPerOperationInTheWrittenOrder) {
    struct Calc {
        const char* amount;
        Direction direction;
        std::size_t level;
        // Compared for equality without a tolerance, so a changed order of operations that moves
        // the last bit is noticed.
        Extended value;
    };
    // 375 / 750 = 0.5, 1 − 0.5 = 0.5 and 0.5 × 400 = 200 are exact at each step. 1 / 400 is not
    // exact in binary, yet 0.9975 × 750 must still land on 748.125.
    const Calc rows[] = {
        {"375", Direction::InKindToAllowance, 0, 200},
        {"1", Direction::AllowanceToInKind, 0, nearest("748.125")},
    };
    for (const Calc& row : rows) {
        SCOPED_TRACE(row.amount);
        EXPECT_EQ(remainingAmount(row.direction, parseAmount(row.amount), careLevels[row.level]), row.value);
    }
    // Exact decimal 1294.995, 1299.935 and 749.925: the extended results
    // lie on the side of the half cent that decides the shown cent.
    const Extended r1078 = remainingAmount(Direction::InKindToAllowance, parseAmount("10.78"), careLevels[2]);
    EXPECT_GT(r1078, nearest("1294.995"));
    // substr cuts and does not round: the point and 17 digits remain, enough to show the excess
    // that turns 1294.99 into 1295.00.
    EXPECT_EQ(formatFixed(r1078, 0, 17).substr(0, 18), "1294.9950000000005");
    const Extended r014 = remainingAmount(Direction::InKindToAllowance, parseAmount("0.14"), careLevels[2]);
    // Just below the half cent, which is why the table above expects 1299.93 for this amount.
    EXPECT_EQ(formatFixed(r014, 0, 17).substr(0, 18), "1299.9349999999999");
    const Extended r004 = remainingAmount(Direction::AllowanceToInKind, parseAmount("0.04"), careLevels[0]);
    EXPECT_EQ(formatFixed(r004, 0, 17).substr(0, 18), "749.92499999999996");
}

TEST(IsOverLimit, StrictlyGreaterThanTheLimit) {
    const CareLevel& one = careLevels[0];
    EXPECT_FALSE(isOverLimit(Direction::InKindToAllowance, parseAmount("750"), one));
    EXPECT_TRUE(isOverLimit(Direction::InKindToAllowance, parseAmount("750.01"), one));
    EXPECT_FALSE(isOverLimit(Direction::AllowanceToInKind, parseAmount("400"), one));
    // The amount is compared as parsed; rounded to cents first, 400.001 would pass as 400.00.
    EXPECT_TRUE(isOverLimit(Direction::AllowanceToInKind, parseAmount("400.001"), one));
    // The sign counts, not the magnitude.
    EXPECT_FALSE(isOverLimit(Direction::AllowanceToInKind, parseAmount("-1E30"), one));
}

// Each level's maxima as the user meets them: an empty amount leaves the
// whole other maximum, the limit itself leaves nothing, a cent more is not
// possible, and the warning names the limit and the level.
TEST(CareLevels, EachLevelsMaximaBoundItsResults) {
    struct Bound {
        Direction direction;
        std::size_t level;
        std::string limit;
        std::string whole;  // the result of nothing used
        // The closing full stop pins the level: without it, "Pflegestufe I" would also be found in
        // a text naming II or III.
        std::string overLimitWarning;
    };
    const Bound bounds[] = {
        {Direction::InKindToAllowance, 0, "750", "400.00 DM", "Maximum von 750 DM in Pflegestufe I."},
        {Direction::InKindToAllowance, 1, "1800", "800.00 DM", "Maximum von 1800 DM in Pflegestufe II."},
        {Direction::InKindToAllowance, 2, "2800", "1300.00 DM", "Maximum von 2800 DM in Pflegestufe III."},
        {Direction::AllowanceToInKind, 0, "400", "750.00 DM", "Maximum von 400 DM in Pflegestufe I."},
        {Direction::AllowanceToInKind, 1, "800", "1800.00 DM", "Maximum von 800 DM in Pflegestufe II."},
        {Direction::AllowanceToInKind, 2, "1300", "2800.00 DM", "Maximum von 1300 DM in Pflegestufe III."},
    };
    for (const Bound& bound : bounds) {
        SCOPED_TRACE(bound.overLimitWarning);
        const CareLevel& level = careLevels[bound.level];
        EXPECT_EQ(resultText(bound.direction, "", level), bound.whole);
        EXPECT_EQ(resultText(bound.direction, bound.limit, level), "  0.00 DM");
        // The limits are kept without decimals so that appending ".01" gives an amount one cent
        // higher, such as 750.01.
        EXPECT_EQ(resultText(bound.direction, bound.limit + ".01", level), notPossible);
        const Explanation warning = explanation(bound.direction, bound.limit + ".01", level);
        EXPECT_EQ(warning.kind, DialogKind::Warning);
        EXPECT_NE(warning.text.find(bound.overLimitWarning), std::string::npos) << warning.text;
    }
}
