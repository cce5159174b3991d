// The font configuration the program starts with: only the faces of the
// families it shows, found where the system's configuration finds them,
// with the same face for sans-serif text (Qt's default font) as the full
// configuration, also when the rules prefer another installed family for
// it; and the full configuration when a family is missing.

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>
#include <vector>

#include "design_scale.h"
#include "font_preload.h"

using namespace kerbolin;

namespace {

using Config = std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)>;

// The files of every face the configuration lists, of one family or of all.
QStringList faceFiles(FcConfig* config, const QString& family = {}) {
    FcPattern* pattern = FcPatternCreate();
    if (!family.isEmpty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* faces = FcFontList(config, pattern, objects);
    QStringList files;
    for (int i = 0; faces && i < faces->nfont; ++i) {
        FcChar8* file;
        int index = 0;
        FcPatternGetString(faces->fonts[i], FC_FILE, 0, &file);
        FcPatternGetInteger(faces->fonts[i], FC_INDEX, 0, &index);
        files << QString::fromUtf8(reinterpret_cast<const char*>(file)) + u'#' + QString::number(index);
    }
    if (faces) FcFontSetDestroy(faces);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    files.sort();
    return files;
}

// The file of the face that text of the family is shown in.
QString matchedFile(FcConfig* config, const char* family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    QString file;
    if (FcChar8 * name; match && FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch)
        file = QString::fromUtf8(reinterpret_cast<const char*>(name));
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

// An installed family the program does not use itself.
QString otherInstalledFamily(FcConfig* config) {
    const std::vector<std::string_view> ours = substituteFamilies();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* faces = FcFontList(config, pattern, objects);
    QString other;
    for (int i = 0; faces && i < faces->nfont && other.isEmpty(); ++i) {
        FcChar8* family;
        if (FcPatternGetString(faces->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
        const std::string name(reinterpret_cast<const char*>(family));
        if (std::find(ours.begin(), ours.end(), name) == ours.end()) other = QString::fromStdString(name);
    }
    if (faces) FcFontSetDestroy(faces);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return other;
}

}  // namespace

class FontPreloadTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // A configuration file that takes in the system's and adds rules, after
    // it or before it: the system's first rules rename "Sans Serif", so a
    // rule for that name fires only before them.
    void useConfiguration(const QString& extraRules, bool first) {
        if (extraRules.isEmpty()) {
            qunsetenv("FONTCONFIG_FILE");
            return;
        }
        const QString system = QStringLiteral("<include>/etc/fonts/fonts.conf</include>");
        QFile file(dir.filePath(QStringLiteral("fonts.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\"><fontconfig>" +
                    (first ? extraRules + system : system + extraRules) + "</fontconfig>")
                       .toUtf8());
        file.close();
        qputenv("FONTCONFIG_FILE", file.fileName().toLocal8Bit());
    }

private slots:
    void cleanup() { qunsetenv("FONTCONFIG_FILE"); }

    void onlyTheShownFamilies_data() {
        QTest::addColumn<QString>("extraRules");    // besides the system's
        QTest::addColumn<bool>("first");            // read before the system's
        QTest::addColumn<QString>("preferredFor");  // the name another family is preferred for
        QTest::addColumn<QString>("preferred");     // and that family

        Config full(FcInitLoadConfigAndFonts(), &FcConfigDestroy);
        const QString other = otherInstalledFamily(full.get());
        QTest::newRow("the system's rules") << QString() << false << QString() << QString();
        // Without another family these rows skip themselves, each saying
        // why; the system's rules are still checked.
        for (const char* name : {"sans-serif", "Sans Serif"}) {
            const QString rule = "<alias binding=\"strong\"><family>" + QLatin1String(name) +
                                 "</family><prefer><family>" + other.toHtmlEscaped() + "</family></prefer></alias>";
            QTest::addRow("another family preferred for %s", name)
                << rule << (name == std::string_view("Sans Serif")) << QString::fromLatin1(name) << other;
        }
    }
    void onlyTheShownFamilies() {
        QFETCH(QString, extraRules);
        QFETCH(bool, first);
        QFETCH(QString, preferredFor);
        QFETCH(QString, preferred);
        if (!preferredFor.isEmpty() && preferred.isEmpty())
            QSKIP("no font family installed besides the program's own to prefer");
        const bool otherPreferred = preferredFor == u"sans-serif";
        useConfiguration(extraRules, first);
        Config full(FcInitLoadConfigAndFonts(), &FcConfigDestroy);
        const std::vector<std::string_view> families = substituteFamilies();
        Config restricted(configurationFor(families), &FcConfigDestroy);
        QVERIFY(restricted);

        QStringList expected;
        for (std::string_view family : families) {
            const QString name = QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
            const QStringList files = faceFiles(restricted.get(), name);
            QVERIFY2(!files.isEmpty(), qPrintable(name));
            QCOMPARE(files, faceFiles(full.get(), name));
            expected += files;
        }
        const QString sansSerif = matchedFile(full.get(), "sans-serif");
        QCOMPARE(matchedFile(restricted.get(), "sans-serif"), sansSerif);
        QCOMPARE(matchedFile(restricted.get(), "Sans Serif"), matchedFile(full.get(), "Sans Serif"));
        // The rule fired: the other family is what the full configuration shows.
        if (!preferredFor.isEmpty())
            QVERIFY(faceFiles(full.get(), preferred)
                        .contains(matchedFile(full.get(), qPrintable(preferredFor)) + QStringLiteral("#0")));
        // The preferred family is in, and far from every face.
        QCOMPARE(expected.contains(sansSerif + u'#' + u'0'), !otherPreferred);
        QVERIFY(faceFiles(restricted.get()).size() * 2 < faceFiles(full.get()).size());
    }

    void missingFamily_data() {
        QTest::addColumn<QStringList>("families");
        QTest::newRow("one missing") << QStringList{"Liberation Sans", "No Such Family Anywhere"};
        QTest::newRow("only a missing one") << QStringList{"No Such Family Anywhere"};
    }
    void missingFamily() {
        QFETCH(QStringList, families);
        std::vector<std::string> names;
        for (const QString& f : families) names.push_back(f.toStdString());
        const std::vector<std::string_view> views(names.begin(), names.end());
        // Qt stands in another family for a missing one, from the full list.
        QVERIFY(!Config(configurationFor(views), &FcConfigDestroy));
    }
};

QTEST_GUILESS_MAIN(FontPreloadTest)
#include "font_preload_test.moc"
