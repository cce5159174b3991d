#pragma once
// On the x87 the arithmetic depends on the control word.

#include "fpu_guard.h"

namespace kerbolin {

using ArithmeticGuard = FpuGuard;

}  // namespace kerbolin
