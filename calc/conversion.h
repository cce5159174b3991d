#pragma once
// The combination rule: whatever share of one maximum is used, the same
// share of the other is lost.

#include <array>
#include <string>
#include <string_view>

#include "care_level.h"
#include "extended.h"
#include "six_byte_real.h"

namespace kerbolin {

// (1 − amount / L) × M with L and M the direction's limit and other maximum,
// each operation rounded once in extended precision.
Extended remainingAmount(Direction direction, SixByteReal amount, const CareLevel& level);

// amount > L, compared exactly.
bool isOverLimit(Direction direction, SixByteReal amount, const CareLevel& level);

// What a result label shows: "nicht möglich" or the remainder at width 6
// with 2 decimals followed by " DM" (Windows-1252). Raises
// FloatingPointOverflow for an amount beyond the six-byte range.
std::string resultText(Direction direction, std::string_view amountText, const CareLevel& level);

// The result texts of levels I, II and III, from one parse of the text.
std::array<std::string, 3> resultTexts(Direction direction, std::string_view amountText);

}  // namespace kerbolin
