#pragma once
// decimalExponentEstimate on MPFR: the binary exponent is one of the parts
// at hand. Included by decimal_exponent.h.

#include "decimal_exponent_of.h"
#include "extended.h"

namespace kerbolin {

inline int decimalExponentEstimate(Extended magnitude) { return decimalExponentOf(binaryExponent(magnitude)); }

}  // namespace kerbolin
