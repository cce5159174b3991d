// scale_icon SOURCE SIZE OUTPUT.png
//
// Enlarges the program icon for the icon theme. Every source pixel becomes a
// square block of identical pixels, so the 16-colour drawing stays crisp at
// any size: no smoothing filter invents in-between colours. Only whole-number
// factors are accepted, since anything else would make some blocks wider than
// others.
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: scale_icon SOURCE SIZE OUTPUT.png\n");
        return 2;
    }
    const QString sourcePath = QString::fromLocal8Bit(argv[1]);
    const QString outputPath = QString::fromLocal8Bit(argv[3]);
    bool sizeOk = false;
    const int size = QString::fromLocal8Bit(argv[2]).toInt(&sizeOk);

    const QImage source = QImage(sourcePath).convertToFormat(QImage::Format_RGB32);
    if (source.isNull()) {
        std::fprintf(stderr, "scale_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    if (source.width() != source.height() || !sizeOk || size <= 0 || size % source.width() != 0) {
        std::fprintf(stderr, "scale_icon: %s is %dx%d; %s is not a whole multiple of it\n", argv[1], source.width(),
                     source.height(), argv[2]);
        return 1;
    }

    const int factor = size / source.width();
    QImage scaled(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) scaled.setPixel(x, y, source.pixel(x / factor, y / factor));
    }
    if (!scaled.save(outputPath, "PNG")) {
        std::fprintf(stderr, "scale_icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
