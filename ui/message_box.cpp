/*
 * Places a message box by its outer frame and gives it a shortcut that copies its words.
 */
#include "message_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>

namespace kerbolin {

void centreOnScreen(QWidget& box) {
    QRect frame = box.frameGeometry();
    frame.moveCenter(box.screen()->geometry().center());
    box.move(frame.topLeft());
}

void copyTextOnCopyKey(QMessageBox& box) {
    auto* copy = new QShortcut(QKeySequence::Copy, &box);
    // The box is both parent and context, so the captured reference is not used after its
    // destruction.
    QObject::connect(copy, &QShortcut::activated, &box, [&box] {
        QGuiApplication::clipboard()->setText(box.windowTitle() + QStringLiteral("\n\n") + box.text() + u'\n');
    });
}

}  // namespace kerbolin
