// The main window as a screen reader gets it from Qt: names, descriptions and
// roles of the controls. That a changed result is announced is seen on the
// real accessibility bus (tests/e2e/test_accessibility.py): headless, Qt
// keeps its accessibility inactive and sends no change events.

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <memory>

#include "started_window.h"

using namespace kerbolin;

namespace {

// Qt makes the interface on first request and keeps it with the control, so callers must not
// delete it.
QAccessibleInterface* accessibleOf(QObject* control) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    Q_ASSERT(iface);
    return iface;
}

}  // namespace

// QTest runs controlsSayWhatTheyAre once for each row of its _data function, with init before and
// cleanup after, so every row reads a freshly started window.
class AccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

private slots:
    // Runs once, before the rows; if it fails, QTest runs none of them.
    void initTestCase() { QVERIFY(setUpLikeTheProgram()); }

    void init() {
        form = startedWindow();
        QVERIFY(form);
    }

    void cleanup() { form.reset(); }

    // Rows name a control by its object name, which the test looks up with findChild. The texts
    // are what a screen reader speaks, so a change of wording in the window needs the same change
    // here.
    void controlsSayWhatTheyAre_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        using R = QAccessible::Role;
        QTest::newRow("Edit1") << "Edit1" << R::EditableText << "Sachleistungen in DM"
                               << "Betrag der benötigten Sachleistungen in DM; daneben steht das verbleibende "
                                  "Pflegegeld der Pflegestufen 1 bis 3";
        QTest::newRow("Edit2") << "Edit2" << R::EditableText << "Pflegegeld in DM"
                               << "Betrag des gewünschten Pflegegeldes in DM; daneben stehen die verbleibenden "
                                  "Sachleistungen der Pflegestufen 1 bis 3";
        // Each level has two buttons, three apart: level 2 gives BitBtn2 for the way from benefits
        // in kind to allowance and BitBtn5 for the way back. Both names say level 2, not 5.
        for (int level = 1; level <= 3; ++level) {
            const QString n = QString::number(level);
            QTest::addRow("BitBtn%d", level)
                << "BitBtn" + n << R::Button << "Erklärung Pflegestufe " + n + ": Sachleistungen in Pflegegeld"
                << "Erklärt ausführlich, wieviel Pflegegeld in Pflegestufe " + n +
                       " bei den eingegebenen Sachleistungen übrig bleibt";
            QTest::addRow("BitBtn%d", level + 3) << "BitBtn" + QString::number(level + 3) << R::Button
                                                 << "Erklärung Pflegestufe " + n + ": Pflegegeld in Sachleistungen"
                                                 << "Erklärt ausführlich, wieviel Sachleistungen in Pflegestufe " + n +
                                                        " beim eingegebenen Pflegegeld übrig bleiben";
        }
        QTest::newRow("Button1") << "Button1" << R::Button << "Zurück"
                                 << "Zurück zur Seite DM-Berechnung";
        // Result labels: the name is the shown result.
        QTest::newRow("Label5") << "Label5" << R::StaticText << "400.00 DM"
                                << "Verbleibendes Pflegegeld in Pflegestufe 1 bei den eingegebenen Sachleistungen";
        // No amount has been typed, so the results are the full maximum of their level.
        QTest::newRow("Label7") << "Label7" << R::StaticText << "1300.00 DM"
                                << "Verbleibendes Pflegegeld in Pflegestufe 3 bei den eingegebenen Sachleistungen";
        QTest::newRow("Label13") << "Label13" << R::StaticText << "1800.00 DM"
                                 << "Verbleibende Sachleistungen in Pflegestufe 2 beim eingegebenen Pflegegeld";
        // Without a description of their own, controls describe themselves by their hint.
        QTest::newRow("Panel1") << "Panel1" << R::Border << ""
                                << "Klick' mich !";
        // The null name stands for the label's own caption, which the test reads from the control
        // instead of repeating it here.
        QTest::newRow("Label15 by its panel's hint") << "Label15" << R::StaticText << QString() << "Klick' mich !";
        QTest::newRow("a plain label") << "Label2" << R::StaticText << "-> Pflegestufe 1:"
                                       << "";
    }
    void controlsSayWhatTheyAre() {
        QFETCH(QString, control);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QWidget* widget = form->findChild<QWidget*>(control);
        // isNull, not isEmpty, keeps a row that gives no name apart from one that expects an empty
        // name. Only rows for a QLabel may leave the name null, as the cast gives a null pointer
        // for other controls.
        if (name.isNull()) name = qobject_cast<QLabel*>(widget)->text();  // the caption, as shown
        QAccessibleInterface* iface = accessibleOf(widget);
        QCOMPARE(iface->role(), role);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QCOMPARE(iface->text(QAccessible::Description), description);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
