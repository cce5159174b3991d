/*
 * Compares the dialog that explains a calculation, its kind and its text, with complete expected
 * texts. Each case passes a direction, a typed amount and a care level to explanation. An amount
 * within the limit yields three paragraphs, the share used, the share left and the money that
 * share is worth; one over the limit yields a warning of two paragraphs. Separate tests cover a
 * text of more than 255 characters and amounts too large for a six-byte real, which throw and
 * yield no dialog at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "care_level.h"
#include "explanation.h"
#include "six_byte_real.h"

namespace kerbolin {
namespace {

// The short names state what is worked out, not what is entered: toAllowance takes an amount in
// kind and explains the care allowance that remains.
constexpr auto toAllowance = Direction::InKindToAllowance;
constexpr auto toInKind = Direction::AllowanceToInKind;

// One call of explanation and the whole of its expected outcome. The amount text is part of that
// outcome, since the dialog quotes it as typed, even "abc" or 252 leading zeros; just the empty
// text is replaced, by 0.
struct Case {
    const char* what;
    Direction direction;
    int level;  // index into careLevels
    std::string amountText;
    // Warning belongs to amounts over the limit. An amount equal to the limit is still
    // Information, with 0.00 % left, and so are negative and unparsable amounts.
    DialogKind kind;
    // The literals are broken after \xFC because a hex escape takes in every hex digit that
    // follows, and the b and e of "berschreiten" are hex digits. Joined into one literal, they
    // would no longer give the single byte for ü.
    std::string text;  // complete, Windows-1252, CR between paragraphs
};

// The worked example: the care-allowance explanation of 375 in level I.
const std::string workedExampleAfterAmount =
    " DM Sachleistungen (von maximal 750 DM in Pflegestufe I) entsprechen  50.00 % der m\xF6"
    "glichen Sachleistungen.\r\r"
    "Daher verbleiben noch 100% - 50.00% =  50.00 % des Pflegegelds. \r\r"
    " 50.00 % Pflegegeld (vom maximal 400 DM in Stufe I) betragen   200.00 DM.";

// An amount text as long as the field holds, worth 375.
const std::string longAmount = std::string(252, '0') + "375";

const std::vector<Case> cases = {
    {"worked example", toAllowance, 0, "375", DialogKind::Information, "375" + workedExampleAfterAmount},
    {"same amount as care allowance", toInKind, 0, "375", DialogKind::Information,
     "375 DM Pflegegeld (von maximal 400 DM in Pflegestufe I) entsprechen  93.75 % des m\xF6"
     "glichen Pflegegeldes.\r\r"
     "Daher verbleiben noch 100% - 93.75% =   6.25 % der Sachleistungen. \r\r"
     "  6.25 % Sachleistungen (vom max. 750 DM in Stufe I) betragen    46.88 DM."},
    {"amount at the limit", toAllowance, 0, "750", DialogKind::Information,
     "750 DM Sachleistungen (von maximal 750 DM in Pflegestufe I) entsprechen 100.00 % der m\xF6"
     "glichen Sachleistungen.\r\r"
     "Daher verbleiben noch 100% -100.00% =   0.00 % des Pflegegelds. \r\r"
     "  0.00 % Pflegegeld (vom maximal 400 DM in Stufe I) betragen     0.00 DM."},
    {"one cent over the limit", toAllowance, 0, "750.01", DialogKind::Warning,
     "750.01 DM Sachleistungen \xFC"
     "berschreiten das erlaubte Maximum von 750 DM in Pflegestufe I.\r\r"
     "Daher ist eine Berechnung des Pflegegeldes nicht m\xF6"
     "glich."},
    {"far over the limit of level I", toAllowance, 0, "1800", DialogKind::Warning,
     "1800 DM Sachleistungen \xFC"
     "berschreiten das erlaubte Maximum von 750 DM in Pflegestufe I.\r\r"
     "Daher ist eine Berechnung des Pflegegeldes nicht m\xF6"
     "glich."},
    {"empty text is quoted as 0", toAllowance, 0, "", DialogKind::Information,
     "0 DM Sachleistungen (von maximal 750 DM in Pflegestufe I) entsprechen   0.00 % der m\xF6"
     "glichen Sachleistungen.\r\r"
     "Daher verbleiben noch 100% -  0.00% = 100.00 % des Pflegegelds. \r\r"
     "100.00 % Pflegegeld (vom maximal 400 DM in Stufe I) betragen   400.00 DM."},
    {"unparsable text is quoted as typed and counts as 0", toAllowance, 0, "abc", DialogKind::Information,
     "abc DM Sachleistungen (von maximal 750 DM in Pflegestufe I) entsprechen   0.00 % der m\xF6"
     "glichen Sachleistungen.\r\r"
     "Daher verbleiben noch 100% -  0.00% = 100.00 % des Pflegegelds. \r\r"
     "100.00 % Pflegegeld (vom maximal 400 DM in Stufe I) betragen   400.00 DM."},
    {"long amount text is quoted whole", toAllowance, 0, longAmount, DialogKind::Information,
     longAmount + workedExampleAfterAmount},
    {"level III, four-character amount", toAllowance, 2, "1000", DialogKind::Information,
     "1000 DM Sachleistungen (von maximal 2800 DM in Pflegestufe III) entsprechen  35.71 % der m\xF6"
     "glichen Sachleistungen.\r\r"
     "Daher verbleiben noch 100% - 35.71% =  64.29 % des Pflegegelds. \r\r"
     " 64.29 % Pflegegeld (vom maximal 1300 DM in Stufe III) betragen   835.71 DM."},
    {"level III, half cents decided by the binary amount", toAllowance, 2, "10.78", DialogKind::Information,
     "10.78 DM Sachleistungen (von maximal 2800 DM in Pflegestufe III) entsprechen   0.38 % der m\xF6"
     "glichen Sachleistungen.\r\r"
     "Daher verbleiben noch 100% -  0.38% =  99.62 % des Pflegegelds. \r\r"
     " 99.62 % Pflegegeld (vom maximal 1300 DM in Stufe III) betragen  1295.00 DM."},
    // 676.6875 / 7.5 lies just below 90.225, so 100 − it just above 9.775;
    // 676.6875 / 750 × 100 rounds twice and lands on the other side.
    {"pasted amount with more decimals, percentage divided by L / 100", toAllowance, 0, "6766875E-4",
     DialogKind::Information,
     "6766875E-4 DM Sachleistungen (von maximal 750 DM in Pflegestufe I) entsprechen  90.23 % der m\xF6"
     "glichen Sachleistungen.\r\r"
     "Daher verbleiben noch 100% - 90.23% =   9.78 % des Pflegegelds. \r\r"
     "  9.78 % Pflegegeld (vom maximal 400 DM in Stufe I) betragen    39.10 DM."},
    {"pasted negative amount", toAllowance, 0, "-100", DialogKind::Information,
     "-100 DM Sachleistungen (von maximal 750 DM in Pflegestufe I) entsprechen -13.33 % der m\xF6"
     "glichen Sachleistungen.\r\r"
     "Daher verbleiben noch 100% --13.33% = 113.33 % des Pflegegelds. \r\r"
     "113.33 % Pflegegeld (vom maximal 400 DM in Stufe I) betragen   453.33 DM."},
    {"care allowance, level II, tiny amount", toInKind, 1, "0.04", DialogKind::Information,
     "0.04 DM Pflegegeld (von maximal 800 DM in Pflegestufe II) entsprechen   0.01 % des m\xF6"
     "glichen Pflegegeldes.\r\r"
     "Daher verbleiben noch 100% -  0.01% =  99.99 % der Sachleistungen. \r\r"
     " 99.99 % Sachleistungen (vom max. 1800 DM in Stufe II) betragen  1799.91 DM."},
    {"care allowance at the limit of level III", toInKind, 2, "1300", DialogKind::Information,
     "1300 DM Pflegegeld (von maximal 1300 DM in Pflegestufe III) entsprechen 100.00 % des m\xF6"
     "glichen Pflegegeldes.\r\r"
     "Daher verbleiben noch 100% -100.00% =   0.00 % der Sachleistungen. \r\r"
     "  0.00 % Sachleistungen (vom max. 2800 DM in Stufe III) betragen     0.00 DM."},
    {"care allowance one cent over the limit", toInKind, 0, "400.01", DialogKind::Warning,
     "400.01 DM Pflegegeld \xFC"
     "berschreiten das erlaubte Maximum von 400 DM in Pflegestufe I.\r\r"
     "Daher ist eine Berechnung der Sachleistungen nicht m\xF6"
     "glich."},
    {"care allowance over the limit of level III", toInKind, 2, "1300.5", DialogKind::Warning,
     "1300.5 DM Pflegegeld \xFC"
     "berschreiten das erlaubte Maximum von 1300 DM in Pflegestufe III.\r\r"
     "Daher ist eine Berechnung der Sachleistungen nicht m\xF6"
     "glich."},
};

// Whole texts are compared, so the padding, the doubled CR and the blank that ends the second
// paragraph of an Information text count as much as the figures. Anyone changing the wording has
// to change these cases with it.
TEST(Explanation, KindAndCompleteText) {
    for (const auto& c : cases) {
        // at throws on a level outside the array, where plain indexing would read past its end.
        const Explanation e = explanation(c.direction, c.amountText, careLevels.at(c.level));
        // EXPECT and not ASSERT, so one wrong case does not hide those after it; the label in what
        // tells which one failed.
        EXPECT_EQ(e.kind, c.kind) << c.what;
        EXPECT_EQ(e.text, c.text) << c.what;
    }
}

TEST(Explanation, LevelThreeTextIsNotCutAtTheAmountTextLimit) {
    const Explanation e = explanation(toAllowance, "1000", careLevels[2]);
    EXPECT_GT(e.text.size(), 255u);
    // The last words must be there too: the length alone would not show that the sentence is
    // complete.
    EXPECT_TRUE(e.text.ends_with(" DM.")) << e.text;
}

TEST(Explanation, AmountBeyondTheSixByteRangeOverflows) {
    // 1E4932 still fits an 80-bit extended value, whose largest is about 1.19 × 10^4932, but is
    // far outside the six-byte range. 2 × 10^38 lies just above the end of that range, about 1.7 ×
    // 10^38, so the pair covers both a distant and a near miss.
    const std::string amounts[] = {"1E4932", "2" + std::string(38, '0')};
    for (const auto direction : {toAllowance, toInKind}) {
        for (const auto& amount : amounts) {
            EXPECT_THROW(explanation(direction, amount, careLevels[0]), FloatingPointOverflow) << amount;
        }
    }
}

}  // namespace
}  // namespace kerbolin
