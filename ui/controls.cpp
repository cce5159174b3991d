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
    // Shaping the text to learn its width costs more than all the rest of a
    // keystroke, and painting shapes it again anyway; so the width follows
    // once per burst of changes. A new text already posts a layout request
    // to the parent, which Qt delivers before the repaint (posted at a lower
    // priority); the label fits itself when it passes.
    if (!fitPending_ && parentWidget()) {
        fitPending_ = true;
        parentWidget()->installEventFilter(this);
    }
}

bool Label::eventFilter(QObject* watched, QEvent* event) {
    // A parent shown again posts no request, but its children are not
    // painted before it has seen its Show event.
    if ((event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) && watched == parentWidget())
        fitToCaption();
    return QLabel::eventFilter(watched, event);
}

void Label::paintEvent(QPaintEvent* event) {
    // A paint can still overtake the queued fit: the first one of a new
    // window comes straight from the window system. Fitting then queues the
    // repaint in the new bounds at once.
    fitToCaption();
    QLabel::paintEvent(event);
}

void Label::fitToCaption() {
    if (!fitPending_) return;
    fitPending_ = false;
    parentWidget()->removeEventFilter(this);
    const QFontMetrics metrics = fontMetrics();
    // The advance of the text, not the size hint, which is a pixel wider.
    const int width = metrics.horizontalAdvance(text());
    const QRect old = geometry();
    const int left = (alignment() & Qt::AlignRight) ? old.x() + old.width() - width : old.x();
    setGeometry(left, old.y(), width, wordWrap() ? old.height() : metrics.height());
}

void Label::mousePressEvent(QMouseEvent* event) { event->accept(); }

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
    case Qt::PopupFocusReason: break;
    default: selectAll();
    }
}

Panel::Panel(QWidget* parent, bool lowered) : QFrame(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(lowered ? QFrame::Sunken : QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
}

void Panel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void Panel::mouseReleaseEvent(QMouseEvent* event) {
    if (isClickRelease(this, event)) emit clicked();
}

}  // namespace kerbolin
