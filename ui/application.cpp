#include "application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

#include "program_icon.h"
#include "screen_reader.h"

namespace kerbolin {
namespace {

// The window scales itself to the display in whole pixels, from the height
// its font comes out at; any scaling of Qt's own on top would scale it
// twice, or by a fraction, and move it off its designed position.
constexpr const char* qtScalingVariables[] = {
    "QT_SCALE_FACTOR",       "QT_SCREEN_SCALE_FACTORS",         "QT_AUTO_SCREEN_SCALE_FACTOR",
    "QT_DEVICE_PIXEL_RATIO", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI",
    "QT_FONT_DPI",
};

bool isSet(const char* variable) { return !qEnvironmentVariableIsEmpty(variable); }

// The program logs nothing; Qt's warnings (a missing runtime directory, an
// ungenerated locale, ...) are for developers and would only puzzle a user
// who started it from a shell. KERBOLIN_DEBUG_MESSAGES=1 lets them through
// for a developer looking for what went wrong. A fatal error is still told:
// before a platform is up it can only mean that no display is reachable.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool everything = qEnvironmentVariableIntValue("KERBOLIN_DEBUG_MESSAGES") == 1;
    if (everything) std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type != QtFatalMsg) return;
    if (QGuiApplication::platformName().isEmpty()) {
        std::fputs("Kerbolin: Keine grafische Oberfläche erreichbar; das Programm braucht X11 oder Wayland.\n", stderr);
        std::_Exit(1);
    }
    if (!everything) std::fprintf(stderr, "Kerbolin: %s\n", qPrintable(message));
}

}  // namespace

void prepareEnvironment() {
    qInstallMessageHandler(quietMessages);
    for (const char* variable : qtScalingVariables) qunsetenv(variable);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (!isSet("QT_QPA_PLATFORM")) {
        // Through XWayland the frame, the position and the placement of
        // hints and boxes are the window system's and the same as on X11.
        QByteArray platforms;
        if (isSet("DISPLAY")) platforms = "xcb";
        // A Wayland display's name is relative to the runtime directory;
        // without it the connection cannot succeed, and the Wayland library
        // would say so on stderr.
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        if (!wayland.isEmpty() && (wayland.startsWith('/') || isSet("XDG_RUNTIME_DIR")))
            platforms += platforms.isEmpty() ? "wayland" : ";wayland";
        qputenv("QT_QPA_PLATFORM", platforms.isEmpty() ? QByteArray("xcb") : platforms);
    }
}

void setUpApplication(QApplication& application) {
    // The application name, not the display name: Qt would append the
    // display name to every window title.
    QApplication::setApplicationName(QString::fromLatin1(applicationTitle));
    // The same classic three-dimensional look on every desktop.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(style);
        application.setPalette(style->standardPalette());
    }
    // Every text is German, also those Qt brings along, such as the input
    // fields' context menu.
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    // The window and the dialogs set none of their own, so all show this.
    QApplication::setWindowIcon(programIcon());
    installAccessibleInterfaces();
}

}  // namespace kerbolin
