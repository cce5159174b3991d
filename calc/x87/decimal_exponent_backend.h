#pragma once
// decimalExponentEstimate on the x87, where taking a value apart waits for
// it to pass through memory. The usual magnitudes find the estimate by
// comparisons with the powers of two at which it steps up: the processor
// predicts their outcome and goes on scaling meanwhile, while a value taken
// apart holds everything after it up until it arrives. Included by
// decimal_exponent.h.

#include <array>
#include <cstddef>

#include "decimal_exponent_of.h"
#include "extended.h"

namespace kerbolin {

inline int decimalExponentEstimate(Extended magnitude) {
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
    return decimalExponentOf(binaryExponent(magnitude));
}

}  // namespace kerbolin
