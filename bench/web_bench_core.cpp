// The WebAssembly side of the web core benchmark (web_core_bench.mjs): the
// same adapter to the core as web_bench_native, on the same workload, for
// node to call.

#include <emscripten/bind.h>

#include <string>

#include "core_backend.h"
#include "workload.h"

namespace {

const corebench::Workload& workload() {
    static const corebench::Workload w = corebench::typicalWorkload();
    return w;
}

bool prepare() { return corebench::mpfrBackend.prepare(workload()); }

// A double: JavaScript has no size_t.
double resultTexts(double start, double count) {
    return static_cast<double>(
        corebench::mpfrBackend.resultTexts(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

// The workload's amounts and directions (1 = AllowanceToInKind), for the
// same run through the page's module.
int amounts() { return static_cast<int>(workload().amountTexts.size()); }
std::string amountText(int i) { return workload().amountTexts.at(static_cast<std::size_t>(i)); }
int direction(int i) { return workload().allowanceToInKind.at(static_cast<std::size_t>(i)) ? 1 : 0; }

}  // namespace

EMSCRIPTEN_BINDINGS(web_bench_core) {
    emscripten::function("prepare", &prepare);
    emscripten::function("resultTexts", &resultTexts);
    emscripten::function("amounts", &amounts);
    emscripten::function("amountText", &amountText);
    emscripten::function("direction", &direction);
}
