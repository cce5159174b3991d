/*
 * Computes what is left of one benefit after an amount of the other, as a number or as label text.
 * Each public function opens an OperationsGuard before widening the amount to Extended; the
 * helpers open none and rely on their caller's. Only the text path applies the limit before
 * computing.
 */
#include "conversion.h"

#include "arithmetic_guard.h"
#include "format_number.h"
#include "parse_amount.h"

namespace kerbolin {

namespace {

const char* const notPossible = "nicht m\xF6glich";

// x is the amount's exact extended value.
Extended remainderOf(Direction direction, Extended x, const CareLevel& level) {
    // Written out one rounding at a time, in this order: another order
    // changes the cent of some half-cent results.
    const Extended q = x / limitOf(direction, level);
    // For 375 in kind at level I, q is 0.5 and d is 0.5, leaving 200 of 400.
    const Extended d = 1 - q;
    return d * otherMaximumOf(direction, level);
}

std::string resultTextFor(Direction direction, Extended x, const CareLevel& level) {
    // An amount equal to the limit passes and shows a remainder of 0.00.
    if (x > limitOf(direction, level)) return notPossible;
    return formatFixed(remainderOf(direction, x, level), 6, 2, " DM");
}

}  // namespace

Extended remainingAmount(Direction direction, SixByteReal amount, const CareLevel& level) {
    const OperationsGuard guard;
    return remainderOf(direction, fromSixByteReal(amount), level);
}

bool isOverLimit(Direction direction, SixByteReal amount, const CareLevel& level) {
    const OperationsGuard guard;
    return fromSixByteReal(amount) > limitOf(direction, level);
}

std::string resultText(Direction direction, std::string_view amountText, const CareLevel& level) {
    const OperationsGuard guard;
    return resultTextFor(direction, fromSixByteReal(parseAmount(amountText)), level);
}

std::array<std::string, 3> resultTexts(Direction direction, std::string_view amountText) {
    const OperationsGuard guard;
    const Extended x = fromSixByteReal(parseAmount(amountText));
    // The return below names three levels by index, so a changed table must stop the build.
    static_assert(careLevels.size() == 3);
    return {resultTextFor(direction, x, careLevels[0]), resultTextFor(direction, x, careLevels[1]),
            resultTextFor(direction, x, careLevels[2])};
}

}  // namespace kerbolin
