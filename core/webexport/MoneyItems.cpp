#include "core/webexport/MoneyItems.h"

#include "core/db/Db.h"

#include <QSqlQuery>

namespace {

// An identifier from an INT column: a QVariant holding an int gives it without the general
// conversion that toLongLong() goes through.
qint64 IdOrNone(const QVariant &value)
{
    if (value.isNull())
        return kNoId;
    return value.typeId() == QMetaType::Int ? *static_cast<const int *>(value.constData()) : value.toLongLong();
}

QString Text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

QList<MoneyItem> ReadItems(const QSqlDatabase &estate, const QString &condition, const QVariantList &values)
{
    // With bound values the server answers in its binary form: numbers and dates reach the
    // client as they are. Amounts come as whole fillér (the column is DECIMAL(12,2)).
    QSqlQuery rows = db::Exec(estate, QStringLiteral(
        "SELECT id, pforgtet_pforgfej_id, pforgtet_jogcim_id, pforgtet_albetet_id, pforgtet_partner_id, pforgtet_datum, "
        "CAST(pforgtet_osszeg * 100 AS SIGNED), pforgtet_szorzo, pforgtet_bankszla, pforgtet_megjegyzes, "
        "pforgtet_storno IS NOT NULL FROM pforgtet WHERE ") + condition, values);
    QList<MoneyItem> items;
    if (rows.size() > 0)
        items.reserve(rows.size());
    while (rows.next()) {
        MoneyItem item;
        item.id = IdOrNone(rows.value(0));
        item.head = IdOrNone(rows.value(1));
        item.title = IdOrNone(rows.value(2));
        item.unit = IdOrNone(rows.value(3));
        item.partner = IdOrNone(rows.value(4));
        item.date = rows.value(5).toDate();
        const QVariant amount = rows.value(6);
        item.filler = amount.isNull() ? 0 : amount.toLongLong();
        item.multiplier = rows.value(7).toInt();
        item.bankAccount = Text(rows.value(8));
        item.remark = Text(rows.value(9));
        item.cancelled = rows.value(10).toLongLong() != 0;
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
