#pragma once
// One copy of the core per arithmetic backend in the core benchmark, each
// in its own namespace; only plain types cross this interface.

#include <cstddef>
#include <string>
#include <vector>

namespace corebench {

// Amounts as users type them, with the direction of each.
struct Workload {
    std::vector<std::string> amountTexts;
    std::vector<bool> allowanceToInKind;
};

struct CoreBackend {
    const char* name;
    // Sets the arithmetic up and computes the typical results (the values
    // the result labels format) from the workload; false if it cannot.
    bool (*prepare)(const Workload& workload);
    // Each runs `count` operations over the workload, from `start` on, and
    // returns a sum of what they produced, so that none can be left out.
    std::size_t (*formatResults)(std::size_t start, std::size_t count);  // formatFixed(v, 6, 2)
    std::size_t (*parseAmounts)(std::size_t start, std::size_t count);
    std::size_t (*resultTexts)(std::size_t start, std::size_t count);  // the three labels of one direction
    // Every cent amount of the six level/direction ranges through resultText;
    // returns how many amounts.
    std::size_t (*sweep)();
};

extern const CoreBackend x87Backend;
extern const CoreBackend mpfrBackend;

}  // namespace corebench
