#pragma once
// The application object's settings, made once at start-up before the main
// window is built.

#include "version.h"

class QApplication;

namespace kerbolin {

// The text under the program icon, in the task list and in the error box.
inline constexpr const auto& applicationTitle = programTitle;

// Settles before the application object exists what Qt would otherwise
// take from the environment: the platform (X11, also XWayland, before
// native Wayland, unless the user chose one), no scaling of Qt's own, and
// no diagnostics on stderr. Without any display Qt's start then ends the
// program with one German line on stderr and exit status 1.
void prepareEnvironment();

// Sets the title, the look of the controls and the program icon.
void setUpApplication(QApplication& application);

}  // namespace kerbolin
