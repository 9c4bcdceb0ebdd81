#pragma once

#include "core/webexport/WebExportRuns.h"

// For a main window or an export run whose condominiums' balance documents a test leaves out:
// the export queues none of them.
inline BalanceDocumentsExporter NoBalanceDocuments()
{
    return [](const ExportTarget &, const EstateSettings &, const QList<MoneyItem> &) {};
}
