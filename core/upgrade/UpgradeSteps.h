#pragma once

// Pieces shared by the upgrades of the configuration, common and condominium databases.

#include "core/db/Db.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace upgrade {

// One upgrade step: its version and what it does.
struct Step {
    const char *version;
    std::function<void()> action;
    int pauseAfterRecordMs = 0; // a further wait once the step is recorded
};

// What the boxes say about one kind of database.
struct DatabaseKind {
    QString component;       // the data module's connection
    QString table;           // the key/value table
    QString unreadableLine;  // first line of the box when the version cannot be read
    QString newerTextStart;  // the box of a database written by a newer program, up to "("
};

DatabaseKind ConfigKind();
DatabaseKind CommonKind();
DatabaseKind EstateKind();

// Whether the connection's database has a table of exactly this name.
bool TableExists(const QSqlDatabase &database, const QString &table);

// The "Omnar_database_version" value, or nothing when the row is missing. Throws db::DbError.
std::optional<QString> ReadStoredVersion(const QSqlDatabase &database, const QString &table);

// The error box naming the connection's server and database (its settings); then the program ends.
[[noreturn]] void EndUnreadable(const db::ConnectionSettings &server, const DatabaseKind &kind);
// When stored is greater than the program's version: the error box, then the program ends.
void EndIfNewer(const QString &stored, const DatabaseKind &kind);

// Stores version as "Omnar_database_version" and the program's version as
// "Omnar_version", then waits a second.
void RecordVersion(const QSqlDatabase &database, const QString &table, const QString &version);

// Runs the steps due between stored and target in the order given, recording each one
// as soon as its action is done.
void RunSteps(const QSqlDatabase &database, const QString &table, const QString &stored, const QString &target,
              const std::vector<Step> &steps);

} // namespace upgrade
