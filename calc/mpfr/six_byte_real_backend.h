#pragma once
// toSixByteReal on MPFR: the parts are at hand, so taking v apart costs
// only reading them. Included by six_byte_real.h.

#include "extended.h"
#include "six_byte_real_parts.h"

namespace kerbolin {

inline SixByteReal toSixByteReal(Extended v) { return toSixByteRealByTakingApart(v); }

}  // namespace kerbolin
