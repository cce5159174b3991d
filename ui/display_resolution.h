#pragma once
// The resolution the window, its hints and its boxes are laid out for.

class QScreen;

namespace kerbolin {

// Pixels per inch of the display that screen belongs to: on X11 the Xft.dpi
// resource when the desktop sets one, else the X screen's own resolution (as
// the X server was started or configured with); elsewhere Qt's logical
// resolution. 96 without a screen.
int displayPixelsPerInch(const QScreen* screen);

}  // namespace kerbolin
