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

#include "fpu_settings.h"

namespace kerbolin {

class FpuGuard {
public:
    FpuGuard() : saved_(x87::controlWord()) {
        if (!x87::isWanted(saved_)) x87::setControlWord(x87::withWantedFields(saved_));
    }
    ~FpuGuard() {
        if (!x87::isWanted(saved_)) {
            std::feclearexcept(FE_ALL_EXCEPT);
            x87::setControlWord(saved_);
        }
    }
    FpuGuard(const FpuGuard&) = delete;
    FpuGuard& operator=(const FpuGuard&) = delete;

private:
    fpu_control_t saved_;
};

}  // namespace kerbolin
