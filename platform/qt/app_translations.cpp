// Chinese texts for Qt's own dialogs and buttons (file dialogs, standard buttons).
#include "platform/qt/app_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kpx {

bool InstallQtTranslations(QCoreApplication& app) {
    // The program speaks Chinese whatever the machine's language is.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString name = QStringLiteral("kpx-qt-translations");
    if (app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
        return true;
    auto* loaded = new QTranslator(&app);
    loaded->setObjectName(name);
    if (!loaded->load(QStringLiteral("qtbase_zh_CN"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete loaded;
        return false;
    }
    app.installTranslator(loaded);
    return true;
}

} // namespace kpx
