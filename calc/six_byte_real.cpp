#include "six_byte_real.h"

namespace kerbolin {

FloatingPointOverflow::FloatingPointOverflow()
    : std::runtime_error(
          "\xDC"
          "berlauf bei Gleitkomma-Operation") {}

SixByteReal toSixByteRealByTakingApart(Extended v) {
    if (isNaN(v) || isInfinite(v)) throw FloatingPointOverflow();
    if (v == 0) return {};
    return roundPartsToSixByteReal(decompose(v));
}

Extended fromSixByteReal(SixByteReal r) {
    const std::uint64_t biased = r.bits & 0xFF;
    if (biased == 0) return 0;
    const std::uint64_t significand =
        (std::uint64_t{1} << SixByteReal::fractionBits) | ((r.bits >> 8) & SixByteReal::fractionMask);
    // A 40-bit integer converts exactly; scaling by a power of two is exact too.
    const Extended magnitude =
        scaleByPowerOfTwo(static_cast<Extended>(significand),
                          static_cast<int>(biased) - SixByteReal::exponentBias - SixByteReal::fractionBits);
    return (r.bits >> SixByteReal::signBit & 1) ? -magnitude : magnitude;
}

}  // namespace kerbolin
