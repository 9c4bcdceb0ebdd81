/*
 * Shows the allocation list in a browse window that is created on the first ShowList under the
 * owner and reused afterward; each call rebuilds the columns from the cost items, fills the rows
 * and shows the title and heading.
 */
#include "register/ui/frmKktgLeosztBrowse.h"

#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "register/AllocationList.h"

TfrmKktgLeosztBrowse::TfrmKktgLeosztBrowse(const WindowContext &context, QWidget *owner)
    : QObject(owner)
    , m_owner(owner)
    , m_context(context)
{
    setObjectName(QStringLiteral("frmKktgLeosztBrowse"));
}

void TfrmKktgLeosztBrowse::ShowList(const QString &title, const QString &headingLine, const QList<CostItem> &items,
                                    const QList<UnitShare> &units)
{
    // Created once and parented to the owner, so later lists reuse the same window.
    if (!m_browse)
        m_browse = new TfrmBrowse(m_context, m_owner);
    TfrmFrmUtils &utils = *m_browse->Utils;
    utils.SetupBrowse(AllocationListColumns(items));
    FillAllocationList(utils.mtTemp, items, units);
    m_browse->ShowTitledList(title, {headingLine});
}
