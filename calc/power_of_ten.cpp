#include "power_of_ten.h"

#include <cstdlib>

namespace kerbolin {

// Each entry is the correctly rounded value, written exactly in hexadecimal;
// squaring the smaller entries instead would be off in the last bits.
constinit const std::array<Extended, 10> powersOfTenTable{
    exactly(0xBEBC200000000000, -37),    // 10^8
    exactly(0x8E1BC9BF04000000, -10),    // 10^16
    exactly(0x9DC5ADA82B70B59E, 43),     // 10^32
    exactly(0xC2781F49FFCFA6D5, 149),    // 10^64
    exactly(0x93BA47C980E98CE0, 362),    // 10^128
    exactly(0xAA7EEBFB9DF9DE8E, 787),    // 10^256
    exactly(0xE319A0AEA60E91C7, 1637),   // 10^512
    exactly(0xC976758681750C17, 3338),   // 10^1024
    exactly(0x9E8B3B5DC53D5DE5, 6740),   // 10^2048
    exactly(0xC46052028A20979B, 13543),  // 10^4096
};

Extended scaleByLargePowerOfTen(Extended v, int n) {
    constexpr int largestStep = 4096;
    if (n > largestStep) {
        v = v * powersOfTenTable[9];
        n -= largestStep;
    } else if (n < -largestStep) {
        v = v / powersOfTenTable[9];
        n += largestStep;
    }
    if (n == 0) return v;

    // For m below 28 this builds the same exact P as the inline table.
    const int m = std::abs(n);
    Extended p = exactPowersOfTen[m % 8];
    const int eights = m / 8;
    for (int i = 0; i < 10; ++i) {
        if ((eights >> i) & 1) p = p * powersOfTenTable[i];
    }
    return n > 0 ? v * p : v / p;
}

}  // namespace kerbolin
