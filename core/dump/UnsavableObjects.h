#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What the program's dump files cannot hold: they hold tables and their rows only. A trigger,
// view, sequence, stored routine or event, a CHECK constraint, a generated column, a partitioned
// or system-versioned table that an office made in a database would either be refused by the
// read-back of the export or silently be missing from what an import brings back.

// "" when the databases hold nothing of the kind; otherwise the Hungarian refusal of the
// export, naming each such object with its database (and table) and what the user can do.
// One catalogue query per kind covers every database. Throws db::DbError.
QString UnsavableObjectsRefusal(const QSqlDatabase &connection, const QStringList &databases);
