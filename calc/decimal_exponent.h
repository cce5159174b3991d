#pragma once
// The decimal exponent k from which the formatter scales a value to its 18
// digits: decimalExponentOf (decimal_exponent_of.h) of the value's binary
// exponent, never above the true decimal exponent and at most one below it.

#include "decimal_exponent_of.h"
#include "extended.h"

// int decimalExponentEstimate(Extended magnitude): the estimate for a
// magnitude that is finite and not 0, decimalExponentOf(binaryExponent(v)).
// The formatter asks for it on every value, so each backend defines it
// inline, in the way that is quickest there.
#include "decimal_exponent_backend.h"
