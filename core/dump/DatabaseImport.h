#pragma once

#include "core/dump/DumpText.h"
#include "core/dump/DumpTools.h"
#include "core/dump/LoadAccount.h"

#include "core/platform/Notices.h"
#include "core/platform/ParameterFile.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TdmPartner;

// Loading a dump file: replacing every database of the installation, or adding the chosen
// condominiums of the dump.
//
// Nothing changes before the file has passed every check and the current state has been
// saved into the working folder (AUTOSAVE_BEFORE_IMPORT.Omnar); when that backup fails the
// import does not start. When the load then fails, the databases it made are dropped and
// the backup is loaded again, so a failed import leaves the installation as it was; until
// then a mark in the working folder lets a later start find an import a killed program left
// unfinished (UnfinishedImport.h). A file is loaded only when every statement in it is one
// the dump tools write for our databases (DumpStatements.h). The load reads it again with the
// same reader and sends each statement by itself, written from the tokens the reader judged,
// over a connection of its own (no client tool reads the file), as an account with rights on
// the loaded databases only (LoadAccount.h). A file, or a statement, too large for the memory
// is refused as the reading meets it, before anything changes.

struct ImportOptions {
    bool overwrite = true; // replace everything; otherwise add the chosen condominiums
    QString traceDir;      // where the debug traces go ("" for none); ends with "/"
};

// A dump file that passed the checks, with what its reading kept.
struct CheckedDump {
    QString content;
    DumpReading reading;
    QList<DumpEstate> estates;  // read only when adding
};

// What the check refused in a dump text, apart from the file the import's message names.
struct DumpRefusal {
    QString reason;  // why, naming no file
    QString line;    // the text of the line refused (shortened), "" when the refusal is of no one line
    QString section; // the database section that line is in, "" for none (or not known)
};

// Reads and checks the file; tells talk the first fault and returns nothing.
std::optional<CheckedDump> CheckDataBase(const QString &fileName, bool overwrite, Conversation &talk);
// Checks a dump file's text (as LoadTextFile reads it) as CheckDataBase checks the file's; the
// messages name file. refused, when given, gets what a refusal told apart from the file.
std::optional<CheckedDump> CheckDumpText(const QString &file, const QString &content, bool overwrite, Conversation &talk,
                                         DumpRefusal *refused = nullptr);

// Marks the condominiums whose identifier the installation's list (in common) already holds.
void MarkExistingEstates(const QSqlDatabase &common, QList<DumpEstate> &estates);

// Why the chosen condominiums of a dump cannot be added to the installation of common, or "":
// a chosen row's database has no section of its own in the dump (letter for letter); the
// installation's list or another chosen row gives that database to another identifier (its books
// would be overwritten unmarked and one database listed twice); another chosen row has the same
// identifier; the installation lists the identifier with another database; or the row would
// overwrite a condominium that was not marked as existing when the rows were chosen.
QString AddingFault(const QSqlDatabase &common, const QList<DumpEstate> &estates, const QStringList &sections);

// Databases of names that must not be loaded over: the configuration and common databases
// of params, the server's own, and any that exist on the server without the installation of
// common listing that name, letter for letter.
QStringList ForeignDatabases(const QSqlDatabase &common, const ProgramParameters &params, const QStringList &names);

// Loads a prepared dump text (placeholder inside; when adding, the text FilterDumpForEstates
// made): replacing drops every database of the installation first, adding closes the open
// condominium. Then the common database is
// connected and upgraded, and so are the loaded condominiums (only those of upgradeOnly
// when given). Tells talk of a failure and returns false.
// targets: what the text may touch; the load runs as an account with rights on these only when
// the program holds the server's root.
bool RestoreFromText(TdmPartner &dm, const QString &content, const ImportOptions &options, const LoadTargets &targets,
                     Conversation &talk, const std::optional<QStringList> &upgradeOnly = std::nullopt,
                     const ProgressDot &dot = {});

// Sends the statements of a text that passed the check, each by itself as the reader judges it
// again, written from its tokens, on a connection of its own with the account's settings (the
// placeholder becomes commonDbName where a statement names a database). "" when every statement
// ran, otherwise the error text naming the line of the statement the server refused.
QString LoadCheckedText(const db::ConnectionSettings &account, const QString &text, DumpTextKind kind,
                        const QString &commonDbName, const ProgressDot &dot = {});

// The databases of a dump's sections (the placeholder standing for commonDbName), as targets of a load.
LoadTargets DumpTargets(const QStringList &sections, const QString &commonDbName);

// Loads the backup taken before an import (a dump file) over the installation, after dropping
// dropNames (databases the import made that were not there before). True when it loaded.
// A drop name or a section of the backup that is the server's own, the configuration or the
// common database (ReservedDatabaseRefusal) is refused before anything changes: refusal tells
// why; it is "" when the load failed otherwise.
bool RestoreBackup(TdmPartner &dm, const QString &backupFile, const QStringList &dropNames, QString &refusal,
                   const ProgressDot &dot = {});

enum class ImportOutcome {
    NotStarted, // refused or cancelled; nothing changed
    Imported,
    Failed,     // the load failed; the backup was loaded again when it could be
};

// The whole import of a file after the user pressed "Import". chooseEstates lets the user
// pick the condominiums to add (false: cancelled); it is not called when replacing. talk is
// told every fault and the result as they come, and asked before everything is replaced.
ImportOutcome ImportDatabase(TdmPartner &dm, const QString &fileName, const ImportOptions &options,
                             const std::function<bool(QList<DumpEstate> &)> &chooseEstates, Conversation &talk,
                             const ProgressDot &dot = {});

// The folder of the import's debug traces when the web export's debug switch is on: its
// dump folder, or workDir when it has none; otherwise "". Ends with "/".
QString ImportTraceDir(bool debug, const QString &dumpDir, const QString &workDir);
