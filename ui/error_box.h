#pragma once
// The error box for an error that stops a handler: the application title as
// caption, the error's message followed by a point, the stop icon and one
// OK button, modal for the whole program.

#include <QString>

class QWidget;

namespace kerbolin {

// Shows the box and returns when it has been closed; the window that was
// active gets the keyboard back (without a window manager nobody else
// would give it back).
void showErrorBox(const QString& message, QWidget* activeWindow);

}  // namespace kerbolin
