#include "fpu_guard.h"

#include <fpu_control.h>

namespace kerbolin {

namespace {
constexpr fpu_control_t fields = 0x0F3F;  // precision, rounding and mask bits
constexpr fpu_control_t wanted = _FPU_EXTENDED | _FPU_RC_NEAREST | 0x003F;
}  // namespace

FpuGuard::FpuGuard() {
    fpu_control_t cw;
    _FPU_GETCW(cw);
    saved_ = static_cast<std::uint16_t>(cw);
    // The program runs so already; only a foreign caller pays for the switch.
    if ((cw & fields) != wanted) {
        cw = static_cast<fpu_control_t>((cw & ~fields) | wanted);
        _FPU_SETCW(cw);
    }
}

FpuGuard::~FpuGuard() {
    __asm__ volatile("fnclex");
    if ((saved_ & fields) != wanted) {
        fpu_control_t cw = saved_;
        _FPU_SETCW(cw);
    }
}

}  // namespace kerbolin
