#pragma once
// Scaling an extended value by a power of ten, the way the scanner and the
// fixed formatter need it: with the correctly rounded table 10^(8·2^i).

#include <array>
#include <cstdint>

#include "extended.h"

namespace kerbolin {

// T[i] is the extended value nearest to 10^(8·2^i), i = 0 … 9.
extern const std::array<Extended, 10> powersOfTenTable;

// 10^0 … 10^27: exact in 64 bits.
inline constexpr int exactPowerCount = 28;
inline constexpr std::array<Extended, exactPowerCount> exactPowersOfTen = [] {
    // 10^i = 5^i × 2^i, and 5^27 still fits 64 bits.
    std::array<Extended, exactPowerCount> p{};
    std::uint64_t fivePower = 1;
    for (int i = 0; i < exactPowerCount; ++i, fivePower *= 5) p[static_cast<std::size_t>(i)] = exactly(fivePower, i);
    return p;
}();

// v × 10^n with P = 10^|n| built from the table, P and the final product
// or quotient each rounded once per step.
Extended scaleByLargePowerOfTen(Extended v, int n);

// v × 10^n, rounded step by step as the scanner and formatter define it.
// Up to 10^27 the power itself is exact, so only the last step rounds; that
// common case is inline.
inline Extended scaleByPowerOfTen(Extended v, int n) {
    if (n >= 0 && n < exactPowerCount) return v * exactPowersOfTen[n];
    if (n < 0 && n > -exactPowerCount) return v / exactPowersOfTen[-n];
    return scaleByLargePowerOfTen(v, n);
}

}  // namespace kerbolin
