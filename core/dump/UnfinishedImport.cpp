#include "core/dump/UnfinishedImport.h"

#include "core/db/DataModule.h"
#include "core/db/Db.h"
#include "core/dump/DatabaseDump.h"
#include "core/dump/DatabaseImport.h"
#include "core/dump/LoadAccount.h"
#include "core/platform/FileUtils.h"
#include "core/platform/IniFile.h"

#include <QDir>
#include <QFile>

namespace {

const QString kSection = QStringLiteral("import");
const QString kNewDatabases = QStringLiteral("new_databases");
// The text earlier versions wrote into the working folder for the load tool to read.
const QLatin1String kOldLoadFile("IMPORT.SQL");

} // namespace

QString ImportMarkPath(const QString &workDir)
{
    return QDir(workDir).filePath(QLatin1String(kImportMark));
}

bool MarkImportStarted(const QString &workDir, const QStringList &newDatabases)
{
    IniFile mark(ImportMarkPath(workDir));
    mark.writeString(kSection, kNewDatabases, newDatabases.join(QLatin1Char(',')));
    return mark.save();
}

void MarkImportEnded(const QString &workDir)
{
    QFile::remove(ImportMarkPath(workDir));
}

bool ImportUnfinished(const QString &workDir)
{
    return QFile::exists(ImportMarkPath(workDir));
}

UnfinishedImportStep FindUnfinishedImport(TdmPartner &dm)
{
    // Option files with a password that earlier versions killed during a dump left behind.
    DeleteFilesByPrefix(QDir::tempPath(), QStringLiteral("omnar-client-"), QStringLiteral("cnf"));
    // The temporary files of exports a killed program left, wherever they were written.
    RemoveExportLeftovers(dm.WorkDir);
    if (!ImportUnfinished(dm.WorkDir))
        return {UnfinishedImportOutcome::None, {}, {}};
    // What the killed import left: its account, and the load file of an earlier version.
    QFile::remove(dm.WorkDir + kOldLoadFile);
    try {
        dm.ConnectToCommonRootOrExit();
        LoadAccount::DropLeftover(dm.connection(TdmPartner::dbCommonRoot), dm.params.commonDbName);
    } catch (const db::DbError &) {
        // The load makes the account anew; a leftover is dropped then.
    }

    const QString backup = dm.WorkDir + QLatin1String(kBackupBeforeImport);
    if (!QFile::exists(backup)) {
        MarkImportEnded(dm.WorkDir);
        return {UnfinishedImportOutcome::Failed,
                {ErrorNotice(QStringLiteral("Az előző adatbázis importálás nem fejeződött be, és a biztonsági mentés nem található: ") +
                             backup)},
                {}};
    }
    return {UnfinishedImportOutcome::None, {},
            QStringLiteral("Az előző adatbázis importálás nem fejeződött be, az adatbázis hiányos lehet!\r\n"
                           "Betölti az importálás előtt készült biztonsági mentést (%1)?")
                .arg(QLatin1String(kBackupBeforeImport))};
}

UnfinishedImportOutcome DeclineUnfinishedImport(const QString &workDir)
{
    MarkImportEnded(workDir);
    return UnfinishedImportOutcome::Declined;
}

UnfinishedImportStep RestoreUnfinishedImport(TdmPartner &dm, const ProgressDot &dot)
{
    const QString backup = dm.WorkDir + QLatin1String(kBackupBeforeImport);
    IniFile mark(ImportMarkPath(dm.WorkDir));
    QStringList dropNames;
    for (const QString &name : mark.readString(kSection, kNewDatabases).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (db::IsSafeName(name))
            dropNames << name;
    QString refusal;
    if (!RestoreBackup(dm, backup, dropNames, refusal, dot))
        return {UnfinishedImportOutcome::Failed,
                {ErrorNotice(QStringLiteral("Nem sikerült betölteni a biztonsági mentést: ") + backup + QStringLiteral("\r\n")
                             + (refusal.isEmpty() ? QStringLiteral("A program következő indításakor újra megpróbálhatja.") : refusal))},
                {}};
    MarkImportEnded(dm.WorkDir);
    return {UnfinishedImportOutcome::Restored,
            {InfoNotice(QStringLiteral("A biztonsági mentés betöltése sikeresen megtörtént!"))}, {}};
}
