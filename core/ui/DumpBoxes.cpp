/*
 * Joins the erase and unfinished-import logic to message boxes: each function asks the user, calls
 * the logic with the given progress dot, shows the notices it returns and hands back its outcome.
 */
#include "core/ui/DumpBoxes.h"

#include "core/db/DataModule.h"
#include "core/db/EstateList.h"
#include "core/platform/MessageBoxes.h"

EraseOutcome EraseAllDatabases(TdmPartner &dm, const ProgressDot &dot)
{
    // A no answer returns Declined before anything is touched.
    if (!AskYesNo(kEraseQuestion))
        return EraseOutcome::Declined;
    const EraseResult result = EraseInstallation(
        InstallationDumpSource(dm), dm.WorkDir,
        UndroppableDatabase(dm.connection(TdmPartner::dbCommon), dm.params.configDbName, dm.params.commonDbName),
        [&dm] { return dm.DropAllDatabases(); }, dot);
    ShowNotices(result.notices);
    return result.outcome;
}

UnfinishedImportOutcome CheckUnfinishedImport(TdmPartner &dm, const ProgressDot &dot)
{
    const UnfinishedImportStep found = FindUnfinishedImport(dm);
    ShowNotices(found.notices);
    // An empty question means nothing to offer, so the found outcome is final.
    if (found.question.isEmpty())
        return found.outcome;
    // Declining hands only the work folder to DeclineUnfinishedImport; nothing is restored.
    if (!AskYesNo(found.question))
        return DeclineUnfinishedImport(dm.WorkDir);
    const UnfinishedImportStep restored = RestoreUnfinishedImport(dm, dot);
    ShowNotices(restored.notices);
    return restored.outcome;
}
