#include <QApplication>

#include "application.h"
#include "extended.h"
#include "form1.h"

int main(int argc, char* argv[]) {
    kerbolin::initFloatingPoint();
    QApplication application(argc, argv);
    kerbolin::setUpApplication(application);
    kerbolin::TForm1 Form1;
    // Minimized, the window is shown by the program icon and the title.
    Form1.setWindowIconText(QApplication::applicationName());
    Form1.show();
    // Shown windows are activated by the window manager; without one, ask.
    Form1.activateWindow();
    application.exec();
    return 0;
}
