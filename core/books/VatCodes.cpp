/*
 * Builds one date-validity condition and uses it both to filter the shared tblAfakodok dataset and
 * in a direct query that lists the valid codes.
 */
#include "core/books/VatCodes.h"

#include "core/db/RowReader.h"
#include "core/db/SharedDatasets.h"
#include "core/db/Db.h"
#include "core/db/SqlLiterals.h"

#include <QSqlQuery>

QString VatCodeFilter(const QDate &day)
{
    const QString d = DateToSqlLiteral(day);
    // The same date literal fills both bounds. For a code valid from one day with a NULL
    // afa_ervig, that day and every later one pass.
    return QStringLiteral("afa_ervtol<=%1 and (afa_ervig>=%1 or afa_ervig is null)").arg(d);
}

void FilterVatCodes(SharedDatasets &datasets, const QDate &day)
{
    datasets.setFilter(QStringLiteral("tblAfakodok"), VatCodeFilter(day));
}

QList<VatCode> VatCodesValidOn(const QSqlDatabase &estate, const QDate &day)
{
    db::RowReader q(db::Exec(estate, QStringLiteral("SELECT afa_id, afa_nev, afa_szaz FROM afakodok WHERE ") + VatCodeFilter(day)
                                         + QStringLiteral(" ORDER BY afa_id")));
    QList<VatCode> codes;
    while (q.next())
        codes.append({q.integer("afa_id"), q.text("afa_nev"), q.text("afa_szaz")});
    return codes;
}
