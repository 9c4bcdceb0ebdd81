#pragma once

#include "core/dump/DatabaseErase.h"
#include "core/dump/UnfinishedImport.h"

// The boxes of deleting the installation and of an import left unfinished: the logic does
// the work, these ask and show.

// Asks kEraseQuestion; on yes deletes every database (EraseInstallation) and shows the outcome.
EraseOutcome EraseAllDatabases(TdmPartner &dm, const ProgressDot &dot = {});

// Finds an import left unfinished, tells the user and offers to load the backup taken before it.
UnfinishedImportOutcome CheckUnfinishedImport(TdmPartner &dm, const ProgressDot &dot = {});
