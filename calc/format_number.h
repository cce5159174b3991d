#pragma once
// From numbers to the texts the user reads.

#include <cstdint>
#include <string>
#include <string_view>

#include "extended.h"

namespace kerbolin {

// v with `decimals` digits after the point (0 to 18; more count as 18),
// rounded half up on its 18-digit decimal expansion, blank-padded on the
// left to `width` and never cut, then `suffix`. Values of 10^36 and more
// are written in exponent form. Never fails.
std::string formatFixed(Extended v, int width, int decimals, std::string_view suffix = {});

// The decimal digits of value, with "-" in front when negative.
std::string formatInteger(std::int32_t value);

}  // namespace kerbolin
