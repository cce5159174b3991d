#pragma once
// The main window as the program starts it, for the Qt Test programs that
// drive it: the application set up as main() sets it up, the window shown
// and active.

#include <QApplication>
#include <QTest>
#include <memory>

#include "application.h"
#include "extended.h"
#include "form1.h"

namespace kerbolin {

// Once per test program, before any window.
inline bool setUpLikeTheProgram() {
    if (!initFloatingPoint()) return false;
    setUpApplication(*qApp);
    return true;
}

// A new main window, shown and active; null if it never became active.
inline std::unique_ptr<TForm1> startedWindow() {
    auto form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
    return form;
}

}  // namespace kerbolin
