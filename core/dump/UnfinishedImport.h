#pragma once

#include "core/dump/DumpTools.h"
#include "core/platform/Notices.h"

#include <QString>
#include <QStringList>

class TdmPartner;

// An import that has begun to change the databases leaves a mark in the working folder until
// it has ended (loaded, or the backup loaded back after a failure). A program killed meanwhile
// leaves the mark, and the next start finds it: it tells the user and offers to load the
// backup taken before the import (AUTOSAVE_BEFORE_IMPORT.Omnar).

inline constexpr const char *kImportMark = "IMPORT_UNFINISHED.ini";

QString ImportMarkPath(const QString &workDir);

// newDatabases: the databases the import makes that were not there before; loading the backup
// drops them. False when the mark cannot be written.
bool MarkImportStarted(const QString &workDir, const QStringList &newDatabases);
void MarkImportEnded(const QString &workDir);
bool ImportUnfinished(const QString &workDir);

enum class UnfinishedImportOutcome {
    None,     // no import was left unfinished
    Restored, // the backup was loaded
    Declined, // the user kept the databases as they are
    Failed,   // the backup is missing or could not be loaded; the mark stays when it could be tried again
};

// Run at start, on the server-level connections, before the common database is prepared, in
// steps: FindUnfinishedImport clears what a killed import or export left (RemoveExportLeftovers)
// and tells whether the backup can be offered; when the window asks its question, the answer
// goes to RestoreUnfinishedImport (yes) or DeclineUnfinishedImport (no).
struct UnfinishedImportStep {
    UnfinishedImportOutcome outcome = UnfinishedImportOutcome::None; // set when nothing is to be asked
    Notices notices;  // shown before anything is asked
    QString question; // when not empty: whether to load the backup
};
UnfinishedImportStep FindUnfinishedImport(TdmPartner &dm);
UnfinishedImportStep RestoreUnfinishedImport(TdmPartner &dm, const ProgressDot &dot = {});
// workDir: the working folder, ending with "/".
UnfinishedImportOutcome DeclineUnfinishedImport(const QString &workDir);
