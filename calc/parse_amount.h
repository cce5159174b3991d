#pragma once
// From an amount text (as typed, Windows-1252) to a six-byte real.

#include <optional>
#include <string_view>

#include "extended.h"
#include "six_byte_real.h"

namespace kerbolin {

// An amount text holds at most this many characters; longer texts are read
// only up to it.
inline constexpr std::size_t maxAmountTextLength = 255;

// Scans text as a decimal number (leading blanks, one sign, digits with an
// optional point, an optional exponent "E±digits" or "E±$hex"); nothing may
// follow. Returns nothing for a text that is not entirely such a number or
// whose value is beyond the extended range.
std::optional<Extended> scanAmount(std::string_view text);

// scanAmount rounded to a six-byte real; a text that does not scan is 0.
// Only the first maxAmountTextLength characters are read. Raises
// FloatingPointOverflow for a value beyond the six-byte range.
SixByteReal parseAmount(std::string_view text);

}  // namespace kerbolin
