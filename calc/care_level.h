#pragma once
// The three care levels with their two benefit maxima, and the two
// directions in which one benefit is converted into the other.

#include <array>
#include <cstdint>
#include <string_view>

namespace kerbolin {

struct CareLevel {
    std::string_view name;          // "I", "II", "III"
    std::int16_t inKindMaximum;     // benefits in kind, whole DM
    std::int16_t allowanceMaximum;  // care allowance, whole DM
};

inline constexpr std::array<CareLevel, 3> careLevels{{
    {"I", 750, 400},
    {"II", 1800, 800},
    {"III", 2800, 1300},
}};

enum class Direction {
    InKindToAllowance,  // amount of benefits in kind → remaining care allowance
    AllowanceToInKind,  // amount of care allowance → remaining benefits in kind
};

// The maximum that the input amount is measured against.
constexpr std::int16_t limitOf(Direction direction, const CareLevel& level) {
    return direction == Direction::InKindToAllowance ? level.inKindMaximum : level.allowanceMaximum;
}

// The maximum of the other benefit, of which the remainder is shown.
constexpr std::int16_t otherMaximumOf(Direction direction, const CareLevel& level) {
    return direction == Direction::InKindToAllowance ? level.allowanceMaximum : level.inKindMaximum;
}

}  // namespace kerbolin
