#include "core/dump/DatabaseDump.h"

#include "core/db/DataModule.h"
#include "core/db/EstateList.h"
#include "core/db/RowReader.h"
#include "core/dump/DatabaseImport.h"
#include "core/dump/UnsavableObjects.h"
#include "core/platform/AsideFiles.h"
#include "core/platform/FileUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cerrno>
#include <new>

namespace {

void Dot(const ProgressDot &dot)
{
    if (dot)
        dot();
}

// Keeps nothing the import tells, and answers no to what it asks: the refusal is worded for the export.
class Silence final : public Conversation {
public:
    void tell(const Notice &) override {}
    bool ask(const QString &) override { return false; }
};

// What the export tells when the import would refuse its text, or "": no "faulty file" of a target
// never written, no line number of a file that does not exist, but what could not be saved (in
// which database), and that an older file of the name is as it was. The dump is what the import
// reads back from the file written of it (LoadTextFile): it came from a UTF-8 reading, and each
// of its lines ends with CR LF.
QString ReadBackRefusal(const QString &target, const QString &dump, const QString &commonDbName)
{
    Silence silence;
    DumpRefusal refused;
    if (CheckDumpText(target, dump, true, silence, &refused))
        return {};
    QString text = QStringLiteral("A mentés nem tölthető vissza, ezért nem készült el! ");
    if (refused.line.isEmpty())
        text += refused.reason;
    else if (refused.section.isEmpty())
        text += QStringLiteral("A mentendő adatok között van, amit a program nem tud visszatölteni: ") + refused.line;
    else
        text += QStringLiteral("A(z) %1 adatbázis adatai között van, amit a program nem tud visszatölteni: ")
                    .arg(refused.section == QLatin1String(kCommonSectionName) ? commonDbName : refused.section)
            + refused.line;
    text += QFileInfo::exists(target) ? QStringLiteral("\r\nA korábbi %1 file változatlan maradt.").arg(target)
                                      : QStringLiteral("\r\nA(z) %1 file nem jött létre.").arg(target);
    return text;
}

QString ExportFoldersFile(const QString &workDir)
{
    return workDir.isEmpty() ? QString() : QDir(workDir).filePath(QLatin1String(kExportFolders));
}

// Writes the text as UTF-8 a piece at a time, so that a large text is not held twice.
bool WriteUtf8(QIODevice &out, QStringView text)
{
    constexpr qsizetype kPiece = 1024 * 1024;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype size = std::min(kPiece, text.size() - at);
        if (at + size < text.size() && text[at + size - 1].isHighSurrogate())
            --size; // a surrogate pair stays whole
        const QByteArray bytes = text.mid(at, size).toUtf8();
        if (out.write(bytes) != bytes.size())
            return false;
        at += size;
    }
    return true;
}

// The condominiums' databases each once, as the server compares their names (the first
// spelling), without the common database's.
QStringList EachOnce(const QStringList &estateDbs, const QString &commonDbName)
{
    QStringList names;
    QSet<QString> taken{commonDbName.toLower()};
    for (const QString &name : estateDbs)
        if (!taken.contains(name.toLower())) {
            taken.insert(name.toLower());
            names << name;
        }
    return names;
}

// Runs the dump tool on the databases estateDbs, each once, and the common database and writes
// the prepared text to fileName. The list of condominiums is cut down to those databases, a row
// each, when it may hold other rows: a partial export's, and one that names a database twice or
// names the common database (its backup stays loadable).
QString DumpDatabases(const DumpSource &source, const QString &fileName, const QStringList &estateDbs, bool partial,
                      const ProgressDot &dot)
{
    const QString tool = FindTool(QString::fromLatin1(kDumpTool));
    if (tool.isEmpty())
        return QStringLiteral("A %1 file nem elérhető!").arg(QString::fromLatin1(kDumpTool));
    const QStringList estates = EachOnce(estateDbs, source.commonDbName);
    const QStringList names = estates + QStringList{source.commonDbName};
    for (const QString &name : names)
        if (!db::IsSafeName(name))
            return QStringLiteral("Érvénytelen adatbázisnév: %1").arg(name);
    const QString target = QFileInfo(Unquoted(fileName)).absoluteFilePath();
    if (const QString refusal = ExportTargetRefusal(target); !refusal.isEmpty())
        return refusal;
    try {
        if (const QString refusal = UnsavableObjectsRefusal(source.common, names); !refusal.isEmpty())
            return refusal;
    } catch (const db::DbError &e) {
        return e.message();
    }
    Dot(dot);

    const QString folders = ExportFoldersFile(source.workDir);
    // The text is changed in place and read back as it stands, never copied whole.
    QString text;
    try {
        {
            const AsideFile raw(target, QLatin1String(kExportTempPrefix), folders);
            if (!raw.isOpen())
                return raw.error();
            const QStringList arguments = QStringList{QStringLiteral("--comments=FALSE"), QStringLiteral("--default-character-set=utf8mb4"),
                                                      QStringLiteral("--add-drop-database=TRUE"), QStringLiteral("--hex-blob"),
                                                      QStringLiteral("--result-file=") + raw.path(), QStringLiteral("--databases")}
                + names;
            const ToolRun run = RunTool(tool, arguments, source.server, {}, dot);
            if (!run.ok)
                return run.error;
            Dot(dot);
            // A server that folds the letter case of database names writes CREATE DATABASE and USE
            // with the name as it keeps it: each section names its database as the list does.
            text = PutCommonPlaceholder(LoadTextFile(raw.path()), source.commonDbName, estates);
        }
        // A text the rows cannot be cut from is one the import refuses: the check below tells why.
        if (partial || estates.size() != estateDbs.size()) {
            try {
                KeepHazakRows(text, estates);
            } catch (const DumpFormatError &) {
            }
        }
        Dot(dot);

        // A file the import would refuse is no dump: it is read back as the import reads the file,
        // and the older file of the name stays.
        const QString refusal = ReadBackRefusal(target, text, source.commonDbName);
        if (!refusal.isEmpty())
            return refusal;
    } catch (const FileError &e) {
        return e.message();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Nincs elég memória a mentés visszaolvasásához, ezért nem készült el: ") + target;
    }
    Dot(dot);

    // The books of the owner: readable by the owner only, also over an older file of the name.
    AsideFile out(target, QLatin1String(kExportTempPrefix), folders);
    if (!out.isOpen())
        return out.error();
    errno = 0;
    if (!WriteUtf8(out.file(), text))
        return QStringLiteral("Nem sikerült a(z) %1 file írása: %2").arg(target, FileErrnoText(errno != 0 ? errno : EIO));
    if (const QString error = out.replaceTarget(); !error.isEmpty())
        return error;
    Dot(dot);
    return {};
}

} // namespace

QString WithDumpExtension(const QString &fileName)
{
    if (fileName.endsWith(QLatin1String(kDumpExtension), Qt::CaseInsensitive))
        return fileName;
    return fileName + QLatin1String(kDumpExtension);
}

QString Unquoted(const QString &fileName)
{
    QString name = fileName;
    name.remove(QLatin1Char('"'));
    return name;
}

DumpSource InstallationDumpSource(const TdmPartner &dm)
{
    return {dm.connection(TdmPartner::dbCommon), dm.settingsOf(TdmPartner::dbCommon), dm.params.commonDbName, dm.WorkDir};
}

void RemoveExportLeftovers(const QString &workDir)
{
    SweepRecordedAsideFiles(ExportFoldersFile(workDir), QLatin1String(kExportTempPrefix));
}

QString ExportTargetRefusal(const QString &fileName)
{
    const QFileInfo target(QFileInfo(Unquoted(fileName)).absoluteFilePath());
    if (target.isDir())
        return QStringLiteral("A(z) %1 egy mappa, nem file: adjon meg egy file nevet a mentésnek!").arg(target.filePath());
    if (!QFileInfo(target.absolutePath()).isDir())
        return QStringLiteral("A mentés helye, a(z) %1 mappa nem létezik!").arg(target.absolutePath());
    return {};
}

QString ExportToFile(const DumpSource &source, const QString &fileName, const ProgressDot &dot)
{
    if (fileName.isEmpty())
        return QStringLiteral("Nincs megadva file név!");
    QStringList names;
    try {
        for (const EstateListEntry &estate : ListEstates(source.common))
            names << estate.database;
    } catch (const db::DbError &e) {
        return e.message();
    }
    return DumpDatabases(source, fileName, names, false, dot);
}

QString PartialExportToFile(const DumpSource &source, const QString &fileName, const QStringList &dbNames,
                            const ProgressDot &dot)
{
    if (fileName.isEmpty())
        return QStringLiteral("Nincs megadva file név!");
    if (dbNames.isEmpty())
        return QStringLiteral("Nincs kiválasztva exportálandó ház!");
    return DumpDatabases(source, fileName, dbNames, true, dot);
}

QList<DumpEstate> InstallationEstates(const QSqlDatabase &common)
{
    QList<DumpEstate> estates;
    db::RowReader rows(db::Exec(common,
                                QStringLiteral("SELECT haz_id, haz_nev, haz_section_nev, haz_ossz_albetet, haz_last_webexport "
                                               "FROM hazak ORDER BY haz_nev")));
    while (rows.next()) {
        DumpEstate e;
        e.id = rows.integer("haz_id");
        e.name = rows.text("haz_nev");
        e.dbName = rows.text("haz_section_nev");
        e.units = rows.isNull("haz_ossz_albetet") ? QString() : rows.text("haz_ossz_albetet");
        const QDateTime last = rows.dateTime("haz_last_webexport");
        e.lastExport = last.isValid() ? last.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
        estates << e;
    }
    return estates;
}
