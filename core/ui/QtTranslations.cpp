#include "core/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator *InstallQtHungarian(QCoreApplication &app)
{
    const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    auto *translator = new QTranslator(&app);
    if (!translator->load(hungarian, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
