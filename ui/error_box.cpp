#include "error_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace kerbolin {

void showErrorBox(const QString& message, QWidget* activeWindow) {
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), message + u'.',
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setWindowModality(Qt::ApplicationModal);
    // Centred on the screen once shown; without a window manager Qt's own
    // placement lands off the centre.
    QTimer::singleShot(0, &box, [&box] {
        QRect frame = box.frameGeometry();
        frame.moveCenter(box.screen()->geometry().center());
        box.move(frame.topLeft());
    });
    box.exec();
    if (activeWindow) activeWindow->activateWindow();
}

}  // namespace kerbolin
