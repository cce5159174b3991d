#include <QApplication>
#include <cstdio>

#include "application.h"
#include "extended.h"
#include "font_preload.h"
#include "form1.h"

int main(int argc, char* argv[]) {
    if (!kerbolin::initFloatingPoint()) {
        // Every cent depends on it: better no calculator than wrong amounts.
        std::fputs("Kerbolin: Die Gleitkomma-Einheit lässt sich nicht auf 64-Bit-Genauigkeit stellen.\n", stderr);
        return 1;
    }
    // The window scales itself to the display in whole pixels, from the
    // height its font comes out at; Qt's own scaling on top would scale it
    // twice, or by a fraction and move it off its designed position.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    kerbolin::FontConfigurationPreload fontConfiguration;
    QApplication application(argc, argv);
    kerbolin::setUpApplication(application);
    fontConfiguration.wait();
    kerbolin::TForm1 Form1;
    // Minimized, the window is shown by the program icon and the title.
    Form1.setWindowIconText(QApplication::applicationName());
    Form1.show();
    // Shown windows are activated by the window manager; without one, ask.
    Form1.activateWindow();
    application.exec();
    return 0;
}
