#pragma once
// Test constants written as decimals, and the exact model of the
// arithmetic: the extended value nearest to a decimal text or a rational,
// worked out in exact rationals, independent of the scanner
// under test and of what a long double is on the machine running the tests.

#include <gmp.h>

#include <string_view>

#include "extended.h"

namespace kerbolin::test {

// The extended value nearest to text ("[-]digits[.digits][e[±]digits]"),
// ties to even, subnormals included; beyond the largest value, infinity.
Extended nearest(std::string_view text);

// The extended value nearest to an exact rational, rounded the same way:
// one correctly rounded operation of the arithmetic.
Extended nearest(mpq_srcptr exact);

// v's exact value (v finite).
void setExact(mpq_ptr exact, Extended v);

}  // namespace kerbolin::test
