/*
 * Chooses where exported spreadsheets are kept and what they are called, and builds the message
 * shown when no program opens one. NewSpreadsheetFile takes the folder that SpreadsheetFolder
 * returns and only picks a name; it creates no file.
 */
#include "core/lists/SpreadsheetFiles.h"

#include "core/platform/Clock.h"
#include "core/platform/FileUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString SpreadsheetFolder(const QString &chosen)
{
    if (!chosen.isEmpty()) {
        MakePrivateFolder(chosen);
        return chosen;
    }
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a documents location, the folder goes under the home directory.
    if (documents.isEmpty())
        documents = QDir::homePath();
    const QString folder = documents + QStringLiteral("/Omnar");
    MakePrivateFolder(folder);
    KeepFolderPrivate(folder); // the program's own folder, also when an older installation made it
    return folder;
}

QString NewSpreadsheetFile(const QString &folder, const QString &stem)
{
    const QString base = folder + QLatin1Char('/') + stem + QLatin1Char('_') + Now().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    QString fileName = base + QStringLiteral(".xlsx");
    // The stamp is to the second, so two exports in the same second give stem_<stamp>.xlsx and
    // then stem_<stamp>_2.xlsx rather than the same name.
    for (int i = 2; QFileInfo::exists(fileName); ++i)
        fileName = base + QStringLiteral("_%1.xlsx").arg(i);
    return fileName;
}

QString SpreadsheetNotOpenedMessage(const QString &fileName)
{
    return QStringLiteral("Nem lehet megnyitni a külső Excel programot! Lehet hogy nincs installálva\r\n")
        + QStringLiteral("A fájl helye: ") + QDir::toNativeSeparators(fileName);
}
