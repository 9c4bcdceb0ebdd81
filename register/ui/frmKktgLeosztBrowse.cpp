#include "register/ui/frmKktgLeosztBrowse.h"

#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "register/AllocationList.h"

TfrmKktgLeosztBrowse::TfrmKktgLeosztBrowse(QWidget *owner)
    : QObject(owner)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("frmKktgLeosztBrowse"));
}

void TfrmKktgLeosztBrowse::ShowList(const QString &title, const QString &headingLine, const QList<CostItem> &items,
                                    const QList<UnitShare> &units)
{
    if (!m_browse)
        m_browse = new TfrmBrowse(m_owner);
    TfrmFrmUtils &utils = *m_browse->Utils;
    utils.SetupBrowse(AllocationListColumns(items));
    FillAllocationList(utils.mtTemp, items, units);
    utils.qrldbCim = title;
    utils.mmodbFej = QStringList{headingLine};
    utils.ExcelHeaderText = title + QLatin1Char('\n') + headingLine;
    m_browse->lblListafej->setText(title);
    m_browse->mmoBrowseDet->setPlainText(headingLine);
    m_browse->ShowList();
}
