#include "error_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

namespace kerbolin {

void showErrorBox(const QString& message, QWidget* activeWindow) {
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), message + u'.',
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (activeWindow) activeWindow->activateWindow();
}

}  // namespace kerbolin
