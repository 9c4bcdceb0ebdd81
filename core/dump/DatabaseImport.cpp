#include "core/dump/DatabaseImport.h"

#include "core/platform/Clock.h"
#include "core/db/DataModule.h"
#include "core/db/EstateList.h"
#include "core/db/RowReader.h"
#include "core/dump/DatabaseDump.h"
#include "core/dump/DumpStatements.h"
#include "core/dump/UnfinishedImport.h"
#include "core/platform/FileUtils.h"
#include "core/platform/ProgramEnd.h"
#include "core/platform/ProgramValues.h"
#include "core/upgrade/Upgrades.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QSet>
#include <QStringDecoder>
#include <QUuid>

#include <new>

namespace {

void Dot(const ProgressDot &dot)
{
    if (dot)
        dot();
}

// A database of a dump's list that the file does not make, or that the installation gives to another condominium.
QString NotTheDumpsOwn(const QString &dbName)
{
    return QStringLiteral("A(z) %1 adatbázis ebben a telepítésben egy másik házhoz tartozik, vagy nincs a dumpban!").arg(dbName);
}

// A file whose text, or a statement of it, does not fit in the memory.
QString OutOfMemory(const QString &file)
{
    return QStringLiteral("Nem sikerült betölteni adatbázist: ") + file + QStringLiteral(" Hiba: nincs elég memória a file beolvasásához.");
}

QSet<QString> LowerSet(const QStringList &names)
{
    QSet<QString> set;
    for (const QString &name : names)
        set.insert(name.toLower());
    return set;
}

// The debug trace of a load: collected only when it has a folder.
class Trace {
public:
    explicit Trace(QString dir)
        : m_dir(std::move(dir))
    {
    }
    void add(const QString &line)
    {
        if (!m_dir.isEmpty())
            m_lines << line;
    }
    void save(const QString &name) const
    {
        if (m_dir.isEmpty())
            return;
        if (!QDir(m_dir).exists() && QDir().mkpath(m_dir))
            QFile::setPermissions(m_dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile file(m_dir + name);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            file.write((m_lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }

private:
    QString m_dir;
    QStringList m_lines;
};

// How long one statement of a load may run on the server; the connection waits for the
// server's answer a little longer.
constexpr int kLoadStatementSeconds = 600;
constexpr int kLoadReadTimeoutSeconds = kLoadStatementSeconds + 60;
// Characters sent between two progress dots.
constexpr qsizetype kCharactersADot = 4 * 1024 * 1024;

const QString kLoadFailed = QStringLiteral("Kritikus hiba az adatbázis betöltése közben: ");

// Loads a dump text that passed the check: the reader reads it again and judges every
// statement, and each one it passes is sent by itself, written from the tokens it read, on a
// connection of its own with the settings of account (one statement a text, no client tool
// in between). The session runs as the dump tool's loads ran: backslash escapes in texts, a
// zero in an AUTO_INCREMENT column kept; no statement runs longer than kLoadStatementSeconds.
// Returns "" or the error text to show, which names the line of the statement the server refused
// and its answer.
QString SendStatements(const db::ConnectionSettings &account, const QString &text, DumpTextKind kind,
                       const QString &commonDbName, Trace &trace, const ProgressDot &dot)
{
    const QString name = QStringLiteral("dump_load_") + QUuid::createUuid().toString(QUuid::Id128);
    const auto dropConnection = qScopeGuard([&name] { db::Drop(name); });
    db::ConnectionSettings settings = account;
    settings.database.clear();
    settings.readTimeoutSeconds = kLoadReadTimeoutSeconds;
    trace.add(QStringLiteral("Load connection=") + settings.user + QLatin1Char('@') + settings.host);
    const QDateTime started = Now();
    int line = 0;
    int statements = 0;
    qsizetype sent = 0;
    try {
        const QSqlDatabase connection = db::Connect(name, settings);
        db::Exec(connection, QStringLiteral("SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO'"));
        db::Exec(connection, QStringLiteral("SET SESSION max_statement_time=%1").arg(kLoadStatementSeconds));
        DumpReader reader(text, kind);
        qsizetype sinceDot = 0;
        while (const DumpStatement *statement = reader.next()) {
            line = statement->line;
            const QString sql = reader.written(commonDbName);
            db::Exec(connection, sql);
            ++statements;
            sent += sql.size();
            sinceDot += sql.size();
            if (sinceDot >= kCharactersADot) {
                sinceDot = 0;
                Dot(dot);
            }
        }
        const QString fault = reader.reading().fault;
        trace.add(QStringLiteral("Statements sent=%1, characters=%2, in %3 seconds.")
                      .arg(statements)
                      .arg(sent)
                      .arg(started.secsTo(Now())));
        if (!fault.isEmpty())
            return kLoadFailed + fault;
    } catch (const db::DbError &e) {
        trace.add(QStringLiteral("Statements sent=%1, refused at line %2: %3").arg(statements).arg(line).arg(e.message()));
        if (line == 0)
            return kLoadFailed + e.message();
        return kLoadFailed
            + QStringLiteral("a(z) %1. sorban kezdődő utasítást az adatbázis-kiszolgáló nem hajtotta végre: %2").arg(line).arg(e.message());
    } catch (const std::bad_alloc &) {
        trace.add(QStringLiteral("Statements sent=%1, out of memory at line %2").arg(statements).arg(line));
        return kLoadFailed + QStringLiteral("nincs elég memória a(z) %1. sorban kezdődő utasításhoz.").arg(line);
    }
    return {};
}

// Upgrades the live condominiums of the loaded list (those of only, when given).
void UpgradeLoadedEstates(TdmPartner &dm, const std::optional<QStringList> &only, const ProgressDot &dot)
{
    struct Estate {
        QString id, name, db;
    };
    QList<Estate> estates;
    db::RowReader rows(db::Exec(dm.connection(TdmPartner::dbCommon),
                                QStringLiteral("SELECT haz_id, haz_nev, haz_section_nev FROM hazak WHERE haz_torolve IS NULL "
                                               "ORDER BY haz_id")));
    while (rows.next())
        estates.append({rows.text("haz_id"), rows.text("haz_nev"), rows.text("haz_section_nev")});
    const QSet<QString> wanted = only ? LowerSet(*only) : QSet<QString>();
    for (const Estate &e : estates) {
        if (only && !wanted.contains(e.db.toLower()))
            continue;
        dm.OpenEstateDatabase(e.id, e.name, e.db);
        UpdateCurrentEstateDatabase(dm, QString::fromLatin1(DbVersion));
        dm.CloseCurrentEstateDatabase();
        Dot(dot);
    }
}

} // namespace

QString LoadCheckedText(const db::ConnectionSettings &account, const QString &text, DumpTextKind kind,
                        const QString &commonDbName, const ProgressDot &dot)
{
    Trace none{QString()};
    return SendStatements(account, text, kind, commonDbName, none, dot);
}

LoadTargets DumpTargets(const QStringList &sections, const QString &commonDbName)
{
    LoadTargets targets;
    for (const QString &name : sections)
        targets.databases << (name == QLatin1String(kCommonSectionName) ? commonDbName : name);
    return targets;
}

// The backup chosen as the file to import would be replaced by the new backup, and a failing
// load would then leave no copy of it: it is kept under a name of its own first.
bool KeepChosenBackup(const QString &chosen, const QString &backup)
{
    const QFileInfo chosenInfo(chosen);
    if (chosenInfo.canonicalFilePath().isEmpty() || chosenInfo.canonicalFilePath() != QFileInfo(backup).canonicalFilePath())
        return true;
    QString kept = backup;
    kept.insert(kept.size() - int(qstrlen(".Omnar")), Now().toString(QStringLiteral("_yyyyMMdd_hhmmss")));
    return QFile::rename(chosenInfo.canonicalFilePath(), kept);
}

bool RestoreBackup(TdmPartner &dm, const QString &backupFile, const QStringList &dropNames, QString &refusal,
                   const ProgressDot &dot)
{
    refusal.clear();
    try {
        const QString backup = LoadTextFile(backupFile);
        const DumpReading reading = ReadDump(backup);
        if (!reading.fault.isEmpty())
            return false;
        // Neither the drop nor the load may reach a database that is no condominium's: the mark
        // and the backup are files of the working folder, and anyone who may write there may
        // have written them.
        QStringList touched = dropNames;
        for (const QString &name : reading.sectionNames())
            if (name != QLatin1String(kCommonSectionName))
                touched << name;
        for (const QString &name : touched) {
            refusal = ReservedDatabaseRefusal(name, dm.params.configDbName, dm.params.commonDbName);
            if (!refusal.isEmpty())
                return false;
        }
        const LoadAccount account(dm.settingsOf(TdmPartner::dbCommonRoot), dm.params.commonDbName,
                                  DumpTargets(reading.sectionNames(), dm.params.commonDbName));
        dm.CloseCurrentEstateDatabase();
        dm.CloseCommonDatabase();
        if (!dropNames.isEmpty()) {
            dm.ConnectToCommonRootOrExit();
            const QSqlDatabase root = dm.connection(TdmPartner::dbCommonRoot);
            for (const QString &name : dropNames)
                db::Exec(root, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(db::QuoteName(name)));
            dm.disconnect(TdmPartner::dbCommonRoot);
        }
        if (!LoadCheckedText(account.settings(), backup, DumpTextKind::File, dm.params.commonDbName, dot).isEmpty())
            return false;
        dm.ConnectToCommonDatabaseOrExit();
        dm.StartCommonDatabase();
        return true;
    } catch (const db::DbError &) {
    } catch (const FileError &) {
    } catch (const DumpFormatError &) {
    } catch (const std::bad_alloc &) {
    }
    return false;
}

std::optional<CheckedDump> CheckDataBase(const QString &fileName, bool overwrite, Conversation &talk)
{
    const QString file = Unquoted(fileName);
    try {
        return CheckDumpText(file, LoadTextFile(file), overwrite, talk);
    } catch (const FileError &e) {
        talk.tell(ErrorNotice(QStringLiteral("Nem sikerült betölteni adatbázist: ") + file + QStringLiteral(" Hiba: ") + e.message()));
    } catch (const std::bad_alloc &) {
        // What the reading held is let go; nothing has changed.
        talk.tell(ErrorNotice(OutOfMemory(file)));
    }
    return std::nullopt;
}

std::optional<CheckedDump> CheckDumpText(const QString &file, const QString &content, bool overwrite, Conversation &talk,
                                         DumpRefusal *refused)
{
    const auto refuse = [&](const QString &text, const QString &reason, const QString &line = {},
                            const QString &section = {}) -> std::optional<CheckedDump> {
        talk.tell(ErrorNotice(text));
        if (refused)
            *refused = {reason, line, section};
        return std::nullopt;
    };
    CheckedDump dump;
    dump.content = content;
    dump.reading = ReadDump(dump.content);
    // A file of ours opens a section for the common database; one of a version before 1.1.3.5 opens
    // one under the placeholder of its time. Only the sections' names count (the names a text holds
    // do not); a text that cannot be read to its end is told its fault.
    if (const std::optional<QStringList> &opened = dump.reading.opened) {
        if (!opened->contains(QLatin1String(kCommonSectionName)))
            return refuse(QStringLiteral("Ez nem Omnar adatbázis: ") + file, QStringLiteral("Nem található a közös adatbázis a dumpban!"));
        if (opened->contains(QLatin1String(kOldEstateSectionName), Qt::CaseInsensitive))
            return refuse(QStringLiteral("Ez egy nem támogatott, 1.1.3.5 verzió előtti Omnar adatbázis: ") + file,
                          QStringLiteral("A dump egy 1.1.3.5 verzió előtti Omnar adatbázis szakaszát tartalmazza: ")
                              + QLatin1String(kOldEstateSectionName));
    }
    try {
        // Only what a dump of our databases holds is loaded; its version is told first, also when a
        // newer program's dump holds what this one does not know.
        if (!dump.reading.version)
            throw DumpFormatError(dump.reading.fault.isEmpty() ? QStringLiteral("Nem található az adatbázis verziója!")
                                                               : dump.reading.fault);
        const QString version = *dump.reading.version;
        if (version.size() <= 6 || version.size() > 12)
            throw DumpFormatError(QStringLiteral("Hibás adatbázis verzió: %1").arg(version));
        if (VersionLess(ProgramVersion(), version)) {
            const QString newer = QStringLiteral("Az adatbázis újabb (") + version + QStringLiteral(") mint a Omnar jelenlegi verziója (")
                + ProgramVersion() + QStringLiteral("). Frissítse a Omnar-et!");
            return refuse(newer, newer);
        }
        if (!dump.reading.fault.isEmpty())
            throw DumpFormatError(dump.reading.fault);
        if (!overwrite)
            dump.estates = DumpEstates(dump.reading);
    } catch (const DumpFormatError &e) {
        const bool line = e.message() == dump.reading.fault;
        return refuse(QStringLiteral("Hibás adatbázis: ") + file + QStringLiteral(" Hiba: ") + e.message(), e.message(),
                      line ? dump.reading.faultLine : QString(), line ? dump.reading.faultSection : QString());
    }
    return dump;
}

void MarkExistingEstates(const QSqlDatabase &common, QList<DumpEstate> &estates)
{
    QSet<qint64> ids;
    db::RowReader rows(db::Exec(common, QStringLiteral("SELECT haz_id FROM hazak")));
    while (rows.next())
        ids.insert(rows.integer("haz_id"));
    for (DumpEstate &e : estates)
        e.existsAlready = ids.contains(e.id);
}

QString AddingFault(const QSqlDatabase &common, const QList<DumpEstate> &estates, const QStringList &sections)
{
    QMap<QString, QSet<qint64>> owners; // database name (lower case) -> identifiers listing it
    QMap<qint64, QString> listed;       // identifier -> its database
    db::RowReader rows(db::Exec(common, QStringLiteral("SELECT haz_id, haz_section_nev FROM hazak")));
    while (rows.next()) {
        owners[rows.text("haz_section_nev").toLower()].insert(rows.integer("haz_id"));
        listed.insert(rows.integer("haz_id"), rows.text("haz_section_nev"));
    }
    QSet<QString> dumped(sections.begin(), sections.end());
    dumped.remove(QLatin1String(kCommonSectionName)); // the common database is never added
    QSet<qint64> chosenIds;
    for (const DumpEstate &e : estates) {
        if (!e.chosen)
            continue;
        QSet<qint64> &listing = owners[e.dbName.toLower()];
        if (!dumped.contains(e.dbName) || listing.size() > listing.contains(e.id))
            return NotTheDumpsOwn(e.dbName);
        listing.insert(e.id); // two chosen rows of one database clash too
        if (chosenIds.contains(e.id))
            return QStringLiteral("A(z) %1 azonosítójú ház többször szerepel a dumpban!").arg(e.id);
        chosenIds.insert(e.id);
        if (!listed.contains(e.id))
            continue;
        if (!e.existsAlready)
            return QStringLiteral("A(z) %1 azonosítójú ház már létezik ebben a telepítésben, de nem volt felülírásra jelölve!")
                .arg(e.id);
        if (listed.value(e.id) != e.dbName)
            return QStringLiteral("A(z) %1 azonosítójú ház ebben a telepítésben a(z) %2 adatbázisé, nem a(z) %3 adatbázisé!")
                .arg(e.id)
                .arg(listed.value(e.id), e.dbName);
    }
    return {};
}

QStringList ForeignDatabases(const QSqlDatabase &common, const ProgramParameters &params, const QStringList &names)
{
    const QStringList listed = ListDatabaseNames(common, params.commonDbName); // ours, letter for letter
    QStringList foreign;
    for (const QString &name : names) {
        if (name == QLatin1String(kCommonSectionName))
            continue;
        if (!ReservedDatabaseRefusal(name, params.configDbName, params.commonDbName).isEmpty()
            || (!listed.contains(name) && db::DatabaseExists(common, name)))
            foreign << name;
    }
    return foreign;
}

bool RestoreFromText(TdmPartner &dm, const QString &content, const ImportOptions &options, const LoadTargets &targets,
                     Conversation &talk, const std::optional<QStringList> &upgradeOnly, const ProgressDot &dot)
{
    Trace trace(options.traceDir);
    try {
        // The account is made before anything is dropped: when it cannot be had, nothing changes.
        const LoadAccount account(dm.settingsOf(TdmPartner::dbCommonRoot), dm.params.commonDbName, targets);
        if (options.overwrite) {
            Dot(dot);
            trace.add(QStringLiteral("Meglévő adatbázis törlése.."));
            if (!dm.DropAllDatabases()) {
                talk.tell(ErrorNotice(QStringLiteral("Nem sikerült maradéktalanul törölni a már meglévő adatbázist!")));
                return false;
            }
        } else {
            dm.CloseCurrentEstateDatabase();
        }
        dm.CloseCommonDatabase();
        Dot(dot);

        const QString error = SendStatements(account.settings(), content,
                                             options.overwrite ? DumpTextKind::File : DumpTextKind::Adding,
                                             dm.params.commonDbName, trace, dot);
        trace.add(QStringLiteral("Import ended. Connection follows."));
        trace.save(QStringLiteral("sql_import_debug.txt"));
        if (!error.isEmpty()) {
            talk.tell(ErrorNotice(error));
            return false;
        }
        trace.add(QStringLiteral("Connect to common db."));
        dm.ConnectToCommonDatabaseOrExit();
        Dot(dot);
        trace.add(QStringLiteral("Update common db."));
        UpdateCommonDatabase(dm, QString::fromLatin1(DbVersion), talk);
        Dot(dot);
        trace.add(QStringLiteral("Start common db."));
        dm.StartCommonDatabase();
        Dot(dot);
        UpgradeLoadedEstates(dm, upgradeOnly, dot);
        trace.add(QStringLiteral("Loaded condominiums upgraded."));
        trace.save(QStringLiteral("sql_import_debug2.txt"));
        return true;
    } catch (const db::DbError &e) {
        talk.tell(ErrorNotice(e.message()));
    } catch (const ProgramEnd &end) {
        // An upgrade refused the loaded database: why is told, and the backup goes back.
        talk.tellAll(end.notices);
    }
    return false;
}

ImportOutcome ImportDatabase(TdmPartner &dm, const QString &fileName, const ImportOptions &options,
                             const std::function<bool(QList<DumpEstate> &)> &chooseEstates, Conversation &talk,
                             const ProgressDot &dot)
{
    std::optional<CheckedDump> dump = CheckDataBase(fileName, options.overwrite, talk);
    if (!dump)
        return ImportOutcome::NotStarted;
    const QString file = Unquoted(fileName);

    QString content = dump->content;
    QStringList loaded; // the databases the load drops and makes again
    LoadTargets targets;
    std::optional<QStringList> upgradeOnly;
    QStringList before;
    try {
        if (options.overwrite) {
            // Replacing drops every database the installation lists first.
            const QString kept = UndroppableDatabase(dm.connection(TdmPartner::dbCommon), dm.params.configDbName,
                                                     dm.params.commonDbName);
            if (!kept.isEmpty()) {
                talk.tell(ErrorNotice(kept));
                return ImportOutcome::NotStarted;
            }
            loaded = dump->reading.sectionNames();
            targets = DumpTargets(loaded, dm.params.commonDbName);
        } else {
            MarkExistingEstates(dm.connection(TdmPartner::dbCommon), dump->estates);
            if (!chooseEstates || !chooseEstates(dump->estates))
                return ImportOutcome::NotStarted;
            for (const DumpEstate &e : dump->estates)
                if (e.chosen)
                    loaded << e.dbName;
            const QString fault = AddingFault(dm.connection(TdmPartner::dbCommon), dump->estates, dump->reading.sectionNames());
            if (!fault.isEmpty())
                throw DumpFormatError(fault);
            content = FilterDumpForEstates(dump->content, dump->reading, dump->estates);
            dump->content = QString(); // the file's text is no longer needed
            upgradeOnly = loaded;
            targets.databases = loaded;
            targets.listDatabase = dm.params.commonDbName;
            // The text made for adding holds only the chosen sections and their rows of the list.
            const QString madeFault = ReadDump(content, DumpTextKind::Adding).fault;
            if (!madeFault.isEmpty())
                throw DumpFormatError(madeFault);
        }
        // Replacing also puts the dump's list of condominiums in place, whose databases later
        // deletions drop: its rows name only databases the file makes (ReadDump), and those may be
        // no database of another installation or of the server.
        const QStringList foreign = ForeignDatabases(dm.connection(TdmPartner::dbCommon), dm.params, loaded);
        if (!foreign.isEmpty()) {
            talk.tell(ErrorNotice(QStringLiteral("Hibás adatbázis: ") + file + QStringLiteral(" Hiba: A(z) ") + foreign.first()
                                  + QStringLiteral(" adatbázis már létezik a szerveren, de nem ehhez a telepítéshez tartozik!")));
            return ImportOutcome::NotStarted;
        }
        if (options.overwrite
            && !talk.ask(QStringLiteral("Ha új adatbázist importál, a mostani adatbázis el fog veszni. Folytatja?")))
            return ImportOutcome::NotStarted;
        before = dm.ListDatabaseNames();
    } catch (const DumpFormatError &e) {
        talk.tell(ErrorNotice(QStringLiteral("Hibás adatbázis: ") + file + QStringLiteral(" Hiba: ") + e.message()));
        return ImportOutcome::NotStarted;
    } catch (const db::DbError &e) {
        talk.tell(ErrorNotice(e.message()));
        return ImportOutcome::NotStarted;
    } catch (const std::bad_alloc &) {
        talk.tell(ErrorNotice(OutOfMemory(file)));
        return ImportOutcome::NotStarted;
    }

    // The text waits in UTF-8, about half its size, while the backup is taken, so that the backup's
    // text is not held beside it whole.
    QByteArray waiting;
    try {
        waiting = content.toUtf8();
    } catch (const std::bad_alloc &) {
        talk.tell(ErrorNotice(OutOfMemory(file)));
        return ImportOutcome::NotStarted;
    }
    content = QString();
    dump.reset();

    // Without a backup nothing is changed.
    const QString backup = dm.WorkDir + QLatin1String(kBackupBeforeImport);
    if (!KeepChosenBackup(file, backup)) {
        talk.tell(ErrorNotice(QStringLiteral("Hiba lépett fel a biztonsági mentés során! ") + file));
        return ImportOutcome::NotStarted;
    }
    const QString backupError = ExportToFile(InstallationDumpSource(dm), backup, dot);
    if (!backupError.isEmpty()) {
        talk.tell(ErrorNotice(QStringLiteral("Hiba lépett fel a biztonsági mentés során! ") + backupError));
        return ImportOutcome::NotStarted;
    }
    try {
        content = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(waiting);
    } catch (const std::bad_alloc &) {
        talk.tell(ErrorNotice(OutOfMemory(file)));
        return ImportOutcome::NotStarted;
    }
    waiting = QByteArray();

    const QSet<QString> existed = LowerSet(before);
    QStringList made; // the databases the load makes that were not there before
    for (const QString &name : loaded)
        if (name != QLatin1String(kCommonSectionName) && !existed.contains(name.toLower()))
            made << name;
    // Until the import has ended, a start of the program finds it unfinished and offers the backup.
    if (!MarkImportStarted(dm.WorkDir, made)) {
        talk.tell(ErrorNotice(QStringLiteral("Hiba lépett fel a biztonsági mentés során! ") + ImportMarkPath(dm.WorkDir)));
        return ImportOutcome::NotStarted;
    }
    if (RestoreFromText(dm, content, options, targets, talk, upgradeOnly, dot)) {
        MarkImportEnded(dm.WorkDir);
        talk.tell(InfoNotice(QStringLiteral("Az importálás sikeresen megtörtént!")));
        return ImportOutcome::Imported;
    }
    QString refusal;
    if (RestoreBackup(dm, backup, made, refusal, dot)) {
        MarkImportEnded(dm.WorkDir);
        talk.tell(ErrorNotice(QStringLiteral("Hiba történt az importálás során! Az adatbázis a biztonsági mentésből "
                                             "visszaállt az importálás előtti állapotába.")));
    } else {
        talk.tell(ErrorNotice(QStringLiteral("Hiba történt az importálás során! Ha szükséges, importálja a biztonsági mentést!")
                              + (refusal.isEmpty() ? QString() : QStringLiteral("\r\n") + refusal)));
    }
    return ImportOutcome::Failed;
}

QString ImportTraceDir(bool debug, const QString &dumpDir, const QString &workDir)
{
    if (!debug)
        return {};
    QString dir = dumpDir.isEmpty() ? workDir : dumpDir;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}
