#include "reports/ui/ReportForms.h"

#include "core/ui/FormRegistry.h"

void RegisterReportForms()
{
}
