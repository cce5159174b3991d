#pragma once
// The amounts every core benchmark runs over, natively and in WebAssembly.

#include <cstdio>

#include "core_backend.h"

namespace corebench {

// Amounts as users type them: whole DM, DM with one or two decimals, spread
// over the ranges of both directions.
inline Workload typicalWorkload() {
    Workload w;
    char buffer[32];
    for (int i = 0; i < 4096; ++i) {
        const long cents = (i * 7919L) % 280001;  // a stride that visits the range evenly
        switch (i % 3) {
        case 0: std::snprintf(buffer, sizeof buffer, "%ld", cents / 100); break;
        case 1: std::snprintf(buffer, sizeof buffer, "%ld.%ld", cents / 100, cents % 100 / 10); break;
        default: std::snprintf(buffer, sizeof buffer, "%ld.%02ld", cents / 100, cents % 100); break;
        }
        w.amountTexts.emplace_back(buffer);
        w.allowanceToInKind.push_back(i % 2 != 0);
    }
    return w;
}

}  // namespace corebench
