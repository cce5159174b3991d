#pragma once
// The application object's settings, made once at start-up before the main
// window is built.

#include "version.h"

class QApplication;

namespace kerbolin {

// The text under the program icon, in the task list and in the error box.
inline constexpr const auto& applicationTitle = programTitle;

// Sets the title, the look of the controls and the program icon.
void setUpApplication(QApplication& application);

}  // namespace kerbolin
