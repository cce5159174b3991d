#include "extended.h"

#include <bit>
#include <fpu_control.h>

namespace kerbolin {

namespace {

// The memory image of an x87 extended value on x86-64 (16 bytes, of which
// the last 6 are padding).
struct ExtendedBits {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::uint16_t padding[3];
};
static_assert(sizeof(ExtendedBits) == sizeof(Extended));

constexpr int exponentBias = 16383;

}  // namespace

bool initFloatingPoint() {
    // Every exception masked, 64-bit precision, round to nearest.
    constexpr fpu_control_t wanted = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM |
                                     _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
    constexpr fpu_control_t fields = 0x0F3F;  // precision, rounding and mask bits
    fpu_control_t cw;
    _FPU_GETCW(cw);
    cw = static_cast<fpu_control_t>((cw & ~fields) | wanted);
    _FPU_SETCW(cw);
    fpu_control_t check;
    _FPU_GETCW(check);
    return (check & fields) == wanted;
}

ExtendedParts decompose(Extended v) {
    const auto bits = std::bit_cast<ExtendedBits>(v);
    const bool negative = (bits.signAndExponent & 0x8000) != 0;
    const int biased = bits.signAndExponent & 0x7FFF;
    std::uint64_t significand = bits.significand;
    if (biased != 0) return {negative, biased - exponentBias, significand};
    // Subnormal: normalise so that the top bit is set.
    const int shift = std::countl_zero(significand);
    return {negative, 1 - exponentBias - shift, significand << shift};
}

Extended compose(bool negative, int exponent, std::uint64_t significand) {
    ExtendedBits bits{};
    bits.significand = significand;
    bits.signAndExponent =
        static_cast<std::uint16_t>((negative ? 0x8000 : 0) | ((exponent + exponentBias) & 0x7FFF));
    return std::bit_cast<Extended>(bits);
}

}  // namespace kerbolin
