#include "six_byte_real.h"

namespace kerbolin {

namespace {

constexpr int exponentBias = SixByteReal::exponentBias;
constexpr int fractionBits = SixByteReal::fractionBits;
constexpr std::uint64_t fractionMask = SixByteReal::fractionMask;
constexpr std::uint64_t signBitMask = std::uint64_t{1} << SixByteReal::signBit;
// Of the 64 significand bits of an extended value, the top 40 are kept.
constexpr int droppedBits = 64 - (fractionBits + 1);

}  // namespace

FloatingPointOverflow::FloatingPointOverflow()
    : std::runtime_error(
          "\xDC"
          "berlauf bei Gleitkomma-Operation") {}

SixByteReal toSixByteRealFromParts(Extended v) {
    if (isNaN(v) || isInfinite(v)) throw FloatingPointOverflow();
    if (v == 0) return {};
    auto [negative, exponent, significand] = decompose(v);
    if (exponent <= -exponentBias) return {};
    if (exponent >= 127) throw FloatingPointOverflow();

    // Half away from zero: only the first dropped bit decides.
    std::uint64_t kept = significand >> droppedBits;
    kept += (significand >> (droppedBits - 1)) & 1;
    if (kept >> (fractionBits + 1)) {  // carried into a new leading bit
        kept >>= 1;
        ++exponent;
        if (exponent >= 127) throw FloatingPointOverflow();
    }
    const std::uint64_t biased = static_cast<std::uint64_t>(exponent + exponentBias);
    return {biased | (kept & fractionMask) << 8 | (negative ? signBitMask : 0)};
}

Extended fromSixByteReal(SixByteReal r) {
    const std::uint64_t biased = r.bits & 0xFF;
    if (biased == 0) return 0;
    const std::uint64_t significand = (std::uint64_t{1} << fractionBits) | ((r.bits >> 8) & fractionMask);
    // A 40-bit integer converts exactly; scaling by a power of two is exact too.
    const Extended magnitude =
        scaleByPowerOfTwo(static_cast<Extended>(significand), static_cast<int>(biased) - exponentBias - fractionBits);
    return (r.bits & signBitMask) ? -magnitude : magnitude;
}

}  // namespace kerbolin
