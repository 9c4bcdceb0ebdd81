#pragma once

#include "core/dump/DumpText.h"
#include "core/dump/DumpTools.h"

#include "core/db/Db.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class TdmPartner;

// Saving the installation's databases into a dump file (".Omnar").
//
// The dump tool writes into a temporary file beside the target; the text is then prepared
// (the common database's name becomes the placeholder, CR LF line ends), read back as the
// import reads a file (a text the import would refuse is no dump, and the error names the
// line it refuses), and written aside and renamed over the target only when complete, so a
// failed dump never spoils an older file of the same name.

inline constexpr const char *kDumpExtension = ".Omnar";
// The automatic backups in the working folder.
inline constexpr const char *kBackupBeforeImport = "AUTOSAVE_BEFORE_IMPORT.Omnar";
inline constexpr const char *kBackupBeforeDelete = "AUTOSAVE_BEFORE_DELETE.Omnar";

// The name chosen in the file dialog with ".Omnar" appended unless it ends so (any case).
QString WithDumpExtension(const QString &fileName);
// The file name without the double quotes a name with blanks may carry.
QString Unquoted(const QString &fileName);

// The installation a dump is taken of.
struct DumpSource {
    QSqlDatabase common;           // the common database, with its list of condominiums
    db::ConnectionSettings server; // what the dump tool connects with
    QString commonDbName;
};
// The installation of the data module, on its common connection as it stands now.
DumpSource InstallationDumpSource(const TdmPartner &dm);

// Every condominium database and then the common database into fileName, each database once (as
// the server compares names), and the list of condominiums with a row for each (KeepHazakRows).
// Returns "" on success, otherwise the error text. dot is called as the work goes on.
QString ExportToFile(const DumpSource &source, const QString &fileName, const ProgressDot &dot = {});

// The databases dbNames and the common database, whose list of condominiums keeps only
// the rows of dbNames. Returns "" or the error text.
QString PartialExportToFile(const DumpSource &source, const QString &fileName, const QStringList &dbNames,
                            const ProgressDot &dot = {});

// The installation's condominiums (every hazak row in name order) as the export list shows them.
QList<DumpEstate> InstallationEstates(const QSqlDatabase &common);
