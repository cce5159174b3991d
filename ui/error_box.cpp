#include "error_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "message_box.h"

namespace kerbolin {

void showErrorBox(const QString& message, QWidget* activeWindow) {
    // The active window's box, so that a window system that places boxes
    // itself (Wayland) puts it over that window.
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), message + u'.', QMessageBox::Ok,
                    activeWindow);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setWindowModality(Qt::ApplicationModal);
    // Centred on the screen once shown; without a window manager Qt's own
    // placement lands off the centre.
    QTimer::singleShot(0, &box, [&box] { centreOnScreen(box); });
    copyTextOnCopyKey(box);
    box.exec();
    if (activeWindow) activeWindow->activateWindow();
}

}  // namespace kerbolin
