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
//
// A program killed midway cannot drop what it made, so a database is created
// marked (its comment, see dbsetup::UnfinishedMark) and the mark goes only when the
// database is whole; meanwhile the creating connection holds the server lock
// dbsetup::CreationLockName, which the server frees when that connection ends. A
// marked database whose lock is free is an unfinished one of a program that died.

// Creates the configuration database (3 tables) when the server has no database
// of this name; returns false, changing nothing, when it has one.
bool CreateConfigDatabase(const QSqlDatabase &server, const QString &name, const QString &programVersion,
                          const QString &dbVersion, qint64 installationId);

// Creates the common database (8 tables) in the same way.
bool CreateCommonDatabase(const QSqlDatabase &server, const QString &name, const QString &programVersion,
                          const QString &dbVersion, qint64 installationId);

// Creates the database of a condominium (31 tables with their starting rows,
// "estate_id" set to estateId); returns false, changing nothing, when a database
// of this name exists. With a commonDb the database keeps the mark of an unfinished
// condominium of that common database until dbsetup::ClearUnfinishedMark: the
// caller lists it first.
bool CreateEstateDatabase(const QSqlDatabase &server, const QString &name, qint64 estateId,
                          const QString &programVersion, const QString &dbVersion, qint64 installationId,
                          const QString &commonDb = {});

namespace dbsetup {

// The creation script of a database kind: ":/sql/config.sql", ":/sql/common.sql",
// ":/sql/estate.sql". Throws db::DbError when the resource is missing.
QString LoadScript(const QString &resource);

// The routine behind the three above: when no database `name` exists, creates it
// (latin2, marked), runs the script (placeholders already filled) in it and checks with
// "SHOW TABLES" until it holds exactly tableCount tables, at most maxPolls times,
// pausing 1 s between checks; then clears the mark unless keepMark names one to keep
// (UnfinishedMark of a common database). Drops the database and throws on any failure.
bool CreateFromScript(const QSqlDatabase &server, const QString &name, const QString &script, int tableCount,
                      int maxPolls, const QString &keepMark = {});

// The comment of a database being made: "omnar:keszul", and for a condominium
// ":" + the common database that is to list it.
QString UnfinishedMark(const QString &commonDb = {});

// The server lock held while `name` is being made.
QString CreationLockName(const QString &name);

// Takes the creation lock of `name` on the connection, waiting at most waitSeconds;
// false when another connection holds it. Taken again by the same connection it nests.
bool TakeCreationLock(const QSqlDatabase &server, const QString &name, int waitSeconds);
void ReleaseCreationLock(const QSqlDatabase &server, const QString &name);

// Holds the creation lock of a database for a scope, when it could be taken in time.
class CreationLock {
public:
    CreationLock(const QSqlDatabase &server, const QString &name, int waitSeconds);
    ~CreationLock();
    CreationLock(const CreationLock &) = delete;
    CreationLock &operator=(const CreationLock &) = delete;

    bool held() const { return m_held; }
    // Throws db::DbError when the lock was not taken: another program is making the database.
    void require() const;

private:
    QSqlDatabase m_server;
    QString m_name;
    bool m_held;
};

// The comment of database `name` ("" when it has none or does not exist).
QString DatabaseComment(const QSqlDatabase &server, const QString &name);

// The databases whose comment is exactly this mark, letter case and all.
QStringList DatabasesMarked(const QSqlDatabase &server, const QString &mark);

void ClearUnfinishedMark(const QSqlDatabase &server, const QString &name);

// Drops `name` when it carries the mark of an unfinished configuration or common
// database and no connection is making it; returns whether it did.
bool DropIfUnfinished(const QSqlDatabase &server, const QString &name);

} // namespace dbsetup
