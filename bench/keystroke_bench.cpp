// From a key event in the amount field to the new text of the last result
// label, inside the program's own window (headless), over 1000 keystrokes.
// The keystrokes type amounts and delete them again, so every one of them
// changes all three results of its direction.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "application.h"
#include "conversion.h"
#include "extended.h"
#include "form1.h"
#include "windows1252.h"

using namespace kerbolin;

namespace {

constexpr int keystrokes = 1000;
const char* const cycle = "1234.5\b\b\b\b\b\b375.25\b\b\b\b\b\b";

// Whether the three labels show what the core computes for the field.
bool labelsAgree(const TForm1& form) {
    const auto expected = resultTexts(Direction::InKindToAllowance, toWindows1252(form.Edit1->text()));
    const Label* labels[] = {form.Label5, form.Label6, form.Label7};
    for (int i = 0; i < 3; ++i)
        if (toWindows1252(labels[i]->text()) != expected[static_cast<std::size_t>(i)]) return false;
    return true;
}

void keystrokeToResultLabels(benchmark::State& state) {
    TForm1 form;
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form) || QApplication::focusWidget() != form.Edit1) {
        state.SkipWithError("the window did not start with the focus in Edit1");
        return;
    }
    std::vector<double> microseconds;
    for (auto _ : state) {
        microseconds.clear();
        for (int k = 0; k < keystrokes; ++k) {
            const char key = cycle[k % std::char_traits<char>::length(cycle)];
            QWidget* focus = QApplication::focusWidget();
            const auto start = std::chrono::steady_clock::now();
            if (key == '\b') QTest::keyPress(focus, Qt::Key_Backspace);
            else QTest::keyPress(focus, key);
            const auto end = std::chrono::steady_clock::now();
            QTest::keyRelease(focus, key == '\b' ? Qt::Key_Backspace : Qt::Key(key));
            microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            // Painting is left to the event loop, as in the running program.
            QApplication::processEvents();
            if (!labelsAgree(form)) {
                state.SkipWithError("a result label does not show the computed text");
                return;
            }
        }
    }
    std::sort(microseconds.begin(), microseconds.end());
    state.counters["median_us"] = microseconds[microseconds.size() / 2];
    state.counters["p90_us"] = microseconds[microseconds.size() * 9 / 10];
    state.counters["max_us"] = microseconds.back();
}
BENCHMARK(keystrokeToResultLabels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    initFloatingPoint();
    QApplication application(argc, argv);
    setUpApplication(application);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
