#include "reports/ui/ReportForms.h"

#include "core/WebExportRuns.h"
#include "core/ui/FormRegistry.h"
#include "reports/BalanceDocuments.h"
#include "reports/ui/frmBejovoSzla.h"

void RegisterReportForms()
{
    FormRegistry::Register(QStringLiteral("TfrmBejovoSzla"), [](QWidget *parent) { return new TfrmBejovoSzla(parent); });
    SetBalanceDocumentsExporter(reports::ExportBalanceDocuments);
}
