#pragma once
// Scanning and formatting run with every floating-point exception masked,
// 64-bit precision and round to nearest, whatever the caller has set, so
// that an overflow inside them only makes a text fail.
//
// When the caller's settings differ, the guard clears the exception flags
// raised meanwhile and restores those settings on return, so that no
// exception the caller unmasks fires on its next instruction. When they are
// already right (the program sets them once at start-up), the guard touches
// nothing: with every exception masked the sticky flags are harmless, and
// clearing them would cost more than a whole formatting.

#include <cfenv>
#include <cstdint>
#include <fpu_control.h>

namespace kerbolin {

class FpuGuard {
public:
    FpuGuard() {
        _FPU_GETCW(saved_);
        if (!isWanted(saved_)) setControlWord((saved_ & ~fields) | wanted);
    }
    ~FpuGuard() {
        if (!isWanted(saved_)) {
            std::feclearexcept(FE_ALL_EXCEPT);
            setControlWord(saved_);
        }
    }
    FpuGuard(const FpuGuard&) = delete;
    FpuGuard& operator=(const FpuGuard&) = delete;

private:
    static constexpr fpu_control_t fields = 0x0F3F;  // precision, rounding and mask bits
    static constexpr fpu_control_t wanted = _FPU_EXTENDED | _FPU_RC_NEAREST | 0x003F;

    static bool isWanted(fpu_control_t cw) { return (cw & fields) == wanted; }
    static void setControlWord(fpu_control_t cw) { _FPU_SETCW(cw); }

    fpu_control_t saved_;
};

}  // namespace kerbolin
