#pragma once
// On the x87 the arithmetic depends on the control word.

#include "fpu_guard.h"

namespace kerbolin {

// Held by scanning and formatting: their own settings, whatever the caller's.
using ArithmeticGuard = FpuGuard;

// Held around the operations of a whole result. The x87 runs them as the
// program set it at start-up; reading the control word once more per result
// would only cost time.
class OperationsGuard {
public:
    OperationsGuard() {}  // user-provided: a guard held for its scope is not "unused"
};

}  // namespace kerbolin
