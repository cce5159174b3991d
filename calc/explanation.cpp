#include "explanation.h"

#include <string>

#include "arithmetic_guard.h"
#include "conversion.h"
#include "extended.h"
#include "format_number.h"
#include "parse_amount.h"
#include "six_byte_real.h"

namespace kerbolin {
namespace {

// The pieces in which the two explanations differ. Both texts are built by
// the same assembly below; only these words change with the direction.
struct Wording {
    std::string_view overLimitAmount;        // after the amount in the warning
    std::string_view calculationImpossible;  // last sentence of the warning
    std::string_view amount;                 // after the amount in the information
    std::string_view shareOfLimit;           // after p
    std::string_view shareRemaining;         // after r, second paragraph
    std::string_view remainingOther;         // after r, third paragraph
};

// Windows-1252. The literals are split after each hex escape because an
// escape swallows every hex digit that follows it ("\xFCb" is one escape).
constexpr Wording careAllowanceWording{
    " DM Sachleistungen \xFC"
    "berschreiten das erlaubte Maximum von ",
    "Daher ist eine Berechnung des Pflegegeldes nicht m\xF6"
    "glich.",
    " DM Sachleistungen (von maximal ",
    " % der m\xF6"
    "glichen Sachleistungen.",
    " % des Pflegegelds. ",
    " % Pflegegeld (vom maximal ",
};

constexpr Wording inKindWording{
    " DM Pflegegeld \xFC"
    "berschreiten das erlaubte Maximum von ",
    "Daher ist eine Berechnung der Sachleistungen nicht m\xF6"
    "glich.",
    " DM Pflegegeld (von maximal ",
    " % des m\xF6"
    "glichen Pflegegeldes.",
    " % der Sachleistungen. ",
    " % Sachleistungen (vom max. ",
};

const Wording& wordingOf(Direction direction) {
    return direction == Direction::InKindToAllowance ? careAllowanceWording : inKindWording;
}

constexpr std::string_view paragraphBreak = "\r\r";

}  // namespace

Explanation explanation(Direction direction, std::string_view amountText, const CareLevel& level) {
    const OperationsGuard guard;
    const Wording& words = wordingOf(direction);
    const std::string t = amountText.empty() ? std::string("0") : std::string(amountText);
    const SixByteReal amount = parseAmount(t);
    const std::int16_t limit = limitOf(direction, level);
    const std::string maxL = formatInteger(limit);

    std::string text = t;
    if (isOverLimit(direction, amount, level)) {
        text.append(words.overLimitAmount).append(maxL);
        text.append(" DM in Pflegestufe ").append(level.name).append(".");
        text.append(paragraphBreak).append(words.calculationImpossible);
        return {DialogKind::Warning, text};
    }

    // Divided by the hundredth of L, not multiplied by 100: the cents shown
    // depend on which of the two roundings is taken.
    const Extended used = fromSixByteReal(amount) / (static_cast<Extended>(limit) / 100);
    const std::string p = formatFixed(used, 6, 2);
    const std::string r = formatFixed(100 - used, 6, 2);
    const std::string a = formatFixed(remainingAmount(direction, amount, level), 8, 2);
    const std::string maxM = formatInteger(otherMaximumOf(direction, level));

    text.append(words.amount).append(maxL);
    text.append(" DM in Pflegestufe ").append(level.name).append(") entsprechen ");
    text.append(p).append(words.shareOfLimit);
    text.append(paragraphBreak);
    text.append("Daher verbleiben noch 100% -").append(p).append("% = ").append(r);
    text.append(words.shareRemaining);
    text.append(paragraphBreak);
    text.append(r).append(words.remainingOther).append(maxM);
    text.append(" DM in Stufe ").append(level.name).append(") betragen ").append(a).append(" DM.");
    return {DialogKind::Information, text};
}

}  // namespace kerbolin
