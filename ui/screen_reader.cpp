#include "screen_reader.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <QWindow>

#include "controls.h"

namespace kerbolin {
namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// An input field as Qt's own interface presents it, but with one attribute
// run over the whole text: Qt gives an empty run at each offset, which Orca
// joins one character short ("100" for "1000"). Qt's
// QAccessibleLineEdit::attributes() (src/widgets/accessible/simplewidgets.cpp)
// does so in Qt 4 and still in 6.8.2; we know of no report of it in Qt's
// tracker. Orca 48, with Qt 6.8 on Debian 13, reads the field whole from
// Qt's own interface (the Orca test passes there without this class), so
// it is built for the Qt of Debian 12 and its Orca 43 only.
// tests/ui/qt_workarounds_test.cpp fails once such a Qt gives one run
// itself: then this class can go.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {
        // Objects connected to these signals are reported as controlled by the field.
        addControllingSignal(QStringLiteral("textChanged(QString)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }

    QString text(QAccessible::Text t) const override {
        // An empty field takes the base class's answer, as names and descriptions do.
        if (t == QAccessible::Value && !edit()->text().isEmpty()) return edit()->text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value)
            edit()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override {
        // The base class sees a plain widget and fills in focus and enabled state; what makes it a
        // text field is added here.
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }
    // With several base classes each interface lies at its own address inside the object. The cast
    // must happen before the type is lost in void*, or the caller would use the wrong function
    // table.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The text interface.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !edit()->hasSelectedText()) return;
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset) return {};
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override {
        return QAccessibleTextInterface::textBeforeOffset(atCaret(offset), boundaryType, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override {
        return QAccessibleTextInterface::textAfterOffset(atCaret(offset), boundaryType, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override {
        return QAccessibleTextInterface::textAtOffset(atCaret(offset), boundaryType, startOffset, endOffset);
    }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    // Where the field draws the character, which depends on its frame,
    // margins and scrolling. The field tells only the caret position
    // nearest to a point, which passes the character at its middle.
    QRect characterRect(int offset) const override {
        const QString character = text(offset, offset + 1);
        const QFontMetrics metrics(edit()->font());
        const int width = metrics.horizontalAdvance(character);
        if (width == 0) return {};
        const int reach = edit()->width() + metrics.horizontalAdvance(edit()->text());
        int low = -reach, high = reach;  // the middle lies in [low, high]
        while (low < high) {
            const int x = low + (high - low) / 2;
            if (edit()->cursorPositionAt({x, 0}) > offset)
                high = x;
            else
                low = x + 1;
        }
        const QRect line = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        return {edit()->mapToGlobal(QPoint(low - width / 2, line.top())), QSize(width, line.height())};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int) override { edit()->setCursorPosition(startIndex); }
    // The field has no attributes of its own: one run, the whole text.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // The editable text interface.
    void deleteText(int startOffset, int endOffset) override {
        // remove() wants a count: offsets 1 to 3 of "1234" leave "14". setText() replaces the
        // whole content, which emits textChanged but also clears the selection and puts the caret
        // at the end.
        edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override { edit()->setText(edit()->text().insert(offset, text)); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // AT-SPI asks at offset -2 for the text at the caret.
    int atCaret(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

// Before Qt had announcements, a status message is a notification of its
// window that appears with its text: Orca says a notification when it is
// shown, and nothing else of what changes outside the focus.
class NotificationAccessible : public QAccessibleObject {
public:
    explicit NotificationAccessible(StatusMessage* message) : QAccessibleObject(message) {}

    StatusMessage* message() const { return static_cast<StatusMessage*>(object()); }
    // The parent is the window given to the StatusMessage constructor, which places the
    // notification beneath it.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(message()->parent()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // The name is read from the message at the moment of the query, so the text must be stored
    // before the event goes out.
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? message()->text() : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::Notification; }
    // With no flag set the notification does not count as invisible.
    QAccessible::State state() const override { return {}; }
};

QAccessibleInterface* programInterfaces(const QString& className, QObject* object) {
    if (className == QLatin1String(Edit::staticMetaObject.className()))
        return new EditAccessible(static_cast<QLineEdit*>(object));
    if (className == QLatin1String(StatusMessage::staticMetaObject.className()))
        return new NotificationAccessible(static_cast<StatusMessage*>(object));
    return nullptr;
}
#endif

// Tells a screen reader where the focus is, as Qt does when it moves. (Of
// the window itself Qt tells only when it is activated, by events it makes
// from the window system's own, so its title is not said.)
void tellFocus() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !QAccessible::isActive()) return;
    QAccessibleEvent focused(focus, QAccessible::Focus);
    QAccessible::updateAccessibility(&focused);
}

// Qt joins the accessibility bus once the bus has told it its address: on a
// busy machine after the window was activated and given the focus, and when
// a screen reader is started later, after them anyway. Qt tells only of
// changes, so the screen reader would hear nothing of the window until the
// user moves: it is told of the focus once Qt is on the bus, unless Qt was
// on it when the window was activated. Qt makes its bridge right after this
// notice, so the telling is queued behind it.
class LateScreenReader final : public QObject, public QAccessible::ActivationObserver {
public:
    explicit LateScreenReader(QObject* parent) : QObject(parent) {
        connect(qApp, &QGuiApplication::focusWindowChanged, this,
                [this] { activationTold_ = QAccessible::isActive(); });
        QAccessible::installActivationObserver(this);
    }
    ~LateScreenReader() override { QAccessible::removeActivationObserver(this); }
    void accessibilityActiveChanged(bool active) override {
        if (active && !activationTold_ && QApplication::activeWindow())
            QMetaObject::invokeMethod(this, &tellFocus, Qt::QueuedConnection);
        activationTold_ = active;
    }

private:
    bool activationTold_ = false;
};

}  // namespace

void installAccessibleInterfaces() {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QAccessible::installFactory(programInterfaces);
#endif
    new LateScreenReader(QCoreApplication::instance());
}

StatusMessage::StatusMessage(QWidget* window) : QObject(window) {
    pause_.setSingleShot(true);
    pause_.setInterval(pauseMilliseconds);
    connect(&pause_, &QTimer::timeout, this, &StatusMessage::sayNow);
    // The moment the asker loses the focus, to another control, a box or
    // another window, its text is dropped: a user who comes back before
    // the pause ends would otherwise hear it after what they went on to,
    // as a screen reader may take a message in only after the focus moves.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (asker_ && old == asker_) cancel();
    });
}

void StatusMessage::say(const QString& text, QWidget* asker) {
    text_ = text;
    asker_ = asker;
    pause_.start();
}

void StatusMessage::cancel() {
    pause_.stop();
    text_.clear();
    asker_ = nullptr;
}

void StatusMessage::sayNow() {
    if (!asker_ || !asker_->hasFocus() || !asker_->isActiveWindow()) {
        cancel();
        return;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(static_cast<QWidget*>(parent()), text_);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
#else
    QAccessibleEvent event(this, QAccessible::ObjectShow);
#endif
    QAccessible::updateAccessibility(&event);
    emit said(text_);
}

void renewAccessibleObjects(QWidget* page) {
    QList<QWidget*> objects = page->findChildren<QWidget*>();
    // findChildren() returns descendants at every depth but not the page itself.
    objects.prepend(page);
    // The query creates an interface where none exists yet, and deleting it retires its id.
    // Pointers to these interfaces must not be kept across this call. It belongs after the page is
    // shown, since a reader asking afresh gets the state of that moment.
    for (QWidget* object : objects)
        if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(object))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

}  // namespace kerbolin
