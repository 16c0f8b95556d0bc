/*
 * Loads Qt's Russian texts into a translator owned by the application, which keeps it alive for as
 * long as its texts are used.
 */
#include "ui/qt_russian.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installQtRussian(QCoreApplication *app, const QString &folder)
{
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto *translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_ru"), from) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

void ensureQtRussian()
{
    static bool asked = false;
    // A call before the application exists does not use up the one attempt; a failed load does.
    if (asked || !QCoreApplication::instance())
        return;
    asked = true;
    installQtRussian(QCoreApplication::instance());
}
