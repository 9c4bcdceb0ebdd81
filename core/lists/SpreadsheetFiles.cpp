#include "core/lists/SpreadsheetFiles.h"

#include "core/platform/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString SpreadsheetFolder(const QString &chosen)
{
    QString folder = chosen;
    if (folder.isEmpty()) {
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (documents.isEmpty())
            documents = QDir::homePath();
        folder = documents + QStringLiteral("/Omnar");
    }
    QDir().mkpath(folder);
    return folder;
}

QString NewSpreadsheetFile(const QString &folder, const QString &stem)
{
    const QString base = folder + QLatin1Char('/') + stem + QLatin1Char('_') + Now().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    QString fileName = base + QStringLiteral(".xlsx");
    for (int i = 2; QFileInfo::exists(fileName); ++i)
        fileName = base + QStringLiteral("_%1.xlsx").arg(i);
    return fileName;
}

QString SpreadsheetNotOpenedMessage(const QString &fileName)
{
    return QStringLiteral("Nem lehet megnyitni a külső Excel programot! Lehet hogy nincs installálva\r\n")
        + QStringLiteral("A fájl helye: ") + QDir::toNativeSeparators(fileName);
}
