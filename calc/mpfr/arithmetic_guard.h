#pragma once
// With MPFR the arithmetic depends on the thread's exponent range.

#include "exponent_range_guard.h"

namespace kerbolin {

// Held by scanning and formatting: the extended range, whatever the caller's.
using ArithmeticGuard = ExponentRangeGuard;

// Held around the operations of a whole result: every operation sets the
// range itself when it is not set, and under one guard it is set once for
// all of them.
using OperationsGuard = ExponentRangeGuard;

}  // namespace kerbolin
