#include "conversion.h"

#include "format_number.h"
#include "parse_amount.h"

namespace kerbolin {

namespace {

const char* const notPossible = "nicht m\xF6glich";

std::string resultTextFor(Direction direction, SixByteReal amount, const CareLevel& level) {
    if (isOverLimit(direction, amount, level)) return notPossible;
    return formatFixed(remainingAmount(direction, amount, level), 6, 2) + " DM";
}

}  // namespace

Extended remainingAmount(Direction direction, SixByteReal amount, const CareLevel& level) {
    // Written out one rounding at a time, in this order: another order
    // changes the cent of some half-cent results.
    const Extended q = fromSixByteReal(amount) / limitOf(direction, level);
    const Extended d = 1 - q;
    return d * otherMaximumOf(direction, level);
}

bool isOverLimit(Direction direction, SixByteReal amount, const CareLevel& level) {
    return fromSixByteReal(amount) > limitOf(direction, level);
}

std::string resultText(Direction direction, std::string_view amountText, const CareLevel& level) {
    return resultTextFor(direction, parseAmount(amountText), level);
}

std::array<std::string, 3> resultTexts(Direction direction, std::string_view amountText) {
    const SixByteReal amount = parseAmount(amountText);
    std::array<std::string, 3> texts;
    for (std::size_t i = 0; i < careLevels.size(); ++i) texts[i] = resultTextFor(direction, amount, careLevels[i]);
    return texts;
}

}  // namespace kerbolin
