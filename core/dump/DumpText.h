#pragma once

#include "core/dump/DumpStatements.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

// The text of a dump file: what the server's dump tool writes (one section per database,
// each opened by "/*!40000 DROP DATABASE IF EXISTS `name`*/;", the common database's
// section last), with the common database's name replaced by a placeholder so that the
// file loads into an installation whose common database has another name (the load puts the
// name where a statement names a database, DumpReader::written). Everything taken from a dump
// comes from its one reading (DumpStatements.h); the functions here work on the text in place
// or from that reading's places, never on a copy of its statements.

// Stands for the common database's name, back-quotes included.
inline constexpr const char *kCommonPlaceholder = "`____common____`";
// The placeholder's name without back-quotes, as a section name.
inline constexpr const char *kCommonSectionName = "____common____";
// Files written before version 1.1.3.5 have a section of this name; they cannot be loaded.
inline constexpr const char *kOldEstateSectionName = "____estate____01";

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
    // A dump's row as it was read: the columns its values go into and the values, "(...)".
    QStringList columns;
    QString values;
};

// The dump tool's text with the placeholder for the common database's name where a statement names
// that database (in any letter case): its section's DROP DATABASE, CREATE DATABASE and USE, as the
// statements are read; and where a statement names one of the condominiums' databases estateDbs in
// other letters (a server that folds the case of database names writes the name as it keeps it),
// the name as estateDbs spells it, so that each section names its database as the list of
// condominiums does. The names stay as they are anywhere else (inside a text, a table's name). Pass
// the text in with std::move to have it changed in place.
QString PutCommonPlaceholder(QString dump, const QString &commonDbName, const QStringList &estateDbs = {});

// The condominiums of a dump file's list that are not marked deleted, in file order, each
// chosen, with their values as the server stores them.
QList<DumpEstate> DumpEstates(const DumpReading &reading);

// Cuts the rows of the dump tool's list of condominiums (placeholder inside) down to those of the
// databases in dbNames (letter for letter), in place, each database once: of the rows that name one
// (as the server compares names), a live one before one marked deleted, then the lowest identifier.
// The rest stays as it was. Throws DumpFormatError for a text that is not a dump of ours, and leaves
// it as it was.
void KeepHazakRows(QString &dump, const QStringList &dbNames);

// The part of a dump file (dump, and its reading) that adds its chosen condominiums to an
// installation: the head, each chosen condominium's section (the section of its row's database,
// dropped and made again), the chosen rows of the list put in with REPLACE (their columns
// named), and the trailer, a statement a line. The rest of the common database is left out.
// Throws DumpFormatError when a chosen row's database has no section of its own.
QString FilterDumpForEstates(const QString &dump, const DumpReading &reading, const QList<DumpEstate> &estates);
