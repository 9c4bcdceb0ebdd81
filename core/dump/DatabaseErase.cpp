/*
 * Runs the deletion in a fixed order: a non-empty refusal stops it before anything is saved, the
 * backup into the working folder must succeed, and only then is the drop callback called.
 */
#include "core/dump/DatabaseErase.h"

#include "core/dump/DatabaseDump.h"

EraseResult EraseInstallation(const DumpSource &source, const QString &workDir, const QString &refused,
                              const std::function<bool()> &dropAllDatabases, const ProgressDot &dot)
{
    if (!refused.isEmpty())
        return {EraseOutcome::Failed, {ErrorNotice(refused)}};
    const QString backupError = ExportToFile(source, workDir + QLatin1String(kBackupBeforeDelete), dot);
    if (!backupError.isEmpty())
        return {EraseOutcome::BackupFailed, {ErrorNotice(QStringLiteral("Hiba lépett fel a biztonsági mentés során! ") + backupError)}};
    bool dropped = false;
    try {
        // A DbError from the callback counts as a failed drop, so the result is Failed and the
        // program goes on.
        dropped = dropAllDatabases();
    } catch (const db::DbError &) {
        dropped = false;
    }
    if (!dropped)
        return {EraseOutcome::Failed, {PlainNotice(QStringLiteral("Hiba történt a törlés során!"))}};
    return {EraseOutcome::Erased, {PlainNotice(QStringLiteral("Az adatbázis sikeresen törlődött! A program most kilép."))}};
}
