#pragma once
// The x87 control word the arithmetic needs: 64-bit precision, round to
// nearest, every exception masked. Setting it at start-up and the guard's
// check of it must agree bit for bit, or the guard's fast path silently
// stops applying; so it is defined here once.

#include <fpu_control.h>

namespace kerbolin::x87 {

// The precision, rounding and exception-mask fields of the control word.
inline constexpr fpu_control_t controlFields = 0x0F3F;
inline constexpr fpu_control_t wantedControl = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM |
                                               _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
static_assert((wantedControl & ~controlFields) == 0);

inline fpu_control_t controlWord() {
    fpu_control_t cw;
    _FPU_GETCW(cw);
    return cw;
}

inline void setControlWord(fpu_control_t cw) { _FPU_SETCW(cw); }

inline bool isWanted(fpu_control_t cw) { return (cw & controlFields) == wantedControl; }

// cw with its arithmetic fields set as wanted, the other bits kept.
constexpr fpu_control_t withWantedFields(fpu_control_t cw) {
    return static_cast<fpu_control_t>((cw & ~controlFields) | wantedControl);
}

}  // namespace kerbolin::x87
