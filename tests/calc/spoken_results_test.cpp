#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "known_results.h"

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

// Heard sentence by sentence, each level's result is the text its label
// shows, blanks and all, after that level's number and in the levels'
// order: for the shared known results, and for the long values a pasted
// amount shows, whose points and signs a listener must not take for the
// end of a sentence.
TEST(SpokenResults, EachLevelIsHeardWithWhatItsLabelShows) {
    std::vector<KnownResult> rows = readKnownResults();
    ASSERT_FALSE(rows.empty()) << "no rows in " << KERBOLIN_KNOWN_RESULTS;
    for (const std::string& amount : {"-1" + std::string(37, '0'), std::string("1000"), std::string()})
        for (const Direction direction : {Direction::InKindToAllowance, Direction::AllowanceToInKind})
            rows.push_back({amount, direction, resultTexts(direction, amount)});
    for (const KnownResult& row : rows) {
        SCOPED_TRACE(row.amount);
        const std::string sentence = spokenResults(resultTexts(row.direction, row.amount));
        // Where each level's sentence starts, as a listener hears it.
        std::vector<std::size_t> starts;
        for (std::size_t at = sentence.find("Pflegestufe "); at != std::string::npos;
             at = sentence.find("Pflegestufe ", at + 1))
            starts.push_back(at);
        ASSERT_EQ(starts.size(), 3u) << sentence;
        for (std::size_t level = 0; level < 3; ++level) {
            const std::size_t end = level + 1 < starts.size() ? starts[level + 1] - 1 : sentence.size();
            EXPECT_EQ(sentence.substr(starts[level], end - starts[level]),
                      "Pflegestufe " + std::to_string(level + 1) + ": " + row.results[level] + ".")
                << sentence;
        }
    }
}
