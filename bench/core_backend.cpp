// The core benchmark's adapter to one copy of the core; compiled once per
// backend (CORE_BENCH_BACKEND names the object).

#include "core_backend.h"

#include <cstdio>

#include "conversion.h"
#include "format_number.h"
#include "parse_amount.h"

namespace corebench {
namespace {

using kerbolin::Direction;
using kerbolin::Extended;

// Borrowed from the caller of prepare, so that Workload must outlive the runs; they dereference it
// unchecked and need prepare to have succeeded.
const Workload* workload = nullptr;
// Entry i belongs to amountTexts[i]. These are unrounded remainders, so formatResults times
// formatting alone.
std::vector<Extended> typicalResults;

Direction directionOf(std::size_t i) {
    return workload->allowanceToInKind[i] ? Direction::AllowanceToInKind : Direction::InKindToAllowance;
}

bool prepare(const Workload& w) {
    if (!kerbolin::initFloatingPoint()) return false;
    workload = &w;
    typicalResults.clear();
    // Levels rotate with the index. Text 1 of the typical workload, "79.1", is an allowance at
    // level II: (1 - 79.1 / 800) * 1800 = 1622.025.
    for (std::size_t i = 0; i < w.amountTexts.size(); ++i)
        typicalResults.push_back(kerbolin::remainingAmount(directionOf(i), kerbolin::parseAmount(w.amountTexts[i]),
                                                           kerbolin::careLevels[i % 3]));
    return true;
}

std::size_t formatResults(std::size_t start, std::size_t count) {
    std::size_t sum = 0;
    // Start may exceed the size and wraps round, but the list must not be empty, since its size is
    // the divisor.
    for (std::size_t n = 0, i = start % typicalResults.size(); n < count; ++n, i = (i + 1) % typicalResults.size())
        sum += kerbolin::formatFixed(typicalResults[i], 6, 2).size();
    return sum;
}

std::size_t parseAmounts(std::size_t start, std::size_t count) {
    const auto& texts = workload->amountTexts;
    std::size_t sum = 0;
    for (std::size_t n = 0, i = start % texts.size(); n < count; ++n, i = (i + 1) % texts.size())
        sum += kerbolin::parseAmount(texts[i]).bits & 0xFF;
    return sum;
}

std::size_t resultTexts(std::size_t start, std::size_t count) {
    const auto& texts = workload->amountTexts;
    std::size_t sum = 0;
    // Each operation builds all three texts, though only the last one's length is summed.
    for (std::size_t n = 0, i = start % texts.size(); n < count; ++n, i = (i + 1) % texts.size())
        sum += kerbolin::resultTexts(directionOf(i), texts[i])[2].size();
    return sum;
}

std::size_t sweep() {
    char text[32];
    std::size_t amounts = 0;
    std::size_t sum = 0;
    for (Direction direction : {Direction::InKindToAllowance, Direction::AllowanceToInKind}) {
        for (const kerbolin::CareLevel& level : kerbolin::careLevels) {
            // Counting whole cents keeps the steps exact, and both ends are included: a limit of
            // 750 gives 75001 amounts, the six ranges together 785006.
            for (long c = 0; c <= 100L * kerbolin::limitOf(direction, level); ++c, ++amounts) {
                std::snprintf(text, sizeof text, "%ld.%02ld", c / 100, c % 100);
                sum += kerbolin::resultText(direction, text, level).size();
            }
        }
    }
    // Testing the sum ties the returned count to the texts produced.
    return sum > 0 ? amounts : 0;
}

}  // namespace

// The order must follow CoreBackend's fields: three of these functions share one signature, so a
// swap would still compile.
extern const CoreBackend CORE_BENCH_BACKEND{
    CORE_BENCH_BACKEND_NAME, prepare, formatResults, parseAmounts, resultTexts, sweep,
};

}  // namespace corebench
