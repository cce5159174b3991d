#pragma once
// Scaling an extended value by a power of ten, the way the scanner and the
// fixed formatter need it: with the correctly rounded table 10^(8·2^i).

#include <array>

#include "extended.h"

namespace kerbolin {

// T[i] is the extended value nearest to 10^(8·2^i), i = 0 … 9.
extern const std::array<Extended, 10> powersOfTenTable;

// v × 10^n, rounded step by step as the scanner and formatter define it.
Extended scaleByPowerOfTen(Extended v, int n);

}  // namespace kerbolin
