#include "reports/ui/ReportForms.h"

#include "core/ui/FormRegistry.h"
#include "reports/ui/frmBejovoSzla.h"

void RegisterReportForms()
{
    FormRegistry::Register(QStringLiteral("TfrmBejovoSzla"), [](QWidget *parent) { return new TfrmBejovoSzla(parent); });
}
