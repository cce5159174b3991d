// What Qt's own classes still do that the window works round. Each case
// passes while Qt shows the fault and fails once Qt mends it, and then says
// which workaround can go: on a Qt where one fails, build the workaround
// only for the versions before it (QT_VERSION_CHECK) and drop the case there.

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

class QtWorkaroundsTest : public QObject {
    Q_OBJECT

private slots:
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Qt's interface of a plain QLineEdit gives, at each offset, an empty
    // attribute run there; Orca 43 joins the text from the runs and says
    // "100" for "1000". ui/screen_reader.cpp (EditAccessible) gives one run
    // over the whole text instead, on the Qt versions before 6.8 (with 6.8
    // comes Orca 48, which reads the field whole all the same).
    void aLineEditsAttributeRunIsEmpty() {
        QLineEdit edit;
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QTest::keyClicks(&edit, "1000");
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&edit)->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("1000"));
        for (int offset = 0; offset < 4; ++offset) {
            int start = -9, end = -9;
            text->attributes(offset, &start, &end);
            QVERIFY2(start == offset && end == offset,
                     qPrintable(QStringLiteral("Qt now gives the run [%1, %2) at offset %3: the field's own text "
                                               "interface in ui/screen_reader.cpp may no longer be needed")
                                    .arg(start)
                                    .arg(end)
                                    .arg(offset)));
        }
    }
#endif

    // A shown QMessageBox turns its label's word wrapping back on at every
    // layout change and narrows itself to at most 500 pixels (or half the
    // screen): lines broken for half the screen would break again. The
    // explanation box in ui/message_dialog.cpp skips that re-wrapping.
    void aMessageBoxRewrapsItsLabel() {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), QString());
        const int halfScreen = box.screen()->availableGeometry().width() / 2;
        const QString line = QStringLiteral("Sachleistung und Pflegegeld ").repeated(12);  // wider than that
        QVERIFY(box.fontMetrics().horizontalAdvance(line) > std::max(halfScreen, 500));
        box.setText(line);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        label->setWordWrap(false);
        QCoreApplication::postEvent(&box, new QEvent(QEvent::LayoutRequest));
        QVERIFY2(QTest::qWaitFor([label] { return label->wordWrap(); }),
                 "QMessageBox keeps the label unwrapped now: the explanation box's own sizing in "
                 "ui/message_dialog.cpp may no longer be needed");
        QVERIFY(box.width() < box.fontMetrics().horizontalAdvance(line));
    }
};

QTEST_MAIN(QtWorkaroundsTest)
#include "qt_workarounds_test.moc"
