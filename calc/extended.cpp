#include "extended.h"

#include <fpu_control.h>

namespace kerbolin {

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

}  // namespace kerbolin
