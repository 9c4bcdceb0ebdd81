#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

// Books of the older program keep their tables in engines without transactions (MyISAM,
// Aria, MEMORY) and their amounts and shares in binary floats. Wherever the program meets
// a database, it brings it to this program's storage first: every table InnoDB, every
// FLOAT or DOUBLE column an exact DECIMAL, every value as the server showed it before.
namespace storage {

// Which of the program's databases it is: the schema that types its known columns.
enum class BookKind { Config, Common, Estate };

// Told before each table is converted: how many are done, how many there are, and which
// one comes next.
using ConversionProgress = std::function<void(int done, int total, const QString &table)>;

// Converts the connection's database. A database already converted costs one look at the
// server's catalogue and nothing else.
//
// A FLOAT or DOUBLE column becomes the DECIMAL of our schema (its NULL and DEFAULT too),
// widened only when a value needs more digits; a column our schema does not know becomes
// a DECIMAL as wide as its declared width and its values need. The value kept is the one
// the server showed for the float (the float's text), not the binary value rounded again,
// which differs by a fillér above 131 072. To that end a table's floats pass through text
// in one rebuild (with the engine change) and become DECIMAL in a second. Each rebuild is
// atomic: cut short, it leaves the table as it was, and the next call finds what is left
// (a column waiting as text carries a mark in its comment) and finishes it.
//
// A table's rebuilds run on a connection of their own while the calling thread waits in the
// program's pause (db::WaitAlongside), so its windows stay painted; progress is told in the
// calling thread. Runs no transaction (the server commits each rebuild on its own); never call
// it inside one, nor with a table of the database locked on the connection. Throws db::DbError.
int ConvertToOwnStorage(const QSqlDatabase &database, BookKind kind, const ConversionProgress &progress = {});

// The caption of the wait window while a book is converted, and its line for one table.
QString ConversionCaption();
QString ConversionLine(int done, int total, const QString &table);

// Converts with the program's wait window showing the tables as they go (nothing is shown
// when there is nothing to do).
int ConvertShowingProgress(const QSqlDatabase &database, BookKind kind);

} // namespace storage
