#include "six_byte_real.h"

#include <cmath>

namespace kerbolin {

namespace {

constexpr int exponentBias = 129;
constexpr int fractionBits = 39;
constexpr std::uint64_t fractionMask = (std::uint64_t{1} << fractionBits) - 1;
// Of the 64 significand bits of an extended value, the top 40 are kept.
constexpr int droppedBits = 64 - (fractionBits + 1);

}  // namespace

FloatingPointOverflow::FloatingPointOverflow()
    : std::runtime_error("\xDC" "berlauf bei Gleitkomma-Operation") {}

SixByteReal toSixByteReal(Extended v) {
    if (std::isnan(v) || std::isinf(v)) throw FloatingPointOverflow();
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

    SixByteReal r;
    r.bytes[0] = static_cast<std::uint8_t>(exponent + exponentBias);
    const std::uint64_t fraction = kept & fractionMask;
    for (int i = 0; i < 5; ++i) r.bytes[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
    if (negative) r.bytes[5] |= 0x80;
    return r;
}

Extended fromSixByteReal(SixByteReal r) {
    if (r.bytes[0] == 0) return 0;
    std::uint64_t fraction = 0;
    for (int i = 0; i < 5; ++i) fraction |= std::uint64_t{r.bytes[1 + i]} << (8 * i);
    const bool negative = (fraction >> fractionBits) & 1;
    fraction &= fractionMask;
    const std::uint64_t significand = ((std::uint64_t{1} << fractionBits) | fraction) << droppedBits;
    return compose(negative, r.bytes[0] - exponentBias, significand);
}

}  // namespace kerbolin
