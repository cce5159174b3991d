#pragma once
// The extended value in which every calculation is done: the 80-bit
// double-extended format with a 64-bit significand, exponents from −16382
// to 16383 with subnormals below, each operation rounding once to nearest
// with ties to even.
//
// The build picks one backend (KERBOLIN_ARITHMETIC; calc/CMakeLists.txt
// says which exist), each in its own folder and reached through the include
// path: the type Extended and its functions in extended_backend.h, the
// guards in arithmetic_guard.h, and toSixByteReal and
// decimalExponentEstimate in six_byte_real_backend.h and
// decimal_exponent_backend.h. What each provides is the concept
// ExtendedBackend in backend_contract.cpp, which every build checks.

#include "extended_backend.h"
