// The conversion core against the C library doing the same job, measured in
// one run so that the ratios at the end compare like with like.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "conversion.h"
#include "extended.h"
#include "format_number.h"
#include "parse_amount.h"

using namespace kerbolin;

namespace {

// Amounts as users type them: whole DM, DM with one or two decimals, spread
// over the ranges of both directions.
const std::vector<std::string>& typicalAmountTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        char buffer[32];
        for (int i = 0; i < 4096; ++i) {
            const long cents = (i * 7919L) % 280001;  // a stride that visits the range evenly
            switch (i % 3) {
            case 0: std::snprintf(buffer, sizeof buffer, "%ld", cents / 100); break;
            case 1: std::snprintf(buffer, sizeof buffer, "%ld.%ld", cents / 100, cents % 100 / 10); break;
            default: std::snprintf(buffer, sizeof buffer, "%ld.%02ld", cents / 100, cents % 100); break;
            }
            t.emplace_back(buffer);
        }
        return t;
    }();
    return texts;
}

Direction directionFor(std::size_t i) { return i % 2 ? Direction::AllowanceToInKind : Direction::InKindToAllowance; }

// The values the result labels format: remainders of the typical amounts.
const std::vector<Extended>& typicalResults() {
    static const std::vector<Extended> values = [] {
        std::vector<Extended> v;
        const auto& texts = typicalAmountTexts();
        for (std::size_t i = 0; i < texts.size(); ++i)
            v.push_back(remainingAmount(directionFor(i), parseAmount(texts[i]), careLevels[i % 3]));
        return v;
    }();
    return values;
}

void formatFixedAtLabelWidth(benchmark::State& state) {
    const auto& values = typicalResults();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatFixed(values[i], 6, 2));
        i = (i + 1) % values.size();
    }
}
BENCHMARK(formatFixedAtLabelWidth);

void snprintfAtLabelWidth(benchmark::State& state) {
    const auto& values = typicalResults();
    std::size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        // A std::string as formatFixed returns one, so both pay for the result text.
        benchmark::DoNotOptimize(std::string(buffer, std::snprintf(buffer, sizeof buffer, "%6.2Lf", values[i])));
        i = (i + 1) % values.size();
    }
}
BENCHMARK(snprintfAtLabelWidth);

void parseAmountTypical(benchmark::State& state) {
    const auto& texts = typicalAmountTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parseAmount(texts[i]));
        i = (i + 1) % texts.size();
    }
}
BENCHMARK(parseAmountTypical);

void strtoldTypical(benchmark::State& state) {
    const auto& texts = typicalAmountTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::strtold(texts[i].c_str(), nullptr));
        i = (i + 1) % texts.size();
    }
}
BENCHMARK(strtoldTypical);

void resultTextsOneDirection(benchmark::State& state) {
    const auto& texts = typicalAmountTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(resultTexts(directionFor(i), texts[i]));
        i = (i + 1) % texts.size();
    }
}
BENCHMARK(resultTextsOneDirection);

// Every cent amount of all six level/direction ranges, as typed text, through
// resultText: what the exhaustive test checks, timed as a whole.
void exhaustiveSweep(benchmark::State& state) {
    char text[32];
    for (auto _ : state) {
        long amounts = 0;
        for (Direction direction : {Direction::InKindToAllowance, Direction::AllowanceToInKind}) {
            for (const CareLevel& level : careLevels) {
                for (long c = 0; c <= 100L * limitOf(direction, level); ++c, ++amounts) {
                    std::snprintf(text, sizeof text, "%ld.%02ld", c / 100, c % 100);
                    benchmark::DoNotOptimize(resultText(direction, text, level));
                }
            }
        }
        state.counters["amounts"] = static_cast<double>(amounts);
    }
}
BENCHMARK(exhaustiveSweep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Prints as usual and keeps each benchmark's time per iteration (the median
// when repetitions are asked for) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nanoseconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median) fromMedian_[name] = true;
            else if (run.run_type == Run::RT_Aggregate || fromMedian_[name]) continue;
            nanoseconds[name] = run.GetAdjustedRealTime() * unitInNanoseconds(run.time_unit);
        }
    }

private:
    std::map<std::string, bool> fromMedian_;

    static double unitInNanoseconds(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kSecond: return 1e9;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        default: return 1;
        }
    }
};

void printRatio(const RatioReporter& r, const char* what, const char* a, const char* b, const char* target) {
    if (!r.nanoseconds.count(a) || !r.nanoseconds.count(b)) return;
    std::printf("%-52s %7.3f   (%s)\n", what, r.nanoseconds.at(a) / r.nanoseconds.at(b), target);
}

}  // namespace

int main(int argc, char** argv) {
    if (!initFloatingPoint()) return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nRatios of this run (time / time):\n");
    printRatio(reporter, "formatFixed(v, 6, 2) / snprintf(\"%6.2Lf\")", "formatFixedAtLabelWidth",
               "snprintfAtLabelWidth", "target at most 1/6 = 0.167");
    printRatio(reporter, "parseAmount / strtold", "parseAmountTypical", "strtoldTypical", "target at most 1/2.5 = 0.4");
    printRatio(reporter, "resultTexts (one direction) / snprintf(\"%6.2Lf\")", "resultTextsOneDirection",
               "snprintfAtLabelWidth", "target at most 0.7");
    if (reporter.nanoseconds.count("exhaustiveSweep"))
        std::printf("%-52s %7.1f ms\n", "exhaustive sweep of all six ranges (785006 amounts)",
                    reporter.nanoseconds.at("exhaustiveSweep") / 1e6);
    return 0;
}
