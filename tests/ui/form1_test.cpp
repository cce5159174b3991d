// The main window as a person uses it: keys go to the focused window as the
// window system delivers them, boxes are read and closed as they appear.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <memory>

#include "care_level.h"
#include "form1.h"
#include "hint_manager.h"
#include "known_results.h"
#include "started_window.h"

using namespace kerbolin;

namespace {

// Whether a screen reader walking down from the window's accessible object
// comes to the control's.
bool accessiblyReachable(QWidget* window, QWidget* control) {
    const std::function<bool(QAccessibleInterface*)> below = [&](QAccessibleInterface* node) {
        if (!node) return false;
        if (node->object() == control) return true;
        for (int i = 0; i < node->childCount(); ++i)
            if (below(node->child(i))) return true;
        return false;
    };
    return below(QAccessible::queryAccessibleInterface(window));
}

QWidget* const focusWindow = nullptr;  // QTest then sends to the focus window

void type(const QString& keys) {
    for (const QChar c : keys) {
        // QTest maps only ASCII characters to keys itself.
        if (c.unicode() < 128)
            QTest::keyClick(focusWindow, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, focusWindow, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(focusWindow, key, modifiers);
}

QString focusName() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return QStringLiteral("(none)");
    if (qobject_cast<QTabBar*>(focus)) return QStringLiteral("tab row");
    return focus->objectName();
}

// What one modal box showed before it was closed.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    QStringList buttons;
    Qt::WindowModality modality;
};

// Notes and closes every message box that opens while it lives; closeKey
// is what a person presses to close it.
class ModalBoxes : public QObject {
public:
    explicit ModalBoxes(Qt::Key closeKey = Qt::Key_Return) : closeKey_(closeKey) {
        connect(&timer_, &QTimer::timeout, this, &ModalBoxes::poll);
        timer_.start(10);
    }
    QList<SeenBox> seen;

private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || handled_.contains(box)) return;
        handled_.append(box);
        SeenBox s{box->windowTitle(), box->text(), box->icon(), {}, box->windowModality()};
        for (QAbstractButton* button : box->buttons()) s.buttons << button->text();
        seen.append(s);
        box->activateWindow();
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, closeKey_);
    }
    Qt::Key closeKey_;
    QTimer timer_;
    QList<QPointer<QMessageBox>> handled_;
};

// The three results of amount from the shared table; none if it has no row.
QStringList knownResults(const char* amount, Direction direction) {
    QStringList texts;
    if (const auto row = knownResult(amount, direction))
        for (const std::string& text : row->results) texts << QString::fromStdString(text);
    return texts;
}

// The bounds and text of a control each time it is painted, as they are
// before its own paint handler runs.
class PaintedLooks : public QObject {
public:
    explicit PaintedLooks(QLabel* label) : label_(label) { label->installEventFilter(this); }
    QList<std::pair<QRect, QString>> seen;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) seen.append({label_->geometry(), label_->text()});
        return false;
    }

private:
    QLabel* label_;
};

// The caption of the window and its boxes, as a user reads it.
constexpr char shownTitle[] = "Kerbolin 1.1";

const QStringList fullMaxima{"400.00 DM", "800.00 DM", "1300.00 DM", "750.00 DM", "1800.00 DM", "2800.00 DM"};

}  // namespace

class Form1Test : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    QStringList results(Direction direction) const {
        const std::array<Label*, 3> labels = direction == Direction::InKindToAllowance
                                                 ? std::array{form->Label5, form->Label6, form->Label7}
                                                 : std::array{form->Label12, form->Label13, form->Label14};
        return {labels[0]->text(), labels[1]->text(), labels[2]->text()};
    }
    QStringList allResults() const {
        return results(Direction::InKindToAllowance) + results(Direction::AllowanceToInKind);
    }
    // Everything a person sees change when the window reacts to a key.
    QStringList windowState() const {
        return QStringList{form->Edit1->text(), form->Edit2->text(),
                           QString::number(form->TabbedNotebook1->pageIndex()), focusName()} +
               allResults();
    }
    Edit* field(const QString& name) const { return form->findChild<Edit*>(name); }
    void focusField(const QString& name) {
        // Tab from the tab row reaches Edit1 first; Edit2 is four further.
        form->TabbedNotebook1->tabBar()->setFocus();
        press(Qt::Key_Tab);
        if (name == "Edit2")
            for (int i = 0; i < 4; ++i) press(Qt::Key_Tab);
        QCOMPARE(focusName(), name);
    }

private slots:
    void initTestCase() { QVERIFY(setUpLikeTheProgram()); }

    void init() {
        form = startedWindow();
        QVERIFY(form);
    }

    void cleanup() {
        form.reset();
        QApplication::clipboard()->clear();
    }

    void stateWhenBuiltBeforeShown() {
        TForm1 built;
        QCOMPARE(built.TabbedNotebook1->pageIndex(), 1);
        QCOMPARE(built.Edit1->text(), "Edit1");
        QCOMPARE(built.Edit2->text(), "Edit2");
        QCOMPARE(built.Label5->text(), "Label5");
        QCOMPARE(built.Label14->text(), "Label14");
        QCOMPARE(built.windowTitle(), shownTitle);
        QCOMPARE(built.size(), QSize(508, 459));
        QCOMPARE(built.pos(), QPoint(197, 103));
        QCOMPARE(built.Label13->geometry(), QRect(263, 56, 73, 17));
        QCOMPARE(built.TabbedNotebook1->tabBar()->tabRect(1).size(), QSize(162, 26));
        QCOMPARE(built.TabbedNotebook1->page(1)->geometry(), QRect(5, 26, 479, 410));
        QVERIFY(!(built.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(built.windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(built.minimumSize(), built.maximumSize());
        // The program icon stands for the window; the window has none of its own.
        QCOMPARE(QApplication::windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
        QCOMPARE(built.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    }

    void stateAfterStart() {
        QCOMPARE(form->TabbedNotebook1->pageIndex(), 0);
        QVERIFY(form->Edit1->isVisible());
        QVERIFY(!form->Button1->isVisible());
        QVERIFY(!form->TabbedNotebook1->page(1)->isEnabled());
        QCOMPARE(form->Edit1->text(), QString());
        QCOMPARE(form->Edit2->text(), QString());
        QCOMPARE(allResults(), fullMaxima);
        QCOMPARE(focusName(), "Edit1");
        QCOMPARE(form->windowTitle(), shownTitle);
    }

    void typing_data() {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("comma becomes point") << "Edit1"
                                             << "1,5"
                                             << "1.5" << QStringList{"399.20 DM", "799.33 DM", "1299.30 DM"};
        QTest::newRow("third decimal cut") << "Edit1"
                                           << "12.345"
                                           << "12.34" << QStringList{"393.42 DM", "794.52 DM", "1294.27 DM"};
        QTest::newRow("over level 1") << "Edit1"
                                      << "800"
                                      << "800" << QStringList{"nicht möglich", "444.44 DM", "928.57 DM"};
        QTest::newRow("letters blank minus umlaut ignored")
            << "Edit1"
            << "7a b-cü"
            << "7" << QStringList{"396.27 DM", "796.89 DM", "1296.75 DM"};
        QTest::newRow("allowance, narrow result padded") << "Edit2"
                                                         << "375"
                                                         << "375" << knownResults("375", Direction::AllowanceToInKind);
        QTest::newRow("second point, cut after two more")
            << "Edit2"
            << "1,2,3"
            << "1.2." << QStringList{"750.00 DM", "1800.00 DM", "2800.00 DM"};
    }
    void typing() {
        QFETCH(QString, fieldName);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QStringList, expected);
        focusField(fieldName);
        type(typed);
        QCOMPARE(field(fieldName)->text(), shown);
        const Direction direction = fieldName == "Edit1" ? Direction::InKindToAllowance : Direction::AllowanceToInKind;
        QCOMPARE(results(direction), expected);
        // The other direction is left alone.
        const QStringList other = fieldName == "Edit1" ? fullMaxima.mid(3) : fullMaxima.mid(0, 3);
        QCOMPARE(results(direction == Direction::InKindToAllowance ? Direction::AllowanceToInKind
                                                                   : Direction::InKindToAllowance),
                 other);
    }

    void keysElsewhereChangeNothing_data() {
        QTest::addColumn<int>("tabs");  // from the tab row
        QTest::addColumn<QString>("keys");
        // Space on a button is the key that presses it, so no blank there.
        QTest::newRow("explanation button") << 2 << "a-ü,5x";
        QTest::newRow("tab row") << 0 << "a -ü,5x";
    }
    void keysElsewhereChangeNothing() {
        QFETCH(int, tabs);
        QFETCH(QString, keys);
        type("12");
        form->TabbedNotebook1->tabBar()->setFocus();
        for (int i = 0; i < tabs; ++i) press(Qt::Key_Tab);
        const QStringList before = windowState();
        ModalBoxes boxes;
        type(keys);
        QCOMPARE(windowState(), before);
        QVERIFY(boxes.seen.isEmpty());
    }

    void contextMenuIsGerman() {
        std::unique_ptr<QMenu> menu(form->Edit1->createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator()) texts << action->text().section(u'\t', 0, 0);
        QCOMPARE(texts, (QStringList{"&Rückgängig", "Wieder&herstellen", "&Ausschneiden", "&Kopieren", "Einf&ügen",
                                     "Löschen", "Alles auswählen"}));
    }

    void keysWithoutCharacterReachTheField() {
        type("1234");
        press(Qt::Key_Home);
        press(Qt::Key_Delete);
        press(Qt::Key_End);
        press(Qt::Key_Backspace);
        QCOMPARE(form->Edit1->text(), "23");
        QCOMPARE(results(Direction::InKindToAllowance), (QStringList{"387.73 DM", "789.78 DM", "1289.32 DM"}));
    }

    void enterAndEscapeInFieldDoNothing() {
        type("25");
        const QStringList before = windowState();
        ModalBoxes boxes;
        press(Qt::Key_Return);
        press(Qt::Key_Escape);
        QCOMPARE(windowState(), before);
        QVERIFY(form->isVisible());
        QVERIFY(boxes.seen.isEmpty());
    }

    // The shared table of text that comes in without being typed.
    void inputCases_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("box");
        int number = 0;
        for (const InputCase& row : readInputCases()) {
            const QString text = QString::fromStdU16String(row.text);
            QTest::addRow("%d %s", ++number, row.way.c_str())
                << QString::fromStdString(row.way) << text << QString::fromStdU16String(row.shown)
                << QStringList{QString::fromStdString(row.results[0]), QString::fromStdString(row.results[1]),
                               QString::fromStdString(row.results[2])}
                << QString::fromStdString(row.box);
        }
    }
    void inputCases() {
        QFETCH(QString, way);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QStringList, expected);
        QFETCH(QString, box);
        ModalBoxes boxes;
        if (way == "paste") {
            QApplication::clipboard()->setText(text);
            press(Qt::Key_V, Qt::ControlModifier);
        } else {
            // The field takes neither dropped text nor an input method's.
            QVERIFY(!form->Edit1->acceptDrops());
            QVERIFY(!form->Edit1->testAttribute(Qt::WA_InputMethodEnabled));
        }
        QCOMPARE(form->Edit1->text(), shown);
        QCOMPARE(results(Direction::InKindToAllowance), expected);
        QStringList seen;
        for (const SeenBox& s : boxes.seen) seen << s.text;
        QCOMPARE(seen, box.isEmpty() ? QStringList{} : QStringList{box});
    }

    void overflowShowsErrorBoxAndGoesOn_data() {
        QTest::addColumn<QString>("fieldName");
        QTest::newRow("Edit1") << "Edit1";
        QTest::newRow("Edit2") << "Edit2";
    }
    void overflowShowsErrorBoxAndGoesOn() {
        QFETCH(QString, fieldName);
        focusField(fieldName);
        ModalBoxes boxes;
        type(QString(38, u'9'));
        QVERIFY(boxes.seen.isEmpty());
        const Direction direction = fieldName == "Edit1" ? Direction::InKindToAllowance : Direction::AllowanceToInKind;
        const QStringList impossible(3, QStringLiteral("nicht möglich"));
        QCOMPARE(results(direction), impossible);

        type("9");
        QCOMPARE(boxes.seen.size(), 1);
        const SeenBox box = boxes.seen.front();
        QCOMPARE(box.caption, shownTitle);
        QCOMPARE(box.text, "Überlauf bei Gleitkomma-Operation.");
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{"OK"});
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QCOMPARE(field(fieldName)->text(), QString(39, u'9'));
        QCOMPARE(results(direction), impossible);
        QCOMPARE(focusName(), fieldName);

        type("9");  // still too large: again
        QCOMPARE(boxes.seen.size(), 2);
        press(Qt::Key_Backspace);  // 39 nines: still too large
        QCOMPARE(boxes.seen.size(), 3);
        press(Qt::Key_Backspace);
        QCOMPARE(boxes.seen.size(), 3);
        QCOMPARE(results(direction), impossible);
        press(Qt::Key_A, Qt::ControlModifier);
        type("0");
        QCOMPARE(results(direction),
                 direction == Direction::InKindToAllowance ? fullMaxima.mid(0, 3) : fullMaxima.mid(3));
    }

    void tabOrderWraps_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("Tab") << "DM-Berechnung" << Qt::Key_Tab << QStringList{"BitBtn1", "BitBtn2", "BitBtn3", "Edit2",
                                                                              "BitBtn4", "BitBtn5", "BitBtn6", "Edit1"};
        QTest::newRow("Shift+Tab") << "DM-Berechnung" << Qt::Key_Backtab
                                   << QStringList{"BitBtn6", "BitBtn5", "BitBtn4", "Edit2",
                                                  "BitBtn3", "BitBtn2", "BitBtn1", "Edit1"};
        QTest::newRow("information page")
            << "Infos für soz. Dienste" << Qt::Key_Tab << QStringList{"Button1", "Button1"};
    }
    void tabOrderWraps() {
        QFETCH(QString, page);
        QFETCH(Qt::Key, key);
        QFETCH(QStringList, order);
        type("12");
        form->TabbedNotebook1->setActivePage(page);
        if (focusName() == "tab row") press(Qt::Key_Tab);
        QStringList visited;
        for (int i = 0; i < order.size(); ++i) {
            press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            visited << focusName();
        }
        QCOMPARE(visited, order);
        if (order.back() == "Edit1") QCOMPARE(form->Edit1->selectedText(), "12");
    }

    void arrowKeysStayInGroup_data() {
        QTest::addColumn<int>("tabs");  // from Edit1
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("expected");
        const Qt::KeyboardModifiers plain = Qt::NoModifier, keypad = Qt::KeypadModifier;
        QTest::newRow("down from BitBtn3 wraps") << 3 << Qt::Key_Down << plain << "Edit1";
        QTest::newRow("up from BitBtn1") << 1 << Qt::Key_Up << plain << "Edit1";
        QTest::newRow("right from BitBtn4") << 5 << Qt::Key_Right << plain << "BitBtn5";
        QTest::newRow("left from BitBtn4") << 5 << Qt::Key_Left << plain << "Edit2";
        QTest::newRow("down from BitBtn6 wraps") << 7 << Qt::Key_Down << plain << "Edit2";
        // The arrows of the number block (Num Lock off) are the same keys.
        QTest::newRow("keypad down from BitBtn3 wraps") << 3 << Qt::Key_Down << keypad << "Edit1";
        QTest::newRow("keypad right from BitBtn6 wraps") << 7 << Qt::Key_Right << keypad << "Edit2";
    }
    void arrowKeysStayInGroup() {
        QFETCH(int, tabs);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, expected);
        for (int i = 0; i < tabs; ++i) press(Qt::Key_Tab);
        press(key, modifiers);
        QCOMPARE(focusName(), expected);
    }

    // The layout pairs each field with its result labels and buttons; they
    // are the window's controls beside the field: in its group, levels I to
    // III from the top, each button on the line of its level's result.
    void fieldControlsAreBesideTheirField() {
        for (const FieldControls& entry : fieldControls) {
            const auto* field = form->findChild<QWidget*>(QString::fromUtf8(entry.field));
            QVERIFY(field);
            int previousTop = -1;
            for (std::size_t level = 0; level < levelsPerField; ++level) {
                const auto* result = form->findChild<QLabel*>(QString::fromUtf8(entry.results[level]));
                const auto* button = form->findChild<QPushButton*>(QString::fromUtf8(entry.buttons[level]));
                QVERIFY(result && button);
                QCOMPARE(result->parentWidget(), field->parentWidget());
                QCOMPARE(button->parentWidget(), field->parentWidget());
                const int line = result->geometry().center().y();
                QVERIFY2(button->geometry().top() <= line && line <= button->geometry().bottom(),
                         qPrintable(button->objectName()));
                QVERIFY(result->geometry().top() > previousTop);
                previousTop = result->geometry().top();
            }
        }
    }

    void resultLabelsKeepRightEdge_data() {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("labelName");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("rightEdge");
        QTest::newRow("Label5") << "Edit1"
                                << "800"
                                << "Label5"
                                << "nicht möglich" << 337;
        QTest::newRow("Label7") << "Edit1"
                                << "9000"
                                << "Label7"
                                << "nicht möglich" << 337;
        QTest::newRow("Label12") << "Edit2"
                                 << "500"
                                 << "Label12"
                                 << "nicht möglich" << 337;
        QTest::newRow("Label13") << "Edit2"
                                 << "900"
                                 << "Label13"
                                 << "nicht möglich" << 336;
        QTest::newRow("Label14") << "Edit2"
                                 << "1400"
                                 << "Label14"
                                 << "nicht möglich" << 336;
        QTest::newRow("Label12 narrower")
            << "Edit2"
            << "375"
            << "Label12" << knownResults("375", Direction::AllowanceToInKind).value(0) << 337;
    }
    void resultLabelsKeepRightEdge() {
        QFETCH(QString, fieldName);
        QFETCH(QString, typed);
        QFETCH(QString, labelName);
        QFETCH(QString, shown);
        QFETCH(int, rightEdge);
        focusField(fieldName);
        auto* label = form->findChild<Label*>(labelName);
        PaintedLooks painted(label);
        type(typed);
        // Every paint shows the label in the bounds of the text it shows.
        QTRY_VERIFY(!painted.seen.isEmpty() && painted.seen.last().second == shown);
        for (const auto& [bounds, text] : painted.seen) {
            QCOMPARE(bounds.width(), label->fontMetrics().horizontalAdvance(text));
            QCOMPARE(bounds.x() + bounds.width(), rightEdge);
        }
        QCOMPARE(label->text(), shown);
        QCOMPARE(label->x() + label->width(), rightEdge);
        QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(shown));
        QCOMPARE(label->height(), 16);
        QVERIFY(label->autoFillBackground());
    }

    // Boxes without a window font of their own, such as the error box, show
    // the desktop's fonts: the application's font, and the fonts a desktop
    // gives single classes of control, such as the input fields' context
    // menu. Building a window changes none of them.
    void desktopFontsKept() {
        const QFont menuFont(QStringLiteral("Liberation Serif"), 17);
        QApplication::setFont(menuFont, "QMenu");  // as a desktop's theme does
        const auto restore = qScopeGuard([] { QApplication::setFont(QApplication::font(), "QMenu"); });
        const QFont before = QApplication::font();
        {
            TForm1 another;
            QVERIFY(another.font() != before);
            QCOMPARE(another.Edit1->font(), another.font());
        }
        QCOMPARE(QApplication::font(), before);
        QCOMPARE(QApplication::font().resolveMask(), before.resolveMask());
        std::unique_ptr<QMenu> menu(form->Edit1->createStandardContextMenu());
        menu->popup(form->Edit1->mapToGlobal(QPoint(4, 4)));
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        QCOMPARE(menu->font(), menuFont);
    }

    // The colours the web page is drawn with are the window's palette.
    void pageColoursAreTheWindows() {
        const QPalette palette = form->palette();
        const std::pair<QPalette::ColorRole, std::string_view> colours[] = {
            {QPalette::Window, look.face},     {QPalette::Button, look.face},   {QPalette::Light, look.light},
            {QPalette::Dark, look.dark},       {QPalette::Shadow, look.shadow}, {QPalette::WindowText, look.text},
            {QPalette::ButtonText, look.text}, {QPalette::Base, look.window},
        };
        for (const auto& [role, colour] : colours)
            QCOMPARE(palette.color(QPalette::Active, role).name(), QString::fromLatin1(colour.data(), colour.size()));
    }

    void hints_data() {
        QTest::addColumn<QString>("controlName");
        QTest::addColumn<QString>("hint");
        QTest::newRow("Edit1") << "Edit1"
                               << "Geben Sie hier die Geldsumme der benötigten Pflegeleistungen ein";
        QTest::newRow("Label6") << "Label6"
                                << "Hier sehen Sie wieviel Pflegegeld in der Pflegestufe II bei den eingegeben "
                                   "Pflegeleistungen übrigbleibt.";
        QTest::newRow("Label14, final blank")
            << "Label14"
            << "Hier sehen Sie, wieviel in der Stufe III für die Sachleistungen übrigbleibt ";
        QTest::newRow("BitBtn2") << "BitBtn2"
                                 << "Erklärt ausführlich die Berechnung des linksstehenden Pflegegeldes";
        QTest::newRow("BitBtn5") << "BitBtn5"
                                 << "Erklärt ausführlich die Berechnung der linksstehenden Sachleistungen";
        QTest::newRow("Panel1") << "Panel1"
                                << "Klick' mich !";
        QTest::newRow("Label15 shows its panel's") << "Label15"
                                                   << "Klick' mich !";
    }
    void hints() {
        QFETCH(QString, controlName);
        QFETCH(QString, hint);
        auto* control = form->findChild<QWidget*>(controlName);
        QLabel* box = form->hints()->hintWindow();
        // Panel1 is mostly covered by Label15: rest on its free top strip.
        const QPoint spot = controlName == "Panel1" ? QPoint(100, 8) : control->rect().center();
        QTest::mouseMove(control, spot);
        QVERIFY(!box->isVisible());  // not before the delay
        // The delay as set, not as timed: a loaded machine stretches any wait.
        QCOMPARE(form->hints()->delay(), 800);
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(box->text(), hint);
        const QImage look = box->grab().toImage();
        const int w = look.width(), h = look.height();
        for (const QPoint border : {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1)})
            QCOMPARE(look.pixelColor(border), QColor(Qt::black));
        QCOMPARE(look.pixelColor(1, 1), QColor(255, 255, 128));
        const QPoint below = control->mapToGlobal(QPoint(0, control->height() + 6));
        const QRect screen = control->screen()->geometry();
        QCOMPARE(box->y(), below.y());
        QCOMPARE(box->x(), std::min(below.x(), screen.right() + 1 - box->width()));

        press(Qt::Key_Shift);  // any key hides it; it comes back while the mouse rests
        QVERIFY(!box->isVisible());
        QTRY_VERIFY(box->isVisible());
        QTest::mouseMove(form.get(), QPoint(2, 2));  // off the control
        QVERIFY(!box->isVisible());
    }

    void hintFollowsTheMouse() {
        QLabel* box = form->hints()->hintWindow();
        QTest::mouseMove(form->Label5);
        QTRY_VERIFY(box->isVisible());
        // Straight onto the next control with a hint: its hint at once.
        QTest::mouseMove(form->Label6);
        QVERIFY(box->isVisible());
        QVERIFY(box->text().contains("Pflegestufe II "));
        QCOMPARE(box->y(), form->Label6->mapToGlobal(QPoint(0, form->Label6->height() + 6)).y());
        // A mouse button hides it; resting on, it comes back.
        QTest::mousePress(form->Label6, Qt::LeftButton);
        QVERIFY(!box->isVisible());
        QTest::mouseRelease(form->Label6, Qt::LeftButton);
        QTRY_VERIFY(box->isVisible());
        // From a hint onto a control without one: nothing.
        QTest::mouseMove(form->Label3);
        QVERIFY(!box->isVisible());
    }

    void hintGoesWithTheActiveWindow() {
        QLabel* box = form->hints()->hintWindow();
        QTest::mouseMove(form->Edit1);
        QTRY_VERIFY(box->isVisible());
        QWidget other;
        other.setGeometry(0, 0, 50, 50);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!box->isVisible());
    }

    void noHint_data() {
        QTest::addColumn<QString>("controlName");
        QTest::addColumn<bool>("active");
        QTest::newRow("label without hint") << "Label2" << true;
        QTest::newRow("group box") << "GroupBox1" << true;
        QTest::newRow("program not active") << "Edit1" << false;
    }
    void noHint() {
        QFETCH(QString, controlName);
        QFETCH(bool, active);
        QWidget other;
        if (!active) {
            other.setGeometry(0, 0, 50, 50);
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        auto* control = form->findChild<QWidget*>(controlName);
        QTest::mouseMove(control, QPoint(4, control->height() - 4));
        QTest::qWait(2 * HintManager::delayMs);
        QVERIFY(!form->hints()->hintWindow()->isVisible());
    }

    void formActivateRunsOnce_data() {
        QTest::addColumn<QString>("interruption");
        QTest::newRow("explanation dialog") << "dialog";
        QTest::newRow("another window active") << "other window";
        QTest::newRow("minimized and restored") << "minimize";
    }
    void formActivateRunsOnce() {
        QFETCH(QString, interruption);
        type("375");
        const QStringList expected = knownResults("375", Direction::InKindToAllowance);
        QCOMPARE(results(Direction::InKindToAllowance), expected);
        if (interruption == "dialog") {
            ModalBoxes boxes;
            form->BitBtn1->click();
            QCOMPARE(boxes.seen.size(), 1);
        } else if (interruption == "other window") {
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
        } else {
            form->showMinimized();
            QTRY_VERIFY(form->isMinimized());
            form->showNormal();
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
        }
        QCOMPARE(form->Edit1->text(), "375");
        QCOMPARE(results(Direction::InKindToAllowance), expected);
        QCOMPARE(form->TabbedNotebook1->pageIndex(), 0);
    }

    // --- Explanations and page switches ---------------------------------------

    void explanationDialog_data() {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("tabs");  // from the field to the button
        QTest::addColumn<Qt::Key>("closeKey");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<QStringList>("lines");  // as shown, broken at half the screen's width
        QTest::newRow("empty field, level 1")
            << "Edit1"
            << "" << 1 << Qt::Key_Return << "Information" << QMessageBox::Information
            << QStringList{"0 DM Sachleistungen (von maximal 750 DM in Pflegestufe I)",
                           "entsprechen   0.00 % der möglichen Sachleistungen.",
                           "",
                           "Daher verbleiben noch 100% -  0.00% = 100.00 % des",
                           "Pflegegelds. ",
                           "",
                           "100.00 % Pflegegeld (vom maximal 400 DM in Stufe I) betragen  ",
                           "400.00 DM."};
        QTest::newRow("800 in level 1") << "Edit1"
                                        << "800" << 1 << Qt::Key_Escape << "Warnung" << QMessageBox::Warning
                                        << QStringList{"800 DM Sachleistungen überschreiten das erlaubte Maximum",
                                                       "von 750 DM in Pflegestufe I.", "",
                                                       "Daher ist eine Berechnung des Pflegegeldes nicht möglich."};
        QTest::newRow("800 in level 2") << "Edit1"
                                        << "800" << 2 << Qt::Key_Escape << "Information" << QMessageBox::Information
                                        << QStringList{
                                               "800 DM Sachleistungen (von maximal 1800 DM in Pflegestufe II)",
                                               "entsprechen  44.44 % der möglichen Sachleistungen.",
                                               "",
                                               "Daher verbleiben noch 100% - 44.44% =  55.56 % des",
                                               "Pflegegelds. ",
                                               "",
                                               " 55.56 % Pflegegeld (vom maximal 800 DM in Stufe II) betragen  ",
                                               "444.44 DM."};
        QTest::newRow("four characters, level 3")
            << "Edit1"
            << "12.5" << 3 << Qt::Key_Space << "Information" << QMessageBox::Information
            << QStringList{"12.5 DM Sachleistungen (von maximal 2800 DM in Pflegestufe",
                           "III) entsprechen   0.45 % der möglichen Sachleistungen.",
                           "",
                           "Daher verbleiben noch 100% -  0.45% =  99.55 % des",
                           "Pflegegelds. ",
                           "",
                           " 99.55 % Pflegegeld (vom maximal 1300 DM in Stufe III)",
                           "betragen  1294.20 DM."};
        QTest::newRow("allowance over level 1")
            << "Edit2"
            << "500" << 1 << Qt::Key_Escape << "Warnung" << QMessageBox::Warning
            << QStringList{"500 DM Pflegegeld überschreiten das erlaubte Maximum von", "400 DM in Pflegestufe I.", "",
                           "Daher ist eine Berechnung der Sachleistungen nicht möglich."};
        QTest::newRow("allowance in level 3")
            << "Edit2"
            << "500" << 3 << Qt::Key_Return << "Information" << QMessageBox::Information
            << QStringList{"500 DM Pflegegeld (von maximal 1300 DM in Pflegestufe III)",
                           "entsprechen  38.46 % des möglichen Pflegegeldes.",
                           "",
                           "Daher verbleiben noch 100% - 38.46% =  61.54 % der",
                           "Sachleistungen. ",
                           "",
                           " 61.54 % Sachleistungen (vom max. 2800 DM in Stufe III)",
                           "betragen  1723.08 DM."};
    }
    void explanationDialog() {
        QFETCH(QString, fieldName);
        QFETCH(QString, amount);
        QFETCH(int, tabs);
        QFETCH(Qt::Key, closeKey);
        QFETCH(QString, caption);
        QFETCH(QMessageBox::Icon, icon);
        QFETCH(QStringList, lines);
        focusField(fieldName);
        type(amount);
        const QStringList before = allResults();
        for (int i = 0; i < tabs; ++i) press(Qt::Key_Tab);
        ModalBoxes boxes(closeKey);
        press(Qt::Key_Space);  // Space on the focused button
        QCOMPARE(boxes.seen.size(), 1);
        const SeenBox box = boxes.seen.front();
        QCOMPARE(box.caption, caption);
        QCOMPARE(box.icon, icon);
        QCOMPARE(box.buttons, QStringList{"&OK"});
        QCOMPARE(box.text.split(u'\n'), lines);

        // Back in the field, its whole text selected; nothing else changed.
        QCOMPARE(focusName(), fieldName);
        QCOMPARE(field(fieldName)->text(), amount);
        QCOMPARE(field(fieldName)->selectedText(), amount);
        QCOMPARE(allResults(), before);
        type("5");
        QCOMPARE(field(fieldName)->text(), "5");
    }

    void overflowingAmountOpensNoDialog() {
        ModalBoxes boxes;
        QApplication::clipboard()->setText(QString(40, u'9'));
        press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(boxes.seen.size(), 1);  // the paste itself
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), "BitBtn1");
        press(Qt::Key_Return);
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen.back().caption, shownTitle);
        QCOMPARE(boxes.seen.back().icon, QMessageBox::Critical);
        QCOMPARE(focusName(), "BitBtn1");
    }

    void pageSwitches_data() {
        QTest::addColumn<QString>("clicked");
        QTest::newRow("free strip of the panel") << "Panel1";
        QTest::newRow("advertising text") << "Label15";
    }
    void pageSwitches() {
        QFETCH(QString, clicked);
        type("375");
        focusField("Edit2");
        type("12,5");
        const QStringList amounts{form->Edit1->text(), form->Edit2->text()};
        const QStringList before = allResults();

        if (clicked == "Panel1")
            QTest::mouseClick(form->Panel1, Qt::LeftButton, {}, QPoint(form->Panel1->width() - 4, 8));
        else
            QTest::mouseClick(form->Label15, Qt::LeftButton);
        QCOMPARE(form->TabbedNotebook1->pageIndex(), 1);
        QVERIFY(form->Button1->isVisible());
        QVERIFY(!form->Edit1->isVisible());
        QVERIFY(!form->TabbedNotebook1->page(0)->isEnabled());
        QCOMPARE(focusName(), "tab row");
        type("7");
        QCOMPARE(focusName(), "tab row");
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), "Button1");

        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->TabbedNotebook1->pageIndex(), 0);
        QCOMPARE(focusName(), "tab row");
        type("7");
        QCOMPARE((QStringList{form->Edit1->text(), form->Edit2->text()}), amounts);
        QCOMPARE(allResults(), before);
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), "Edit1");
    }

    // The information page is built while the window is first shown, before
    // anything is painted: a screen reader finds it from the start, and
    // reached first, by any way, it is whole.
    void informationPageCompleteWhenReachedFirst_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("its tab") << "tab";
        QTest::newRow("the panel") << "Panel1";
        QTest::newRow("the advertising text") << "Label15";
        QTest::newRow("arrow key on the tab row") << "key";
    }
    void informationPageCompleteWhenReachedFirst() {
        QFETCH(QString, way);
        form.reset();
        TForm1 fresh;
        fresh.show();
        // The event loop has not run, so nothing is painted yet.
        QVERIFY(fresh.Button1);
        QVERIFY(accessiblyReachable(&fresh, fresh.Button1));
        QCOMPARE(fresh.TabbedNotebook1->pageIndex(), 0);
        QTabBar* tabs = fresh.TabbedNotebook1->tabBar();
        if (way == "tab") {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        } else if (way == "Panel1") {
            QTest::mouseClick(fresh.Panel1, Qt::LeftButton, {}, QPoint(fresh.Panel1->width() - 4, 8));
        } else if (way == "Label15") {
            QTest::mouseClick(fresh.Label15, Qt::LeftButton);
        } else {
            tabs->setFocus();
            QTest::keyClick(tabs, Qt::Key_Right);
        }
        QCOMPARE(fresh.TabbedNotebook1->pageIndex(), 1);
        const QWidget* page = fresh.TabbedNotebook1->page(1);
        for (const char* name : {"Label16", "Label23", "Label25", "Panel2", "Label29", "Label33", "Button1"}) {
            const auto* control = fresh.findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(control && control->isVisible() && page->isAncestorOf(control), name);
        }
        QCOMPARE(fresh.Button1->text(), "Zurück");
        QCOMPARE(fresh.Button1->accessibleName(), "Zurück");
        QCOMPARE(fresh.Label33->width(), fresh.Label33->fontMetrics().horizontalAdvance(fresh.Label33->text()));
        // The keyboard reaches its button, and the button works.
        tabs->setFocus();
        QTest::keyClick(tabs, Qt::Key_Tab);
        QCOMPARE(fresh.focusWidget(), fresh.Button1);
        QTest::mouseClick(fresh.Button1, Qt::LeftButton);
        QCOMPARE(fresh.TabbedNotebook1->pageIndex(), 0);
        // Painted at last, the window has its page once.
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QCOMPARE(fresh.findChildren<QPushButton*>(QStringLiteral("Button1")).size(), 1);
    }

    void arrowKeysOnInformationPage() {
        // The page's other control is the contact panel, which the arrow
        // keys reach although Tab does not.
        form->TabbedNotebook1->setActivePage("Infos für soz. Dienste");
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), "Button1");
        press(Qt::Key_Down);
        QCOMPARE(focusName(), "Panel2");
        press(Qt::Key_Down);
        QCOMPARE(focusName(), "Button1");
        press(Qt::Key_Up);
        QCOMPARE(focusName(), "Panel2");
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), "Button1");
    }

    void arrowKeysOnTabRowSwitchPages() {
        form->TabbedNotebook1->tabBar()->setFocus();
        press(Qt::Key_Right);
        QCOMPARE(form->TabbedNotebook1->pageIndex(), 1);
        press(Qt::Key_Left);
        QCOMPARE(form->TabbedNotebook1->pageIndex(), 0);
        QCOMPARE(focusName(), "tab row");
        // The wheel turns no pages.
        QTabBar* tabs = form->TabbedNotebook1->tabBar();
        const QPointF on = tabs->tabRect(0).center();
        QWheelEvent wheel(on, tabs->mapToGlobal(on), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(tabs, &wheel);
        QCOMPARE(form->TabbedNotebook1->pageIndex(), 0);
    }

    void pageSelectionByCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("page");
        QTest::newRow("exact") << "Infos für soz. Dienste" << 1;
        QTest::newRow("ASCII letters ignore case") << "INFOS FüR SOZ. DIENSTE" << 1;
        QTest::newRow("umlaut must match") << "Infos fÜr soz. Dienste" << 0;
        QTest::newRow("length must match") << "Infos für soz. Dienste " << 0;
        QTest::newRow("no such page") << "Zurück" << 0;
    }
    void pageSelectionByCaption() {
        QFETCH(QString, caption);
        QFETCH(int, page);
        form->TabbedNotebook1->setActivePage(caption);
        QCOMPARE(form->TabbedNotebook1->pageIndex(), page);
        QCOMPARE(focusName(), page == 0 ? "Edit1" : "tab row");
    }
};

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
