#include "core/WebExportRuns.h"

#include "core/DataModule.h"

// The web service transport is not part of this build yet: the runs send nothing.
void ExportAllEstates(TdmPartner &)
{
}

void AutoWebExport(TdmPartner &)
{
}
