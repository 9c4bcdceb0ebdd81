#include "core/webexport/MoneyItems.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"

namespace {

// An identifier from an INT column: a QVariant holding an int gives it without the general
// conversion that toLongLong() goes through.
qint64 IdOrNone(const QVariant &value)
{
    if (value.isNull())
        return kNoId;
    return value.typeId() == QMetaType::Int ? *static_cast<const int *>(value.constData()) : value.toLongLong();
}


QList<MoneyItem> ReadItems(const QSqlDatabase &estate, const QString &condition, const QVariantList &values)
{
    // With bound values the server answers in its binary form: numbers and dates reach the
    // client as they are. Amounts come as whole fillér (the column is DECIMAL(12,2)).
    db::RowReader reader(db::Exec(estate, QStringLiteral(
        "SELECT id, pforgtet_pforgfej_id, pforgtet_jogcim_id, pforgtet_albetet_id, pforgtet_partner_id, pforgtet_datum, "
        "CAST(pforgtet_osszeg * 100 AS SIGNED) AS filler, pforgtet_szorzo, pforgtet_bankszla, pforgtet_megjegyzes, "
        "pforgtet_storno IS NOT NULL AS cancelled FROM pforgtet WHERE ") + condition, values));
    // The positions are found by name once; the rows are many.
    const int idAt = reader.index("id"), headAt = reader.index("pforgtet_pforgfej_id"),
              titleAt = reader.index("pforgtet_jogcim_id"), unitAt = reader.index("pforgtet_albetet_id"),
              partnerAt = reader.index("pforgtet_partner_id"), dateAt = reader.index("pforgtet_datum"),
              fillerAt = reader.index("filler"), multiplierAt = reader.index("pforgtet_szorzo"),
              bankAccountAt = reader.index("pforgtet_bankszla"), remarkAt = reader.index("pforgtet_megjegyzes"),
              cancelledAt = reader.index("cancelled");
    QSqlQuery &rows = reader.query();
    QList<MoneyItem> items;
    if (rows.size() > 0)
        items.reserve(rows.size());
    while (rows.next()) {
        MoneyItem item;
        item.id = IdOrNone(rows.value(idAt));
        item.head = IdOrNone(rows.value(headAt));
        item.title = IdOrNone(rows.value(titleAt));
        item.unit = IdOrNone(rows.value(unitAt));
        item.partner = IdOrNone(rows.value(partnerAt));
        item.date = rows.value(dateAt).toDate();
        const QVariant amount = rows.value(fillerAt);
        item.filler = amount.isNull() ? 0 : amount.toLongLong();
        item.multiplier = rows.value(multiplierAt).toInt();
        item.bankAccount = db::TextOrEmpty(rows.value(bankAccountAt));
        item.remark = db::TextOrEmpty(rows.value(remarkAt));
        item.cancelled = rows.value(cancelledAt).toLongLong() != 0;
        items << std::move(item);
    }
    return items;
}

} // namespace

QList<MoneyItem> ReadMoneyItems(const QSqlDatabase &estate)
{
    return ReadItems(estate, QStringLiteral("? = 1"), {1});
}

QList<MoneyItem> ReadMoneyItems(const QSqlDatabase &estate, const QDate &from, const QDate &to)
{
    return ReadItems(estate, QStringLiteral("pforgtet_storno IS NULL AND pforgtet_datum >= ? AND pforgtet_datum <= ?"),
                     {from, to});
}
