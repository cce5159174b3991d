// Arbitrary amount texts for every explanation button: the dialog kind
// agrees with the result label of the same level, the text quotes the
// amount as typed, and its figures agree with the label and with each other.

#include <cstdint>
#include <string>
#include <string_view>

#include "conversion.h"
#include "explanation.h"
#include "format_number.h"
#include "fuzz_support.h"
#include "parse_amount.h"

using namespace kerbolin;
using kerbolin::fuzz::require;

namespace {

const std::string_view notPossible =
    "nicht m\xF6"
    "glich";

// Hits don't overlap, since the search resumes behind each one: three carriage returns in a row
// hold one "\r\r", four hold two. The piece must not be empty, or the search would never move on.
std::size_t count(std::string_view text, std::string_view piece) {
    std::size_t n = 0;
    for (auto at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size())) ++n;
    return n;
}

// Takes the first match of before, then the first after behind it. If either is missing the result
// is empty, which fails the checks on the amount and the percentages. The view points into text
// and must not outlive it.
std::string_view between(std::string_view text, std::string_view before, std::string_view after) {
    const auto start = text.find(before);
    if (start == std::string_view::npos) return {};
    const auto from = start + before.size();
    const auto end = text.find(after, from);
    return end == std::string_view::npos ? std::string_view() : text.substr(from, end - from);
}

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size - 1 > maxAmountTextLength) return -1;  // an input field holds at most 255
    // Bit 0 picks the direction, the bits above it the level: 5 gives AllowanceToInKind and index
    // 2.
    const Direction direction = data[0] & 1 ? Direction::AllowanceToInKind : Direction::InKindToAllowance;
    const CareLevel& level = careLevels[(data[0] >> 1) % 3];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string label;
    try {
        label = resultText(direction, text, level);
    } catch (const FloatingPointOverflow&) {
        // The label has already thrown for this text, so the explanation must throw too; if it
        // returns normally, raised stays false and the check fails.
        bool raised = false;
        try {
            explanation(direction, text, level);
        } catch (const FloatingPointOverflow&) {
            raised = true;
        }
        require(raised, "no explanation for an amount beyond the six-byte range");
        return 0;
    }

    const Explanation shown = explanation(direction, text, level);
    const bool warning = shown.kind == DialogKind::Warning;
    require(warning == (label == notPossible), "a warning exactly when the label shows nicht m\xF6glich");

    const std::string quoted = text.empty() ? std::string("0") : std::string(text);
    require(shown.text.starts_with(quoted), "the text begins with the amount as typed, 0 when empty");
    // The later checks look behind the quoted amount, because the typed text is arbitrary and may
    // itself hold line breaks or the phrases counted.
    const std::string_view rest = std::string_view(shown.text).substr(quoted.size());
    require(rest.find('\n') == std::string_view::npos, "no line feeds");
    // Comparing single returns with twice the pairs catches a stray one: three in a row give 3
    // against 2.
    require(count(rest, "\r") == 2 * count(rest, "\r\r") && count(rest, "\r\r") == (warning ? 1u : 2u),
            "paragraphs separated by two carriage returns");

    const std::string name(level.name);
    const std::string limit = formatInteger(limitOf(direction, level));
    if (warning) {
        require(count(rest, "Maximum von " + limit + " DM in Pflegestufe " + name + ".\r\r") == 1,
                "the warning names the limit and the level");
        require(rest.ends_with(std::string(notPossible) + "."),
                "the warning ends by saying no calculation is possible");
        return 0;
    }
    require(count(rest, "maximal " + limit + " DM in Pflegestufe " + name + ")") == 1, "the limit and the level");
    require(count(rest, " " + formatInteger(otherMaximumOf(direction, level)) + " DM in Stufe " + name + ")") == 1,
            "the other maximum and the level again");

    // The remaining amount, at width 8, is the label's amount at width 6.
    const std::string_view a = between(rest, ") betragen ", " DM.");
    require(rest.ends_with(" DM.") && a.size() >= 8, "the remaining amount at width 8 ends the text");
    // The two widths pad differently, so leading blanks are dropped first: "   50.00" and " 50.00"
    // both leave 50.00. The three characters cut from the label are its " DM".
    require(trimmed(a) == trimmed(std::string_view(label).substr(0, label.size() - 3)),
            "the explanation's amount is the result label's");

    // The used and the remaining share add up to 100 percent, within rounding.
    const std::optional<mpq_class> p = fuzz::valueOfFormatted(between(rest, "Daher verbleiben noch 100% -", "% = "));
    // The first "% = " both ends the used share and starts the remaining one.
    const std::optional<mpq_class> r = fuzz::valueOfFormatted(between(rest, "% = ", " % de"));
    require(p && r, "both percentages are formatted numbers");
    // The tolerance allows for each share being rounded by itself. Shares of a million percent or
    // more in magnitude are not compared.
    if (abs(*p) < 1000000) require(abs(*p + *r - 100) <= mpq_class(1, 100), "used and remaining make 100 %");
    return 0;
}
