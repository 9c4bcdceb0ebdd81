#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Indexes of a condominium database that the bulk and per-unit reads rely on. They are
// kept apart from the versioned upgrade steps: a new database gets them in the table
// definitions of its creation script (adding them one by one afterwards would cost more
// than the script), an existing one when it is opened, and neither changes the recorded
// database version.
struct EstateIndex {
    const char *table;
    const char *name;
    const char *columns; // as written between the brackets of an index definition
};

// Every index the program adds to a condominium database.
const QList<EstateIndex> &EstateIndexes();

// Adds the indexes of EstateIndexes() that the database of the connection lacks (an index
// of the same name on the table counts as present); a missing table, or a table without the
// index's columns, is left alone. Can be run any number of times. Throws db::DbError when
// the server refuses an index.
void EnsureEstateIndexes(const QSqlDatabase &estate);
