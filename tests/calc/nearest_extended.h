#pragma once
// Test constants written as decimals: the extended value nearest to a
// decimal text, worked out in exact rationals, independent of the scanner
// under test and of what a long double is on the machine running the tests.

#include <string_view>

#include "extended.h"

namespace kerbolin::test {

// The extended value nearest to text ("[-]digits[.digits][e[±]digits]"),
// ties to even, subnormals included; beyond the largest value, infinity.
Extended nearest(std::string_view text);

}  // namespace kerbolin::test
