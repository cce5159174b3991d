#pragma once
// The decimal exponent k from which the formatter scales a value to its 18
// digits: the binary exponent times log10(2) cut to 16 bits, so that k is
// never above the true decimal exponent and at most one below it.

#include <array>

#include "extended.h"

namespace kerbolin {

inline constexpr int log10Of2In16Bits = 19728;  // log10(2) × 2^16, cut

// The estimate for a binary exponent E: floor(E × 19728 / 2^16).
constexpr int decimalExponentOf(int binaryExponent) { return (binaryExponent * log10Of2In16Bits) >> 16; }

// The smallest binary exponent whose estimate is k.
constexpr int firstBinaryExponentOf(int k) {
    const int scaled = k * 65536;  // ceil(scaled / 19728); C++ division rounds toward zero
    return scaled > 0 ? (scaled + log10Of2In16Bits - 1) / log10Of2In16Bits : scaled / log10Of2In16Bits;
}

// The estimate for a magnitude that is finite and not 0.
//
// Where taking the value apart waits for it to pass through memory (the
// x87), the usual magnitudes find it by comparisons with the powers of
// two at which it steps up: the processor predicts their outcome and goes
// on scaling meanwhile, while a value taken apart holds everything after
// it up until it arrives.
inline int decimalExponentEstimate(Extended magnitude) {
    if constexpr (takingApartIsSlow) {
        constexpr int lowest = 0;
        constexpr int highest = 5;  // from one to about a million
        static constexpr auto stepsUp = [] {
            std::array<Extended, highest - lowest + 2> steps{};
            for (int k = lowest; k <= highest + 1; ++k)
                steps[static_cast<std::size_t>(k - lowest)] = exactly(1, firstBinaryExponentOf(k));
            return steps;
        }();
        if (magnitude >= stepsUp.front() && magnitude < stepsUp.back()) {
            int k = lowest;
            while (magnitude >= stepsUp[static_cast<std::size_t>(k - lowest + 1)]) ++k;
            return k;
        }
    }
    return decimalExponentOf(binaryExponent(magnitude));
}

}  // namespace kerbolin
