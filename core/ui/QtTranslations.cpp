#include "core/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator *InstallQtHungarian(QCoreApplication &app)
{
    const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    // Month and day names (calendars, the file dialog's dates) in Hungarian on any desktop,
    // also when Qt's translation is missing.
    QLocale::setDefault(hungarian);
    auto *translator = new QTranslator(&app);
    if (!translator->load(hungarian, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
