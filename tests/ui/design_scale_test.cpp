// The layout's design scale: integer scaling that keeps touching edges
// touching, and the window built on displays of 96, 120, 144 and 192 pixels
// per inch (the other runs of this test give the offscreen screen that
// resolution and say so in KERBOLIN_EXPECTED_DPI).

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <algorithm>

#include "application.h"
#include "design_scale.h"
#include "display_resolution.h"
#include "extended.h"
#include "form1.h"
#include "hint_manager.h"
#include "message_dialog.h"

using namespace kerbolin;

namespace {

// The resolution this run's display was given.
int expectedPixelsPerInch() {
    const int dpi = qEnvironmentVariableIntValue("KERBOLIN_EXPECTED_DPI");
    return dpi ? dpi : 96;
}

struct WindowAtResolution {
    const char* name;
    int pixelsPerInch;
    int textHeight;
    QSize clientSize;
    QRect label13;
    int buttonFontPixels;
    int label15FontPixels;
    QSize tabSize;
    QRect page;
    int boxFontPixels;  // the hint box and the explanation text, 8 points on every display
};

constexpr WindowAtResolution windowsAtResolutions[] = {
    {"96 dpi", 96, 16, {508, 459}, {263, 56, 73, 17}, 11, 16, {162, 26}, {5, 26, 479, 410}, 11},
    // Window font 17 px, text height 19: everything grows by 19/16 but the
    // tab font and the window's position.
    {"120 dpi", 120, 19, {603, 545}, {312, 67, 87, 20}, 13, 19, {192, 26}, {5, 26, 570, 492}, 14},
    // Window font 22 px, text height 25.
    {"144 dpi", 144, 25, {794, 717}, {411, 88, 114, 26}, 17, 25, {253, 26}, {5, 26, 754, 658}, 17},
    // Window font 28 px, text height 31.
    {"192 dpi", 192, 31, {984, 889}, {510, 109, 141, 32}, 21, 31, {314, 26}, {5, 26, 937, 823}, 22},
};

}  // namespace

Q_DECLARE_METATYPE(WindowAtResolution)

class DesignScaleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        initFloatingPoint();
        setUpApplication(*qApp);
        // A run whose display did not get its resolution, or one no row
        // is written for, would test nothing.
        QCOMPARE(displayPixelsPerInch(QGuiApplication::primaryScreen()), expectedPixelsPerInch());
        QVERIFY2(std::ranges::any_of(windowsAtResolutions,
                                     [](const auto& row) { return row.pixelsPerInch == expectedPixelsPerInch(); }),
                 "no row for this resolution");
    }

    void mulDivRounds_data() {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("expected");
        QTest::newRow("exact") << 337 << 16 << 16 << 337;
        QTest::newRow("half rounds away from zero") << 56 << 19 << 16 << 67;
        QTest::newRow("below half rounds down") << 337 << 19 << 16 << 400;
        QTest::newRow("negative half") << -7 << 1 << 2 << -4;
        QTest::newRow("font height at 120 dpi") << -13 << 120 << 96 << -16;
    }
    void mulDivRounds() {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, expected);
        QCOMPARE(mulDiv(a, b, c), expected);
    }

    void rectanglesScaleByTheirEdges_data() {
        QTest::addColumn<QRect>("design");
        QTest::addColumn<QRect>("scaled");
        QTest::newRow("Label13") << QRect(263, 56, 73, 17) << QRect(312, 67, 87, 20);
        QTest::newRow("BitBtn1") << QRect(344, 32, 73, 25) << QRect(409, 38, 86, 30);
        QTest::newRow("BitBtn2 still overlaps BitBtn1 by a row") << QRect(344, 56, 73, 25) << QRect(409, 67, 86, 29);
        QTest::newRow("left of a neighbour") << QRect(0, 0, 10, 10) << QRect(0, 0, 12, 12);
        QTest::newRow("right of it, still touching") << QRect(10, 0, 10, 10) << QRect(12, 0, 12, 12);
    }
    void rectanglesScaleByTheirEdges() {
        QFETCH(QRect, design);
        QFETCH(QRect, scaled);
        QCOMPARE((DesignScale{19, 16}.scale(design)), scaled);
    }

    // The window font grows by the display's resolution against the
    // layout's, whatever the layout was drawn at.
    void windowFontFollowsTheResolutionRatio_data() {
        QTest::addColumn<int>("pixelsPerInch");
        QTest::addColumn<int>("designPixelsPerInch");
        QTest::addColumn<int>("textHeight");
        QTest::newRow("design display") << 96 << 96 << 16;
        QTest::newRow("120 dpi display") << 120 << 96 << 19;
        QTest::newRow("layout drawn at 120 dpi, shown there") << 120 << 120 << 16;
        QTest::newRow("layout drawn at 192 dpi, shown at 96") << 96 << 192 << 9;
    }
    void windowFontFollowsTheResolutionRatio() {
        QFETCH(int, pixelsPerInch);
        QFETCH(int, designPixelsPerInch);
        QFETCH(int, textHeight);
        const QFont font = windowFont(pixelsPerInch, designPixelsPerInch);
        QCOMPARE(font.family(), "Liberation Sans");
        QCOMPARE(QFontMetrics(font).height(), textHeight);
        const DesignScale scale = designScaleFor(font, 16);
        QCOMPARE(scale.numerator, textHeight);
        QCOMPARE(scale.denominator, 16);
        QCOMPARE(scale.isIdentity(), textHeight == 16);
    }

    // The hint box's font: grown with the resolution ratio only.
    void displayFontFollowsTheResolutionRatio_data() {
        QTest::addColumn<int>("pixelsPerInch");
        QTest::addColumn<int>("designPixelsPerInch");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("design display") << 96 << 96 << 11;
        QTest::newRow("144 dpi display") << 144 << 96 << 17;
        QTest::newRow("layout drawn at 144 dpi, shown there") << 144 << 144 << 11;
    }
    void displayFontFollowsTheResolutionRatio() {
        QFETCH(int, pixelsPerInch);
        QFETCH(int, designPixelsPerInch);
        QFETCH(int, pixelSize);
        QCOMPARE(displayFont(DesignFont::MsSansSerif, pixelsPerInch, designPixelsPerInch).pixelSize(), pixelSize);
    }

    // A layout font added without a substitute comes out in the window's
    // font, and a developer who lets Qt's messages through is told, once.
    void aFontWithoutSubstituteIsToldOnce() {
        static QStringList told;
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { told << message; });
        const auto unknown = static_cast<DesignFont>(99);
        const QFont shown = displayFont(unknown, 96, 96);
        displayFont(unknown, 96, 96);
        qInstallMessageHandler(previous);
        QCOMPARE(told, QStringList{"No substitute for the layout font 99"});
        QCOMPARE(shown.family(), "Liberation Sans");
    }

    void windowFollowsTheDisplay_data() {
        QTest::addColumn<WindowAtResolution>("expected");
        for (const WindowAtResolution& row : windowsAtResolutions)
            if (row.pixelsPerInch == expectedPixelsPerInch()) QTest::newRow(row.name) << row;
    }
    void windowFollowsTheDisplay() {
        QFETCH(WindowAtResolution, expected);
        TForm1 form;
        QCOMPARE(QFontMetrics(form.font()).height(), expected.textHeight);
        QCOMPARE(form.size(), expected.clientSize);
        QCOMPARE(form.pos(), QPoint(197, 103));
        QCOMPARE(form.Label13->geometry(), expected.label13);
        QCOMPARE(form.BitBtn1->font().pixelSize(), expected.buttonFontPixels);
        QCOMPARE(form.Label15->font().pixelSize(), expected.label15FontPixels);
        QCOMPARE(form.TabbedNotebook1->tabBar()->tabRect(0).size(), expected.tabSize);
        QCOMPARE(form.TabbedNotebook1->page(0)->geometry(), expected.page);
        QCOMPARE(form.hints()->hintWindow()->font().pixelSize(), expected.boxFontPixels);
        QCOMPARE(messageDialogFont(expected.pixelsPerInch).pixelSize(), expected.boxFontPixels);
    }
};

int main(int argc, char** argv) {
    // As the program starts: Qt's own scaling variables have no say.
    prepareEnvironment();
    QApplication application(argc, argv);
    DesignScaleTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "design_scale_test.moc"
