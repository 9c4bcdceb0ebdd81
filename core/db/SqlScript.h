#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// SQL scripts of the program (the creation scripts of the databases): filling in
// their placeholders, cutting them into statements and running them.
namespace sqlscript {

// The single statements of a script, without their ";" and without comments
// ("-- ", "#" and "/* */"; executable "/*! */" comments are kept). A ";" inside a
// quoted text ('...', "..." or `...`) or a comment does not end a statement.
// Empty statements are left out. Throws db::DbError for a quote or comment that
// never ends.
QStringList SplitStatements(const QString &script);

// Replaces every placeholder "##NAME" (letters, digits and "_" after "##") by its
// value from the map in one pass, so values are never searched for placeholders.
// Placeholders stand inside quotes in the scripts, so the values are escaped as
// the inside of an SQL text. Throws db::DbError for a placeholder without a value.
QString FillPlaceholders(const QString &script, const QMap<QString, QString> &values);

// Runs the statements of the script one after another on the connection and
// stops at the first failure: throws db::DbError with the server's message and
// the beginning of the failing statement.
void Run(const QSqlDatabase &database, const QString &script);

} // namespace sqlscript
