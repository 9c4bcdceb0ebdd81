/*
 * Keeps the components of the monthly common cost in kktg_tetelek. It lists the live ones by id,
 * adds and renames them, and deletes them softly by stamping kktg_tetelek_torolve with the current
 * time. DeleteCostItem stamps without checking anything, so CostItemDeleteRefusal has to be asked
 * first.
 */
#include "register/CostItems.h"

#include "core/platform/Clock.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/text/Decimal.h"

#include <QSqlQuery>

QList<CostItem> LiveCostItems(const QSqlDatabase &estate)
{
    db::RowReader rows(db::Exec(estate, QStringLiteral("SELECT kktg_tetelek_id, kktg_tetelek_nev FROM kktg_tetelek "
                                                       "WHERE kktg_tetelek_torolve IS NULL ORDER BY kktg_tetelek_id")));
    QList<CostItem> items;
    while (rows.next())
        items.append({rows.integer("kktg_tetelek_id"), rows.text("kktg_tetelek_nev")});
    return items;
}

qint64 AddCostItem(const QSqlDatabase &estate, const QString &name)
{
    return db::Exec(estate, QStringLiteral("INSERT INTO kktg_tetelek (kktg_tetelek_nev) VALUES (?)"), {name})
        .lastInsertId()
        .toLongLong();
}

void RenameCostItem(const QSqlDatabase &estate, qint64 id, const QString &name)
{
    db::Exec(estate, QStringLiteral("UPDATE kktg_tetelek SET kktg_tetelek_nev = ? WHERE kktg_tetelek_id = ?"), {name, id});
}

std::optional<QString> CostItemDeleteRefusal(const QSqlDatabase &estate, qint64 id)
{
    // The check is on the sum, not on whether rows exist. Obligations of +5000 and -5000 on the
    // item add up to 0, so they do not block deletion.
    const Decimal sum = Decimal::fromSql(
        db::Scalar(estate, QStringLiteral("SELECT SUM(osszeg) FROM tulajkktg_tetel WHERE tulajkktg_tetel_tetel_id = ?"), {id}));
    if (!sum.isZero())
        return QStringLiteral("A tétel nem törölhető, mert van kötelezettség felvíve rá!");
    return std::nullopt;
}

void DeleteCostItem(const QSqlDatabase &estate, qint64 id)
{
    // The row stays in the table and only leaves LiveCostItems, which keeps rows whose
    // kktg_tetelek_torolve is NULL.
    db::Exec(estate, QStringLiteral("UPDATE kktg_tetelek SET kktg_tetelek_torolve = ? WHERE kktg_tetelek_id = ?"), {Now(), id});
}
