/*
 * Checks two text-entry rules from tables: filterKey decides what a single keystroke becomes, and
 * cutToTwoDecimals shortens the text that results. Each function is first tested alone. The last
 * test then joins them through typeIntoField, which replays a key sequence, so it also covers how
 * a comma turned into a point affects the later cut.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "input_rules.h"

namespace kerbolin {
namespace {

struct KeyCase {
    const char* what;
    char typed;
    char passed;  // '\0' when the keystroke is swallowed
};

const KeyCase keyCases[] = {
    {"comma becomes point", ',', '.'},
    {"point", '.', '.'},
    {"digit 0", '0', '0'},
    {"digit 1", '1', '1'},
    {"digit 5", '5', '5'},
    {"digit 9", '9', '9'},
    {"backspace", '\b', '\b'},
    {"tab", '\t', '\t'},
    {"enter", '\r', '\r'},
    {"escape", '\x1B', '\x1B'},
    {"code 31", '\x1F', '\x1F'},
    {"letter", 'a', '\0'},
    {"exponent letter", 'E', '\0'},
    {"minus sign", '-', '\0'},
    {"plus sign", '+', '\0'},
    {"blank", ' ', '\0'},
    {"slash, just below the digits", '/', '\0'},
    {"colon, just above the digits", ':', '\0'},
    {"code 127", '\x7F', '\0'},
    {"euro sign (code 128)", '\x80', '\0'},
    {"umlaut", '\xE4', '\0'},
    {"sharp s", '\xDF', '\0'},
    {"code 255", '\xFF', '\0'},
};

TEST(FilterKey, PassesTurnsOrSwallowsEachKey) {
    for (const auto& c : keyCases) {
        // Compared as int so that a failure prints character codes; '\0' and the codes above 127
        // would be unreadable as characters.
        EXPECT_EQ(static_cast<int>(filterKey(c.typed)), static_cast<int>(c.passed)) << c.what;
    }
}

struct CutCase {
    const char* text;
    std::optional<std::string> cut;  // nothing when the text stays as it is
};

// Characters are counted, not digits: in "1.2.3" the second point is the second character after
// the first one, so "1.2." stays and the 3 goes.
const CutCase cutCases[] = {
    {"", std::nullopt},
    {"12", std::nullopt},
    {"12345678901234567890123456789012345678901234567890", std::nullopt},
    {"12.", std::nullopt},
    {"12.3", std::nullopt},
    {"12.34", std::nullopt},
    {"12.345", "12.34"},
    {"12.3456789", "12.34"},
    {".", std::nullopt},
    {".123", ".12"},
    {"1.2.3", "1.2."},
    {"1..23", "1..2"},
    {"-1.999", "-1.99"},
    {"abc.defg", "abc.de"},
    {"1.2 3", "1.2 "},
    {" 7.005", " 7.00"},
};

TEST(CutToTwoDecimals, KeepsAtMostTwoCharactersAfterTheFirstPoint) {
    for (const auto& c : cutCases) {
        EXPECT_EQ(cutToTwoDecimals(c.text), c.cut) << '"' << c.text << '"';
    }
}

// What the field holds after the keys have been typed one by one: each key
// goes through the filter, and after each change the two-decimals rule runs.
std::string typeIntoField(const std::string& keys) {
    std::string field;
    for (const char key : keys) {
        const char passed = filterKey(key);
        if (passed == '\0') continue;
        field += passed;
        // Without a cut the field keeps the new key. After "12.3." a typed 4 gives "12.3.4", which
        // is cut straight back to "12.3.".
        if (auto cut = cutToTwoDecimals(field)) field = *cut;
    }
    return field;
}

TEST(InputRules, TypedKeysLeaveTheFieldText) {
    // The literal with \xE4 is split before its 5 because a hex escape takes in all hex digits
    // that follow it.
    const struct {
        const char* keys;
        const char* field;
    } cases[] = {
        {"1,5", "1.5"},
        {"12.345", "12.34"},
        {"12,3,4,5", "12.3."},
        {"1.2.3", "1.2."},
        {"-100", "100"},
        {"1 000", "1000"},
        {"7\xE4"
         "5",
         "75"},
        {"3e4", "34"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(typeIntoField(c.keys), c.field) << '"' << c.keys << '"';
    }
}

}  // namespace
}  // namespace kerbolin
