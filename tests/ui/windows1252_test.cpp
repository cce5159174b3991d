#include <QTest>

#include "windows1252.h"

using kerbolin::fromWindows1252;
using kerbolin::toWindows1252;

class Windows1252Test : public QObject {
    Q_OBJECT

private slots:
    void everyByteRoundTrips();
    void mapsAsWindows1252Defines_data();
    void mapsAsWindows1252Defines();
    void unmappableCharactersBecomeQuestionMarks_data();
    void unmappableCharactersBecomeQuestionMarks();
};

void Windows1252Test::everyByteRoundTrips() {
    std::string allBytes;
    for (int code = 0; code < 256; ++code) {
        const std::string byte(1, static_cast<char>(code));
        const QString text = fromWindows1252(byte);
        QCOMPARE(text.size(), 1);
        // Outside 0x80 to 0x9F the two character sets agree.
        if (code < 0x80 || code > 0x9F) QCOMPARE(text[0].unicode(), char16_t(code));
        QCOMPARE(QByteArray::fromStdString(toWindows1252(text)), QByteArray::fromStdString(byte));
        allBytes += byte;
    }
    const QString all = fromWindows1252(allBytes);
    QCOMPARE(all.size(), 256);
    QCOMPARE(QByteArray::fromStdString(toWindows1252(all)), QByteArray::fromStdString(allBytes));
}

void Windows1252Test::mapsAsWindows1252Defines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const struct {
        const char* bytes;
        const char* utf8;
    } rows[] = {
        {"\xE4", "ä"},
        {"\xF6", "ö"},
        {"\xFC", "ü"},
        {"\xC4", "Ä"},
        {"\xD6", "Ö"},
        {"\xDC", "Ü"},
        {"\xDF", "ß"},
        {"\x80", "€"},
        {"\x82", "‚"},
        {"\x83", "ƒ"},
        {"\x84", "„"},
        {"\x85", "…"},
        {"\x86", "†"},
        {"\x87", "‡"},
        {"\x88", "ˆ"},
        {"\x89", "‰"},
        {"\x8A", "Š"},
        {"\x8B", "‹"},
        {"\x8C", "Œ"},
        {"\x8E", "Ž"},
        {"\x91", "‘"},
        {"\x92", "’"},
        {"\x93", "“"},
        {"\x94", "”"},
        {"\x95", "•"},
        {"\x96", "–"},
        {"\x97", "—"},
        {"\x98", "˜"},
        {"\x99", "™"},
        {"\x9A", "š"},
        {"\x9B", "›"},
        {"\x9C", "œ"},
        {"\x9E", "ž"},
        {"\x9F", "Ÿ"},
        // Texts of the calculation as the window shows them.
        {"nicht m\xF6"
         "glich",
         "nicht möglich"},
        {"\xDC"
         "berlauf bei Gleitkomma-Operation",
         "Überlauf bei Gleitkomma-Operation"},
        {"Zur\xFC"
         "ck",
         "Zurück"},
    };
    for (const auto& row : rows) {
        QTest::newRow(row.utf8) << QByteArray(row.bytes) << QString::fromUtf8(row.utf8);
    }
    // The bytes that Windows-1252 leaves undefined keep their own code.
    for (const int code : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        QTest::addRow("undefined 0x%X", code)
            << QByteArray(1, static_cast<char>(code)) << QString(QChar(char16_t(code)));
    }
}

void Windows1252Test::mapsAsWindows1252Defines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(fromWindows1252(bytes.toStdString()), text);
    QCOMPARE(QByteArray::fromStdString(toWindows1252(text)), bytes);
}

void Windows1252Test::unmappableCharactersBecomeQuestionMarks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    const QChar highSurrogate(char16_t(0xD83D));
    const QChar lowSurrogate(char16_t(0xDE00));

    QTest::newRow("A with macron") << QString::fromUtf8("Ā") << QByteArray("?");
    QTest::newRow("CJK character") << QString::fromUtf8("中") << QByteArray("?");
    QTest::newRow("emoji counts once") << QString::fromUtf8("😀") << QByteArray("?");
    QTest::newRow("emoji between letters") << QString::fromUtf8("a😀b") << QByteArray("a?b");
    QTest::newRow("C1 control U+0080") << QString(QChar(char16_t(0x80))) << QByteArray("?");
    QTest::newRow("U+FFFF") << QString(QChar(char16_t(0xFFFF))) << QByteArray("?");
    QTest::newRow("lone high surrogate") << QString(highSurrogate) << QByteArray("?");
    QTest::newRow("lone low surrogate") << QString(lowSurrogate) << QByteArray("?");
    QTest::newRow("high surrogate at the end") << (QStringLiteral("12") + highSurrogate) << QByteArray("12?");
    QTest::newRow("surrogates in reverse order") << (QString(lowSurrogate) + highSurrogate) << QByteArray("??");
    QTest::newRow("two high surrogates then a pair")
        << (QString(highSurrogate) + highSurrogate + lowSurrogate) << QByteArray("??");
    QTest::newRow("amid German text") << QString::fromUtf8("Zurück ✓")
                                      << QByteArray(
                                             "Zur\xFC"
                                             "ck ?");
}

void Windows1252Test::unmappableCharactersBecomeQuestionMarks() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(toWindows1252(text)), bytes);
}

QTEST_APPLESS_MAIN(Windows1252Test)
#include "windows1252_test.moc"
