#include "core/dump/DatabaseDump.h"

#include "core/db/DataModule.h"
#include "core/db/EstateList.h"
#include "core/db/RowReader.h"
#include "core/dump/DatabaseImport.h"
#include "core/platform/FileUtils.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryFile>

namespace {

void Dot(const ProgressDot &dot)
{
    if (dot)
        dot();
}

// Keeps what the import tells and answers no to what it asks.
class Refusals final : public Conversation {
public:
    void tell(const Notice &notice) override { m_texts << notice.text; }
    bool ask(const QString &) override { return false; }
    QString text() const { return m_texts.join(QStringLiteral("\r\n")); }

private:
    QStringList m_texts;
};

// What the import tells of a file of target's name holding bytes when it refuses it, or "".
QString ImportRefusal(const QString &target, const QByteArray &bytes)
{
    Refusals refusals;
    if (CheckDumpText(target, TextOfFileBytes(bytes), true, refusals))
        return {};
    return refusals.text();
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
    Dot(dot);

    const QString target = QFileInfo(Unquoted(fileName)).absoluteFilePath();
    QTemporaryFile raw(QFileInfo(target).absolutePath() + QStringLiteral("/.omnar-dump-XXXXXX"));
    if (!raw.open())
        return QStringLiteral("%1: %2").arg(target, raw.errorString());
    raw.close();

    const QStringList arguments = QStringList{QStringLiteral("--comments=FALSE"), QStringLiteral("--default-character-set=utf8mb4"),
                                              QStringLiteral("--add-drop-database=TRUE"), QStringLiteral("--hex-blob"),
                                              QStringLiteral("--result-file=") + raw.fileName(), QStringLiteral("--databases")}
        + names;
    const ToolRun run = RunTool(tool, arguments, source.server, {}, dot);
    if (!run.ok)
        return run.error;
    Dot(dot);

    QString text;
    try {
        text = PutCommonPlaceholder(LoadTextFile(raw.fileName()), source.commonDbName);
    } catch (const FileError &e) {
        return e.message();
    }
    // A text the rows cannot be cut from is one the import refuses: the check below tells why.
    if (partial || estates.size() != estateDbs.size()) {
        try {
            text = KeepHazakRows(text, estates);
        } catch (const DumpFormatError &) {
        }
    }
    Dot(dot);

    // A file the import would refuse is no dump: it is read back as the import reads the file,
    // and the older file of the name stays.
    const QByteArray bytes = text.toUtf8();
    const QString refusal = ImportRefusal(target, bytes);
    if (!refusal.isEmpty())
        return QStringLiteral("A mentés nem tölthető vissza, ezért nem készült el! ") + refusal;
    Dot(dot);

    // The books of the owner: readable by the owner only, also over an older file of the name.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || out.write(bytes) != bytes.size() || !out.commit())
        return QStringLiteral("%1: %2").arg(target, out.errorString());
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
    return {dm.connection(TdmPartner::dbCommon), dm.settingsOf(TdmPartner::dbCommon), dm.params.commonDbName};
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
