#include "form_keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

#include "windows1252.h"

namespace kerbolin {
namespace {

bool isControlCharacter(QChar c) { return c.unicode() < 32; }

// Qt gives Delete and some other keys a text; they type no character.
bool typesCharacter(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty()) return false;
    const bool specialKey = event->key() >= Qt::Key_Escape && event->key() < Qt::Key_unknown;
    return !specialKey || isControlCharacter(text.front());
}

// A control that the arrow keys can reach: any control of the window that
// is not a label, shown and enabled.
bool reachableByArrows(const QWidget* w) { return !qobject_cast<const QLabel*>(w) && w->isVisible() && w->isEnabled(); }

}  // namespace

FormKeyboard::FormKeyboard(QWidget* window, std::function<void(char&)> keyPress)
    : QObject(window), window_(window), keyPress_(std::move(keyPress)) {
    qApp->installEventFilter(this);
}

bool FormKeyboard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    // A key from the window system arrives twice, first at the QWindow,
    // then at the focus widget; a key the control ignores goes on to its
    // parents. Only the focus widget's copy counts (the window's own focus
    // widget: without a window manager the window may never be active).
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver || receiver->window() != window_ || receiver != window_->focusWidget()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    return moveWithinGroup(receiver, key) || previewCharacter(receiver, key);
}

bool FormKeyboard::previewCharacter(QWidget* receiver, QKeyEvent* event) {
    if (!typesCharacter(event)) return false;
    const std::string typed = toWindows1252(event->text());
    std::string passed;
    for (char c : typed) {
        keyPress_(c);
        if (c != '\0') passed += c;
    }
    if (passed == typed) return false;
    // The replacement keeps the key code: a swallowed blank still lets
    // Space press a focused button, it just types nothing.
    QKeyEvent replacement(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                          event->nativeVirtualKey(), event->nativeModifiers(), fromWindows1252(passed),
                          event->isAutoRepeat(), static_cast<quint16>(event->count()), event->device());
    QCoreApplication::sendEvent(receiver, &replacement);
    return true;
}

bool FormKeyboard::moveWithinGroup(QWidget* receiver, QKeyEvent* event) {
    // Fields and the tab row use the arrow keys themselves.
    if (qobject_cast<QLineEdit*>(receiver) || qobject_cast<QTabBar*>(receiver)) return false;
    if (event->modifiers() & ~Qt::KeypadModifier) return false;
    bool forward;
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down: forward = true; break;
    case Qt::Key_Left:
    case Qt::Key_Up: forward = false; break;
    default: return false;
    }
    // Qt would walk the window's whole focus chain; the next control is
    // the next one of the same parent in that chain, wrapping round.
    QWidget* group = receiver->parentWidget();
    for (QWidget* w = forward ? receiver->nextInFocusChain() : receiver->previousInFocusChain(); w != receiver;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->parentWidget() == group && reachableByArrows(w)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

}  // namespace kerbolin
