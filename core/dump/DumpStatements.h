#pragma once

#include <QString>
#include <QStringList>

// What a dump file may hold: only the statements the server's dump tools write for this
// system's databases, read the way the load tool and the server read them.
//
// The head's and the trailer's version-comment SET lines; per database section its own
// DROP DATABASE, CREATE DATABASE and USE; then DROP TABLE, CREATE TABLE (columns, keys and
// table options, no expressions), LOCK/UNLOCK TABLES, ALTER TABLE ... DISABLE/ENABLE KEYS
// and INSERT/REPLACE INTO ... VALUES with literal rows; after the trailer nothing but the
// trailer's lines. Text inside "/*!...*/" comments is executed and must pass like the rest;
// other comments, the load tool's own commands (backslash commands, DELIMITER, ...), two
// statements on one line and qualified names (`db`.`table`) are refused.

enum class DumpTextKind {
    File,    // a dump file as the export writes it: sections open with "/*!40000 DROP DATABASE ...*/"
    Adding,  // the text made to add chosen condominiums: sections open with a plain DROP DATABASE,
             // and the list of condominiums is updated at the end (USE, LOCK, REPLACE INTO hazak)
};

// "" when the text holds only what a dump of ours holds; otherwise the reason, naming the line.
// listedDatabases (a dump file) receives the database names of every row its common database's
// list of condominiums gets, read as the server stores them; a row it cannot read so is a fault.
QString DumpStatementFault(const QString &text, DumpTextKind kind = DumpTextKind::File,
                           QStringList *listedDatabases = nullptr);
