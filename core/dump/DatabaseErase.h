#pragma once

#include "core/dump/DatabaseDump.h"
#include "core/dump/DumpTools.h"
#include "core/platform/Notices.h"

#include <functional>

// "Adatbázis törlése": the deletion of every database of the installation (offered only in
// demo or diagnostic mode). After the user's yes to kEraseQuestion, the installation is saved
// into the working folder (AUTOSAVE_BEFORE_DELETE.Omnar); only when that backup succeeds are
// the condominium databases and the common database dropped.
inline const QString kEraseQuestion = QStringLiteral("Az adatbázis törlődni fog. Folytatja?");

enum class EraseOutcome {
    Declined,     // "Nem": nothing changed, no dump written
    BackupFailed, // the backup failed: nothing dropped
    Erased,       // every database dropped: the program ends
    Failed,       // the deletion did not complete: the program goes on
};

struct EraseResult {
    EraseOutcome outcome = EraseOutcome::Failed;
    Notices notices; // what the window shows
};

// The deletion after the user's yes (never Declined): refused (Failed, nothing saved or dropped)
// when `refused` (UndroppableDatabase) is not empty; otherwise the backup of `source` into
// `workDir` (which ends with "/"), then dropAllDatabases, true when none remains.
EraseResult EraseInstallation(const DumpSource &source, const QString &workDir, const QString &refused,
                              const std::function<bool()> &dropAllDatabases, const ProgressDot &dot = {});
