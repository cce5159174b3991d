// The floor for the start-up benchmark: a Qt Widgets window with one label,
// started the way Kerbolin starts, built with the same flags.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Kerbolin 1.1");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel("Pflegestufe I", &window));
    window.show();
    window.activateWindow();
    return application.exec();
}
