#pragma once
// The explanation of one result in German sentences, and the kind of
// dialog that shows it.

#include <string>
#include <string_view>

#include "care_level.h"

namespace kerbolin {

enum class DialogKind { Warning, Information };

struct Explanation {
    DialogKind kind;
    std::string text;  // Windows-1252; paragraphs separated by two CR characters
};

// For InKindToAllowance the care-allowance explanation, for
// AllowanceToInKind the benefit-in-kind explanation. Raises
// FloatingPointOverflow for an amount beyond the six-byte range.
Explanation explanation(Direction direction, std::string_view amountText, const CareLevel& level);

}  // namespace kerbolin
