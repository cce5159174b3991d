#include "controls.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace kerbolin {
namespace {

// A click counts when the left button goes down and comes up inside the
// same control.
bool isClickRelease(QWidget* control, QMouseEvent* event) {
    return event->button() == Qt::LeftButton && control->rect().contains(event->position().toPoint());
}

}  // namespace

Label::Label(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(true);
    setTextFormat(Qt::PlainText);
}

void Label::setCaption(const QString& caption) {
    setText(caption);
    const QFontMetrics metrics = fontMetrics();
    // The advance of the text, not the size hint, which is a pixel wider.
    const int width = metrics.horizontalAdvance(caption);
    const QRect old = geometry();
    const int left = (alignment() & Qt::AlignRight) ? old.x() + old.width() - width : old.x();
    setGeometry(left, old.y(), width, wordWrap() ? old.height() : metrics.height());
}

void Label::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    if (isClickRelease(this, event)) emit clicked();
}

Edit::Edit(QWidget* parent) : QLineEdit(parent) {
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Text comes in by typing or from the clipboard, not dropped.
    setAcceptDrops(false);
}

void Edit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Qt selects only on Tab and shortcut focus, and keeps a partial
    // selection then; a returning window or a closing popup menu keeps the
    // cursor where it was.
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
    default:
        selectAll();
    }
}

Panel::Panel(QWidget* parent, bool lowered) : QFrame(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(lowered ? QFrame::Sunken : QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
}

void Panel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void Panel::mouseReleaseEvent(QMouseEvent* event) {
    if (isClickRelease(this, event)) emit clicked();
}

}  // namespace kerbolin
