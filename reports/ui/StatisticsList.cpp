#include "reports/ui/StatisticsList.h"

#include "core/platform/MessageBoxes.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"

void ShowStatisticsList(TfrmBrowse *browse, const reports::StatisticsRun &run, const QDate &from, const QDate &to)
{
    // The table was rebuilt with its own columns: the grid follows before any box is shown.
    browse->ColumnsChanged();
    if (run.check && !run.check->balanced())
        ShowWarning(run.check->warning());
    const QString period = reports::PeriodLine(from, to);
    browse->ShowTitledList(run.title, {period});
}
