#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

// Books of the older program keep their tables in engines without transactions (MyISAM,
// Aria, MEMORY) and their amounts and shares in binary floats. Wherever the program meets
// a database, it brings it to this program's storage first: every table InnoDB, every
// FLOAT or DOUBLE column an exact DECIMAL, every amount to the fillér, every other value as
// the float held it.
namespace storage {

// Which of the program's databases it is: the schema that types its known columns.
enum class BookKind { Config, Common, Estate };

// Told before each table is converted: how many are done, how many there are, and which
// one comes next.
using ConversionProgress = std::function<void(int done, int total, const QString &table)>;

// Converts the connection's database. A database with nothing left to convert costs one look
// at the server's catalogue and nothing else; so does one whose rest stays as it is.
//
// A FLOAT or DOUBLE column our schema knows becomes the schema's DECIMAL (its NULL and DEFAULT
// too), its values rounded to the schema's decimals (a double's remainder of a float goes:
// 1234.56005859375 becomes 1234.56), its whole digits widened only where a value needs them; a
// NULL where the schema keeps none becomes the schema's default. A column our schema does not
// know becomes a DECIMAL as wide as its declared width and its values need, keeping its values.
// The value kept is the one the server showed for a float of a declared width (the float's
// text), not the binary value rounded again, which differs by a fillér above 131 072; for a
// float without a width, which the server shows to six digits, it is the shortest text that
// reads back as the same float (1234567, 999999.5, 0.1). To that end a table's floats pass
// through text (a float without a width through a double first) and become DECIMAL in a last
// rebuild. Each rebuild and each rewrite of values is atomic: cut short, it leaves the table as
// it was, and the next call finds what is left (a column on its way carries a mark in its
// comment) and finishes it.
//
// What the program does not own never keeps a book from opening: a table our schema does not
// have whose definition InnoDB refuses (an AUTO_INCREMENT on the second column of a key, a row
// wider than InnoDB takes), a column of one whose values no DECIMAL holds, a table or column
// whose name the program cannot write (db::IsSafeName), a view, a table of another engine than
// the older program's, stay as they are. A table that keeps its engine or a column so gets a
// mark in its comment ("omnar: left as it is", after what the comment said), and later calls pass
// it over; an office's own table that fails for another reason (a full disk) is tried again at
// the next call. A table of ours that the server refuses ends the call with a DbError in
// Hungarian that names the table and gives the server's reason; nothing is lost. A column of
// ours whose values no DECIMAL holds ends the call so before the table is changed at all.
//
// A table of ours never stays between its rebuilds (its amounts as text) for the book to open
// with: a failure there, another session holding the table included, ends the call with a
// DbError in Hungarian that names the table and says it is half-way with its data kept, and
// the next call, the table free, finishes it. A connection to the server lost or not made, at any table, ends
// the call at once with a DbError that says so (db::IsConnectionLost holds for it).
//
// A table's rebuilds run on a connection of their own while the calling thread waits in the
// program's pause (db::WaitAlongside), so its windows stay painted; progress is told in the
// calling thread. The connection locks the table for itself first, waiting a few seconds at most
// for another session that uses it (a dump taken with table locks, a long report): when the
// wait runs out, the call returns with that table and the ones after it as they are, for the
// next call (unless that table is one of ours between its rebuilds, as above). Once the lock
// is taken, a table's rebuilds follow one another with no other session between them, so no
// other session meets a table half-way. An account without the right to lock tables converts
// without the lock, each statement waiting as long at most: another session may then come
// between a table's rebuilds, and a table of ours so held ends the call as above. Runs no
// transaction (the server commits each rebuild on its own); never call it inside one, nor with
// a table of the database locked on the connection. Returns how many tables came to this
// program's storage in full. Throws db::DbError.
int ConvertToOwnStorage(const QSqlDatabase &database, BookKind kind, const ConversionProgress &progress = {});

// The caption of the wait window while a book is converted, and its line for one table.
QString ConversionCaption();
QString ConversionLine(int done, int total, const QString &table);

// Converts with the program's wait window showing the tables as they go (nothing is shown
// when there is nothing to do).
int ConvertShowingProgress(const QSqlDatabase &database, BookKind kind);

} // namespace storage
