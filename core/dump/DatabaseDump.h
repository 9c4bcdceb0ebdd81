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
// The target is checked first (its folder exists and it is no folder), and so are the
// databases: what a dump file cannot hold (UnsavableObjects.h) refuses the export by name. The
// dump tool then writes into a temporary file beside the target; the text is prepared (the
// common database's name becomes the placeholder, CR LF line ends), read back as the import
// reads a file (a text the import would refuse is no dump: the refusal quotes what it refuses),
// and written aside and renamed over the target only when complete, so a failed dump never
// spoils an older file of the same name.
//
// The temporary files are ".omnar-dump-" and six letters or digits, the owner's only, locked
// while the export runs (AsideFiles.h); a failed export removes its own, and what a killed one
// left is removed by the next export into that folder or by the next start, which finds the
// folders in the working folder's record (kExportFolders). A running export keeps its files.

inline constexpr const char *kDumpExtension = ".Omnar";
// The automatic backups in the working folder.
inline constexpr const char *kBackupBeforeImport = "AUTOSAVE_BEFORE_IMPORT.Omnar";
inline constexpr const char *kBackupBeforeDelete = "AUTOSAVE_BEFORE_DELETE.Omnar";
// The temporary files of an export beside its target, and the record of their folders in the
// working folder.
inline constexpr const char *kExportTempPrefix = ".omnar-dump-";
inline constexpr const char *kExportFolders = "EXPORT_FOLDERS.txt";

// The name chosen in the file dialog with ".Omnar" appended unless it ends so (any case).
QString WithDumpExtension(const QString &fileName);
// The file name without the double quotes a name with blanks may carry.
QString Unquoted(const QString &fileName);

// The installation a dump is taken of.
struct DumpSource {
    QSqlDatabase common;           // the common database, with its list of condominiums
    db::ConnectionSettings server; // what the dump tool connects with
    QString commonDbName;
    QString workDir; // where the folders of the export's temporary files are recorded ("" for nowhere)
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

// Removes what killed exports left in the folders recorded in workDir, but the files of an
// export that still runs.
void RemoveExportLeftovers(const QString &workDir);

// Why fileName cannot be an export's target, or "": its folder is missing, or it names a folder.
QString ExportTargetRefusal(const QString &fileName);

// The installation's condominiums (every hazak row in name order) as the export list shows them.
QList<DumpEstate> InstallationEstates(const QSqlDatabase &common);
