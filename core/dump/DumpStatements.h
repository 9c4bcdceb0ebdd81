#pragma once

#include "core/dump/DumpLexer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// What a dump file may hold: only the statements the server's dump tools write for this
// system's databases, read the way the server reads them.
//
// The head's and the trailer's version-comment SET lines; per database section its own
// DROP DATABASE, CREATE DATABASE and USE (the one name, letter for letter); then DROP TABLE,
// CREATE TABLE (columns, keys and table options, no expressions), LOCK/UNLOCK TABLES,
// ALTER TABLE ... DISABLE/ENABLE KEYS and INSERT/REPLACE INTO ... VALUES with literal rows;
// after the trailer nothing but the trailer's lines. Text inside "/*!...*/" comments is
// executed and must pass like the rest; other comments, a client tool's own commands
// (backslash commands, DELIMITER, ...), two statements on one line and qualified names
// (`db`.`table`) are refused. A database is named with letters, digits and "_" only; a table,
// column or key may have any back-quoted name the server takes but one holding a line break,
// as an office's own tables in a condominium's database may.
//
// This one reading gives everything else taken from a dump: its sections, its version, the
// rows of its list of condominiums, each value as the server will store it, and the statements
// a load sends, each written from the tokens the judge read.

enum class DumpTextKind {
    File,    // a dump file as the export writes it: sections open with "/*!40000 DROP DATABASE ...*/"
    Adding,  // the text made to add chosen condominiums: sections open with a plain DROP DATABASE,
             // and the list of condominiums is updated at the end (USE, LOCK, REPLACE INTO hazak)
    Tool,    // the dump tool's text before the export cuts its list of condominiums: read as a File,
             // but its list may name a database that it does not hold, or one twice
};

// A row that the common database's list of condominiums (`hazak`) gets from a dump file.
struct DumpListRow {
    qint64 id = 0;
    std::optional<QString> name, dbName, deleted, units, lastExport; // nothing for NULL
    QStringList columns; // the columns its values go into, in order
    QString values;      // "(...)", written from the tokens read
    QString head;        // its statement's words before the rows, written from the tokens read
    int statement = 0;   // its INSERT among the statements
    qsizetype from = 0;  // where that statement stands in the text: from its first character
    qsizetype to = 0;    // up to its ";"
};

// A database section: statements [first, end), the first one opening it (DROP DATABASE).
struct DumpSection {
    QString name;
    int first = 0;
    int end = 0;
};

// What is kept of a reading: no statement, only where the parts of the text begin and end.
struct DumpReading {
    QString fault; // "" when the text holds only what a dump of ours holds; otherwise the reason, naming the line
    QString faultLine; // the text of the line the fault names (shortened), "" for a fault of no one line
    QString faultSection; // the database section the statement at fault is in, "" for none (or not known)
    QList<DumpSection> sections;     // in file order
    int trailer = 0;                 // the trailer's first statement
    int statements = 0;              // the statements read
    // The value after 'Omnar_database_version' in the first such row put into the common database's own
    // common_param (inside its section), also when a later statement is a fault.
    std::optional<QString> version;
    // The names of the sections as the text opens them ("/*!40000 DROP DATABASE IF EXISTS `name`*/;"), also
    // past a fault in what they hold; nothing when the text cannot be cut into statements to its end.
    std::optional<QStringList> opened;
    QList<DumpListRow> list;         // (File, Tool) every row of the common database's list, in file order

    QStringList sectionNames() const;
    QStringList listedDatabases() const; // the database names the list's rows give (not NULL)
};

// Reads a dump text statement by statement and judges each as it comes, holding one
// statement's tokens at a time. The text must stay as it is while the reader reads it.
class DumpReader {
public:
    explicit DumpReader(const QString &text, DumpTextKind kind = DumpTextKind::File);
    ~DumpReader();
    DumpReader(const DumpReader &) = delete;
    DumpReader &operator=(const DumpReader &) = delete;

    // The next statement, judged: nullptr at the end of the text and at the first fault.
    const DumpStatement *next();
    // The statement next() gave, written again from its tokens as the server reads them, for
    // the server to run as it stands: a version comment a server may pass over around it, others
    // left out (every server runs them). Where the statement names a database (DROP DATABASE,
    // CREATE DATABASE, USE), the common database's placeholder becomes commonDbName.
    QString written(const QString &commonDbName) const;
    // Reads on to the end; what was read, with the first fault. A fault leaves the rest of the
    // reading incomplete; the version and the sections opened are looked for in every statement,
    // whatever the judge's fault.
    DumpReading reading();

private:
    struct State;
    std::unique_ptr<State> d;
};

// A whole text read by a DumpReader.
//
// The list of condominiums of a File is read by its columns' names as the server compares them:
// a column of this table must be ASCII, named once, and is matched in any letter case. Each row
// names a database the file loads (a section of its own, not the common database's), and no
// database twice (in any letters); a row may name none (NULL).
DumpReading ReadDump(const QString &text, DumpTextKind kind = DumpTextKind::File);

// The database a statement names when it is one of the statements that name a database alone:
// DROP DATABASE, CREATE DATABASE (with its character set options) or USE; nothing for any other.
std::optional<QString> DatabaseNamedBy(const DumpStatement &statement);
