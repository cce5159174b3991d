// The explanation dialog as a person meets it: its caption and icon, the OK
// button, every way of closing it, and the lines its text is laid out in.

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>

#include "explanation.h"
#include "extended.h"
#include "message_dialog.h"
#include "windows1252.h"

using kerbolin::DialogKind;

namespace {

enum class Action { Key, Click, CloseCommand };

// Shows the dialog and hands it, once it is up and active, to whileOpen,
// which is expected to close it. Whatever whileOpen leaves open is closed
// here, so that a failing test cannot hang.
void withOpenDialog(DialogKind kind, const QString& text, const std::function<void(QMessageBox&)>& whileOpen) {
    bool opened = false;
    QTimer::singleShot(0, qApp, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            if (modal) modal->close();
            return;
        }
        opened = true;
        if (QTest::qWaitForWindowActive(box)) whileOpen(*box);
        if (box->isVisible()) box->done(0);
    });
    kerbolin::showMessageDialog(nullptr, kind, text);
    QVERIFY2(opened, "no message box was shown");
}

// Acts as a person would on the open dialog; true if the dialog then closes.
// Keys go to the focused control, as typed keys do.
bool closesOn(QMessageBox& box, Action action, Qt::Key key = Qt::Key_unknown,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier, int waitMs = 5000) {
    switch (action) {
    case Action::Key: QTest::keyClick(QApplication::focusWidget(), key, modifiers); break;
    case Action::Click: QTest::mouseClick(box.buttons().constFirst(), Qt::LeftButton); break;
    case Action::CloseCommand: box.windowHandle()->close(); break;
    }
    return QTest::qWaitFor([&] { return !box.isVisible(); }, waitMs);
}

QLabel* textLabel(QMessageBox& box) { return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

int visibleWidth(const QFontMetrics& metrics, QString line) {
    while (line.endsWith(u' ')) line.chop(1);
    return metrics.horizontalAdvance(line);
}

const QString shortText = QStringLiteral("Ein Satz.\r\rNoch ein Satz.");

}  // namespace

Q_DECLARE_METATYPE(DialogKind)
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(kerbolin::Direction)

class MessageDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(kerbolin::initFloatingPoint()); }

    void captionAndIcon_data() {
        QTest::addColumn<DialogKind>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<QStyle::StandardPixmap>("systemIcon");
        QTest::newRow("warning") << DialogKind::Warning << "Warnung" << QMessageBox::Warning
                                 << QStyle::SP_MessageBoxWarning;
        QTest::newRow("information") << DialogKind::Information << "Information" << QMessageBox::Information
                                     << QStyle::SP_MessageBoxInformation;
    }

    void captionAndIcon() {
        QFETCH(DialogKind, kind);
        QFETCH(QString, caption);
        QFETCH(QMessageBox::Icon, icon);
        QFETCH(QStyle::StandardPixmap, systemIcon);
        withOpenDialog(kind, shortText, [&](QMessageBox& box) {
            QCOMPARE(box.windowHandle()->title(), caption);  // nothing appended
            QCOMPARE(box.icon(), icon);
            const QPixmap shown = box.iconPixmap();
            QVERIFY(!shown.isNull());
            QCOMPARE(shown.toImage(),
                     box.style()->standardIcon(systemIcon, nullptr, &box).pixmap(shown.size()).toImage());
            QVERIFY(closesOn(box, Action::Key, Qt::Key_Escape));
        });
    }

    // One OK button with a glyph, centred below the text, which stands right
    // of the icon; the dialog is modal for the whole program.
    void okButtonAndArrangement() {
        withOpenDialog(DialogKind::Information, shortText, [](QMessageBox& box) {
            QCOMPARE(box.windowModality(), Qt::ApplicationModal);
            QCOMPARE(box.buttons().size(), 1);
            auto* ok = qobject_cast<QPushButton*>(box.buttons().constFirst());
            QVERIFY(ok);
            QCOMPARE(ok->text(), QStringLiteral("&OK"));
            QVERIFY(!ok->icon().isNull());
            QVERIFY(ok->isDefault());
            QCOMPARE(box.defaultButton(), ok);
            QCOMPARE(box.escapeButton(), ok);
            QCOMPARE(QApplication::focusWidget(), ok);

            QLabel* text = textLabel(box);
            QVERIFY(text);
            auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
            QVERIFY(icon);
            const QRect textRect = text->geometry();
            const QRect okRect(ok->mapTo(&box, QPoint(0, 0)), ok->size());
            QVERIFY(icon->geometry().right() < textRect.left());
            QVERIFY(okRect.top() > textRect.bottom());
            QVERIFY(qAbs(okRect.center().x() - box.rect().center().x()) <= 1);
            QVERIFY(closesOn(box, Action::Key, Qt::Key_Escape));
        });
    }

    void closes_data() {
        QTest::addColumn<Action>("action");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("closes");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        QTest::newRow("Enter") << Action::Key << Qt::Key_Return << none << true;
        QTest::newRow("keypad Enter") << Action::Key << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                      << true;
        QTest::newRow("Escape") << Action::Key << Qt::Key_Escape << none << true;
        QTest::newRow("Space") << Action::Key << Qt::Key_Space << none << true;
        QTest::newRow("Alt+O") << Action::Key << Qt::Key_O << Qt::KeyboardModifiers(Qt::AltModifier) << true;
        // The mnemonic letter alone presses the button, as in any dialog
        // whose focused control takes no text.
        QTest::newRow("O alone") << Action::Key << Qt::Key_O << none << true;
        QTest::newRow("a digit") << Action::Key << Qt::Key_5 << none << false;
        QTest::newRow("click") << Action::Click << Qt::Key_unknown << none << true;
        QTest::newRow("close command") << Action::CloseCommand << Qt::Key_unknown << none << true;
    }

    void closes() {
        QFETCH(Action, action);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, closes);
        withOpenDialog(DialogKind::Warning, shortText, [&](QMessageBox& box) {
            // A key that does nothing shows that at once; waiting longer only slows the test.
            QCOMPARE(closesOn(box, action, key, modifiers, closes ? 5000 : 300), closes);
            if (!closes) QVERIFY(closesOn(box, Action::Key, Qt::Key_Escape));
        });
    }

    void layoutLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("widthOf");  // the widest text that fits
        QTest::addColumn<int>("extra");        // pixels more (or less) than that
        QTest::addColumn<QStringList>("lines");
        const QString wide = QString(200, u'W');
        QTest::newRow("a CR ends a line") << "eins\rzwei" << wide << 0 << QStringList{"eins", "zwei"};
        QTest::newRow("two CRs leave one empty line") << "eins\r\rzwei" << wide << 0 << QStringList{"eins", "", "zwei"};
        QTest::newRow("a final CR opens no line") << "eins\r" << wide << 0 << QStringList{"eins"};
        QTest::newRow("the empty text is one empty line") << "" << wide << 0 << QStringList{""};
        QTest::newRow("fits exactly") << "aaa bbb"
                                      << "aaa bbb" << 0 << QStringList{"aaa bbb"};
        QTest::newRow("one pixel too narrow") << "aaa bbb"
                                              << "aaa bbb" << -1 << QStringList{"aaa", "bbb"};
        QTest::newRow("broken at the last blank that fits") << "aaa bbb ccc ddd"
                                                            << "aaa bbb c" << 0 << QStringList{"aaa bbb", "ccc ddd"};
        QTest::newRow("each paragraph on its own")
            << "aaa bbb ccc\r\rddd eee fff"
            << "aaa bbb" << 0 << QStringList{"aaa bbb", "ccc", "", "ddd eee", "fff"};
        QTest::newRow("only the blank at the break is consumed") << "aaa  bbb"
                                                                 << "bbb" << 0 << QStringList{"aaa ", "bbb"};
        QTest::newRow("a blank at the end takes no room") << "aaa bbb "
                                                          << "aaa bbb" << 0 << QStringList{"aaa bbb "};
        QTest::newRow("leading blanks stay with the first word")
            << "  50.00 % Pflegegeld"
            << "  50.00 % Pflege" << 0 << QStringList{"  50.00 %", "Pflegegeld"};
        QTest::newRow("a word too wide alone is broken between characters")
            << QString(12, u'x') << "xxxxx" << 0 << QStringList{"xxxxx", "xxxxx", "xx"};
        QTest::newRow("a too wide word after a short one") << "ab " + QString(12, u'x') + " cd" << QString(5, u'x') << 0
                                                           << QStringList{"ab", "xxxxx", "xxxxx", "xx cd"};
    }

    void layoutLines() {
        QFETCH(QString, text);
        QFETCH(QString, widthOf);
        QFETCH(int, extra);
        QFETCH(QStringList, lines);
        const QFontMetrics metrics(kerbolin::messageDialogFont());
        QCOMPARE(kerbolin::layoutDialogLines(text, metrics, metrics.horizontalAdvance(widthOf) + extra), lines);
    }

    // Real explanations, long ones included: the dialog shows every
    // character, one paragraph break as one empty line, no line wider than
    // half the screen, the lines not wrapped again and not clipped, the
    // dialog centred on the screen and within it.
    void showsWholeText_data() {
        QTest::addColumn<kerbolin::Direction>("direction");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("level");
        using kerbolin::Direction;
        QTest::newRow("375 in level I") << Direction::InKindToAllowance << "375" << 0;
        QTest::newRow("empty in level III") << Direction::AllowanceToInKind << "" << 2;
        QTest::newRow("1234.5 in level III") << Direction::InKindToAllowance << "1234.5" << 2;
        QTest::newRow("800 over the limit of level I") << Direction::InKindToAllowance << "800" << 0;
        QTest::newRow("38 digits over the limit") << Direction::AllowanceToInKind << "1" + QString(37, u'0') << 1;
        QTest::newRow("a pasted word of 80 letters") << Direction::InKindToAllowance << QString(80, u'x') << 2;
    }

    void showsWholeText() {
        QFETCH(kerbolin::Direction, direction);
        QFETCH(QString, amount);
        QFETCH(int, level);
        const kerbolin::Explanation explanation = kerbolin::explanation(
            direction, kerbolin::toWindows1252(amount), kerbolin::careLevels.at(static_cast<std::size_t>(level)));
        const QString text = kerbolin::fromWindows1252(explanation.text);

        withOpenDialog(explanation.kind, text, [&](QMessageBox& box) {
            QLabel* label = textLabel(box);
            QVERIFY(label);
            QVERIFY(label->font().bold());
            QCOMPARE(QFontInfo(label->font()).pixelSize(), 11);
            QVERIFY(!label->wordWrap());
            QCOMPARE(label->textFormat(), Qt::PlainText);

            const QRect screen = box.screen()->geometry();
            const QFontMetrics metrics(label->font());
            const QStringList lines = label->text().split(u'\n');
            int widest = 0;
            for (const QString& line : lines) {
                QVERIFY2(visibleWidth(metrics, line) <= screen.width() / 2, qPrintable(line));
                widest = qMax(widest, visibleWidth(metrics, line));
            }
            QCOMPARE(lines.count(QString()), text.count(QStringLiteral("\r\r")));
            QCOMPARE(QString(label->text()).remove(u'\n').remove(u' '), QString(text).remove(u'\r').remove(u' '));

            QVERIFY(label->width() >= widest);
            QVERIFY(label->height() >= lines.size() * metrics.height());
            QVERIFY(screen.contains(box.frameGeometry()));
            QVERIFY((box.frameGeometry().center() - screen.center()).manhattanLength() <= 2);
            QVERIFY(closesOn(box, Action::Key, Qt::Key_Escape));
        });
    }
};

QTEST_MAIN(MessageDialogTest)
#include "message_dialog_test.moc"
