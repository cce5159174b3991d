#include "application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include "program_icon.h"

namespace kerbolin {

void setUpApplication(QApplication& application) {
    // The application name, not the display name: Qt would append the
    // display name to every window title.
    QApplication::setApplicationName(QString::fromLatin1(applicationTitle));
    // The same classic three-dimensional look on every desktop.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(style);
        application.setPalette(style->standardPalette());
    }
    // Every text is German, also those Qt brings along, such as the input
    // fields' context menu.
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    // The window and the dialogs set none of their own, so all show this.
    QApplication::setWindowIcon(programIcon());
}

}  // namespace kerbolin
