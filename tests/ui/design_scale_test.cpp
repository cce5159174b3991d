// The layout's design scale: integer scaling that keeps touching edges
// touching, and the window built on displays of 96, 120, 144 and 192 pixels
// per inch (the other runs of this test set QT_FONT_DPI with Qt's own
// scaling off).

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include "application.h"
#include "design_scale.h"
#include "extended.h"
#include "form1.h"
#include "hint_manager.h"
#include "message_dialog.h"

using namespace kerbolin;

class DesignScaleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        initFloatingPoint();
        setUpApplication(*qApp);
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

    void windowFollowsTheDisplay_data() {
        QTest::addColumn<int>("pixelsPerInch");
        QTest::addColumn<int>("textHeight");
        QTest::addColumn<QSize>("clientSize");
        QTest::addColumn<QRect>("label13");
        QTest::addColumn<int>("buttonFontPixels");
        QTest::addColumn<int>("label15FontPixels");
        QTest::addColumn<QSize>("tabSize");
        QTest::addColumn<QRect>("page");
        // The hint box and the explanation text, 8 points on every display.
        QTest::addColumn<int>("boxFontPixels");
        QTest::newRow("96 dpi") << 96 << 16 << QSize(508, 459) << QRect(263, 56, 73, 17) << 11 << 16 << QSize(162, 26)
                                << QRect(5, 26, 479, 410) << 11;
        // Window font 17 px, text height 19: everything grows by 19/16 but
        // the tab font and the window's position.
        QTest::newRow("120 dpi") << 120 << 19 << QSize(603, 545) << QRect(312, 67, 87, 20) << 13 << 19 << QSize(192, 26)
                                 << QRect(5, 26, 570, 492) << 14;
        // Window font 22 px, text height 25.
        QTest::newRow("144 dpi") << 144 << 25 << QSize(794, 717) << QRect(411, 88, 114, 26) << 17 << 25
                                 << QSize(253, 26) << QRect(5, 26, 754, 658) << 17;
        // Window font 28 px, text height 31.
        QTest::newRow("192 dpi") << 192 << 31 << QSize(984, 889) << QRect(510, 109, 141, 32) << 21 << 31
                                 << QSize(314, 26) << QRect(5, 26, 937, 823) << 22;
    }
    void windowFollowsTheDisplay() {
        QFETCH(int, pixelsPerInch);
        QFETCH(int, textHeight);
        QFETCH(QSize, clientSize);
        QFETCH(QRect, label13);
        QFETCH(int, buttonFontPixels);
        QFETCH(int, label15FontPixels);
        QFETCH(QSize, tabSize);
        QFETCH(QRect, page);
        QFETCH(int, boxFontPixels);
        if (qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()) != pixelsPerInch)
            QSKIP("this run's display has another resolution");
        TForm1 form;
        QCOMPARE(QFontMetrics(form.font()).height(), textHeight);
        QCOMPARE(form.size(), clientSize);
        QCOMPARE(form.pos(), QPoint(197, 103));
        QCOMPARE(form.Label13->geometry(), label13);
        QCOMPARE(form.BitBtn1->font().pixelSize(), buttonFontPixels);
        QCOMPARE(form.Label15->font().pixelSize(), label15FontPixels);
        QCOMPARE(form.TabbedNotebook1->tabBar()->tabRect(0).size(), tabSize);
        QCOMPARE(form.TabbedNotebook1->page(0)->geometry(), page);
        QCOMPARE(form.hints()->hintWindow()->font().pixelSize(), boxFontPixels);
        QCOMPARE(messageDialogFont(pixelsPerInch).pixelSize(), boxFontPixels);
    }
};

QTEST_MAIN(DesignScaleTest)
#include "design_scale_test.moc"
