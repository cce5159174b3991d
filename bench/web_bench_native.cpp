// The native side of the web core benchmark (web_core_bench.mjs): the core
// on MPFR, driven over a pipe so that it runs in turn with the same core in
// WebAssembly. Each line "START COUNT" on standard input runs resultTexts
// over COUNT amounts of the typical workload from START on and answers
// "NANOSECONDS CHECKSUM", timed here, without the pipe.

#include <chrono>
#include <cstdio>

#include "core_backend.h"
#include "workload.h"

int main() {
    static const corebench::Workload workload = corebench::typicalWorkload();
    if (!corebench::mpfrBackend.prepare(workload)) {
        std::fprintf(stderr, "web_bench_native: the mpfr arithmetic cannot be set up\n");
        return 2;
    }
    std::size_t start = 0, count = 0;
    while (std::scanf("%zu %zu", &start, &count) == 2) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::size_t sum = corebench::mpfrBackend.resultTexts(start, count);
        const auto t1 = std::chrono::steady_clock::now();
        std::printf("%lld %zu\n", static_cast<long long>(std::chrono::nanoseconds(t1 - t0).count()), sum);
        std::fflush(stdout);
    }
    return 0;
}
