#include <QApplication>

#include "application.h"
#include "extended.h"
#include "form1.h"

int main(int argc, char* argv[]) {
    kerbolin::initFloatingPoint();
    QApplication application(argc, argv);
    kerbolin::setUpApplication(application);
    kerbolin::TForm1 Form1;
    Form1.show();
    application.exec();
    return 0;
}
