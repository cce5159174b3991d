// The program icon as the window system gets it: 32 by 32, opaque, on a
// white ground, in seven colours of the standard 16-colour palette.

#include <QImage>
#include <QSet>
#include <QtTest>

#include "program_icon.h"

class ProgramIconTest : public QObject {
    Q_OBJECT

private slots:
    void isThirtyTwoSquareInSevenPaletteColours() {
        const QIcon icon = kerbolin::programIcon();
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
        const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(32, 32));

        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
        const QSet<QRgb> seven{qRgb(0, 0, 0),       qRgb(255, 255, 255), qRgb(128, 128, 0), qRgb(255, 255, 0),
                               qRgb(192, 192, 192), qRgb(0, 0, 255),     qRgb(0, 255, 255)};
        QCOMPARE(colours, seven);  // qRgb is opaque: a transparent pixel would differ

        for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
            QCOMPARE(image.pixel(corner), qRgb(255, 255, 255));
    }
};

QTEST_MAIN(ProgramIconTest)
#include "program_icon_test.moc"
