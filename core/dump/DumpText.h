#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// The text of a dump file: what the server's dump tool writes (one section per database,
// each opened by "/*!40000 DROP DATABASE IF EXISTS `name`*/;", the common database's
// section last), with the common database's name replaced by a placeholder so that the
// file loads into an installation whose common database has another name.

// Stands for the common database's name, back-quotes included.
inline constexpr const char *kCommonPlaceholder = "`____common____`";
// The placeholder's name without back-quotes, as a section name.
inline constexpr const char *kCommonSectionName = "____common____";
// Files written before version 1.1.3.5 hold this; they cannot be loaded.
inline constexpr const char *kOldEstatePlaceholder = "`____estate____01`";

// A part of the dump that is missing or cannot be read; what() holds the reason (UTF-8).
class DumpFormatError : public std::runtime_error {
public:
    explicit DumpFormatError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// A condominium of a dump's (or the installation's) list of condominiums.
struct DumpEstate {
    qint64 id = 0;
    QString name;
    QString dbName;
    QString units;      // "" for NULL
    QString lastExport; // "" for NULL
    bool existsAlready = false;
    bool chosen = true;
};

// One row of an INSERT's value list: its text as written, "(" to ")", and its values
// (nothing for NULL; quoted texts unescaped).
struct SqlRow {
    QString text;
    QList<std::optional<QString>> values;
};

// Reads the rows of a value list starting at `from` (after the word VALUES) up to the ";"
// that ends the statement; *end receives the position after that ";". Quoted texts may
// hold parentheses, commas, escaped quotes and backslashes. Throws DumpFormatError.
QList<SqlRow> ParseValueRows(const QString &text, qsizetype from, qsizetype *end);

// Every `commonDbName` (back-quoted, any letter case) becomes the placeholder.
QString PutCommonPlaceholder(const QString &dump, const QString &commonDbName);
// Every placeholder becomes `commonDbName`.
QString PutCommonName(const QString &dump, const QString &commonDbName);

// The names of the dump's database sections in file order. Throws DumpFormatError for a
// name that is not a plain identifier.
QStringList DumpSectionNames(const QString &dump);

// The common database's version: the value after 'Omnar_database_version' in the
// common_param rows; it must be 7 to 12 characters long. Throws DumpFormatError.
QString DumpDatabaseVersion(const QString &dump);

// The condominiums of the dump's hazak rows that are not marked deleted, in file order,
// each chosen. An empty list when the dump has no hazak rows. Throws DumpFormatError for
// an identifier that is not a number or a database name that is not a plain identifier.
QList<DumpEstate> ParseDumpEstates(const QString &dump);

// Cuts the hazak rows of the common section down to those of the databases in dbNames.
QString KeepHazakRows(const QString &dump, const QStringList &dbNames);

// The part of a dump that adds its chosen condominiums to an installation: the head, each
// chosen condominium's section (its database dropped and made again), the chosen rows of
// hazak put in with REPLACE (their column names given when the dump shows them), and the
// trailer. The rest of the common database is left out.
QString FilterDumpForEstates(const QString &dump, const QList<DumpEstate> &estates);
