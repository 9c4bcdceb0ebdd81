/*
 * Builds the SQL condition for the VAT codes valid on a day and sets it as the filter of the
 * tblAfakodok dataset. A null end date means the code stays valid without end.
 */
#include "core/VatCodes.h"

#include "core/DataModule.h"
#include "core/SqlLiterals.h"

QString VatCodeFilter(const QDate &day)
{
    const QString d = DateToSqlLiteral(day);
    return QStringLiteral("afa_ervtol<=%1 and (afa_ervig>=%1 or afa_ervig is null)").arg(d);
}

void FilterVatCodes(TdmPartner &dm, const QDate &day)
{
    dm.datasets().setFilter(QStringLiteral("tblAfakodok"), VatCodeFilter(day));
}
