#pragma once
// The extended value in which every calculation is done: the 80-bit
// double-extended format with a 64-bit significand, exponents from −16382
// to 16383 with subnormals below, each operation rounding once to nearest
// with ties to even.
//
// The build picks one backend (KERBOLIN_ARITHMETIC; calc/CMakeLists.txt
// says which exist), each in its own folder and reached through the include
// path. Each provides the type Extended with + − × ÷, unary minus, the
// comparisons and conversions from integers, and these functions:
//
//   bool initFloatingPoint();              set up once at start-up; false if it cannot be
//   constexpr Extended exactly(uint64 s, int e);  s × 2^e, for values the format holds
//   Extended quietNaN();  Extended infinity();
//   bool isNaN(v);  bool isInfinite(v);  bool signBit(v);  Extended absoluteValue(v);
//   Extended roundToWhole(v);              to nearest, ties to even
//   int64 roundToInteger(v);               the same as an integer, for |v| < 2^63
//   Extended scaleByPowerOfTwo(v, n);      v × 2^n, rounded once
//   int binaryExponent(v);                 E with 2^E ≤ |v| < 2^(E+1), v finite and not 0
//   ExtendedParts decompose(v);            v finite and not 0
//
// and, in arithmetic_guard.h, ArithmeticGuard, which scanning and formatting
// hold while they compute, so that they run as required whatever the caller
// has set and leave the caller's settings as they were, and OperationsGuard,
// held around the operations of a whole result where that saves time.
// What is quickest differs between backends for two steps every amount and
// result takes: six_byte_real_backend.h defines toSixByteReal and
// decimal_exponent_backend.h decimalExponentEstimate for each.
//
// Constants are built with exactly() or from integers, never from a
// long double literal: off x86 a long double is another format.

#include "extended_backend.h"
