#include <QApplication>
#include <cstdio>

#include "application.h"
#include "design_scale.h"
#include "extended.h"
#include "font_preload.h"
#include "form1.h"

int main(int, char* argv[]) {
    if (!kerbolin::initFloatingPoint()) {
        // Every cent depends on it: better no calculator than wrong amounts.
        std::fputs("Kerbolin: Die Gleitkomma-Einheit lässt sich nicht auf 64-Bit-Genauigkeit stellen.\n", stderr);
        return 1;
    }
    kerbolin::prepareEnvironment();
    kerbolin::FontConfigurationPreload fontConfiguration(kerbolin::substituteFamilies());
    // The program has no command line: Qt gets the program name only, so
    // that none of its own options (-reverse, -qwindowgeometry, ...) acts.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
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
