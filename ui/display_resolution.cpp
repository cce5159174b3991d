#include "display_resolution.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstring>

// Last: its macros (Bool, Status, None, ...) clash with Qt's names.
#include <X11/Xlib.h>

namespace kerbolin {
namespace {

constexpr int fallbackPixelsPerInch = 96;

// Qt reports 96 both for "Xft.dpi: 96" and for no resource at all, so the
// resource string itself tells which.
bool hasXftDpi(Display* display) {
    const char* resources = XResourceManagerString(display);
    if (!resources) return false;
    for (const char* at = std::strstr(resources, "Xft.dpi:"); at; at = std::strstr(at + 1, "Xft.dpi:"))
        if (at == resources || at[-1] == '\n') return true;
    return false;
}

// The core screen's size in millimetres is what the X server was given
// (-dpi, DisplaySize) or its default of 96 dpi; the outputs' sizes from the
// monitors' own data would make every monitor size a different window.
// The mean of both axes, since the millimetres are rounded separately.
int xScreenPixelsPerInch(Display* display) {
    const int screen = DefaultScreen(display);
    const int widthMm = DisplayWidthMM(display, screen), heightMm = DisplayHeightMM(display, screen);
    if (widthMm <= 0 || heightMm <= 0) return fallbackPixelsPerInch;
    const double perMm =
        (double(DisplayWidth(display, screen)) / widthMm + double(DisplayHeight(display, screen)) / heightMm) / 2;
    return static_cast<int>(std::lround(perMm * 25.4));
}

}  // namespace

int displayPixelsPerInch(const QScreen* screen) {
    if (!screen) return fallbackPixelsPerInch;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (Display* display = x11->display(); display && !hasXftDpi(display)) return xScreenPixelsPerInch(display);
    return qRound(screen->logicalDotsPerInchY());
}

}  // namespace kerbolin
