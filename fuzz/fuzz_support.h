#pragma once
// What the fuzz targets share: a check that stops the run (libFuzzer then
// keeps the input that broke it), and exact rational values of extended
// numbers and of formatted texts, to judge a result against the truth.

#include <gmpxx.h>

#include <optional>
#include <string_view>

#include "extended.h"

namespace kerbolin::fuzz {

// Aborts with the property's name when it does not hold.
void require(bool holds, const char* property);

// The exact value of a finite extended number.
mpq_class exactValue(Extended v);

// The exact value of a text written by formatFixed (blanks in front, then
// the fixed form "-123.45" or the exponent form " 1.23…E+0036"); nothing when
// the text has neither form.
std::optional<mpq_class> valueOfFormatted(std::string_view text);

// 10^n as an exact rational, n of either sign.
mpq_class powerOfTen(int n);

}  // namespace kerbolin::fuzz
