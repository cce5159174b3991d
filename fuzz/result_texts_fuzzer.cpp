// Arbitrary amount texts in either direction: each result label shows
// "nicht möglich" exactly when the amount is over the level's limit, and
// otherwise an amount plus " DM" that is the exact remainder to the cent.

#include <cstdint>
#include <string>
#include <string_view>

#include "conversion.h"
#include "fuzz_support.h"
#include "parse_amount.h"

using namespace kerbolin;
using kerbolin::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return -1;
    const Direction direction = data[0] & 1 ? Direction::AllowanceToInKind : Direction::InKindToAllowance;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    SixByteReal amount;
    try {
        amount = parseAmount(text);
    } catch (const FloatingPointOverflow&) {
        // The whole computation ends with the same error, level by level too.
        bool raised = false;
        try {
            resultTexts(direction, text);
        } catch (const FloatingPointOverflow&) {
            raised = true;
        }
        require(raised, "an amount beyond the six-byte range raises the overflow error");
        for (const CareLevel& level : careLevels) {
            raised = false;
            try {
                resultText(direction, text, level);
            } catch (const FloatingPointOverflow&) {
                raised = true;
            }
            require(raised, "resultText raises the overflow error as resultTexts does");
        }
        return 0;
    }

    const std::array<std::string, 3> texts = resultTexts(direction, text);
    const mpq_class x = fuzz::exactValue(fromSixByteReal(amount));
    for (std::size_t i = 0; i < careLevels.size(); ++i) {
        const CareLevel& level = careLevels[i];
        const std::string& shown = texts[i];
        require(shown == resultText(direction, text, level), "resultTexts agrees with resultText");
        require(shown.size() <= maxAmountTextLength, "a result text fits a label's 255 characters");

        const mpq_class limit = limitOf(direction, level);
        if (x > limit) {
            require(shown ==
                        "nicht m\xF6"
                        "glich",
                    "over the limit shows nicht m\xF6glich");
            continue;
        }
        require(shown.size() >= 9 && shown.ends_with(" DM"), "an amount of at least six characters, then \" DM\"");
        const std::optional<mpq_class> value =
            fuzz::valueOfFormatted(std::string_view(shown).substr(0, shown.size() - 3));
        require(value.has_value(), "the amount is a formatted number");

        // The exact remainder (1 − x / L) × M; three extended roundings and
        // the 18-digit expansion move it by far less than a cent unless it
        // is huge, so the shown amount is it rounded to the cent (a result
        // on a half cent may go either way).
        const mpq_class other = otherMaximumOf(direction, level);
        const mpq_class exact = (1 - x / limit) * other;
        const mpq_class slack = mpq_class(1, 1000000000) + abs(exact) * fuzz::powerOfTen(-16);
        require(abs(*value - exact) <= mpq_class(1, 200) + slack, "the remainder is shown to the cent");
        if (x >= 0)
            require(*value >= 0 && *value <= other, "an amount within the limit leaves between 0 and the maximum");
    }
    return 0;
}
