// What the window tells a screen reader beyond names and descriptions: the
// results as a status message once the typing pauses, an input field's text
// in one attribute run, the page keys, and new accessible objects for a page
// just shown. Headless, Qt keeps its accessibility inactive and sends no
// events; what reaches Orca is tests/e2e/test_screen_reader.py.

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>

#include "known_results.h"
#include "screen_reader.h"
#include "started_window.h"
#include "windows1252.h"

using namespace kerbolin;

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
        QCOMPARE(pause->interval(), StatusMessage::pauseMilliseconds);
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
        // Keys that switch nothing.
        QTest::newRow("Tab") << "BitBtn6" << int(Qt::Key_Tab) << int(Qt::NoModifier) << -1;
        QTest::newRow("Page Down") << "Edit1" << int(Qt::Key_PageDown) << int(Qt::NoModifier) << -1;
        QTest::newRow("Ctrl+Shift+Page Down") << "Edit1" << int(Qt::Key_PageDown) << ctrlShift << -1;
        QTest::newRow("Alt+Page Down") << "Edit1" << int(Qt::Key_PageDown) << int(Qt::AltModifier) << -1;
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

    // A screen reader keeps what it read of an object; the controls of a
    // page it last saw hidden must be new objects to it once shown.
    void aShownPageHasNewAccessibleObjects() {
        const auto idOf = [](QWidget* w) { return QAccessible::uniqueId(QAccessible::queryAccessibleInterface(w)); };
        const QList<QWidget*> onPage = form->TabbedNotebook1->page(1)->findChildren<QWidget*>();
        QVERIFY(onPage.contains(form->Label16) && onPage.contains(form->Label33));
        QList<QAccessible::Id> hidden;
        for (QWidget* w : onPage) hidden << idOf(w);
        const QAccessible::Id edit = idOf(form->Edit1);
        form->Panel1Click(form->Panel1);
        QVERIFY(form->Label16->isVisible());
        for (qsizetype i = 0; i < onPage.size(); ++i)
            QVERIFY2(idOf(onPage[i]) != hidden[i], qPrintable(onPage[i]->objectName()));
        // The page left keeps its objects.
        QCOMPARE(idOf(form->Edit1), edit);
        QCOMPARE(QAccessible::queryAccessibleInterface(form->Label16)->text(QAccessible::Name),
                 QStringLiteral("Wenn Sie Interesse an Software für"));
    }
};

QTEST_MAIN(ScreenReaderTest)
#include "screen_reader_test.moc"
