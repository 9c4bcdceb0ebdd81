#include "core/dump/DatabaseErase.h"

#include "core/db/DataModule.h"
#include "core/dump/DatabaseDump.h"
#include "core/platform/MessageBoxes.h"

EraseOutcome EraseAllDatabases(TdmPartner &dm, const ProgressDot &dot)
{
    if (!AskYesNo(QStringLiteral("Az adatbázis törlődni fog. Folytatja?")))
        return EraseOutcome::Declined;
    const QString backupError =
        ExportToFile(InstallationDumpSource(dm), dm.WorkDir + QLatin1String(kBackupBeforeDelete), dot);
    if (!backupError.isEmpty()) {
        ShowError(QStringLiteral("Hiba lépett fel a biztonsági mentés során! ") + backupError);
        return EraseOutcome::BackupFailed;
    }
    bool dropped = false;
    try {
        dropped = dm.DropAllDatabases();
    } catch (const db::DbError &) {
        dropped = false;
    }
    if (!dropped) {
        ShowPlainMessage(QStringLiteral("Hiba történt a törlés során!"));
        return EraseOutcome::Failed;
    }
    ShowPlainMessage(QStringLiteral("Az adatbázis sikeresen törlődött! A program most kilép."));
    return EraseOutcome::Erased;
}
