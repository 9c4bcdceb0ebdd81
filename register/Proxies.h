#pragma once

#include "register/Ownership.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The standing proxies of one unit (meghatalmazott): the partner who represents the unit,
// from which day to which day (both inclusive, an empty date open). At most one at a time.
namespace proxies {

inline const QString kCaption = QStringLiteral("Állandó meghatalmazottak");
inline const QString kDialogCaption = QStringLiteral("Meghatalmazott adatok");
inline const QString kPreviousEnds = QStringLiteral("Az előző meghatalmazott érvényessége lezárul.");

struct Proxy {
    qint64 id = 0;
    qint64 partnerId = 0;
    QString partnerName;
    Decimal share; // written 100; a proxy counts only while it is above 0
    QDate start, end;
};

// Every proxy row of the unit by start date.
QList<Proxy> ListProxies(const QSqlDatabase &estate, qint64 unitId);
QList<ownership::ValidityRow> ProxyValidityRows(const QList<Proxy> &proxies);
// The closing check: at most one proxy on every probed day, days without one allowed.
ownership::ConsistencyResult CheckProxies(const QList<Proxy> &proxies);

// Ends on the day before `start` every proxy of the unit that began before it and is still
// open on it, then adds the new one with an open end. One transaction.
qint64 AddProxy(const QSqlDatabase &estate, qint64 unitId, qint64 partnerId, const QDate &start);
void UpdateProxy(const QSqlDatabase &estate, qint64 proxyId, qint64 unitId, qint64 partnerId, const QDate &start);
void EndProxy(const QSqlDatabase &estate, qint64 proxyId, const QDate &end);
void ReopenProxy(const QSqlDatabase &estate, qint64 proxyId);
void DeleteProxy(const QSqlDatabase &estate, qint64 proxyId);

} // namespace proxies
