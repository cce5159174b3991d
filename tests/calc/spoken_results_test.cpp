#include <gtest/gtest.h>

#include <string>

#include "conversion.h"
#include "spoken_results.h"

using namespace kerbolin;

namespace {

struct Row {
    Direction direction;
    std::string amount;
    std::string sentence;  // Windows-1252, as a screen reader is given it
};

}  // namespace

// The sentence of what the result labels show, for the amount typed.
TEST(SpokenResults, SaysEachLevelsResultAsShown) {
    const Row rows[] = {
        {Direction::InKindToAllowance, "1000",
         "Pflegestufe 1: nicht m\xF6glich. Pflegestufe 2: 355.56 DM. Pflegestufe 3: 835.71 DM."},
        {Direction::InKindToAllowance, "",
         "Pflegestufe 1: 400.00 DM. Pflegestufe 2: 800.00 DM. Pflegestufe 3: 1300.00 DM."},
        // The label's leading blanks stay; a screen reader passes over them.
        {Direction::InKindToAllowance, "750",
         "Pflegestufe 1:   0.00 DM. Pflegestufe 2: 466.67 DM. Pflegestufe 3: 951.79 DM."},
        {Direction::AllowanceToInKind, "1000",
         "Pflegestufe 1: nicht m\xF6glich. Pflegestufe 2: nicht m\xF6glich. Pflegestufe 3: 646.15 DM."},
        {Direction::AllowanceToInKind, "2800",
         "Pflegestufe 1: nicht m\xF6glich. Pflegestufe 2: nicht m\xF6glich. Pflegestufe 3: nicht m\xF6glich."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.amount);
        EXPECT_EQ(spokenResults(resultTexts(row.direction, row.amount)), row.sentence);
    }
}

// Whatever the texts, each goes into its own level's sentence unchanged,
// in the order given.
TEST(SpokenResults, KeepsEachTextInItsLevel) {
    EXPECT_EQ(spokenResults({"a", "b", "c"}), "Pflegestufe 1: a. Pflegestufe 2: b. Pflegestufe 3: c.");
    EXPECT_EQ(spokenResults({"", "", ""}), "Pflegestufe 1: . Pflegestufe 2: . Pflegestufe 3: .");
    EXPECT_EQ(spokenResults({"\x80", "x", "\xFF"}), "Pflegestufe 1: \x80. Pflegestufe 2: x. Pflegestufe 3: \xFF.");
}
