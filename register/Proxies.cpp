/*
 * Reads and changes the standing proxies of a unit in table meghatalmazott. ListProxies joins
 * partner for the name and orders rows by start and then id; ProxyValidityRows and CheckProxies
 * hand that list to ownership::CheckValidity as start, end and share. AddProxy is the only writer
 * that closes earlier proxies, while UpdateProxy, EndProxy, ReopenProxy and DeleteProxy each touch
 * one row by id. DateOrNull and DateOf map an invalid QDate to and from NULL, which is an open
 * start or end.
 */
#include "register/Proxies.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"

#include <QSqlQuery>

namespace proxies {

namespace {

// An invalid date is bound as a typed null QDate, so the column gets NULL.
QVariant DateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>());
}

// NULL comes back as an invalid QDate, the empty date that means open.
QDate DateOf(const QVariant &value)
{
    return value.isNull() ? QDate() : value.toDate();
}

} // namespace

QList<Proxy> ListProxies(const QSqlDatabase &estate, qint64 unitId)
{
    db::RowReader query(db::Exec(
        estate,
        QStringLiteral("SELECT meghatalmazott.id, meghatalmazott_partner_id, partner_nev, meghatalmazott_tulajhanyad, "
                       "meghatalmazott_ervkezd, meghatalmazott_ervvege "
                       "FROM meghatalmazott JOIN partner ON partner_id = meghatalmazott_partner_id "
                       "WHERE meghatalmazott_albetet_id = ? ORDER BY meghatalmazott_ervkezd, meghatalmazott.id"),
        {unitId}));
    // HighPrecision has numeric columns returned without going through double, so query.decimal
    // reads the share unrounded.
    query.query().setNumericalPrecisionPolicy(QSql::HighPrecision);
    QList<Proxy> list;
    // The braces follow Proxy's member order: id, partnerId, partnerName, share, start, end.
    while (query.next())
        list.append({query.integer("id"), query.integer("meghatalmazott_partner_id"), query.text("partner_nev"),
                     query.decimal("meghatalmazott_tulajhanyad"), DateOf(query.value("meghatalmazott_ervkezd")),
                     DateOf(query.value("meghatalmazott_ervvege"))});
    return list;
}

QList<ownership::ValidityRow> ProxyValidityRows(const QList<Proxy> &list)
{
    QList<ownership::ValidityRow> rows;
    for (const Proxy &proxy : list)
        rows.append({proxy.start, proxy.end, proxy.share});
    return rows;
}

ownership::ConsistencyResult CheckProxies(const QList<Proxy> &list)
{
    return ownership::CheckValidity(ProxyValidityRows(list), true);
}

qint64 AddProxy(const QSqlDatabase &estate, qint64 unitId, qint64 partnerId, const QDate &start)
{
    // RunTransaction returns the lambda's value, the new id.
    return db::RunTransaction(estate, [&] {
        // Only a valid start closes earlier proxies. Example: an open proxy from 2020.01.01. and a
        // new start of 2021.03.01. give the old row the end 2021.02.28. Rows that start on or
        // after the new day, or end before it, are untouched.
        if (start.isValid())
            db::Exec(estate,
                     QStringLiteral("UPDATE meghatalmazott SET meghatalmazott_ervvege = ? WHERE meghatalmazott_albetet_id = ? "
                                    "AND meghatalmazott_ervkezd < ? "
                                    "AND (meghatalmazott_ervvege >= ? OR meghatalmazott_ervvege IS NULL)"),
                     {start.addDays(-1), unitId, start, start});
        // The end column is not written and the share is always 100.
        const qint64 id = db::Exec(estate,
                                   QStringLiteral("INSERT INTO meghatalmazott (meghatalmazott_partner_id, meghatalmazott_albetet_id, "
                                                  "meghatalmazott_tulajhanyad, meghatalmazott_ervkezd) VALUES (?, ?, 100, ?)"),
                                   {partnerId, unitId, DateOrNull(start)})
                              .lastInsertId()
                              .toLongLong();
        return id;
    });
}

void UpdateProxy(const QSqlDatabase &estate, qint64 proxyId, qint64 unitId, qint64 partnerId, const QDate &start)
{
    // Changing the start here closes no neighbour, so overlaps are left for CheckProxies to
    // report.
    db::Exec(estate,
             QStringLiteral("UPDATE meghatalmazott SET meghatalmazott_partner_id = ?, meghatalmazott_albetet_id = ?, "
                            "meghatalmazott_ervkezd = ? WHERE id = ?"),
             {partnerId, unitId, DateOrNull(start), proxyId});
}

void EndProxy(const QSqlDatabase &estate, qint64 proxyId, const QDate &end)
{
    // An invalid end stores NULL, the same result as ReopenProxy.
    db::Exec(estate, QStringLiteral("UPDATE meghatalmazott SET meghatalmazott_ervvege = ? WHERE id = ?"),
             {DateOrNull(end), proxyId});
}

void ReopenProxy(const QSqlDatabase &estate, qint64 proxyId)
{
    db::Exec(estate, QStringLiteral("UPDATE meghatalmazott SET meghatalmazott_ervvege = NULL WHERE id = ?"), {proxyId});
}

void DeleteProxy(const QSqlDatabase &estate, qint64 proxyId)
{
    db::Exec(estate, QStringLiteral("DELETE FROM meghatalmazott WHERE id = ?"), {proxyId});
}

} // namespace proxies
