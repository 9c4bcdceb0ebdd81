#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// Services on the common list of condominiums (table hazak).

// A new condominium identifier: hundredths of a second since 2015-06-01 (local time)
// plus the millisecond part of now; below 100000 in demo mode. Always greater than the
// identifier issued before, unless 201 tries 50 ms apart could not get past it.
qint64 NewEstateId(bool demoMode);
// The identifier's value for one moment, before the demo cut.
qint64 EstateIdAt(const QDateTime &now);

// A condominium of the common list: its name and its database (haz_section_nev).
struct EstateListEntry {
    QString name;
    QString database;
};
// Every condominium of the common list by name.
QList<EstateListEntry> ListEstates(const QSqlDatabase &common);
// The database names of every condominium of the common list (in name order), then
// commonDbName.
QStringList ListDatabaseNames(const QSqlDatabase &common, const QString &commonDbName);

// Copies a condominium's number of live units and their floor area into its hazak row
// (haz_id estateId) of the common list.
void UpdateCommonHazakWithCurrentEstate(const QSqlDatabase &estate, const QSqlDatabase &common, qint64 estateId);
// Copies the balances of money accounts 1 (bank) and 2 (cash desk) of a condominium into
// its hazak row (haz_id estateId) of the common list.
void UpdateCommonHazakWithBalanceOfCurrentEstate(const QSqlDatabase &estate, const QSqlDatabase &common, qint64 estateId);

// The server's own databases (mysql, information_schema, ...).
QStringList ServerOwnDatabases();

// The refusal (naming the database) when name, in any letters, is the server's own, the
// configuration or the common database, which no condominium's deletion or load drops; "" otherwise.
QString ReservedDatabaseRefusal(const QString &name, const QString &configDbName, const QString &commonDbName);

// The refusal (naming the database) when the deletion of the condominium `only`, or of every
// condominium, would drop a database that is not one condominium's own: the server's own, the
// configuration or the common database, or one the list gives to two identifiers; "" when none.
// A name that is no identifier is never dropped, and is passed over here.
QString UndroppableDatabase(const QSqlDatabase &common, const QString &configDbName, const QString &commonDbName,
                            std::optional<qint64> only = std::nullopt);
