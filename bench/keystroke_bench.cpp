// From a key event in the amount field to the new text of the last result
// label, inside the program's own window (headless), against its floor: a
// bare QLineEdit in a window of its own, in the same font, echoing the same
// key. The keystrokes type amounts and delete them again, so every one of
// them changes all three results of its direction. The two take turns key
// by key, each after a paint, so that a drift of the machine and the state
// of the caches touch both alike, and each ratio is taken within one pair.

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
constexpr int rounds = 5;
const char* const cycle = "1234.5\b\b\b\b\b\b375.25\b\b\b\b\b\b";

// Whether the three labels show what the core computes for the field.
bool labelsAgree(const TForm1& form) {
    const auto expected = resultTexts(Direction::InKindToAllowance, toWindows1252(form.Edit1->text()));
    const Label* labels[] = {form.Label5, form.Label6, form.Label7};
    for (int i = 0; i < 3; ++i)
        if (toWindows1252(labels[i]->text()) != expected[static_cast<std::size_t>(i)]) return false;
    return true;
}

// Microseconds from the key press to its return.
double timedKeyPress(QWidget* receiver, char key) {
    const auto start = std::chrono::steady_clock::now();
    if (key == '\b')
        QTest::keyPress(receiver, Qt::Key_Backspace);
    else
        QTest::keyPress(receiver, key);
    const auto end = std::chrono::steady_clock::now();
    QTest::keyRelease(receiver, key == '\b' ? Qt::Key_Backspace : Qt::Key(key));
    return std::chrono::duration<double, std::micro>(end - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "keystroke_bench: %s\n", why);
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    initFloatingPoint();
    QApplication application(argc, argv);
    setUpApplication(application);

    QWidget floorWindow;
    QLineEdit echo(&floorWindow);
    TForm1 form;
    echo.setFont(form.Edit1->font());
    echo.setGeometry(form.Edit1->geometry());
    floorWindow.resize(form.size());
    floorWindow.show();
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form) || QApplication::focusWidget() != form.Edit1)
        fail("the window did not start with the focus in Edit1");

    std::vector<double> program, floor, ratios;
    const std::size_t cycleLength = std::char_traits<char>::length(cycle);
    for (int k = 0; k < keystrokes * rounds; ++k) {
        const char key = cycle[static_cast<std::size_t>(k) % cycleLength];
        // Each key comes after the paint of the one before, as in the
        // running program, where painting is left to the event loop.
        const double a = timedKeyPress(QApplication::focusWidget(), key);
        QApplication::processEvents();
        const double b = timedKeyPress(&echo, key);
        QApplication::processEvents();
        if (!labelsAgree(form)) fail("a result label does not show the computed text");
        if (echo.text() != form.Edit1->text()) fail("the bare field does not echo the keys");
        if (k < static_cast<int>(cycleLength)) continue;  // the first cycle warms the caches
        program.push_back(a);
        floor.push_back(b);
        ratios.push_back(a / b);
    }
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("row\tkeystroke -> three result labels\t%.2f\tus\tbare QLineEdit echo\t%.2f\t%.3f\t%.2f-%.2f\t<=1.3\n",
                median(program), median(floor), median(ratios), *low, *high);
    return 0;
}
