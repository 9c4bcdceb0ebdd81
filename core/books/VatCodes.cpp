#include "core/books/VatCodes.h"

#include "core/db/SharedDatasets.h"
#include "core/db/Db.h"
#include "core/db/SqlLiterals.h"

#include <QSqlQuery>

QString VatCodeFilter(const QDate &day)
{
    const QString d = DateToSqlLiteral(day);
    return QStringLiteral("afa_ervtol<=%1 and (afa_ervig>=%1 or afa_ervig is null)").arg(d);
}

void FilterVatCodes(SharedDatasets &datasets, const QDate &day)
{
    datasets.setFilter(QStringLiteral("tblAfakodok"), VatCodeFilter(day));
}

QList<VatCode> VatCodesValidOn(const QSqlDatabase &estate, const QDate &day)
{
    QSqlQuery q = db::Exec(estate, QStringLiteral("SELECT afa_id, afa_nev, afa_szaz FROM afakodok WHERE ") + VatCodeFilter(day)
                                       + QStringLiteral(" ORDER BY afa_id"));
    QList<VatCode> codes;
    while (q.next())
        codes.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    return codes;
}
