#include "hint_manager.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QScreen>
#include <algorithm>

namespace kerbolin {

HintManager::HintManager(QWidget* window, const QFont& boxFont)
    : QObject(window),
      window_(window),
      // A window of its own, but the main window's: on Wayland only such a
      // box is placed relative to the window that shows it.
      box_(new QLabel(window, Qt::ToolTip | Qt::BypassWindowManagerHint | Qt::WindowTransparentForInput)) {
    // The box may cover the next control; the mouse goes through to it.
    box_->setAttribute(Qt::WA_TransparentForMouseEvents);
    box_->setObjectName(QStringLiteral("HintWindow"));
    box_->setTextFormat(Qt::PlainText);
    box_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    box_->setFont(boxFont);

    timer_.setSingleShot(true);
    timer_.setInterval(delayMs);
    connect(&timer_, &QTimer::timeout, this, &HintManager::show);
    qApp->installEventFilter(this);
}

HintManager::~HintManager() { delete box_; }

void HintManager::setHint(QWidget* control, const QString& hint, bool showHint) {
    settings_[control] = {hint, showHint};
}

bool HintManager::showsHint(QWidget* control) const {
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (auto it = settings_.find(w); it != settings_.end() && it->showHint) return true;
        if (w == window_) break;
    }
    return false;
}

QString HintManager::hintFor(QWidget* control) const {
    if (!control || !showsHint(control)) return {};
    // A control without a hint of its own shows its nearest parent's.
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (auto it = settings_.find(w); it != settings_.end() && !it->hint.isEmpty()) return it->hint;
        if (w == window_) break;
    }
    return {};
}

bool HintManager::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != window_) break;
        // Going from one control straight to the next, Qt first leaves to
        // their common parent; only where the mouse really is counts.
        const QPoint mouse = window_->mapFromGlobal(QCursor::pos());
        if (!window_->rect().contains(mouse))
            underMouse_ = nullptr;
        else if (QWidget* child = window_->childAt(mouse))
            underMouse_ = child;
        else
            underMouse_ = window_;
        settle();
        break;
    }
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        if (box_->isVisible() || timer_.isActive()) {
            hide();
            // With the mouse still on the control the hint comes back.
            if (!hintFor(underMouse_).isEmpty()) timer_.start();
        }
        break;
    case QEvent::ApplicationDeactivate:  // sent to the application object
        hide();
        break;
    case QEvent::WindowDeactivate:
        if (watched == window_) hide();
        break;
    default: break;
    }
    return false;
}

void HintManager::settle() {
    QWidget* control = underMouse_;
    const QString hint = hintFor(control);
    if (hint.isEmpty()) {
        hide();
        return;
    }
    if (box_->isVisible()) {
        // Straight from one control's hint to another's: no new delay.
        if (control != shownFor_) show();
        return;
    }
    timer_.start();
}

void HintManager::hide() {
    timer_.stop();
    box_->hide();
    shownFor_ = nullptr;
}

void HintManager::show() {
    timer_.stop();
    QWidget* control = underMouse_;
    const QString hint = hintFor(control);
    // Hints belong to the program while it is the active one.
    if (hint.isEmpty() || QApplication::activeWindow() != window_) {
        hide();
        return;
    }
    // Pale yellow with a one-pixel black border, whatever the style. Set
    // when the box is first needed: a style sheet costs start-up time and
    // memory, and the box is not seen before.
    if (box_->styleSheet().isEmpty())
        box_->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: black; border: 1px solid black; "
                                           "padding: 1px 2px; }")
                                .arg(QString::fromLatin1(look.hintBackground.data(),
                                                         static_cast<qsizetype>(look.hintBackground.size()))));
    box_->setText(hint);
    box_->adjustSize();
    QPoint position = control->mapToGlobal(QPoint(0, control->height() + gapBelowControl));
    if (const QScreen* screen = control->screen()) {
        const QRect area = screen->geometry();
        position.setX(std::clamp(position.x(), area.left(), std::max(area.left(), area.right() + 1 - box_->width())));
        position.setY(std::clamp(position.y(), area.top(), std::max(area.top(), area.bottom() + 1 - box_->height())));
    }
    box_->move(position);
    box_->show();
    box_->raise();
    shownFor_ = control;
}

}  // namespace kerbolin
