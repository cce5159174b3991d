// The floor for the start-up benchmark: a bare Qt Widgets window with one
// label, of the same client size as Kerbolin's window on this display and
// scaled by the same rule (the program's environment with Qt's own scaling
// off, the display's resolution as the window takes it, the window font's
// text height against the layout's), so that both fill a backing store of
// the same size and the ratio compares like with like.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "application.h"
#include "design_scale.h"
#include "display_resolution.h"
#include "form_fields.h"

int main(int argc, char* argv[]) {
    kerbolin::prepareEnvironment();
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    const kerbolin::FormProperties& form = kerbolin::formProperties();
    const int pixelsPerInch = kerbolin::displayPixelsPerInch(QGuiApplication::primaryScreen());
    window.setFont(kerbolin::windowFont(pixelsPerInch, form.designPixelsPerInch));
    const kerbolin::DesignScale scale = kerbolin::designScaleFor(window.font(), form.designTextHeight);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Pflegestufe I"), &window));
    window.setFixedSize(scale.scale(form.clientWidth), scale.scale(form.clientHeight));
    window.show();
    window.activateWindow();
    return application.exec();
}
