#pragma once
// The rules that keep typed text close to a DM amount with two decimals.

#include <optional>
#include <string>
#include <string_view>

namespace kerbolin {

// The character a typed character becomes: a comma becomes a point,
// control characters and "1234567890." pass, anything else becomes the
// null character, which swallows the keystroke.
char filterKey(char typed);

// The text cut to at most two characters after its first point, or nothing
// when it need not be cut.
std::optional<std::string> cutToTwoDecimals(std::string_view text);

}  // namespace kerbolin
