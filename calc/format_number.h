#pragma once
// From numbers to the texts the user reads.

#include <cstdint>
#include <string>

#include "extended.h"

namespace kerbolin {

// v with `decimals` digits after the point (0 to 18; more count as 18),
// rounded half up on its 18-digit decimal expansion, blank-padded on the
// left to `width` and never cut. Values of 10^36 and more are written in
// exponent form. Never fails.
std::string formatFixed(Extended v, int width, int decimals);

// The longest text that formatFixed writes before any blanks in front.
inline constexpr std::size_t maxFixedLength = 56;

// formatFixed's text without the blanks in front, written to out (which
// holds maxFixedLength characters); returns its length. For callers that
// put more around the number and want to build their text only once.
std::size_t writeFixed(char* out, Extended v, int decimals);

// The decimal digits of value, with "-" in front when negative.
std::string formatInteger(std::int32_t value);

}  // namespace kerbolin
