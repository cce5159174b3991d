#pragma once
// The six-byte real (six_byte_real_parts.h) and the two ways between it and
// the extended value.

#include "extended.h"
#include "six_byte_real_parts.h"

// SixByteReal toSixByteReal(Extended v): rounds v to 40 significant bits,
// half away from zero. Magnitudes below 2^-128 become zero; from
// 2^127 − 2^86 on (and for infinities and NaN) FloatingPointOverflow is
// raised. Every typed amount passes through it, so each backend defines it
// inline, in the way that is quickest there.
#include "six_byte_real_backend.h"

namespace kerbolin {

// The exact extended value of a six-byte real.
Extended fromSixByteReal(SixByteReal r);

}  // namespace kerbolin
