#pragma once
// With MPFR the arithmetic depends on the thread's exponent range.

#include "exponent_range_guard.h"

namespace kerbolin {

using ArithmeticGuard = ExponentRangeGuard;

}  // namespace kerbolin
