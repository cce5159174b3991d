// What the window tells a screen reader beyond names and descriptions: the
// results as a status message once the typing pauses, to a user still in the
// field that asked; an input field as a screen reader reads and edits it
// through its text interface; the page keys; and new accessible objects for
// a page just shown. Headless, Qt keeps its accessibility inactive and sends
// no events; what reaches Orca is tests/e2e/test_screen_reader.py.

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>

#include "conversion.h"
#include "known_results.h"
#include "screen_reader.h"
#include "started_window.h"
#include "windows1252.h"

using namespace kerbolin;

namespace {

// How long the typing must pause before the results are said, as users are
// told it: "0.7 s after the last key".
constexpr std::chrono::milliseconds typingPause{700};

// Runs an action in each modal box that opens while it lives, then closes
// the box with Enter as a user would.
class InEachBox : public QObject {
public:
    explicit InEachBox(std::function<void()> action) : action_(std::move(action)) {
        connect(&poll_, &QTimer::timeout, this, [this] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !box->isVisible() || seen_.contains(box)) return;
            seen_.append(box);
            action_();
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        });
        poll_.start(10);
    }
    qsizetype boxes() const { return seen_.size(); }

private:
    std::function<void()> action_;
    QTimer poll_;
    QList<QPointer<QWidget>> seen_;
};

QAccessible::Id idOf(QWidget* w) { return QAccessible::uniqueId(QAccessible::queryAccessibleInterface(w)); }

}  // namespace

class ScreenReaderTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;
    StatusMessage* message = nullptr;
    // The pause before the message is said.
    QTimer* pause = nullptr;
    QStringList said;

    Edit* fieldOf(Direction direction) const {
        return direction == Direction::InKindToAllowance ? form->Edit1 : form->Edit2;
    }

    // Ends the pause now rather than when it elapses, through the timer's
    // own timeout; true once the message was said.
    bool endThePause() {
        pause->start(0);
        return QTest::qWaitFor([this] { return !said.isEmpty(); });
    }
    // The same where nothing may be said: true once the pause is over.
    bool endThePauseIfAny() {
        if (pause->isActive()) pause->start(0);
        return QTest::qWaitFor([this] { return !pause->isActive(); });
    }

    QAccessibleTextInterface* fieldText() const {
        return QAccessible::queryAccessibleInterface(form->Edit1)->textInterface();
    }

private slots:
    void initTestCase() { QVERIFY(setUpLikeTheProgram()); }

    void init() {
        said.clear();
        form = startedWindow();
        QVERIFY(form);
        message = form->findChild<StatusMessage*>();
        QVERIFY(message);
        pause = message->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(pause);
        connect(message, &StatusMessage::said, this, [this](const QString& text) { said << text; });
    }

    void cleanup() { form.reset(); }

    void nothingIsSaidOfTheStart() {
        QCoreApplication::processEvents();
        // Nothing waits to be said.
        QVERIFY(!pause->isActive());
        QCOMPARE(message->text(), QString());
        QCOMPARE(said, QStringList());
    }

    void theResultsAreSaidOnceWhenTheTypingPauses_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("1000 in kind") << "1000" << int(Direction::InKindToAllowance)
                                      << "Pflegestufe 1: nicht möglich. Pflegestufe 2: 355.56 DM. "
                                         "Pflegestufe 3: 835.71 DM.";
        for (const KnownResult& row : readKnownResults()) {
            const QString amount = fromWindows1252(row.amount);
            QTest::addRow("%s %s", row.amount.c_str(),
                          row.direction == Direction::InKindToAllowance ? "in kind" : "allowance")
                << amount << int(row.direction)
                << QStringLiteral("Pflegestufe 1: %1. Pflegestufe 2: %2. Pflegestufe 3: %3.")
                       .arg(fromWindows1252(row.results[0]), fromWindows1252(row.results[1]),
                            fromWindows1252(row.results[2]));
        }
    }
    void theResultsAreSaidOnceWhenTheTypingPauses() {
        QFETCH(QString, amount);
        QFETCH(int, field);
        QFETCH(QString, message);
        Edit* edit = fieldOf(Direction(field));
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, amount);
        // The labels follow every key; the message waits for the pause.
        QCOMPARE(this->message->text(), message);
        QVERIFY(pause->isActive());
        // Nothing is said before the typing has paused as long as users are
        // told, and then once.
        QCOMPARE(pause->intervalAsDuration(), typingPause);
        QVERIFY(pause->isSingleShot());
        QCOMPARE(said, QStringList());
        QVERIFY(endThePause());
        QCOMPARE(said, QStringList{message});
        // Once: nothing waits to be said again.
        QVERIFY(!pause->isActive());
        QCoreApplication::processEvents();
        QCOMPARE(said, QStringList{message});
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        // Without announcements: a notification of the window, with the text.
        QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(this->message);
        QVERIFY(notification);
        QCOMPARE(notification->role(), QAccessible::Notification);
        QCOMPARE(notification->text(QAccessible::Name), message);
        QCOMPARE(notification->parent()->object(), form.get());
#endif
    }

    void aKeyBeforeThePauseEndsReplacesTheMessage() {
        QElapsedTimer clock;
        clock.start();
        QTest::keyClicks(form->Edit1, "100");
        QVERIFY(pause->isActive());
        const QString first = message->text();
        const qint64 firstEnd = clock.elapsed() + pause->remainingTime();
        // Part of the pause passes; without the event loop the timer cannot
        // fire, however long this takes.
        QThread::msleep(StatusMessage::pauseMilliseconds / 2);
        QTest::keyClicks(form->Edit1, "0");
        QVERIFY(pause->isActive());
        QCOMPARE(said, QStringList());
        // The key started the pause again (a coarse timer may move its end by
        // a twentieth of the interval either way).
        const qint64 secondEnd = clock.elapsed() + pause->remainingTime();
        QVERIFY2(secondEnd - firstEnd >= StatusMessage::pauseMilliseconds / 4,
                 qPrintable(QStringLiteral("%1 ms later").arg(secondEnd - firstEnd)));
        QVERIFY(message->text() != first);
        QVERIFY(endThePause());
        QCOMPARE(said, QStringList{message->text()});
        QVERIFY2(said.front().startsWith("Pflegestufe 1: nicht möglich."), qPrintable(said.front()));
    }

    // What the user does after the last key, before the pause ends: the
    // results are said only to a user who has stayed in the field that
    // asked, not to one who left and came back (the web page's test reads
    // the same table).
    void theResultsFollowTheUser_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("saidThen");
        for (const LeavingCase& row : readLeavingTheField()) {
            QStringList keys;
            for (const std::string& key : row.keys) keys << QString::fromStdString(key);
            QTest::newRow(row.name.c_str()) << keys << row.said;
        }
    }
    void theResultsFollowTheUser() {
        QFETCH(QStringList, keys);
        QFETCH(bool, saidThen);
        QTest::keyClicks(form->Edit1, "1000");
        const QString results = message->text();
        QVERIFY(pause->isActive());
        // An explanation box opened by the keys is read while the pause ends.
        QStringList saidInBox;
        InEachBox boxes([&] {
            QVERIFY(endThePauseIfAny());
            saidInBox = said;
        });
        QWidget other;
        for (const QString& key : keys) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            if (key == "Tab") QTest::keyClick(focus, Qt::Key_Tab);
            if (key == "Shift+Tab") QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
            if (key == "Ctrl+Tab") QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
            if (key == "Ctrl+Page Down") QTest::keyClick(focus, Qt::Key_PageDown, Qt::ControlModifier);
            if (key == "Ctrl+Page Up") QTest::keyClick(focus, Qt::Key_PageUp, Qt::ControlModifier);
            if (key == "Space") QTest::keyClick(focus, Qt::Key_Space);
            if (key == "Enter") QTest::keyClick(focus, Qt::Key_Return);
            if (key == "another window") {
                other.show();
                other.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&other));
            }
        }
        const bool boxOpened = keys.contains("Space") || keys.contains("Enter");
        QCOMPARE(boxes.boxes(), boxOpened ? 1 : 0);
        if (boxOpened) {
            QCOMPARE(saidInBox, QStringList());
            // The box gives the focus back to the field once the window is active.
            QVERIFY(QTest::qWaitFor([this] { return QApplication::focusWidget() == form->Edit1; }));
        }
        QVERIFY(endThePauseIfAny());
        QCOMPARE(said, saidThen ? QStringList{results} : QStringList());
    }

    // The amount overflows while the results of the amount before still
    // wait: the error box is read, and those results are not said after it.
    void theErrorBoxDropsTheWaitingResults() {
        QTest::keyClicks(form->Edit1, QString(38, u'9'));
        QVERIFY(pause->isActive());
        bool waitingInBox = true;
        InEachBox boxes([&] { waitingInBox = pause->isActive(); });
        QTest::keyClick(form->Edit1, '9');
        QCOMPARE(boxes.boxes(), 1);
        QVERIFY(!waitingInBox);
        QVERIFY(QTest::qWaitFor([this] { return QApplication::focusWidget() == form->Edit1; }));
        QVERIFY(!pause->isActive());
        QCOMPARE(said, QStringList());
        // The next amount that fits is said again.
        QTest::keyClick(form->Edit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form->Edit1, "1000");
        QVERIFY(endThePause());
        QCOMPARE(said,
                 QStringList{"Pflegestufe 1: nicht möglich. Pflegestufe 2: 355.56 DM. Pflegestufe 3: 835.71 DM."});
    }

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)  // the field's own text interface, see ui/screen_reader.cpp
    // Qt gives an empty run at each offset; the screen reader joins them
    // into a text one character short.
    void theFieldsTextIsOneAttributeRun() {
        QTest::keyClicks(form->Edit1, "1000");
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(form->Edit1)->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("1000"));
        for (int offset = 0; offset <= 4; ++offset) {
            int start = -1, end = -1;
            QCOMPARE(text->attributes(offset, &start, &end), QString());
            QCOMPARE(std::pair(start, end), std::pair(0, 4));
        }
        form->BitBtn1->setFocus(Qt::TabFocusReason);
        form->Edit1->setFocus(Qt::BacktabFocusReason);
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 4));
    }
#endif

    // What a screen reader asks of a field beside its text: that it can be
    // edited, and its value, as the user types.
    void theFieldSaysWhatItHolds_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        for (const char* typed : {"", "7", "1000", "12.5", "0.04"}) {
            QTest::addRow("Edit1 \"%s\"", typed) << "Edit1" << typed << "Sachleistungen in DM";
            QTest::addRow("Edit2 \"%s\"", typed) << "Edit2" << typed << "Pflegegeld in DM";
        }
    }
    void theFieldSaysWhatItHolds() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        auto* edit = form->findChild<Edit*>(field);
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
        QCOMPARE(iface->text(QAccessible::Value), typed);
        QCOMPARE(iface->text(QAccessible::Name), name);
        const QAccessible::State state = iface->state();
        QVERIFY(state.editable);
        QVERIFY(!state.readOnly);
        QVERIFY(state.selectableText);
        QVERIFY(state.focusable);
        QVERIFY(state.focused);
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), typed.size());
        QCOMPARE(text->text(0, text->characterCount()), typed);
        QVERIFY(iface->editableTextInterface());
    }

    // The text by offsets, as a screen reader reads it piece by piece.
    void theFieldsTextByOffsets_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 0 << 4 << "12.5";
        QTest::newRow("middle") << 1 << 3 << "2.";
        QTest::newRow("empty range") << 2 << 2 << "";
        QTest::newRow("last character") << 3 << 4 << "5";
        QTest::newRow("end beyond the text") << 2 << 9 << ".5";
        QTest::newRow("start beyond the text") << 5 << 9 << "";
        QTest::newRow("start after end") << 3 << 1 << "";
    }
    void theFieldsTextByOffsets() {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, text);
        QTest::keyClicks(form->Edit1, "12.5");
        QCOMPARE(fieldText()->text(start, end), text);
    }

    // The character at, before and after an offset; -2 is the caret, as
    // the bridges pass it on (and -1 the end of the text, which has none).
    void theCharacterAtAnOffset_data() {
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("caret at the start") << 0 << -2 << "1"
                                            << ""
                                            << "2";
        QTest::newRow("caret after 1") << 1 << -2 << "2"
                                       << "1"
                                       << ".";
        QTest::newRow("caret after 12") << 2 << -2 << "."
                                        << "2"
                                        << "5";
        QTest::newRow("caret before the last") << 3 << -2 << "5"
                                               << "."
                                               << "";
        QTest::newRow("caret at the end") << 4 << -2 << ""
                                          << "5"
                                          << "";
        QTest::newRow("offset 0, caret at the end") << 4 << 0 << "1"
                                                    << ""
                                                    << "2";
        QTest::newRow("offset 3, caret at the start") << 0 << 3 << "5"
                                                      << "."
                                                      << "";
        QTest::newRow("offset at the end") << 0 << 4 << ""
                                           << "5"
                                           << "";
        QTest::newRow("offset beyond the end") << 0 << 5 << ""
                                               << ""
                                               << "";
        QTest::newRow("offset -1, the end") << 2 << -1 << ""
                                            << "5"
                                            << "";
    }
    void theCharacterAtAnOffset() {
        QFETCH(int, caret);
        QFETCH(int, offset);
        QFETCH(QString, at);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QTest::keyClicks(form->Edit1, "12.5");
        // The caret where the user puts it.
        QTest::keyClick(form->Edit1, Qt::Key_Home);
        for (int i = 0; i < caret; ++i) QTest::keyClick(form->Edit1, Qt::Key_Right);
        QAccessibleTextInterface* text = fieldText();
        QCOMPARE(text->cursorPosition(), caret);
        const int position = offset == -2 ? caret : offset == -1 ? 4 : offset;
        const auto expectRange = [](const QString& piece, int from) {
            return piece.isEmpty() ? std::pair(-1, -1) : std::pair(from, from + 1);
        };
        int start = -9, end = -9;
        QCOMPARE(text->textAtOffset(offset, QAccessible::CharBoundary, &start, &end), at);
        if (!at.isEmpty()) QCOMPARE(std::pair(start, end), expectRange(at, position));
        QCOMPARE(text->textBeforeOffset(offset, QAccessible::CharBoundary, &start, &end), before);
        if (!before.isEmpty()) QCOMPARE(std::pair(start, end), expectRange(before, position - 1));
        QCOMPARE(text->textAfterOffset(offset, QAccessible::CharBoundary, &start, &end), after);
        if (!after.isEmpty()) QCOMPARE(std::pair(start, end), expectRange(after, position + 1));
        // The whole text as one line, wherever asked inside it.
        if (position >= 0 && position < 4) {
            QCOMPARE(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), QStringLiteral("12.5"));
            QCOMPARE(std::pair(start, end), std::pair(0, 4));
        }
    }

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)  // the field's own text interface, see ui/screen_reader.cpp
    // Selecting through the interface is what the user then sees selected,
    // and what the user selects is what the interface reports.
    void theFieldsSelection() {
        QTest::keyClicks(form->Edit1, "12.5");
        QAccessibleTextInterface* text = fieldText();
        int start = -9, end = -9;
        QCOMPARE(text->selectionCount(), 0);
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 0));

        text->setSelection(0, 1, 3);
        QCOMPARE(form->Edit1->selectedText(), QStringLiteral("2."));
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(1, 3));
        // There is only one selection.
        text->selection(1, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 0));
        text->removeSelection(1);
        QCOMPARE(form->Edit1->selectedText(), QStringLiteral("2."));

        text->removeSelection(0);
        QVERIFY(!form->Edit1->hasSelectedText());
        QCOMPARE(text->selectionCount(), 0);

        text->addSelection(0, 2);
        QCOMPARE(form->Edit1->selectedText(), QStringLiteral("12"));
        // The user selects with Shift and the arrows.
        QTest::keyClick(form->Edit1, Qt::Key_End);
        QTest::keyClick(form->Edit1, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(form->Edit1, Qt::Key_Left, Qt::ShiftModifier);
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(2, 4));
        QCOMPARE(text->text(start, end), QStringLiteral(".5"));

        text->setCursorPosition(1);
        QCOMPARE(form->Edit1->cursorPosition(), 1);
        QVERIFY(!form->Edit1->hasSelectedText());
        QCOMPARE(text->cursorPosition(), 1);
    }

    // The field has no attributes of its own: wherever asked, one run over
    // the whole text (none in an empty field).
    void theFieldsAttributesWhereverAsked_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("end");
        for (int offset : {-2, -1, 0, 2, 4, 5}) QTest::addRow("\"12.5\" at %d", offset) << "12.5" << offset << 4;
        QTest::newRow("empty at 0") << "" << 0 << 0;
        QTest::newRow("empty at the caret") << "" << -2 << 0;
    }
    void theFieldsAttributesWhereverAsked() {
        QFETCH(QString, typed);
        QFETCH(int, offset);
        QFETCH(int, end);
        QTest::keyClicks(form->Edit1, typed);
        int start = -9, runEnd = -9;
        QCOMPARE(fieldText()->attributes(offset, &start, &runEnd), QString());
        QCOMPARE(std::pair(start, runEnd), std::pair(0, end));
    }

    // Each character has a box on the screen, left to right, where the
    // field shows it: the point in a character's box (its left half, as the
    // field gives the caret position nearest to a point) is that character's
    // offset. A long amount scrolls: its end is shown, its start is not
    // until a screen reader asks for it.
    void theFieldsCharactersOnTheScreen_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("short") << "12.5";
        QTest::newRow("longer than the field") << QString(30, u'1');
    }
    void theFieldsCharactersOnTheScreen() {
        QFETCH(QString, typed);
        QTest::keyClicks(form->Edit1, typed);
        // As the screen shows it: the field scrolls to the caret as it paints.
        form->Edit1->repaint();
        QAccessibleTextInterface* text = fieldText();
        const QRect field(form->Edit1->mapToGlobal(QPoint(0, 0)), form->Edit1->size());
        // Kerned pairs ("11") stand closer than the characters' own widths.
        int previousCentre = std::numeric_limits<int>::min();
        int shown = 0;
        for (int offset = 0; offset < typed.size(); ++offset) {
            const QRect box = text->characterRect(offset);
            QVERIFY2(!box.isEmpty() && box.center().x() > previousCentre, qPrintable(QString::number(offset)));
            previousCentre = box.center().x();
            if (!field.contains(box)) continue;
            ++shown;
            QCOMPARE(text->offsetAtPoint(box.topLeft() + QPoint(1, box.height() / 2)), offset);
        }
        QVERIFY(field.contains(text->characterRect(int(typed.size()) - 1)));
        QCOMPARE(shown == typed.size(), typed.size() == 4);
        QVERIFY(text->characterRect(int(typed.size())).isEmpty());
        // A screen reader brings the start into view.
        text->scrollToSubstring(0, 1);
        form->Edit1->repaint();
        QVERIFY(field.contains(text->characterRect(0)));
    }
#endif

    // Editing through the interface edits the field as typing would: the
    // results follow, by the field's own rules.
    void theFieldEditedByAScreenReader_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("shown");
        QTest::newRow("insert") << "insert 1 at 0"
                                << "112.5";
        QTest::newRow("insert a third decimal: cut off") << "insert 75 at 4"
                                                         << "12.57";
        QTest::newRow("delete") << "delete 2 to 4"
                                << "12";
        QTest::newRow("replace") << "replace 1 to 3 by 000"
                                 << "10005";
    }
    void theFieldEditedByAScreenReader() {
        QFETCH(QString, edit);
        QFETCH(QString, shown);
        QTest::keyClicks(form->Edit1, "12.5");
        QAccessibleEditableTextInterface* editable =
            QAccessible::queryAccessibleInterface(form->Edit1)->editableTextInterface();
        QVERIFY(editable);
        const QStringList words = edit.split(' ');
        if (words[0] == "insert") editable->insertText(words[3].toInt(), words[1]);
        if (words[0] == "delete") editable->deleteText(words[1].toInt(), words[3].toInt());
        if (words[0] == "replace") editable->replaceText(words[1].toInt(), words[3].toInt(), words[5]);
        QCOMPARE(form->Edit1->text(), shown);
        const auto results = resultTexts(Direction::InKindToAllowance, toWindows1252(shown));
        QCOMPARE(form->Label6->text(), fromWindows1252(results[1]));
        QCOMPARE(QAccessible::queryAccessibleInterface(form->Edit1)->text(QAccessible::Value), shown);
    }

    void thePageKeysSwitchPagesFromAnywhereInTheNotebook_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("page");
        const int ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::newRow("Ctrl+Tab in Edit1") << "Edit1" << int(Qt::Key_Tab) << ctrl << 1;
        QTest::newRow("Ctrl+Tab on a button") << "BitBtn5" << int(Qt::Key_Tab) << ctrl << 1;
        QTest::newRow("Ctrl+Shift+Tab wraps round") << "Edit2" << int(Qt::Key_Backtab) << ctrlShift << 1;
        QTest::newRow("Ctrl+Page Down") << "Edit1" << int(Qt::Key_PageDown) << ctrl << 1;
        QTest::newRow("Ctrl+Page Up wraps round") << "BitBtn1" << int(Qt::Key_PageUp) << ctrl << 1;
        QTest::newRow("Ctrl+Tab on the tab row") << "tab row" << int(Qt::Key_Tab) << ctrl << 1;
        QTest::newRow("Ctrl+Tab from the last page wraps round") << "Button1" << int(Qt::Key_Tab) << ctrl << 0;
        QTest::newRow("Ctrl+Page Up from Button1") << "Button1" << int(Qt::Key_PageUp) << ctrl << 0;
        // The keypad's Page Up and Page Down with Num Lock off.
        const int ctrlKeypad = Qt::ControlModifier | Qt::KeypadModifier;
        QTest::newRow("Ctrl+keypad Page Down") << "Edit1" << int(Qt::Key_PageDown) << ctrlKeypad << 1;
        QTest::newRow("Ctrl+keypad Page Down on a button") << "BitBtn4" << int(Qt::Key_PageDown) << ctrlKeypad << 1;
        QTest::newRow("Ctrl+keypad Page Up wraps round") << "Edit2" << int(Qt::Key_PageUp) << ctrlKeypad << 1;
        QTest::newRow("Ctrl+keypad Page Down from Button1") << "Button1" << int(Qt::Key_PageDown) << ctrlKeypad << 0;
        QTest::newRow("Ctrl+keypad Page Up on the tab row") << "tab row" << int(Qt::Key_PageUp) << ctrlKeypad << 1;
        // Keys that switch nothing.
        QTest::newRow("Tab") << "BitBtn6" << int(Qt::Key_Tab) << int(Qt::NoModifier) << -1;
        QTest::newRow("Page Down") << "Edit1" << int(Qt::Key_PageDown) << int(Qt::NoModifier) << -1;
        QTest::newRow("Ctrl+Shift+Page Down") << "Edit1" << int(Qt::Key_PageDown) << ctrlShift << -1;
        QTest::newRow("Alt+Page Down") << "Edit1" << int(Qt::Key_PageDown) << int(Qt::AltModifier) << -1;
        QTest::newRow("keypad Page Down") << "Edit1" << int(Qt::Key_PageDown) << int(Qt::KeypadModifier) << -1;
    }
    void thePageKeysSwitchPagesFromAnywhereInTheNotebook() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, page);
        TabbedNotebook* notebook = form->TabbedNotebook1;
        QTest::keyClicks(form->Edit1, "1000");
        QWidget* start = focus == "tab row" ? notebook->tabBar() : form->findChild<QWidget*>(focus);
        QVERIFY(start);
        if (start == form->Button1) notebook->setPageIndex(1);
        start->setFocus(Qt::TabFocusReason);
        const int before = notebook->pageIndex();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (page < 0) {
            QCOMPARE(notebook->pageIndex(), before);
        } else {
            QCOMPARE(notebook->pageIndex(), page);
            QVERIFY(notebook->activePage()->isVisible());
            QVERIFY(!notebook->page(1 - page)->isVisible());
            // As after every page selection, the focus rests on the tab row.
            QCOMPARE(QApplication::focusWidget(), notebook->tabBar());
        }
        // The key typed nothing.
        QCOMPARE(form->Edit1->text(), QStringLiteral("1000"));
    }

    // A screen reader keeps what it read of an object; the page it last saw
    // hidden and the controls on it must be new objects to it once shown.
    // Headless no screen reader listens, so the renewal the window runs for
    // one is run here.
    void aShownPageHasNewAccessibleObjects() {
        QWidget* page = form->TabbedNotebook1->page(1);
        QList<QWidget*> onPage = page->findChildren<QWidget*>();
        QVERIFY(onPage.contains(form->Label16) && onPage.contains(form->Label33));
        onPage.prepend(page);
        QList<QAccessible::Id> hidden;
        for (QWidget* w : onPage) hidden << idOf(w);
        const QAccessible::Id edit = idOf(form->Edit1);
        form->Panel1Click(form->Panel1);
        QVERIFY(form->Label16->isVisible());
        renewAccessibleObjects(page);
        QVERIFY2(idOf(page) != hidden.front(), "the page itself");
        for (qsizetype i = 1; i < onPage.size(); ++i)
            QVERIFY2(idOf(onPage[i]) != hidden[i], qPrintable(onPage[i]->objectName()));
        // The page left keeps its objects.
        QCOMPARE(idOf(form->Edit1), edit);
        QCOMPARE(QAccessible::queryAccessibleInterface(form->Label16)->text(QAccessible::Name),
                 QStringLiteral("Wenn Sie Interesse an Software für"));
    }

    // Without a screen reader nothing is renewed: the notebook only tells
    // the window which page it shows.
    void aShownPageKeepsItsObjectsWithoutAScreenReader() {
        QVERIFY(!QAccessible::isActive());
        TabbedNotebook* notebook = form->TabbedNotebook1;
        QWidget* page = notebook->page(1);
        QList<QWidget*> onPage = page->findChildren<QWidget*>();
        onPage.prepend(page);
        QList<QAccessible::Id> before;
        for (QWidget* w : onPage) before << idOf(w);
        QSignalSpy shown(notebook, &TabbedNotebook::pageShown);
        form->Panel1Click(form->Panel1);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front().front().value<QWidget*>(), page);
        for (qsizetype i = 0; i < onPage.size(); ++i)
            QVERIFY2(idOf(onPage[i]) == before[i], qPrintable(onPage[i]->objectName()));
        // Back: the other page is shown, and only once.
        form->Button1Click(form->Button1);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.back().front().value<QWidget*>(), notebook->page(0));
        form->Button1Click(form->Button1);
        QCOMPARE(shown.size(), 2);
    }
};

QTEST_MAIN(ScreenReaderTest)
#include "screen_reader_test.moc"
