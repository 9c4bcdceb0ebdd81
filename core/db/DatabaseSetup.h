#pragma once

#include <QSqlDatabase>
#include <QString>

// Creation of the three kinds of database of an installation: the configuration
// database, the common database and the database of one condominium. Each runs
// on a server-level connection (one with no database chosen) and takes every
// value it writes from its caller.
//
// A creation either completes or leaves nothing behind: when a statement fails or
// the tables do not all appear, the half-made database is dropped and the error
// is thrown on (db::DbError). The database names must pass db::IsSafeName.
// After a creation the connection's default database is the new one.

// Creates the configuration database (3 tables) when the server has no database
// of this name; returns false, changing nothing, when it has one.
bool CreateConfigDatabase(const QSqlDatabase &server, const QString &name, const QString &programVersion,
                          const QString &dbVersion, qint64 installationId);

// Creates the common database (8 tables) in the same way.
bool CreateCommonDatabase(const QSqlDatabase &server, const QString &name, const QString &programVersion,
                          const QString &dbVersion, qint64 installationId);

// Creates the database of a condominium (31 tables with their starting rows,
// "estate_id" set to estateId); returns false, changing nothing, when a database
// of this name exists.
bool CreateEstateDatabase(const QSqlDatabase &server, const QString &name, qint64 estateId,
                          const QString &programVersion, const QString &dbVersion, qint64 installationId);

namespace dbsetup {

// The creation script of a database kind: ":/sql/config.sql", ":/sql/common.sql",
// ":/sql/estate.sql". Throws db::DbError when the resource is missing.
QString LoadScript(const QString &resource);

// The routine behind the three above: when no database `name` exists, creates it
// (latin2), runs the script (placeholders already filled) in it and checks with
// "SHOW TABLES" until it holds exactly tableCount tables, at most maxPolls times,
// pausing 1 s between checks. Drops the database and throws on any failure.
bool CreateFromScript(const QSqlDatabase &server, const QString &name, const QString &script, int tableCount,
                      int maxPolls);

} // namespace dbsetup
