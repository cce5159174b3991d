// The conversion core on each arithmetic backend, against the C library
// doing the same job and against each other. Google Benchmark prints each
// figure on its own; then each pair is measured interleaved in this one
// run (A, B, A, B …) and printed as a table row (see bench/run):
//   row  figure  value  unit  floor  floor value  ratio  spread  goal
// with medians, the median of the per-pair ratios, and their min–max.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core_backend.h"
#include "workload.h"

using corebench::CoreBackend;
using corebench::typicalWorkload;
using corebench::Workload;

namespace {

const std::vector<const CoreBackend*>& backends() {
#ifdef CORE_BENCH_WITH_X87
    static const std::vector<const CoreBackend*> all{&corebench::x87Backend, &corebench::mpfrBackend};
#else
    static const std::vector<const CoreBackend*> all{&corebench::mpfrBackend};
#endif
    return all;
}

// What the C library is given to format and scan: the same remainders, in
// the C library's long double.
struct Floor {
    std::vector<long double> results;
    const std::vector<std::string>* texts;

    explicit Floor(const Workload& w) : texts(&w.amountTexts) {
        static constexpr int limits[2][3] = {{750, 1800, 2800}, {400, 800, 1300}};
        static constexpr int others[2][3] = {{400, 800, 1300}, {750, 1800, 2800}};
        for (std::size_t i = 0; i < w.amountTexts.size(); ++i) {
            const int d = w.allowanceToInKind[i] ? 1 : 0;
            const long double a = std::strtold(w.amountTexts[i].c_str(), nullptr);
            results.push_back((1 - a / limits[d][i % 3]) * others[d][i % 3]);
        }
    }

    // A std::string as formatFixed returns one, so both pay for the result text.
    std::size_t format(std::size_t start, std::size_t count) const {
        char buffer[64];
        std::size_t sum = 0;
        for (std::size_t n = 0, i = start % results.size(); n < count; ++n, i = (i + 1) % results.size())
            sum += std::string(buffer,
                               static_cast<std::size_t>(std::snprintf(buffer, sizeof buffer, "%6.2Lf", results[i])))
                       .size();
        return sum;
    }

    std::size_t scan(std::size_t start, std::size_t count) const {
        std::size_t sum = 0;
        for (std::size_t n = 0, i = start % texts->size(); n < count; ++n, i = (i + 1) % texts->size())
            sum += std::strtold((*texts)[i].c_str(), nullptr) > 0;
        return sum;
    }
};

using Run = std::function<std::size_t(std::size_t start, std::size_t count)>;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::size_t sink = 0;  // what the runs produced, printed at the end

// Times a and b in turn, `rounds` times each over `count` operations, and
// prints the row: a's and b's median time per operation (in `unit`), the
// median and min–max of the per-round ratios a/b.
void printPair(const std::string& figure, const std::string& floorName, const Run& a, const Run& b, std::size_t count,
               int rounds, const char* unit, double unitNanoseconds, const char* goal) {
    using Clock = std::chrono::steady_clock;
    sink += a(0, count) + b(0, count);  // warm caches and branch predictors
    std::vector<double> timesA, timesB, ratios;
    for (int r = 0; r < rounds; ++r) {
        const std::size_t start = static_cast<std::size_t>(r) * 97;
        const auto t0 = Clock::now();
        sink += a(start, count);
        const auto t1 = Clock::now();
        sink += b(start, count);
        const auto t2 = Clock::now();
        const double ta = std::chrono::duration<double, std::nano>(t1 - t0).count() / static_cast<double>(count);
        const double tb = std::chrono::duration<double, std::nano>(t2 - t1).count() / static_cast<double>(count);
        timesA.push_back(ta / unitNanoseconds);
        timesB.push_back(tb / unitNanoseconds);
        ratios.push_back(ta / tb);
    }
    const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("row\t%s\t%.3g\t%s\t%s\t%.3g\t%.3f\t%.3f-%.3f\t%s\n", figure.c_str(), median(timesA), unit,
                floorName.c_str(), median(timesB), median(ratios), *lowest, *highest, goal);
}

void printRows(const Floor& floor) {
    const std::string snprintfName = "snprintf(\"%6.2Lf\")";
    const CoreBackend* x87 = backends().size() > 1 ? backends()[0] : nullptr;
    const CoreBackend& mpfr = *backends().back();
    auto formatFloor = [&](std::size_t s, std::size_t n) { return floor.format(s, n); };
    auto scanFloor = [&](std::size_t s, std::size_t n) { return floor.scan(s, n); };

    for (const CoreBackend* b : backends()) {
        const std::string name = b->name;
        const bool x = b == x87;
        printPair("formatFixed(v, 6, 2) " + name, snprintfName, b->formatResults, formatFloor, 50000, 31, "ns", 1,
                  x ? "<=0.15" : "-");
        printPair("parseAmount " + name, "strtold", b->parseAmounts, scanFloor, 50000, 31, "ns", 1, x ? "<=0.40" : "-");
        printPair("resultTexts " + name, snprintfName, b->resultTexts, formatFloor, 20000, 31, "ns", 1,
                  x ? "<=0.70" : "-");
    }
    if (!x87) return;
    printPair("formatFixed(v, 6, 2) mpfr", "formatFixed x87", mpfr.formatResults, x87->formatResults, 50000, 31, "ns",
              1, "-");
    printPair("parseAmount mpfr", "parseAmount x87", mpfr.parseAmounts, x87->parseAmounts, 50000, 31, "ns", 1, "-");
    printPair("resultTexts mpfr", "resultTexts x87", mpfr.resultTexts, x87->resultTexts, 20000, 31, "ns", 1, "<=3.00");
    auto sweepOf = [](const CoreBackend* b) { return [b](std::size_t, std::size_t) { return b->sweep(); }; };
    printPair("exhaustive sweep (785006 amounts) mpfr", "sweep x87", sweepOf(&mpfr), sweepOf(x87), 1, 5, "ms", 1e6,
              "-");
}

void registerBenchmarks(const Floor& floor) {
    for (const CoreBackend* b : backends()) {
        const std::string name = b->name;
        benchmark::RegisterBenchmark(("formatFixedAtLabelWidth/" + name).c_str(), [b](benchmark::State& state) {
            std::size_t i = 0;
            for (auto _ : state) benchmark::DoNotOptimize(b->formatResults(i++, 1));
        });
        benchmark::RegisterBenchmark(("parseAmountTypical/" + name).c_str(), [b](benchmark::State& state) {
            std::size_t i = 0;
            for (auto _ : state) benchmark::DoNotOptimize(b->parseAmounts(i++, 1));
        });
        benchmark::RegisterBenchmark(("resultTextsOneDirection/" + name).c_str(), [b](benchmark::State& state) {
            std::size_t i = 0;
            for (auto _ : state) benchmark::DoNotOptimize(b->resultTexts(i++, 1));
        });
    }
    benchmark::RegisterBenchmark("snprintfAtLabelWidth", [&floor](benchmark::State& state) {
        std::size_t i = 0;
        for (auto _ : state) benchmark::DoNotOptimize(floor.format(i++, 1));
    });
    benchmark::RegisterBenchmark("strtoldTypical", [&floor](benchmark::State& state) {
        std::size_t i = 0;
        for (auto _ : state) benchmark::DoNotOptimize(floor.scan(i++, 1));
    });
}

}  // namespace

int main(int argc, char** argv) {
    static const Workload workload = typicalWorkload();
    for (const CoreBackend* b : backends()) {
        if (!b->prepare(workload)) {
            std::fprintf(stderr, "core_bench: the %s arithmetic cannot be set up\n", b->name);
            return 2;
        }
    }
    static const Floor floor(workload);
    registerBenchmarks(floor);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n");
    printRows(floor);
    std::fprintf(stderr, "(checksum %zu)\n", sink);
    return 0;
}
