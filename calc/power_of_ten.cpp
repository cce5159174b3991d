#include "power_of_ten.h"

#include <cstdlib>

namespace kerbolin {

// Each entry is the correctly rounded value, written exactly in hexadecimal;
// squaring the smaller entries instead would be off in the last bits.
const std::array<Extended, 10> powersOfTenTable{
    0xBEBC200000000000p-37L,    // 10^8
    0x8E1BC9BF04000000p-10L,    // 10^16
    0x9DC5ADA82B70B59Ep+43L,    // 10^32
    0xC2781F49FFCFA6D5p+149L,   // 10^64
    0x93BA47C980E98CE0p+362L,   // 10^128
    0xAA7EEBFB9DF9DE8Ep+787L,   // 10^256
    0xE319A0AEA60E91C7p+1637L,  // 10^512
    0xC976758681750C17p+3338L,  // 10^1024
    0x9E8B3B5DC53D5DE5p+6740L,  // 10^2048
    0xC46052028A20979Bp+13543L, // 10^4096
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
