#include "core/dump/DatabaseDump.h"
#include "core/dump/DatabaseErase.h"
#include "core/dump/DatabaseImport.h"
#include "core/dump/LoadAccount.h"
#include "core/dump/UnfinishedImport.h"
#include "core/dump/UnsavableObjects.h"
#include "bench/PeakMemory.h"
#include "core/platform/FileUtils.h"
#include "core/ui/DumpBoxes.h"
#include "tests/core/DumpFixtures.h"
#include "tests/core/DumpInstallation.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kReplaceQuestion = QStringLiteral("Ha új adatbázist importál, a mostani adatbázis el fog veszni. Folytatja?");
const QString kImported = QStringLiteral("Az importálás sikeresen megtörtént!");

ImportOptions Replacing()
{
    return ImportOptions{true, QString()};
}

ImportOptions Adding()
{
    return ImportOptions{false, QString()};
}

// Owner, group and others, without Qt's "user" bits (the same as the owner's for our files).
const QFileDevice::Permissions kAnyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
    | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
    | QFileDevice::WriteOther | QFileDevice::ExeOther;
const QFileDevice::Permissions kOwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

int HazakRows(TdmPartner &dm)
{
    return db::Scalar(dm.connection(TdmPartner::dbCommon), QStringLiteral("SELECT COUNT(*) FROM hazak")).toInt();
}

} // namespace

// The password reaches the tools through the option file exactly as it is; the local server
// through its socket, another machine over TCP, and neither with a method the client library
// would have to load.
TEST(DumpTools, OptionFileKeepsEveryCharacterOfThePassword)
{
    const QString printer = QStandardPaths::findExecutable(QStringLiteral("my_print_defaults"));
    if (printer.isEmpty())
        GTEST_SKIP() << "my_print_defaults is not installed";
    QTemporaryDir dir;
    const struct {
        QString host;
        QString password;
    } cases[] = {
        {"localhost", "plain"},
        {"localhost", " a \"b\" #c 'd' \\e\\ ;f= "},
        {"db.example.org", "plain"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.host + ' ' + c.password).toStdString());
        db::ConnectionSettings settings;
        settings.host = c.host;
        settings.port = 3311;
        settings.user = QStringLiteral("root");
        settings.password = c.password;
        const QString path = dir.filePath(QStringLiteral("client.cnf"));
        ASSERT_TRUE(WriteFile(path, ClientOptionText(settings).toUtf8()));
        QProcess process;
        process.start(printer, {QStringLiteral("--defaults-file=") + path, QStringLiteral("client")});
        ASSERT_TRUE(process.waitForFinished(10000));
        const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        const QStringList reached = c.host == "localhost"
            ? QStringList({"--host=localhost", "--socket=" + db::LocalSocketOf(settings), "--protocol=SOCKET"})
            : QStringList({"--host=db.example.org", "--port=3311", "--protocol=TCP"});
        EXPECT_EQ(lines, QStringList({"--user=root", "--password=" + c.password}) + reached + QStringList({"--plugin-dir=/dev/null"}));
    }
}

namespace {

// Whether the process has ended (gone, or a zombie waiting for its parent).
bool ProcessEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

} // namespace

// The dump tool reads the connection's password from a descriptor of an anonymous memory file,
// which no folder holds and which goes with the last process holding it, and it ends with the
// program, however the program ends.
TEST(DumpTools, ToolsReadTheirOptionsFromMemoryAndEndWithTheProgram)
{
    // A tool that tells its process id and where its option file is, and waits.
    QTemporaryDir tools;
    const QString told = tools.filePath(QStringLiteral("tool.txt"));
    const QString tool = tools.filePath(QStringLiteral("tool"));
    ASSERT_TRUE(WriteFile(tool, "#!/bin/sh\necho $$ $(readlink /proc/$$/fd/${1##*/}) > \"$OMNAR_TEST_TOLD.tmp\"\n"
                                "mv \"$OMNAR_TEST_TOLD.tmp\" \"$OMNAR_TEST_TOLD\"\nexec sleep 600\n"));
    ASSERT_TRUE(QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMNAR_TEST_TOLD"), told);
    program.setProcessEnvironment(env);
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/dump_restore_helper"), {QStringLiteral("--tool"), tool});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(told) || program.state() == QProcess::NotRunning; }, 60000));
    ASSERT_TRUE(QFile::exists(told)) << program.readAllStandardError().toStdString();
    const QList<QByteArray> run = ReadFile(told).trimmed().split(' ');
    const qint64 pid = run.value(0).toLongLong();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(run.value(1).startsWith("/memfd:omnar-client")) << run.value(1).toStdString();

    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    program.waitForFinished();
    EXPECT_TRUE(WaitUntil([&] { return ProcessEnded(pid); }, 30000)) << "the tool runs on";
    if (!ProcessEnded(pid))
        ::kill(static_cast<pid_t>(pid), SIGKILL);
}

// A full dump loaded back over later changes gives the rows of the moment of the dump.
TEST(DatabaseDump, ReplacingImportRestoresTheDumpedState)
{
    DumpInstallation f;
    MessageRecorder boxes;
    const qint64 first = f.addEstate(QStringLiteral("Fő utca 1."));
    const QString db1 = f.dbOf(first);
    f.exec(db1, QStringLiteral("INSERT INTO partner (partner_nev, partner_kod) VALUES ('O''Brien (régi) \\\\ ő', 'x'), ('Kis Éva', 'y')"));
    const auto estateBefore = f.checksums(db1);
    const auto commonBefore = f.checksums(f.dm->params.commonDbName);

    // The export is the owner's only, also over an older file that others could read.
    const QString file = f.file(QStringLiteral("minden.Omnar"));
    ASSERT_TRUE(WriteFile(file, "old"));
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    ASSERT_EQ(ExportToFile(InstallationDumpSource(*f.dm), file), QString());
    EXPECT_EQ(QFileInfo(file).permissions() & kAnyone, kOwnerReadWrite);
    const QString text = QString::fromUtf8(ReadFile(file));
    EXPECT_TRUE(text.contains(QStringLiteral("`____common____`")));
    EXPECT_FALSE(text.contains('`' + f.dm->params.commonDbName + '`', Qt::CaseInsensitive));
    EXPECT_TRUE(text.contains(QStringLiteral("/*!40000 DROP DATABASE IF EXISTS `%1`*/;\r\n").arg(db1)));
    EXPECT_EQ(ReadDump(text).sectionNames().last(), QStringLiteral("____common____"));

    // Changes after the dump: rows gone, a new condominium.
    f.exec(db1, QStringLiteral("DELETE FROM partner WHERE partner_kod = 'y'"));
    const qint64 second = f.addEstate(QStringLiteral("Új ház"));
    const QString db2 = f.dbOf(second);
    ASSERT_TRUE(f.exists(db2));

    boxes.answer(DlgButton::Yes);
    ImportOptions traced = Replacing();
    traced.traceDir = f.file(QStringLiteral("dmp/"));
    // The load's statements run on a connection of their own, in a session set up first: texts
    // read with their backslashes, a zero kept, and a time limit on every statement.
    QMap<QString, QStringList> byConnection;
    db::SetStatementListener([&](const QSqlDatabase &on, const QString &sql, const QVariantList &) {
        byConnection[on.connectionName()] << sql;
    });
    EXPECT_EQ(ImportDatabase(*f.dm, file, traced, {}, BoxConversation()), ImportOutcome::Imported);
    db::SetStatementListener({});
    QStringList load;
    for (auto it = byConnection.cbegin(); it != byConnection.cend(); ++it)
        if (it.value().contains(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(db1)))
            load = it.value();
    ASSERT_GE(load.size(), 3);
    EXPECT_EQ(load.mid(0, 2), QStringList({QStringLiteral("SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO'"),
                                           QStringLiteral("SET SESSION max_statement_time=600")}));
    EXPECT_EQ(boxes.texts(), QStringList({kReplaceQuestion, kImported}));
    EXPECT_EQ(f.checksums(db1), estateBefore);
    EXPECT_EQ(f.checksums(f.dm->params.commonDbName), commonBefore);
    EXPECT_FALSE(f.exists(db2));

    // The state before the import was saved; no file was written for another reader to load.
    const QString backup = QString::fromUtf8(ReadFile(f.file(QStringLiteral("AUTOSAVE_BEFORE_IMPORT.Omnar"))));
    EXPECT_TRUE(backup.contains(db2));
    EXPECT_EQ(QFileInfo(f.file(QStringLiteral("AUTOSAVE_BEFORE_IMPORT.Omnar"))).permissions() & kAnyone, kOwnerReadWrite);
    EXPECT_EQ(QFileInfo(f.file(QStringLiteral("dmp"))).permissions() & kAnyone,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("IMPORT.SQL"))));
    EXPECT_TRUE(f.dm->isConnected(TdmPartner::dbCommon));

    // The traces tell the load's account and what it sent, but never a password.
    const QString trace = QString::fromUtf8(ReadFile(f.file(QStringLiteral("dmp/sql_import_debug.txt"))));
    EXPECT_TRUE(trace.contains(QStringLiteral("\r\nLoad connection=") + LoadAccount::AccountName(f.dm->params.commonDbName) + '@'))
        << trace.toStdString();
    EXPECT_TRUE(trace.contains(QRegularExpression(QStringLiteral(
        "\r\nStatements sent=[1-9][0-9]*, characters=[1-9][0-9]*, in [0-9]+ seconds\\.\r\nImport ended\\. Connection follows\\.\r\n"))))
        << trace.toStdString();
    EXPECT_FALSE(trace.contains(TestServerSettings().password));
    const QString trace2 = QString::fromUtf8(ReadFile(f.file(QStringLiteral("dmp/sql_import_debug2.txt"))));
    EXPECT_TRUE(trace2.endsWith("Start common db.\r\nLoaded condominiums upgraded.\r\n"));
    EXPECT_EQ(f.dm->ListDatabaseNames(), QStringList({db1, f.dm->params.commonDbName}));
}

// A condominium split off one installation is added to another whose common database has
// another name; adding it again marks it as existing and replaces it.
TEST(DatabaseDump, PartialExportAddedToAnotherInstallation)
{
    DumpInstallation f;
    MessageRecorder boxes;
    const qint64 moving = f.addEstate(QStringLiteral("Költöző ház"));
    const qint64 staying = f.addEstate(QStringLiteral("Maradó ház"));
    const QString movingDb = f.dbOf(moving);
    f.exec(movingDb, QStringLiteral("INSERT INTO partner (partner_nev) VALUES ('Szállító (Kft.)')"));
    const auto movingBefore = f.checksums(movingDb);

    const QString file = f.file(QStringLiteral("resz.Omnar"));
    EXPECT_EQ(PartialExportToFile(InstallationDumpSource(*f.dm), file, {}), QStringLiteral("Nincs kiválasztva exportálandó ház!"));
    ASSERT_EQ(PartialExportToFile(InstallationDumpSource(*f.dm), file, {movingDb}), QString());
    const QString text = LoadTextFile(file);
    const DumpReading reading = ReadDump(text);
    EXPECT_EQ(reading.sectionNames(), QStringList({movingDb, "____common____"}));
    ASSERT_EQ(DumpEstates(reading).size(), 1);
    EXPECT_EQ(DumpEstates(reading)[0].id, moving);

    // The other installation refuses while the database still belongs to the first.
    auto other = f.open(QStringLiteral("other"));
    QList<DumpEstate> offered;
    auto chooseAll = [&](QList<DumpEstate> &estates) {
        offered = estates;
        return true;
    };
    EXPECT_EQ(ImportDatabase(*other, file, Adding(), chooseAll, BoxConversation()), ImportOutcome::NotStarted);
    EXPECT_EQ(boxes.texts(), QStringList({"Hibás adatbázis: " + file + " Hiba: A(z) " + movingDb
                                          + " adatbázis már létezik a szerveren, de nem ehhez a telepítéshez tartozik!"}));
    EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("AUTOSAVE_BEFORE_IMPORT.Omnar"))));

    DeleteEstate(*f.dm, moving);
    ASSERT_FALSE(f.exists(movingDb));
    boxes.clear();
    EXPECT_EQ(ImportDatabase(*other, file, Adding(), chooseAll, BoxConversation()), ImportOutcome::Imported);
    EXPECT_EQ(boxes.texts(), QStringList({kImported}));
    ASSERT_EQ(offered.size(), 1);
    EXPECT_FALSE(offered[0].existsAlready);
    EXPECT_EQ(f.checksums(movingDb), movingBefore);
    EXPECT_EQ(other->ListDatabaseNames(), QStringList({movingDb, other->params.commonDbName}));
    EXPECT_TRUE(f.exists(f.dbOf(staying)));

    // Again: it exists now, and its database is replaced.
    f.exec(movingDb, QStringLiteral("DELETE FROM partner"));
    EXPECT_EQ(ImportDatabase(*other, file, Adding(), chooseAll, BoxConversation()), ImportOutcome::Imported);
    EXPECT_TRUE(offered[0].existsAlready);
    EXPECT_EQ(f.checksums(movingDb), movingBefore);
    EXPECT_EQ(HazakRows(*other), 1);

    // Replacing with it: its list names its own sections only.
    f.exec(movingDb, QStringLiteral("DELETE FROM partner"));
    boxes.clear();
    boxes.answer(DlgButton::Yes);
    EXPECT_EQ(ImportDatabase(*other, file, Replacing(), {}, BoxConversation()), ImportOutcome::Imported);
    EXPECT_EQ(boxes.texts(), QStringList({kReplaceQuestion, kImported}));
    EXPECT_EQ(f.checksums(movingDb), movingBefore);

    // Unchecking every row cancels without a change.
    boxes.clear();
    EXPECT_EQ(ImportDatabase(*other, file, Adding(), [](QList<DumpEstate> &) { return false; }, BoxConversation()), ImportOutcome::NotStarted);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// A dump whose tables say another engine (the older program's MyISAM, or Aria and MEMORY,
// which the load takes as they are) ends with InnoDB tables, replaced or added, with its rows.
TEST(DatabaseDump, TablesOfAnotherEngineAreLoadedAsInnoDb)
{
    for (const bool adding : {false, true}) {
        SCOPED_TRACE(adding ? "adding" : "replacing");
        DumpInstallation f;
        MessageRecorder boxes;
        const qint64 id = f.addEstate(QStringLiteral("Régi ház"));
        const QString estateDb = f.dbOf(id);
        f.exec(estateDb, QStringLiteral("INSERT INTO pforgtet (pforgtet_osszeg, pforgtet_megjegyzes) VALUES (131072.01, 'első')"));
        const auto estateBefore = f.checksums(estateDb);
        const QString file = f.file(QStringLiteral("regi.Omnar"));
        ASSERT_EQ(adding ? PartialExportToFile(InstallationDumpSource(*f.dm), file, {estateDb})
                         : ExportToFile(InstallationDumpSource(*f.dm), file),
                  QString());
        QString text = LoadTextFile(file);
        const struct {
            const char *table;
            const char *engine;
        } engines[] = {{"pforgtet", "MyISAM"}, {"kamat", "MEMORY"}, {"partner", "Aria"}, {"hazak", "MyISAM"}, {"common_param", "MEMORY"}};
        for (const auto &e : engines) {
            const QRegularExpression create(QStringLiteral("(CREATE TABLE `%1` \\([^;]*\\) ENGINE=)InnoDB").arg(QLatin1String(e.table)));
            ASSERT_TRUE(text.contains(create)) << e.table;
            text.replace(create, QStringLiteral("\\1") + QLatin1String(e.engine));
        }
        ASSERT_TRUE(WriteFile(file, text.toUtf8()));

        std::unique_ptr<TdmPartner> other;
        TdmPartner *into = f.dm.get();
        if (adding) {
            DeleteEstate(*f.dm, id);
            other = f.open(QStringLiteral("other"));
            into = other.get();
            EXPECT_EQ(ImportDatabase(*into, file, Adding(), [](QList<DumpEstate> &) { return true; }, BoxConversation()),
                      ImportOutcome::Imported);
        } else {
            boxes.answer(DlgButton::Yes);
            EXPECT_EQ(ImportDatabase(*into, file, Replacing(), {}, BoxConversation()), ImportOutcome::Imported);
        }
        EXPECT_EQ(boxes.texts().last(), kImported);
        QSqlQuery others = db::Exec(f.scratch.server(),
                                    QStringLiteral("SELECT CONCAT(TABLE_SCHEMA, '.', TABLE_NAME, ' ', ENGINE) FROM information_schema.TABLES "
                                                   "WHERE TABLE_SCHEMA IN (?, ?) AND ENGINE <> 'InnoDB'"),
                                    {estateDb, into->params.commonDbName});
        QStringList left;
        while (others.next())
            left << others.value(0).toString();
        EXPECT_EQ(left, QStringList());
        EXPECT_EQ(f.checksums(estateDb), estateBefore);
    }
}

// A load that breaks off halfway leaves the installation as it was before the import.
TEST(DatabaseDump, FailedLoadBringsBackTheBackup)
{
    for (const bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite ? "replacing" : "adding");
        DumpInstallation f;
        MessageRecorder boxes;
        const qint64 id = f.addEstate(QStringLiteral("Fő utca 1."));
        const QString db1 = f.dbOf(id);
        const QString good = f.file(QStringLiteral("jo.Omnar"));
        ASSERT_EQ(ExportToFile(InstallationDumpSource(*f.dm), good), QString());

        // The file breaks off inside the condominium's section.
        QString text = QString::fromUtf8(ReadFile(good));
        const qsizetype cut = text.indexOf(QStringLiteral("UNLOCK TABLES;\r\n")) + 16;
        text.insert(cut, QStringLiteral("INSERT INTO `nincs_ilyen_tabla` VALUES (1);\r\n"));
        const QString bad = f.file(QStringLiteral("rossz.Omnar"));
        ASSERT_TRUE(WriteFile(bad, text.toUtf8()));

        f.exec(db1, QStringLiteral("INSERT INTO partner (partner_nev) VALUES ('A dump után')"));
        const auto estateBefore = f.checksums(db1);
        const auto commonBefore = f.checksums(f.dm->params.commonDbName);

        if (overwrite)
            boxes.answer(DlgButton::Yes);
        const ImportOutcome outcome = ImportDatabase(*f.dm, bad, ImportOptions{overwrite, QString()},
                                                     [](QList<DumpEstate> &) { return true; }, BoxConversation());
        EXPECT_EQ(outcome, ImportOutcome::Failed);
        const QStringList texts = boxes.texts();
        ASSERT_GE(texts.size(), 2);
        // The message names the file's line and the server's answer.
        EXPECT_EQ(texts[texts.size() - 2], QStringLiteral("Kritikus hiba az adatbázis betöltése közben: a(z) %1. sorban kezdődő utasítást "
                                                          "az adatbázis-kiszolgáló nem hajtotta végre: Table '%2.nincs_ilyen_tabla' "
                                                          "doesn't exist")
                                               .arg(text.left(cut).count('\n') + 1)
                                               .arg(db1));
        EXPECT_EQ(texts.last(), QStringLiteral("Hiba történt az importálás során! Az adatbázis a biztonsági mentésből visszaállt az "
                                               "importálás előtti állapotába."));

        EXPECT_EQ(f.checksums(db1), estateBefore);
        EXPECT_EQ(f.checksums(f.dm->params.commonDbName), commonBefore);
        EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("IMPORT.SQL"))));
        // Neither the failed load nor the backup's leaves its account behind.
        EXPECT_EQ(db::Scalar(f.scratch.server(), QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = ?"),
                             {LoadAccount::AccountName(f.dm->params.commonDbName)})
                      .toInt(),
                  0);
        // Usable: the list reads, the condominium opens.
        EXPECT_EQ(f.dm->ListDatabaseNames(), QStringList({db1, f.dm->params.commonDbName}));
        f.dm->OpenEstateDatabase(QString::number(id), QStringLiteral("Fő utca 1."), db1);
        EXPECT_EQ(db::Scalar(f.dm->connection(TdmPartner::dbEstate),
                             QStringLiteral("SELECT COUNT(*) FROM partner WHERE partner_nev = 'A dump után'"))
                      .toInt(),
                  1);
    }
}

// The automatic backup chosen as the file to import: the new backup does not take its place, so a
// failing load still leaves the chosen file whole beside the new backup.
TEST(DatabaseDump, ImportingTheBackupItselfKeepsIt)
{
    DumpInstallation f;
    MessageRecorder boxes;
    const qint64 id = f.addEstate(QStringLiteral("Fő utca 1."));
    const QString db1 = f.dbOf(id);
    const QString backup = f.file(QLatin1String(kBackupBeforeImport));
    ASSERT_EQ(ExportToFile(InstallationDumpSource(*f.dm), backup), QString());
    QString text = QString::fromUtf8(ReadFile(backup));
    text.insert(text.indexOf(QStringLiteral("UNLOCK TABLES;\r\n")) + 16, QStringLiteral("INSERT INTO `nincs_ilyen_tabla` VALUES (1);\r\n"));
    ASSERT_TRUE(WriteFile(backup, text.toUtf8()));
    f.exec(db1, QStringLiteral("INSERT INTO partner (partner_nev) VALUES ('A mentés után')"));
    const auto estateBefore = f.checksums(db1);

    boxes.answer(DlgButton::Yes);
    EXPECT_EQ(ImportDatabase(*f.dm, backup, ImportOptions{true, QString()}, [](QList<DumpEstate> &) { return true; }, BoxConversation()),
              ImportOutcome::Failed);

    EXPECT_EQ(f.checksums(db1), estateBefore);
    const QStringList kept = QDir(QFileInfo(backup).path())
                                 .entryList({QStringLiteral("AUTOSAVE_BEFORE_IMPORT_*.Omnar")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(QString::fromUtf8(ReadFile(QFileInfo(backup).dir().filePath(kept.first()))), text);
    // The new backup holds the books as they were before this import.
    EXPECT_TRUE(QString::fromUtf8(ReadFile(backup)).contains(QStringLiteral("A mentés után")));
}

// Files that cannot or must not be loaded are refused before anything changes.
TEST(DatabaseDump, RefusedFilesChangeNothing)
{
    DumpInstallation f;
    MessageRecorder boxes;
    const qint64 id = f.addEstate(QStringLiteral("Fő utca 1."));
    const auto commonBefore = f.checksums(f.dm->params.commonDbName);

    MiniDump newer;
    newer.version = QStringLiteral("9.9.9.9");
    MiniDump old;
    old.estateDbs = {QStringLiteral("____estate____01")};
    MiniDump system;
    system.estateDbs = {QStringLiteral("mysql")};
    MiniDump config;
    config.estateDbs = {f.work.configDbName()};
    MiniDump listsSystem; // its list would have a later deletion drop the server's own database
    listsSystem.hazakRows = {QStringLiteral("(1,'Ház','src_haz_1',NULL,1,NULL)"), QStringLiteral("(2,'Törölt','mysql','2025-01-01',1,NULL)")};
    MiniDump unsafeRow;
    unsafeRow.hazakRows = {QStringLiteral("(1,'Ház','x`y',NULL,1,NULL)")};
    const auto clash = [](const QString &db) {
        return "Hibás adatbázis: %1 Hiba: A(z) " + db + " adatbázis ebben a telepítésben egy másik házhoz tartozik, vagy nincs a dumpban!";
    };
    MiniDump otherId; // the installation's condominium under another identifier: its books would be overwritten unmarked
    otherId.estateDbs = {f.dbOf(id)};
    otherId.hazakRows = {QStringLiteral("(%1,'Idegen','%2',NULL,1,NULL)").arg(id + 1).arg(f.dbOf(id))};
    MiniDump noSection; // its list names a condominium that it does not hold
    noSection.hazakRows = {QStringLiteral("(1,'Ház','src_haz_9',NULL,1,NULL)")};
    MiniDump twice; // two condominiums of one database
    twice.hazakRows = {QStringLiteral("(1,'Egy','src_haz_1',NULL,1,NULL)"), QStringLiteral("(2,'Kettő','src_haz_1',NULL,1,NULL)")};
    MiniDump listsLater; // its list names a database that the file does not make, and a later deletion would drop
    listsLater.hazakRows = {QStringLiteral("(1,'Egy','src_haz_1',NULL,1,NULL)"), QStringLiteral("(2,'Kettő','src_haz_2',NULL,1,NULL)"),
                            QStringLiteral("(3,'Törölt','src_haz_kesobb','2025-01-01',1,NULL)")};
    MiniDump otherLetters; // its list names a section in other letters
    otherLetters.hazakRows = {QStringLiteral("(1,'Egy','SRC_HAZ_1',NULL,1,NULL)"), QStringLiteral("(2,'Kettő','src_haz_2',NULL,1,NULL)")};
    MiniDump caseTwin; // a database of the installation in other letters: on a server that tells them apart, another one
    caseTwin.estateDbs = {f.dbOf(id).toUpper()};
    caseTwin.hazakRows = {QStringLiteral("(1,'Ház','%1',NULL,1,NULL)").arg(f.dbOf(id).toUpper())};
    MiniDump shortVersion;
    shortVersion.version = QStringLiteral("1.3.9");
    MiniDump commonListed; // its list names the common database's placeholder as a condominium
    commonListed.hazakRows = {QStringLiteral("(1,'Ház','____common____',NULL,1,NULL)")};
    MiniDump newerFault; // a newer program's file holds what this one does not know before its common database
    newerFault.version = QStringLiteral("9.9.9.9");
    const QString newerText = newerFault.text().replace(QStringLiteral("USE `src_haz_1`;\r\n"),
                                                         QStringLiteral("USE `src_haz_1`;\r\nCREATE TABLE `uj` (`a` int) ENGINE=UJ;\r\n"));
    // The list's rows that name a database the file does not load, or one again, are told by their line.
    const auto listFault = [](const MiniDump &dump, int row, const QString &db, bool again) {
        const QString text = dump.text();
        const int line = static_cast<int>(text.left(text.indexOf(dump.hazakRows[row])).count('\n')) + 1;
        const QString shown = dump.hazakRows[row] + (row + 1 < dump.hazakRows.size() ? "," : ";");
        return QStringLiteral("Hibás adatbázis: %1 Hiba: A(z) ") + QString::number(line) + ". sor a(z) " + db
            + (again ? " adatbázist másodszor adja meg a házak listájában: " : " adatbázist adja meg a házak listájában, de az nem a mentés egyik ház adatbázisa: ")
            + shown;
    };

    const struct {
        const char *name;
        QByteArray content; // empty: the file does not exist
        bool overwrite;
        QString message;    // %1: the file
    } cases[] = {
        {"missing", {}, true, "Nem sikerült betölteni adatbázist: %1 Hiba: A file nem található: %1"},
        {"foreign", "CREATE DATABASE x;", true, "Ez nem Omnar adatbázis: %1"},
        {"foreign, naming the placeholder in a text", "INSERT INTO `x` VALUES ('/*!40000 DROP DATABASE IF EXISTS `____common____`*/;');",
         true, "Ez nem Omnar adatbázis: %1"},
        {"unreadable", "# megjegyzés\r\n" + MiniDump().text().toUtf8(), true,
         "Hibás adatbázis: %1 Hiba: A(z) 1. sor nem része egy Omnar adatbázis mentésnek: # megjegyzés"},
        {"old", old.text().toUtf8(), true, "Ez egy nem támogatott, 1.1.3.5 verzió előtti Omnar adatbázis: %1"},
        {"short version", shortVersion.text().toUtf8(), true, "Hibás adatbázis: %1 Hiba: Hibás adatbázis verzió: 1.3.9"},
        {"newer", newer.text().toUtf8(), true,
         "Az adatbázis újabb (9.9.9.9) mint a Omnar jelenlegi verziója (" + ProgramVersion() + "). Frissítse a Omnar-et!"},
        {"newer, with what this program does not know", newerText.toUtf8(), true,
         "Az adatbázis újabb (9.9.9.9) mint a Omnar jelenlegi verziója (" + ProgramVersion() + "). Frissítse a Omnar-et!"},
        {"system database", system.text().toUtf8(), true,
         "Hibás adatbázis: %1 Hiba: A(z) mysql adatbázis már létezik a szerveren, de nem ehhez a telepítéshez tartozik!"},
        {"configuration database", config.text().toUtf8(), true,
         "Hibás adatbázis: %1 Hiba: A(z) " + f.work.configDbName()
             + " adatbázis már létezik a szerveren, de nem ehhez a telepítéshez tartozik!"},
        {"system database in the list", listsSystem.text().toUtf8(), true, listFault(listsSystem, 1, "mysql", false)},
        {"a database in the list that the file does not make", listsLater.text().toUtf8(), true,
         listFault(listsLater, 2, "src_haz_kesobb", false)},
        {"a section in the list in other letters", otherLetters.text().toUtf8(), true, listFault(otherLetters, 0, "SRC_HAZ_1", false)},
        {"a database of the installation in other letters", caseTwin.text().toUtf8(), true,
         "Hibás adatbázis: %1 Hiba: A(z) " + f.dbOf(id).toUpper() + " adatbázis már létezik a szerveren, de nem ehhez a telepítéshez tartozik!"},
        {"unsafe name", unsafeRow.text().toUtf8(), false,
         "Hibás adatbázis: %1 Hiba: A(z) 47. sor nem része egy Omnar adatbázis mentésnek: INSERT INTO `hazak` VALUES"},
        {"a condominium of the installation under another identifier", otherId.text().toUtf8(), false,
         clash(f.dbOf(id))},
        {"a condominium without its section", noSection.text().toUtf8(), false, listFault(noSection, 0, "src_haz_9", false)},
        {"two condominiums of one database", twice.text().toUtf8(), false, listFault(twice, 1, "src_haz_1", true)},
        {"the common database as a condominium", commonListed.text().toUtf8(), false,
         listFault(commonListed, 0, "____common____", false)},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = f.file(QStringLiteral("dump%1.Omnar").arg(++n));
        if (!c.content.isEmpty()) {
            ASSERT_TRUE(WriteFile(file, c.content));
        }
        boxes.clear();
        EXPECT_EQ(ImportDatabase(*f.dm, file, ImportOptions{c.overwrite, QString()}, [](QList<DumpEstate> &) { return true; }, BoxConversation()),
                  ImportOutcome::NotStarted);
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].startsWith(QString(c.message).replace(QStringLiteral("%1"), file))) << boxes.texts()[0].toStdString();
    }
    EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("AUTOSAVE_BEFORE_IMPORT.Omnar"))));
    EXPECT_EQ(f.checksums(f.dm->params.commonDbName), commonBefore);
    EXPECT_TRUE(f.exists(f.dbOf(id)));

    // Answering "Nem" to the replacing question changes nothing either.
    const QString good = f.file(QStringLiteral("jo.Omnar"));
    ASSERT_EQ(ExportToFile(InstallationDumpSource(*f.dm), good), QString());
    boxes.clear();
    boxes.answer(DlgButton::No);
    EXPECT_EQ(ImportDatabase(*f.dm, good, Replacing(), {}, BoxConversation()), ImportOutcome::NotStarted);
    EXPECT_EQ(boxes.texts(), QStringList({kReplaceQuestion}));
    EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("AUTOSAVE_BEFORE_IMPORT.Omnar"))));
}

// The server tells apart column names that a Unicode case folding takes for one ("ſ" and "s"),
// so the list's rows are read by columns in ASCII only: a file whose list gives a loaded database
// in such a column and another installation's in the server's is refused, and nothing changes.
TEST(DatabaseDump, AListColumnOutsideAsciiIsRefused)
{
    DumpInstallation f;
    MessageRecorder boxes;
    const QString longS = QStringLiteral("haz_") + QChar(0x17F) + QStringLiteral("ection_nev");
    const QString probe = f.scratch.name(QStringLiteral("oszlopok"));
    db::Exec(f.scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(probe)));
    f.exec(probe, "CREATE TABLE t (haz_section_nev varchar(20), `" + longS + "` varchar(20))");
    f.exec(probe, "INSERT INTO t (`" + longS + "`, haz_section_nev) VALUES ('a', 'b')");
    EXPECT_EQ(db::Scalar(f.scratch.server(), QStringLiteral("SELECT haz_section_nev FROM %1.t").arg(probe)).toString(), "b");

    auto other = f.open(QStringLiteral("other"));
    const QString otherDb = f.dbOf(f.addEstate(QStringLiteral("Idegen ház"), other.get()), other.get());
    const auto commonBefore = f.checksums(f.dm->params.commonDbName);
    const QString column = "  `" + longS + "` varchar(80),";
    const QString text = MiniDump()
                             .text()
                             .replace(QStringLiteral("  `haz_section_nev` varchar(80),\r\n"),
                                      "  `haz_section_nev` varchar(80),\r\n" + column + "\r\n")
                             .replace(QStringLiteral("UNLOCK TABLES;\r\n/*!40103"),
                                      "INSERT INTO `hazak` (`haz_id`, `" + longS + "`, `haz_section_nev`) VALUES (3,'src_haz_2','" + otherDb
                                          + "');\r\nUNLOCK TABLES;\r\n/*!40103");
    const QString file = f.file(QStringLiteral("oszlop.Omnar"));
    ASSERT_TRUE(WriteFile(file, text.toUtf8()));
    const int line = static_cast<int>(text.left(text.indexOf(column)).count('\n')) + 1;
    boxes.answer(DlgButton::Yes);
    EXPECT_EQ(ImportDatabase(*f.dm, file, Replacing(), {}, BoxConversation()), ImportOutcome::NotStarted);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Hibás adatbázis: %1 Hiba: A(z) %2. sor nem része egy Omnar adatbázis mentésnek: %3")
                                              .arg(file, QString::number(line), column.trimmed())}));
    EXPECT_FALSE(QFile::exists(f.file(QLatin1String(kBackupBeforeImport))));
    EXPECT_EQ(f.checksums(f.dm->params.commonDbName), commonBefore);
    EXPECT_TRUE(f.exists(otherDb));
}

namespace {

// The list of condominiums, a row per condominium.
QStringList ListRows(TdmPartner &dm)
{
    QStringList rows;
    QSqlQuery query = db::Exec(dm.connection(TdmPartner::dbCommon),
                               QStringLiteral("SELECT CONCAT_WS('|', haz_id, haz_nev, haz_section_nev, IFNULL(haz_torolve, '-'), "
                                              "IFNULL(haz_ossz_albetet, '-')) FROM hazak ORDER BY haz_id"));
    while (query.next())
        rows << query.value(0).toString();
    return rows;
}

} // namespace

// Adding takes the rows of the list as the server stores them and copies only those chosen: a
// text's commas never shift a value into the database name, and a row that is not shown is
// never written. A row naming a database that is not its own section's, or one of another
// condominium, installation or the server, is refused before the backup, and nothing changes.
TEST(DatabaseDump, AddingStoresExactlyTheChosenRows)
{
    DumpInstallation f;
    MessageRecorder boxes;
    const qint64 idA = f.addEstate(QStringLiteral("Fő utca 1."));
    const QString dbA = f.dbOf(idA);
    f.exec(dbA, QStringLiteral("INSERT INTO partner (partner_nev) VALUES ('Kis Éva')"));
    auto other = f.open(QStringLiteral("other"));
    const QString dbO = f.dbOf(f.addEstate(QStringLiteral("Idegen ház"), other.get()), other.get());
    const QString common = f.dm->params.commonDbName;
    const QString backup = f.file(QStringLiteral("AUTOSAVE_BEFORE_IMPORT.Omnar"));
    // Every other database; the list of condominiums is compared row by row.
    const auto sums = [&] {
        QMap<QString, QString> commonSums = f.checksums(common);
        commonSums.remove(QStringLiteral("hazak"));
        return QList<QMap<QString, QString>>{f.checksums(dbA), f.checksums(dbO), commonSums,
                                             f.checksums(other->params.commonDbName), f.checksums(f.work.configDbName())};
    };
    const auto refused = [](const QString &why) { return "Hibás adatbázis: %1 Hiba: " + why; };
    const auto elsewhere = [&](const QString &db) {
        return refused("A(z) " + db + " adatbázis ebben a telepítésben egy másik házhoz tartozik, vagy nincs a dumpban!");
    };
    // {line}, {row}: the line of the case's first row and its text.
    const auto notInTheFile = [&](const QString &db) {
        return refused("A(z) {line}. sor a(z) " + db + " adatbázist adja meg a házak listájában, de az nem a mentés egyik ház adatbázisa: {row}");
    };
    const auto foreign = [&](const QString &db) {
        return refused("A(z) " + db + " adatbázis már létezik a szerveren, de nem ehhez a telepítéshez tartozik!");
    };
    const QString A = QString::number(idA);
    enum class Choice { All, Last, NotMarked };

    // Condominiums of a third installation, split off into files and gone from the server: the
    // sections of the files that load.
    auto source = f.open(QStringLiteral("source"));
    QStringList sourceDbs;
    for (const QString &name : {QStringLiteral("Egy"), QStringLiteral("Kettő"), QStringLiteral("Három"), QStringLiteral("Négy")})
        sourceDbs << f.dbOf(f.addEstate(name, source.get()), source.get());
    const QString oneFile = f.file(QStringLiteral("forras1.Omnar"));
    const QString twoFile = f.file(QStringLiteral("forras2.Omnar"));
    ASSERT_EQ(PartialExportToFile(InstallationDumpSource(*source), oneFile, {sourceDbs[0], sourceDbs[3]}), QString());
    ASSERT_EQ(PartialExportToFile(InstallationDumpSource(*source), twoFile, {sourceDbs[1], sourceDbs[2]}), QString());
    for (const DumpEstate &e : InstallationEstates(source->connection(TdmPartner::dbCommon)))
        DeleteEstate(*source, e.id);
    // A split-off file with the given rows in its list (all of the list's columns).
    const auto withRows = [](const QString &file, const QStringList &rows) {
        QString text = LoadTextFile(file);
        const qsizetype from = text.indexOf(QStringLiteral("INSERT INTO `hazak` VALUES"));
        const qsizetype to = text.indexOf(QStringLiteral("UNLOCK TABLES;"), from);
        return text.replace(from, to - from, "INSERT INTO `hazak` VALUES\r\n" + rows.join(",\r\n") + ";\r\n");
    };

    // {s1}, {s2}: sections of the case's own; {id}, {id2}: new identifiers; {A}: the existing
    // condominium's; {name}: the name the chooser showed.
    const QString binaryName = QStringLiteral("_binary'Uj haz,{s1},NULL,1,NULL'");
    const struct {
        const char *what;
        QStringList sections;
        QStringList rows;
        Choice choice;
        QString message; // "" when it loads; %1: the file
        QStringList added = {}; // the list's rows it adds
    } cases[] = {
        {"commas in a name before another condominium's database", {"{s1}"}, {"({id}," + binaryName + ",'" + dbA + "',NULL,1,NULL)"},
         Choice::All, notInTheFile(dbA)},
        {"commas in a name before another installation's database", {"{s1}"}, {"({id}," + binaryName + ",'" + dbO + "',NULL,1,NULL)"},
         Choice::All, notInTheFile(dbO)},
        {"commas in a name before the common database", {"{s1}"}, {"({id}," + binaryName + ",'" + common + "',NULL,1,NULL)"},
         Choice::All, notInTheFile(common)},
        {"commas in a name before the server's own database", {"{s1}"}, {"({id}," + binaryName + ",'mysql',NULL,1,NULL)"},
         Choice::All, notInTheFile("mysql")},
        {"another condominium's database with a section", {"{s1}", dbA}, {"({id}," + binaryName + ",'" + dbA + "',NULL,1,NULL)"},
         Choice::All, elsewhere(dbA)},
        {"another installation's database with a section", {"{s1}", dbO}, {"({id}," + binaryName + ",'" + dbO + "',NULL,1,NULL)"},
         Choice::All, foreign(dbO)},
        {"the common database with a section", {"{s1}", common}, {"({id}," + binaryName + ",'" + common + "',NULL,1,NULL)"},
         Choice::All, foreign(common)},
        {"the server's own database with a section", {"{s1}", "mysql"}, {"({id}," + binaryName + ",'mysql',NULL,1,NULL)"},
         Choice::All, foreign("mysql")},
        {"a deleted row of an existing identifier", {oneFile},
         {"({id},'Új ház','{s1}',NULL,NULL,NULL,NULL,NULL,15,0,0,NULL,NULL,4,NULL,NULL,0,0)",
          "({A},'Rejtett','{s2}',NULL,NULL,NULL,NULL,NULL,15,0,0,'2025-01-01 00:00:00',NULL,1,NULL,NULL,0,0)"},
         Choice::All, "", {"{id}|{name}|{s1}|-|4"}},
        {"a live row that reads as deleted when cut at commas", {"{s1}"},
         {"({A},_binary'Rejtett,x,y,2025-01-01 00:00:00,1','{s1}',NULL,1,NULL)"}, Choice::All,
         refused("A(z) {A} azonosítójú ház ebben a telepítésben a(z) " + dbA + " adatbázisé, nem a(z) {s1} adatbázisé!")},
        {"an existing identifier's database in other letters", {dbA.toUpper()}, {"({A},'Fő utca 1.','" + dbA.toUpper() + "',NULL,1,NULL)"},
         Choice::All, refused("A(z) {A} azonosítójú ház ebben a telepítésben a(z) " + dbA + " adatbázisé, nem a(z) " + dbA.toUpper() + " adatbázisé!")},
        {"an existing identifier not marked to be overwritten", {"{s1}"}, {"({A},'Fő utca 1.','{s1}',NULL,1,NULL)"},
         Choice::NotMarked, refused("A(z) {A} azonosítójú ház már létezik ebben a telepítésben, de nem volt felülírásra jelölve!")},
        {"one identifier twice", {"{s1}", "{s2}"}, {"({id},'Egy','{s1}',NULL,1,NULL)", "({id},'Kettő','{s2}',NULL,1,NULL)"},
         Choice::All, refused("A(z) {id} azonosítójú ház többször szerepel a dumpban!")},
        {"the chosen one of two rows", {twoFile},
         {"({id},_binary'Uj haz,{s2},x','{s1}',NULL,NULL,NULL,NULL,NULL,15,0,0,NULL,NULL,1,NULL,NULL,0,0)",
          "({id2},_binary'Kis ház, (B)','{s2}',NULL,NULL,NULL,NULL,NULL,15,0,0,NULL,NULL,2,NULL,NULL,0,0)"},
         Choice::Last, "", {"{id2}|{name}|{s2}|-|2"}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        // The files that load have the sections of a split-off file; the others small ones of their own.
        const bool loads = c.message.isEmpty();
        const QStringList own = loads ? (c.sections.first() == oneFile ? QStringList{sourceDbs[0], sourceDbs[3]} : sourceDbs.mid(1, 2))
                                      : QStringList{f.scratch.name(QStringLiteral("src%1_haz").arg(n)),
                                                    f.scratch.name(QStringLiteral("src%1_haz2").arg(n))};
        const auto named = [&](QString text) {
            return text.replace("{s1}", own.value(0)).replace("{s2}", own.value(1))
                .replace("{id}", QString::number(9000 + 10 * n))
                .replace("{id2}", QString::number(9001 + 10 * n))
                .replace("{A}", A);
        };
        const QString src = named("{s1}");
        const QString src2 = named("{s2}");
        QStringList rows;
        for (const QString &row : c.rows)
            rows << named(row);
        MiniDump dump;
        dump.estateDbs.clear();
        for (const QString &section : c.sections)
            dump.estateDbs << named(section);
        dump.hazakRows = rows;
        const QString file = f.file(QStringLiteral("hozzaad%1.Omnar").arg(n));
        const QString text = loads ? withRows(c.sections.first(), rows) : dump.text();
        ASSERT_TRUE(WriteFile(file, text.toUtf8()));
        const auto before = sums();
        const QStringList listBefore = ListRows(*f.dm);
        QFile::remove(backup);
        boxes.clear();

        QString shown; // the name of the last row chosen
        const auto choose = [&](QList<DumpEstate> &estates) {
            for (qsizetype k = 0; k < estates.size(); ++k) {
                estates[k].chosen = c.choice != Choice::Last || k + 1 == estates.size();
                if (c.choice == Choice::NotMarked)
                    estates[k].existsAlready = false;
                if (estates[k].chosen)
                    shown = estates[k].name;
            }
            return true;
        };
        const ImportOutcome outcome = ImportDatabase(*f.dm, file, Adding(), choose, BoxConversation());
        if (c.message.isEmpty()) {
            EXPECT_EQ(outcome, ImportOutcome::Imported);
            EXPECT_EQ(boxes.texts(), QStringList({kImported}));
            QStringList expected = listBefore;
            for (const QString &row : c.added)
                expected << named(row).replace("{name}", shown);
            expected.sort();
            QStringList after = ListRows(*f.dm);
            after.sort();
            EXPECT_EQ(after, expected);
            EXPECT_EQ(f.exists(src2), c.choice == Choice::Last);
            EXPECT_EQ(f.exists(src), c.choice != Choice::Last);
        } else {
            EXPECT_EQ(outcome, ImportOutcome::NotStarted);
            const QString firstRow = rows.first() + (rows.size() > 1 ? "," : ";");
            EXPECT_EQ(boxes.texts(), QStringList({named(c.message)
                                                      .replace("%1", file)
                                                      .replace("{line}", QString::number(text.left(text.indexOf(rows.first())).count('\n') + 1))
                                                      .replace("{row}", firstRow.left(80))}));
            EXPECT_FALSE(QFile::exists(backup));
            EXPECT_EQ(ListRows(*f.dm), listBefore);
            EXPECT_FALSE(f.exists(src) || f.exists(src2));
        }
        EXPECT_EQ(sums(), before);
        EXPECT_TRUE(f.exists(QStringLiteral("mysql")));
    }
}

namespace {

// What a load may change besides its own databases: accounts, triggers, events, server variables.
QStringList ServerState(const QSqlDatabase &server)
{
    QStringList state;
    for (const char *sql : {"SELECT COUNT(*) FROM mysql.user", "SELECT COUNT(*) FROM information_schema.TRIGGERS",
                            "SELECT COUNT(*) FROM information_schema.EVENTS", "SELECT @@GLOBAL.general_log_file",
                            "SELECT @@GLOBAL.general_log", "SELECT @@GLOBAL.sql_mode",
                            "SELECT COUNT(*) FROM information_schema.PLUGINS"})
        state << db::Scalar(server, QString::fromLatin1(sql)).toString();
    return state;
}

} // namespace

// A crafted file is refused whole before anything runs, whether it replaces or adds: no
// database changes, no account, trigger or event is made, no file appears, the server
// still answers and no backup is taken. Files of the program's own export and of the older
// dump tool's shape load.
TEST(DatabaseDump, CraftedFilesRunNothing)
{
    DumpInstallation f;
    MessageRecorder boxes;
    const QString db1 = f.dbOf(f.addEstate(QStringLiteral("Fő utca 1.")));
    const QString db2 = f.dbOf(f.addEstate(QStringLiteral("Kis utca 2.")));
    // Texts that look like what is refused outside quotes load as the texts they are.
    f.exec(db1, QStringLiteral("INSERT INTO partner (partner_nev) VALUES ('a; \\\\! system x -- /* */ # ''DELIMITER'' \\n*/')"));
    const QString good = f.file(QStringLiteral("jo.Omnar"));
    ASSERT_EQ(ExportToFile(InstallationDumpSource(*f.dm), good), QString());
    const QString text = QString::fromUtf8(ReadFile(good));
    const auto sums = [&] {
        return QList<QMap<QString, QString>>{f.checksums(db1), f.checksums(db2), f.checksums(f.dm->params.commonDbName)};
    };
    const auto before = sums();
    const QStringList serverBefore = ServerState(f.scratch.server());
    const QString marker = f.file(QStringLiteral("marker"));
    const QString backup = f.file(QStringLiteral("AUTOSAVE_BEFORE_IMPORT.Omnar"));
    QFile::remove(backup);

    // Places in the file: the head, the first condominium's section, after the trailer.
    const qsizetype head = text.indexOf(QStringLiteral("/*!40000 DROP DATABASE IF EXISTS"));
    const qsizetype section = text.indexOf(QStringLiteral("UNLOCK TABLES;\r\n")) + 16;
    const qsizetype end = text.size();
    const qsizetype list = text.indexOf(QStringLiteral("LOCK TABLES `hazak` WRITE;")); // in the common database's section
    ASSERT_GT(list, section);
    const QString pforgtet = QStringLiteral("CREATE TRIGGER `t` AFTER INSERT ON `pforgtet` FOR EACH ROW DELETE FROM `%1`.`partner`").arg(db2);
    // A backslash inside a hexadecimal literal: a client tool takes "\'" for a quote in a text, and
    // the "\c" in it for its command to drop the statement so far, so the rest of the line is run.
    const auto hidden = [](const QString &payload) {
        return "INSERT INTO `partner` (`partner_nev`, `partner_kod`) VALUES (x'\\',' \\c " + payload + " \\c \\R x');\r\n";
    };
    const struct {
        const char *what;
        qsizetype at;
        QString lines;
        bool replacingOnly = false; // adding leaves the common database's section out
    } cases[] = {
        {"another condominium dropped", section, "DROP DATABASE IF EXISTS `" + db2 + "`;\r\n"},
        {"SQL after the trailer", end, "USE `____common____`;\r\nDELETE FROM `hazak`;\r\n"},
        {"rows after the trailer", end, "USE `____common____`;\r\nINSERT INTO `hazak` (`haz_id`, `haz_section_nev`) VALUES (99,'mysql');\r\n"},
        {"an account", section, "CREATE USER 'omnar_evil'@'%' IDENTIFIED BY 'x';\r\n"},
        {"a grant", section, "GRANT ALL ON *.* TO 'omnar_evil'@'%';\r\n"},
        {"the general log", head, "SET GLOBAL general_log_file='" + marker + "';\r\n/*!40101 SET GLOBAL general_log=1 */;\r\n"},
        {"a trigger", section, pforgtet + ";\r\n"},
        {"a trigger in version comments", section, "/*!50003 " + pforgtet + " */;\r\n"},
        {"an event", section, "CREATE EVENT `e` ON SCHEDULE EVERY 1 SECOND DO DROP DATABASE `" + db2 + "`;\r\n"},
        {"a plugin", section, "INSTALL SONAME 'ha_blackhole';\r\n"},
        {"a shutdown", end, "SHUTDOWN;\r\n"},
        {"a client command after a comment", section, "/* c */ system touch " + marker + "\r\n"},
        {"a client command after a statement", section, "SELECT 1; system touch " + marker + "\r\n"},
        {"a client command after a delimiter change", section, "DELIMITER //\r\nsystem touch " + marker + " //\r\nDELIMITER ;\r\n"},
        {"a shell escape", section, "\\! touch " + marker + "\r\n"},
        {"a back-quoted function", section, "INSERT INTO `partner` (`partner_nev`) VALUES (`load_file`('/etc/passwd'));\r\n"},
        {"quote confusion", section, "SET sql_mode='NO_BACKSLASH_ESCAPES';\r\nINSERT INTO `partner` (`partner_nev`) VALUES ('a\\');\r\n"
                                     "\\! touch " + marker + "\r\n-- ');\r\n"},
        {"two statements on one line", section, "UNLOCK TABLES; DROP DATABASE `" + db2 + "`;\r\n"},
        {"a file written", section, "SELECT 'x' INTO OUTFILE '" + marker + "';\r\n"},
        {"a table in another folder behind version comments a server passes over", section,
         "CREATE TABLE `x` (`a` int) ENGINE=MyISAM /*!99999 COLLATE */ DATA /*!99999 COLLATE */ DIRECTORY /*!99999 COMMENT */ = '"
             + marker + "';\r\n"},
        {"a NUL character", section,
         QStringLiteral("INSERT INTO `partner` (`partner_nev`) VALUES ('a") + QChar(0) + "b');\r\n"},
        {"a listed database in hexadecimal", list, "INSERT INTO `hazak` (`haz_id`, `haz_nev`, `haz_section_nev`) VALUES (99,'x',0x6D7973716C);\r\n"},
        {"a listed database named by its columns", list,
         "INSERT INTO `hazak` (`haz_id`, `haz_nev`, `haz_section_nev`) VALUES (99,'x','mysql');\r\n", true},
        {"a table of another database behind a hexadecimal literal", section, hidden("CREATE TABLE `" + db2 + "`.`aldozat` (a int);")},
        {"another database dropped behind a hexadecimal literal", section, hidden("DROP DATABASE `" + db2 + "`;")},
        {"an editor behind a hexadecimal literal", section, hidden("\\e")},
        {"the end of the load behind a hexadecimal literal", section, hidden("\\q")},
        {"another server behind a hexadecimal literal", section, hidden("\\r 127.0.0.1")},
        {"a shell command behind a hexadecimal literal", section, hidden("\\! touch " + marker)},
    };
    int n = 0;
    for (const auto &c : cases) {
        for (const bool overwrite : {true, false}) {
            if (!overwrite && c.replacingOnly)
                continue;
            SCOPED_TRACE(std::string(c.what) + (overwrite ? ", replacing" : ", adding"));
            const QString file = f.file(QStringLiteral("crafted%1.Omnar").arg(++n));
            ASSERT_TRUE(WriteFile(file, QString(text).insert(c.at, c.lines).toUtf8()));
            boxes.clear();
            boxes.answer(DlgButton::Yes);
            EXPECT_EQ(ImportDatabase(*f.dm, file, ImportOptions{overwrite, QString()}, [](QList<DumpEstate> &) { return true; }, BoxConversation()),
                      ImportOutcome::NotStarted);
            ASSERT_EQ(boxes.texts().size(), 1);
            EXPECT_TRUE(boxes.texts()[0].startsWith("Hibás adatbázis: " + file + " Hiba: A(z) ")) << boxes.texts()[0].toStdString();
            EXPECT_FALSE(QFile::exists(marker));
            EXPECT_FALSE(QFile::exists(backup));
            EXPECT_EQ(sums(), before);
            EXPECT_EQ(ServerState(f.scratch.server()), serverBefore);
        }
    }

    // The program's own export loads, and so does the older dump tool's shape, replacing or
    // adding; the load leaves no account behind.
    for (const QString &shape : {text, OlderToolShape(text)}) {
        SCOPED_TRACE(shape == text ? "own export" : "older tool");
        const QString file = f.file(QStringLiteral("shape.Omnar"));
        ASSERT_TRUE(WriteFile(file, shape.toUtf8()));
        f.exec(db1, QStringLiteral("DELETE FROM partner"));
        f.exec(db2, QStringLiteral("INSERT INTO partner (partner_nev) VALUES ('Új')"));
        boxes.clear();
        boxes.answer(DlgButton::Yes);
        EXPECT_EQ(ImportDatabase(*f.dm, file, Replacing(), {}, BoxConversation()), ImportOutcome::Imported);
        EXPECT_EQ(boxes.texts(), QStringList({kReplaceQuestion, kImported}));
        EXPECT_EQ(sums(), before);
        EXPECT_EQ(ServerState(f.scratch.server()), serverBefore);
        EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("IMPORT_UNFINISHED.ini"))));

        // Added over the condominiums it holds, both marked as existing.
        f.exec(db1, QStringLiteral("DELETE FROM partner"));
        boxes.clear();
        QList<DumpEstate> offered;
        const auto chooseAll = [&](QList<DumpEstate> &estates) {
            offered = estates;
            return true;
        };
        EXPECT_EQ(ImportDatabase(*f.dm, file, Adding(), chooseAll, BoxConversation()), ImportOutcome::Imported);
        EXPECT_EQ(boxes.texts(), QStringList({kImported}));
        ASSERT_EQ(offered.size(), 2);
        EXPECT_TRUE(offered[0].existsAlready && offered[1].existsAlready);
        EXPECT_EQ(sums(), before);
    }
}

// Texts typed into the books that hold the placeholder of the common database's name, or that
// name itself in back-quotes, come back as typed, replaced or added: the load puts the name only
// where a statement names a database.
TEST(DatabaseDump, ValuesNamingTheCommonDatabaseComeBackAsTyped)
{
    DumpInstallation f;
    MessageRecorder boxes;
    const QString db1 = f.dbOf(f.addEstate(QStringLiteral("Fő utca 1.")));
    const QString common = f.dm->params.commonDbName;
    const QStringList typed = {"Kovács `____common____` Bt.", "USE `____common____`;", "____common____", "`____common____`",
                               "Kovács `" + common + "` Bt.", "`" + common.toUpper() + "`"};
    const QString file = f.file(QStringLiteral("minden.Omnar"));
    ASSERT_EQ(ExportToFile(InstallationDumpSource(*f.dm), file), QString());
    // The rows as a file holds them, after the condominium's own partners.
    QString text = LoadTextFile(file);
    QStringList rows;
    for (const QString &name : typed)
        rows << "(" + db::QuoteText(name) + ",'k')";
    const qsizetype partners = text.indexOf(QStringLiteral("UNLOCK TABLES;\r\n"), text.indexOf(QStringLiteral("LOCK TABLES `partner` WRITE;")));
    ASSERT_GT(partners, 0);
    text.insert(partners + 16, "INSERT INTO `partner` (`partner_nev`, `partner_kod`) VALUES " + rows.join(',') + ";\r\n");
    ASSERT_TRUE(WriteFile(file, text.toUtf8()));
    const auto names = [&] {
        QStringList read;
        QSqlQuery query = db::Exec(f.scratch.server(), QStringLiteral("SELECT partner_nev FROM %1.partner WHERE partner_kod = 'k' "
                                                                      "ORDER BY partner_id").arg(db::QuoteName(db1)));
        while (query.next())
            read << query.value(0).toString();
        return read;
    };
    for (const bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite ? "replacing" : "adding");
        f.exec(db1, QStringLiteral("DELETE FROM partner WHERE partner_kod = 'k'"));
        boxes.clear();
        boxes.answer(DlgButton::Yes);
        EXPECT_EQ(ImportDatabase(*f.dm, file, ImportOptions{overwrite, QString()}, [](QList<DumpEstate> &) { return true; },
                                 BoxConversation()),
                  ImportOutcome::Imported);
        EXPECT_EQ(boxes.texts().last(), kImported);
        EXPECT_EQ(names(), typed);
        EXPECT_EQ(f.dm->ListDatabaseNames(), QStringList({db1, common}));
    }
}

// Exporting a book, checking its file and importing it hold at most four times the file's size
// at their peak: the reading holds one statement at a time, the text is changed in place and
// never copied whole, and the file's text waits in half its size while the backup is taken.
TEST(DatabaseDump, ExportAndImportHoldAtMostFourTimesTheFile)
{
    DumpInstallation f;
    MessageRecorder boxes;
    const QString db1 = f.dbOf(f.addEstate(QStringLiteral("Fő utca 1.")));
    f.exec(db1, QStringLiteral("INSERT INTO partner (partner_kod, partner_nev, partner_email, partner_adoszam, partner_username, "
                               "partner_utolso_utal) SELECT CONCAT('K', seq), CONCAT('Partner ő ', seq, ' Kft.'), "
                               "CONCAT('partner', seq, '@pelda.hu'), LPAD(seq, 11, '1'), CONCAT('felhasznalo', seq), seq / 100 "
                               "FROM seq_1_to_120000"));
    const QString file = f.file(QStringLiteral("nagy.Omnar"));
    const auto megabytes = [](qint64 bytes) { return std::to_string(bytes / (1024 * 1024)) + " MB"; };

    const bench::PeakMemory exporting;
    if (!exporting.available())
        GTEST_SKIP() << "the kernel does not let the peak memory be measured";
    ASSERT_EQ(ExportToFile(InstallationDumpSource(*f.dm), file), QString());
    const qint64 exported = exporting.growth();
    const qint64 size = QFileInfo(file).size();
    ASSERT_GT(size, 10 * 1024 * 1024);
    EXPECT_LT(exported, 4 * size) << megabytes(exported) << " for " << megabytes(size);

    const bench::PeakMemory checking;
    EXPECT_TRUE(CheckDataBase(file, true, BoxConversation()).has_value());
    const qint64 checked = checking.growth();
    EXPECT_LT(checked, 4 * size) << megabytes(checked) << " for " << megabytes(size);

    // Over books of the same size, whose backup is taken first.
    f.exec(db1, QStringLiteral("DELETE FROM partner WHERE partner_id > 119000"));
    const bench::PeakMemory importing;
    boxes.answer(DlgButton::Yes);
    EXPECT_EQ(ImportDatabase(*f.dm, file, Replacing(), {}, BoxConversation()), ImportOutcome::Imported);
    const qint64 imported = importing.growth();
    EXPECT_LT(imported, 4 * size) << megabytes(imported) << " for " << megabytes(size);
    EXPECT_EQ(db::Scalar(f.scratch.server(), QStringLiteral("SELECT COUNT(*) FROM %1.partner").arg(db::QuoteName(db1))).toInt(),
              120002);
}

// A dump that fails keeps the file of the same name as it was.
TEST(DatabaseDump, FailedExportLeavesTheOldFile)
{
    DumpInstallation f;
    const QString file = f.file(QStringLiteral("regi.Omnar"));
    ASSERT_TRUE(WriteFile(file, "old"));
    EXPECT_EQ(ExportToFile(InstallationDumpSource(*f.dm), QString()), QStringLiteral("Nincs megadva file név!"));

    // The list names a database that is not there: the tool fails.
    db::Exec(f.dm->connection(TdmPartner::dbCommon),
             QStringLiteral("INSERT INTO hazak (haz_id, haz_nev, haz_section_nev) VALUES (1, 'Nincs', ?)"), {f.scratch.name("nincs")});
    const QString error = ExportToFile(InstallationDumpSource(*f.dm), file);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Hibakód: 2"))) << error.toStdString();
    EXPECT_EQ(ReadFile(file), QByteArray("old"));
    EXPECT_EQ(QDir(f.work.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("omnar-dump")), QStringList());

    // A name that is no plain identifier never reaches the tool.
    db::Exec(f.dm->connection(TdmPartner::dbCommon), QStringLiteral("UPDATE hazak SET haz_section_nev = 'a b' WHERE haz_id = 1"));
    EXPECT_EQ(ExportToFile(InstallationDumpSource(*f.dm), file), QStringLiteral("Érvénytelen adatbázisnév: a b"));
    EXPECT_EQ(ReadFile(file), QByteArray("old"));
}

namespace {

// Tables of the office's own in a database, with names the program never writes: accents, a
// dash, blanks, a back-quote, and what looks like SQL; their columns, keys and comments alike.
void AddOfficeTables(const DumpInstallation &f, const QString &database)
{
    for (const char *sql : {
             "CREATE TABLE `régi_adat` (id int NOT NULL PRIMARY KEY, x float, `név é` varchar(20) COMMENT 'megj ő', "
             "KEY `kulcs ű` (`név é`)) ENGINE=MyISAM COMMENT='régi tábla'",
             "INSERT INTO `régi_adat` VALUES (1, 1234.5, 'első'), (2, 0.5, 'Őz ''Ödön''')",
             "CREATE TABLE `regi-adat` (id int NOT NULL PRIMARY KEY, nev varchar(20)) ENGINE=MyISAM",
             "INSERT INTO `regi-adat` VALUES (1, 'első'), (2, 'második')",
             "CREATE TABLE `a``b c` (`x``y` int NOT NULL, `p.q` decimal(12,2), PRIMARY KEY (`x``y`), KEY `k``1 2` (`p.q`))",
             "INSERT INTO `a``b c` VALUES (1, 10.50), (2, -3.25)",
             "CREATE TABLE `sel;ect */ x /* -- #` (a int)",
             "INSERT INTO `sel;ect */ x /* -- #` VALUES (7)",
             // An engine the conversion leaves an office's table in.
             "CREATE TABLE `kivonat-csv` (id int NOT NULL, osszeg decimal(12,2) NOT NULL) ENGINE=CSV",
             "INSERT INTO `kivonat-csv` VALUES (1, 1234.56), (2, -0.10)",
         })
        f.exec(database, QString::fromUtf8(sql));
}

} // namespace

// The office's own tables, whatever their names, come back with their rows from the program's
// own files: replacing, adding, and the backup loaded back after a failed import.
TEST(DatabaseDump, OfficeTablesOfAnyNameComeBack)
{
    DumpInstallation f;
    MessageRecorder boxes;
    const qint64 id = f.addEstate(QStringLiteral("Fő utca 1."));
    const QString db1 = f.dbOf(id);
    const QString common = f.dm->params.commonDbName;
    AddOfficeTables(f, db1);
    f.exec(common, QStringLiteral("CREATE TABLE `iroda-jegyzet` (`megjegyzés` varchar(40))"));
    f.exec(common, QStringLiteral("INSERT INTO `iroda-jegyzet` VALUES ('közös')"));
    const auto state = [&] { return QList<QMap<QString, QString>>{f.checksums(db1), f.checksums(common)}; };
    const auto before = state();
    ASSERT_TRUE(before[0].contains(QStringLiteral("régi_adat")) && before[0].contains(QStringLiteral("a`b c")));
    const auto change = [&] {
        f.exec(db1, QStringLiteral("DELETE FROM `régi_adat` WHERE id = 2"));
        f.exec(db1, QStringLiteral("UPDATE `a``b c` SET `p.q` = 0"));
        f.exec(db1, QStringLiteral("DROP TABLE `regi-adat`"));
        f.exec(common, QStringLiteral("DELETE FROM `iroda-jegyzet`"));
        ASSERT_NE(state(), before);
    };

    const QString file = f.file(QStringLiteral("minden.Omnar"));
    ASSERT_EQ(ExportToFile(InstallationDumpSource(*f.dm), file), QString());
    EXPECT_TRUE(LoadTextFile(file).contains(QStringLiteral("\r\nINSERT INTO `régi_adat` VALUES\r\n(1,1234.5,'első'),")));
    const QString part = f.file(QStringLiteral("resz.Omnar"));
    ASSERT_EQ(PartialExportToFile(InstallationDumpSource(*f.dm), part, {db1}), QString());

    change();
    boxes.answer(DlgButton::Yes);
    EXPECT_EQ(ImportDatabase(*f.dm, file, Replacing(), {}, BoxConversation()), ImportOutcome::Imported);
    EXPECT_EQ(boxes.texts(), QStringList({kReplaceQuestion, kImported}));
    EXPECT_EQ(state(), before);

    change();
    boxes.clear();
    EXPECT_EQ(ImportDatabase(*f.dm, part, Adding(), [](QList<DumpEstate> &) { return true; }, BoxConversation()),
              ImportOutcome::Imported);
    EXPECT_EQ(boxes.texts(), QStringList({kImported}));
    EXPECT_EQ(f.checksums(db1), before[0]);
    f.exec(common, QStringLiteral("INSERT INTO `iroda-jegyzet` VALUES ('közös')"));
    ASSERT_EQ(state(), before);

    // A load that breaks off after the office's tables: the backup of the moment brings them back.
    QString broken = LoadTextFile(file);
    broken.insert(broken.indexOf(QStringLiteral("/*!40000 DROP DATABASE IF EXISTS `____common____`")),
                  QStringLiteral("INSERT INTO `nincs_ilyen_tabla` VALUES (1);\r\n"));
    const QString bad = f.file(QStringLiteral("rossz.Omnar"));
    ASSERT_TRUE(WriteFile(bad, broken.toUtf8()));
    change();
    const auto changed = state();
    boxes.clear();
    boxes.answer(DlgButton::Yes);
    EXPECT_EQ(ImportDatabase(*f.dm, bad, Replacing(), {}, BoxConversation()), ImportOutcome::Failed);
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Hiba történt az importálás során! Az adatbázis a biztonsági mentésből "
                                                   "visszaállt az importálás előtti állapotába."));
    EXPECT_EQ(state(), changed);
    EXPECT_EQ(f.dm->ListDatabaseNames(), QStringList({db1, common}));
}

const QString kUnsavable = QStringLiteral("A mentés nem készült el! A program mentései csak táblákat és azok sorait tartalmazzák, "
                                          "ezért nem menthetők:\r\n%1\r\nMentés csak akkor készíthető, ha ezeket eltávolítja "
                                          "az adatbázisból az, aki létrehozta őket.");

// The export's temporary files in a folder.
QStringList ExportTemporaries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QStringLiteral(".omnar-dump-"));
}

// No export stands for a file the import would refuse. What a dump cannot hold is named before
// the dump tool runs; what the read-back of the dump refuses is quoted with its database, never
// told as a faulty file or a line of a file that was never written. The export, the partial one
// and the backup before an import say so, and leave the older file as it was.
TEST(DatabaseDump, AFileTheImportWouldRefuseIsNoExport)
{
    DumpInstallation f;
    MessageRecorder boxes;
    const qint64 id = f.addEstate(QStringLiteral("Fő utca 1."));
    const QString db1 = f.dbOf(id);
    AddOfficeTables(f, db1);
    const QString good = f.file(QStringLiteral("jo.Omnar"));
    ASSERT_EQ(ExportToFile(InstallationDumpSource(*f.dm), good), QString());
    const QString file = f.file(QStringLiteral("regi.Omnar"));
    const QString fresh = f.file(QStringLiteral("uj.Omnar"));
    const QString backup = f.file(QLatin1String(kBackupBeforeImport));
    const struct {
        const char *what;
        QString made, dropped; // what the office made, and how it goes
        QString named;         // the object named before the dump, or
        QString refused;       // what the read-back refuses, the line quoted
    } cases[] = {
        {"a trigger", "CREATE TRIGGER `naplo` AFTER INSERT ON `regi-adat` FOR EACH ROW SET @a = 1", "DROP TRIGGER `naplo`",
         "- a(z) " + db1 + " adatbázis regi-adat táblájának naplo triggere (TRIGGER)", {}},
        {"a view", "CREATE VIEW `nezet` AS SELECT 1 AS x", "DROP VIEW `nezet`", "- a(z) " + db1 + " adatbázis nezet nézete (VIEW)", {}},
        {"a table name with a line break", "CREATE TABLE `sor\ntörés` (a int)", "DROP TABLE `sor\ntörés`", {},
         "A mentendő adatok között van, amit a program nem tud visszatölteni: DROP TABLE IF EXISTS `sor"},
        {"an invisible column", "CREATE TABLE `rejtett` (a int INVISIBLE, b int)", "DROP TABLE `rejtett`", {},
         "A(z) " + db1 + " adatbázis adatai között van, amit a program nem tud visszatölteni: `a` int(11) INVISIBLE DEFAULT NULL,"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        f.exec(db1, c.made);
        const auto before = f.checksums(db1);
        const auto told = [&](const QString &target) {
            if (!c.named.isEmpty())
                return kUnsavable.arg(c.named);
            return "A mentés nem tölthető vissza, ezért nem készült el! " + c.refused
                + (QFile::exists(target) ? "\r\nA korábbi " + target + " file változatlan maradt."
                                         : "\r\nA(z) " + target + " file nem jött létre.");
        };
        ASSERT_TRUE(WriteFile(file, "old"));
        for (const bool whole : {true, false}) {
            const QString error = whole ? ExportToFile(InstallationDumpSource(*f.dm), file)
                                        : PartialExportToFile(InstallationDumpSource(*f.dm), file, {db1});
            EXPECT_EQ(error, told(file));
            EXPECT_EQ(ReadFile(file), QByteArray("old"));
        }
        EXPECT_EQ(ExportToFile(InstallationDumpSource(*f.dm), fresh), told(fresh));
        EXPECT_FALSE(QFile::exists(fresh));
        EXPECT_EQ(ExportTemporaries(f.work.path()), QStringList());

        // Without a backup that loads back, an import does not start.
        boxes.clear();
        boxes.answer(DlgButton::Yes);
        EXPECT_EQ(ImportDatabase(*f.dm, good, Replacing(), {}, BoxConversation()), ImportOutcome::NotStarted);
        ASSERT_EQ(boxes.texts().size(), 2);
        EXPECT_EQ(boxes.texts()[1], "Hiba lépett fel a biztonsági mentés során! " + told(backup));
        EXPECT_FALSE(QFile::exists(backup));
        EXPECT_EQ(f.checksums(db1), before);
        f.exec(db1, c.dropped);
    }
    EXPECT_EQ(ExportToFile(InstallationDumpSource(*f.dm), file), QString());
}

// Everything a dump cannot hold is named, each with its database and table, found by one
// catalogue query a kind for all databases at once.
TEST(DatabaseDump, WhatADumpCannotHoldIsNamedOneKindAtATime)
{
    DumpInstallation f;
    const QString db1 = f.dbOf(f.addEstate(QStringLiteral("Fő utca 1.")));
    const QString db2 = f.dbOf(f.addEstate(QStringLiteral("Kis utca 2.")));
    const QString common = f.dm->params.commonDbName;
    for (const char *sql : {
             "CREATE TABLE `t` (a int)",
             "CREATE TRIGGER `tr` AFTER INSERT ON `t` FOR EACH ROW SET @a = 1",
             "CREATE VIEW `v` AS SELECT 1 AS x",
             "CREATE SEQUENCE `s`",
             "CREATE TABLE `sv` (a int) WITH SYSTEM VERSIONING",
             "CREATE PROCEDURE `p`() SET @a = 1",
             "CREATE FUNCTION `fn`() RETURNS int RETURN 1",
             "CREATE EVENT `e` ON SCHEDULE EVERY 1 DAY DO SET @a = 1",
             "CREATE TABLE `c` (a int CHECK (a > 0), b int, CONSTRAINT `pozitiv` CHECK (b > 0))",
             "CREATE TABLE `g` (a int, b int AS (a + 1))",
             "CREATE TABLE `pt` (a int) PARTITION BY HASH(a) PARTITIONS 2",
         })
        f.exec(db2, QString::fromLatin1(sql));
    f.exec(common, QStringLiteral("CREATE VIEW `iroda_nezet` AS SELECT 1 AS x"));
    f.exec(db1, QStringLiteral("CREATE TABLE `rendben` (a int)")); // an office's plain table is saved

    QStringList statements;
    db::SetStatementListener([&](const QSqlDatabase &, const QString &sql, const QVariantList &) { statements << sql; });
    const QString refusal = UnsavableObjectsRefusal(f.dm->connection(TdmPartner::dbCommon), {db1, db2});
    db::SetStatementListener({});
    EXPECT_EQ(statements.size(), 7);
    const QString in = "a(z) " + db2 + " adatbázis ";
    EXPECT_EQ(refusal, kUnsavable.arg(QStringList{
                                          "- " + in + "t táblájának tr triggere (TRIGGER)",
                                          "- " + in + "s sorozata (SEQUENCE)",
                                          "- " + in + "sv táblájának verziókövetése (SYSTEM VERSIONING)",
                                          "- " + in + "v nézete (VIEW)",
                                          "- " + in + "fn tárolt függvénye (FUNCTION)",
                                          "- " + in + "p tárolt eljárása (PROCEDURE)",
                                          "- " + in + "e ütemezett eseménye (EVENT)",
                                          "- " + in + "c táblájának a feltétele (CHECK)",
                                          "- " + in + "c táblájának pozitiv feltétele (CHECK)",
                                          "- " + in + "g táblájának b számított oszlopa (GENERATED)",
                                          "- " + in + "pt táblájának partíciói (PARTITION)",
                                      }.join("\r\n")));
    EXPECT_EQ(UnsavableObjectsRefusal(f.dm->connection(TdmPartner::dbCommon), {db1}), QString());
    // The common database is looked at as well: so a partial export of the other condominium is refused.
    const QString inCommon = kUnsavable.arg("- a(z) " + common + " adatbázis iroda_nezet nézete (VIEW)");
    EXPECT_EQ(UnsavableObjectsRefusal(f.dm->connection(TdmPartner::dbCommon), {db1, common}), inCommon);
    EXPECT_EQ(PartialExportToFile(InstallationDumpSource(*f.dm), f.file(QStringLiteral("x.Omnar")), {db1}), inCommon);
    f.exec(common, QStringLiteral("DROP VIEW `iroda_nezet`"));
    EXPECT_EQ(ExportToFile(InstallationDumpSource(*f.dm), f.file(QStringLiteral("x.Omnar"))), refusal);
    EXPECT_EQ(PartialExportToFile(InstallationDumpSource(*f.dm), f.file(QStringLiteral("x.Omnar")), {db1}), QString());

    // Many are counted past the first fifteen.
    for (int k = 1; k <= 5; ++k)
        f.exec(db2, QStringLiteral("CREATE VIEW `n%1` AS SELECT 1 AS x").arg(k));
    const QStringList lines = UnsavableObjectsRefusal(f.dm->connection(TdmPartner::dbCommon), {db2}).split("\r\n");
    ASSERT_EQ(lines.size(), 1 + 15 + 1 + 1);
    EXPECT_EQ(lines[16], QStringLiteral("- és még 1 további"));
}

// No installation's own data keeps its backup from loading back: names the users typed that hold
// the common database's name (in capitals), its placeholder, the older files' placeholder or
// another database's name, an office's table of the name of the common database's version table,
// and a list that gives one database twice (written straight into it). Every export succeeds, its
// list names each database once (a live row before a deleted one, then the lowest identifier),
// and it loads back with the texts as typed.
TEST(DatabaseDump, EveryInstallationCanBeSavedAndLoadedBack)
{
    DumpInstallation f;
    MessageRecorder boxes;
    const qint64 id1 = f.addEstate(QStringLiteral("Fő utca 1."));
    const qint64 id2 = f.addEstate(QStringLiteral("Kis utca 2."));
    const QString db1 = f.dbOf(id1);
    const QString db2 = f.dbOf(id2);
    const QString common = f.dm->params.commonDbName;
    const QSqlDatabase list = f.dm->connection(TdmPartner::dbCommon);
    const QString placeholderName = QStringLiteral("`____common____` Kft.");
    const QStringList typed = {QStringLiteral("Kovács `____estate____01` Bt."), "`" + common.toUpper() + "` Zrt.",
                               "USE `" + common + "`;", "`" + db2 + "`", "DROP DATABASE IF EXISTS `" + db2.toUpper() + "`;",
                               placeholderName};
    for (const QString &name : typed) {
        ASSERT_LE(name.size(), 64);
        db::Exec(f.scratch.server(), QStringLiteral("INSERT INTO %1.partner (partner_nev, partner_kod) VALUES (?, 'kezzel')").arg(db1), {name});
    }
    const QString estateName = "`" + common.toUpper() + "` ház";
    db::Exec(list, QStringLiteral("UPDATE hazak SET haz_nev = ? WHERE haz_id = ?"), {estateName, id2});
    f.exec(db1, QStringLiteral("CREATE TABLE common_param (id int, nev varchar(40), ertek varchar(20))"));
    f.exec(db1, QStringLiteral("INSERT INTO common_param VALUES (1, 'Omnar_database_version', '9.9.9.9')"));
    // A deleted row of a lower identifier, and a live one of a higher, give the databases again.
    db::Exec(list, QStringLiteral("INSERT INTO hazak (haz_id, haz_nev, haz_section_nev, haz_torolve) VALUES (?, 'Régi', ?, '2025-01-01')"),
             {id1 - 1, db1});
    db::Exec(list, QStringLiteral("INSERT INTO hazak (haz_id, haz_nev, haz_section_nev) VALUES (?, 'Másolat', ?)"), {id2 + 1, db2});

    const auto typedBack = [&] {
        QStringList names;
        QSqlQuery rows = db::Exec(f.scratch.server(),
                                  QStringLiteral("SELECT partner_nev FROM %1.partner WHERE partner_kod = 'kezzel' ORDER BY partner_id").arg(db1));
        while (rows.next())
            names << rows.value(0).toString();
        return names;
    };
    const auto sorted = [](QStringList names) {
        names.sort();
        return names;
    };

    const QString whole = f.file(QStringLiteral("minden.Omnar"));
    const QString part = f.file(QStringLiteral("resz.Omnar"));
    ASSERT_EQ(ExportToFile(InstallationDumpSource(*f.dm), whole), QString());
    ASSERT_EQ(PartialExportToFile(InstallationDumpSource(*f.dm), part, {db2, db1, db2.toUpper()}), QString());
    for (const QString &file : {whole, part}) {
        SCOPED_TRACE(file.toStdString());
        const QString text = LoadTextFile(file);
        const DumpReading reading = ReadDump(text);
        EXPECT_EQ(reading.fault, QString());
        EXPECT_EQ(reading.version, QString::fromLatin1(DbVersion));
        EXPECT_EQ(sorted(reading.sectionNames()), sorted({db1, db2, "____common____"}));
        QList<qint64> ids;
        for (const DumpListRow &row : reading.list)
            ids << row.id;
        EXPECT_EQ(ids, QList<qint64>({id1, id2}));
        for (const QString &name : typed + QStringList{estateName})
            EXPECT_TRUE(text.contains("'" + name + "'")) << name.toStdString();
    }

    // The backup before an import: a condominium of another installation is added.
    auto other = f.open(QStringLiteral("other"));
    const qint64 foreignId = f.addEstate(QStringLiteral("Idegen ház"), other.get());
    const QString foreignDb = f.dbOf(foreignId, other.get());
    const QString foreignFile = f.file(QStringLiteral("idegen.Omnar"));
    ASSERT_EQ(PartialExportToFile(InstallationDumpSource(*other), foreignFile, {foreignDb}), QString());
    DeleteEstate(*other, foreignId);
    EXPECT_EQ(ImportDatabase(*f.dm, foreignFile, Adding(), [](QList<DumpEstate> &) { return true; }, BoxConversation()),
              ImportOutcome::Imported);
    EXPECT_EQ(boxes.texts(), QStringList({kImported}));
    const DumpReading backup = ReadDump(LoadTextFile(f.file(QLatin1String(kBackupBeforeImport))));
    EXPECT_EQ(backup.fault, QString());
    EXPECT_EQ(sorted(backup.listedDatabases()), sorted({db1, db2}));

    // The whole export loaded back over the installation (as a backup is after a failed import).
    f.exec(db1, QStringLiteral("DELETE FROM partner WHERE partner_kod = 'kezzel'"));
    QString refusal;
    ASSERT_TRUE(RestoreBackup(*f.dm, whole, {foreignDb}, refusal)) << refusal.toStdString();
    EXPECT_EQ(typedBack(), typed);
    EXPECT_EQ(ListRows(*f.dm), QStringList({QStringLiteral("%1|Fő utca 1.|%2|-|-").arg(id1).arg(db1),
                                            QStringLiteral("%1|%2|%3|-|-").arg(id2).arg(estateName, db2)}));
    EXPECT_EQ(f.dm->ListDatabaseNames().size(), 3);
    EXPECT_EQ(db::Scalar(f.scratch.server(), QStringLiteral("SELECT ertek FROM %1.common_param").arg(db1)).toString(), "9.9.9.9");
    EXPECT_FALSE(f.exists(foreignDb));

    // The backup before "Adatbázis törlése".
    boxes.clear();
    boxes.answer(DlgButton::Yes);
    EXPECT_EQ(EraseAllDatabases(*f.dm), EraseOutcome::Erased);
    EXPECT_EQ(ReadDump(LoadTextFile(f.file(QLatin1String(kBackupBeforeDelete)))).fault, QString());
}

// Database names with capitals, from the parameter file or the command line, name the databases
// the server keeps in lower case: every export, the backups before an import and before
// "Adatbázis törlése" included, is made and loads back, replacing or adding, and the list of
// condominiums comes back as it was spelled.
TEST(DatabaseDump, NamesWithCapitalsAreSavedAndLoadedBack)
{
    const struct {
        const char *what;
        const char *common;
        const char *other; // the installation a condominium is added to
        const char *prefix;
    } cases[] = {
        {"the common database's name", "ThKozos", "MasikKozos", "_haz_"},
        {"a condominium's database", "kozos", "masik", "_Haz_"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DumpInstallation f(QString::fromLatin1(c.common));
        MessageRecorder boxes;
        f.dm->params.estateDbPrefix = QString::fromLatin1(c.prefix);
        const qint64 id1 = f.addEstate(QStringLiteral("Fő utca 1."));
        const qint64 id2 = f.addEstate(QStringLiteral("Kis utca 2."));
        const QString db1 = f.dbOf(id1);
        const QString db2 = f.dbOf(id2);
        ASSERT_NE(db1, db1.toLower());
        f.exec(db1, QStringLiteral("INSERT INTO partner (partner_nev, partner_kod) VALUES ('Kis Éva', 'y')"));
        const auto estateBefore = f.checksums(db1.toLower());
        const auto commonBefore = f.checksums(f.dm->params.commonDbName.toLower());

        const QString whole = f.file(QStringLiteral("minden.Omnar"));
        ASSERT_EQ(ExportToFile(InstallationDumpSource(*f.dm), whole), QString());
        const DumpReading reading = ReadDump(LoadTextFile(whole));
        EXPECT_EQ(reading.fault, QString());
        EXPECT_EQ(reading.sectionNames(), QStringList({db1, db2, "____common____"}));
        EXPECT_EQ(reading.listedDatabases(), QStringList({db1, db2}));

        // Replacing: the dumped rows and the list as it was spelled, after the backup was taken.
        f.exec(db1, QStringLiteral("DELETE FROM partner WHERE partner_kod = 'y'"));
        boxes.answer(DlgButton::Yes);
        EXPECT_EQ(ImportDatabase(*f.dm, whole, Replacing(), {}, BoxConversation()), ImportOutcome::Imported);
        EXPECT_EQ(boxes.texts(), QStringList({kReplaceQuestion, kImported}));
        EXPECT_EQ(f.checksums(db1.toLower()), estateBefore);
        EXPECT_EQ(f.checksums(f.dm->params.commonDbName.toLower()), commonBefore);
        EXPECT_EQ(ReadDump(LoadTextFile(f.file(QLatin1String(kBackupBeforeImport)))).sectionNames(),
                  QStringList({db1, db2, "____common____"}));

        // Adding a condominium to another installation, and adding it again over itself.
        const QString part = f.file(QStringLiteral("resz.Omnar"));
        ASSERT_EQ(PartialExportToFile(InstallationDumpSource(*f.dm), part, {db1}), QString());
        DeleteEstate(*f.dm, id1);
        auto other = f.open(QString::fromLatin1(c.other));
        const auto chooseAll = [](QList<DumpEstate> &) { return true; };
        for (int round = 0; round < 2; ++round) {
            boxes.clear();
            EXPECT_EQ(ImportDatabase(*other, part, Adding(), chooseAll, BoxConversation()), ImportOutcome::Imported);
            EXPECT_EQ(boxes.texts(), QStringList({kImported}));
            EXPECT_EQ(f.checksums(db1.toLower()), estateBefore);
            EXPECT_EQ(other->ListDatabaseNames(), QStringList({db1, other->params.commonDbName}));
        }

        // "Adatbázis törlése" saves first.
        boxes.clear();
        boxes.answer(DlgButton::Yes);
        EXPECT_EQ(EraseAllDatabases(*other), EraseOutcome::Erased);
        EXPECT_EQ(ReadDump(LoadTextFile(f.file(QLatin1String(kBackupBeforeDelete)))).sectionNames(),
                  QStringList({db1, "____common____"}));
        EXPECT_FALSE(f.exists(db1));
    }
}

// "Adatbázis törlése": "Nem" changes nothing; "Igen" saves everything, then drops it.
TEST(DatabaseErase, AsksSavesAndDrops)
{
    DumpInstallation f;
    MessageRecorder boxes;
    const QString db1 = f.dbOf(f.addEstate(QStringLiteral("Fő utca 1.")));
    const QString db2 = f.dbOf(f.addEstate(QStringLiteral("Kis utca 2.")));
    const QString backup = f.file(QStringLiteral("AUTOSAVE_BEFORE_DELETE.Omnar"));
    const QString question = QStringLiteral("Az adatbázis törlődni fog. Folytatja?");

    boxes.answer(DlgButton::No);
    EXPECT_EQ(EraseAllDatabases(*f.dm), EraseOutcome::Declined);
    EXPECT_EQ(boxes.texts(), QStringList({question}));
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_TRUE(f.exists(db1) && f.exists(db2) && f.exists(f.dm->params.commonDbName));

    boxes.clear();
    boxes.answer(DlgButton::Yes);
    EXPECT_EQ(EraseAllDatabases(*f.dm), EraseOutcome::Erased);
    EXPECT_EQ(boxes.texts(), QStringList({question, "Az adatbázis sikeresen törlődött! A program most kilép."}));
    EXPECT_EQ(boxes.shown().last().style, MessageRequest::Style::Plain);
    EXPECT_FALSE(f.exists(db1) || f.exists(db2) || f.exists(f.dm->params.commonDbName));
    EXPECT_EQ(ReadDump(LoadTextFile(backup)).sectionNames(), QStringList({db1, db2, "____common____"}));
}

// Deleting a condominium, deleting every database and replacing them from a file leave alone,
// whatever the list says, the server's own databases, the configuration and common databases,
// and a database the list gives to two condominiums: nothing is dropped or saved, and the
// message names the database. Such a row does not hinder deleting another condominium.
TEST(DatabaseErase, NeverDropsADatabaseThatIsNotOneCondominiumsOwn)
{
    DumpInstallation f;
    MessageRecorder boxes;
    const qint64 id = f.addEstate(QStringLiteral("Fő utca 1."));
    const QString db1 = f.dbOf(id);
    const QString common = f.dm->params.commonDbName;
    const QString config = f.work.configDbName();
    const QString notOne = QStringLiteral("A(z) %1 adatbázis nem egy ház adatbázisa, nem törölhető!");
    const QString twice = QStringLiteral("A(z) %1 adatbázis több házhoz is tartozik, nem törölhető!");
    const QString backup = f.file(QStringLiteral("AUTOSAVE_BEFORE_DELETE.Omnar"));
    const QSqlDatabase list = f.dm->connection(TdmPartner::dbCommon);
    const qint64 wrong = id + 1;
    const QString good = f.file(QStringLiteral("minden.Omnar"));
    ASSERT_EQ(ExportToFile(InstallationDumpSource(*f.dm), good), QString());

    for (const QString &target : {QStringLiteral("mysql"), QStringLiteral("information_schema"), QStringLiteral("performance_schema"),
                                  QStringLiteral("sys"), QStringLiteral("MySQL"), config, common, db1}) {
        SCOPED_TRACE(target.toStdString());
        db::Exec(list, QStringLiteral("INSERT INTO hazak (haz_id, haz_nev, haz_section_nev) VALUES (?, 'Rossz', ?)"), {wrong, target});
        const QString message = (target == db1 ? twice : notOne).arg(target);
        const auto state = [&] { return QList<QMap<QString, QString>>{f.checksums(db1), f.checksums(config), f.checksums(common)}; };
        const auto before = state();
        const bool existed = f.exists(target);

        try {
            DeleteEstate(*f.dm, wrong);
            ADD_FAILURE() << "deleted";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.message(), message);
        }
        if (target == db1)
            EXPECT_THROW(DeleteEstate(*f.dm, id), db::DbError);
        boxes.clear();
        boxes.answer(DlgButton::Yes);
        EXPECT_EQ(EraseAllDatabases(*f.dm), EraseOutcome::Failed);
        EXPECT_EQ(boxes.texts(), QStringList({kEraseQuestion, message}));
        EXPECT_FALSE(QFile::exists(backup));
        EXPECT_THROW(f.dm->DropAllDatabases(), db::DbError);
        // Replacing everything from a file drops every listed database first.
        boxes.clear();
        EXPECT_EQ(ImportDatabase(*f.dm, good, Replacing(), {}, BoxConversation()), ImportOutcome::NotStarted);
        EXPECT_EQ(boxes.texts(), QStringList({message}));
        EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("AUTOSAVE_BEFORE_IMPORT.Omnar"))));

        EXPECT_EQ(f.exists(target), existed);
        EXPECT_EQ(state(), before);

        const qint64 other = wrong + 1;
        const QString otherDb = f.dbOf(other);
        db::Exec(f.scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(otherDb)));
        db::Exec(list, QStringLiteral("INSERT INTO hazak (haz_id, haz_nev, haz_section_nev) VALUES (?, 'Másik', ?)"), {other, otherDb});
        EXPECT_NO_THROW(DeleteEstate(*f.dm, other));
        EXPECT_FALSE(f.exists(otherDb));
        EXPECT_EQ(db::Scalar(list, QStringLiteral("SELECT COUNT(*) FROM hazak WHERE haz_id = ?"), {other}).toInt(), 0);
        db::Exec(list, QStringLiteral("DELETE FROM hazak WHERE haz_id = ?"), {wrong});
        db::Exec(f.scratch.server(), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(db::QuoteName(otherDb)));
    }
}

// The account of a load may make, fill and drop its own databases and update the list of
// condominiums, and nothing else; it is gone when the load is over.
TEST(LoadAccount, HasRightsOnItsDatabasesOnly)
{
    ScratchDatabases scratch;
    const QString mine = scratch.name(QStringLiteral("a_b"));
    const QString lookalike = scratch.name(QStringLiteral("aXb")); // matches `a_b` where "_" is a wildcard
    const QString other = scratch.name(QStringLiteral("other"));
    const QString common = scratch.name(QStringLiteral("common"));
    const QSqlDatabase root = scratch.server();
    db::Exec(root, QStringLiteral("CREATE DATABASE `%1`").arg(other));
    db::Exec(root, QStringLiteral("CREATE TABLE `%1`.t (a int)").arg(other));
    db::Exec(root, QStringLiteral("CREATE DATABASE `%1`").arg(common));
    db::Exec(root, QStringLiteral("CREATE TABLE `%1`.hazak (haz_id int PRIMARY KEY, haz_nev varchar(80))").arg(common));
    db::Exec(root, QStringLiteral("CREATE TABLE `%1`.common_param (a int)").arg(common));
    const QString name = LoadAccount::AccountName(common);
    const auto Named = [&](QString sql) {
        return sql.replace("{mine}", mine).replace("{other}", other).replace("{lookalike}", lookalike).replace("{common}", common);
    };
    const auto accounts = [&] {
        return db::Scalar(root, QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = ?"), {name}).toInt();
    };
    {
        const LoadAccount account(TestServerSettings(), common, LoadTargets{{mine}, common});
        ASSERT_TRUE(account.madeForTheLoad());
        EXPECT_EQ(account.settings().user, name);
        EXPECT_NE(account.settings().password, TestServerSettings().password);
        EXPECT_EQ(accounts(), 1);
        QSqlDatabase as = db::Connect(QStringLiteral("load_account_test"), account.settings());
        for (const QString &sql : {QStringLiteral("CREATE DATABASE `{mine}`"), QStringLiteral("CREATE TABLE `{mine}`.t (a int)"),
                                   QStringLiteral("ALTER TABLE `{mine}`.t DISABLE KEYS"), QStringLiteral("LOCK TABLES `{mine}`.t WRITE"),
                                   QStringLiteral("INSERT INTO `{mine}`.t VALUES (1)"), QStringLiteral("UNLOCK TABLES"),
                                   QStringLiteral("DROP DATABASE `{mine}`"), QStringLiteral("CREATE DATABASE `{mine}`"),
                                   QStringLiteral("REPLACE INTO `{common}`.hazak VALUES (1, 'x')")}) {
            SCOPED_TRACE(sql.toStdString());
            EXPECT_NO_THROW(db::Exec(as, Named(sql)));
        }
        for (const QString &sql : {QStringLiteral("DROP DATABASE `{other}`"), QStringLiteral("CREATE DATABASE `{lookalike}`"),
                                   QStringLiteral("SELECT * FROM `{other}`.t"), QStringLiteral("DROP TABLE `{common}`.hazak"),
                                   QStringLiteral("SELECT * FROM `{common}`.common_param"), QStringLiteral("CREATE USER 'omnar_x'@'%'"),
                                   QStringLiteral("SET GLOBAL general_log = 1"),
                                   QStringLiteral("CREATE TRIGGER `{mine}`.tr AFTER INSERT ON `{mine}`.t FOR EACH ROW SET @a = 1"),
                                   QStringLiteral("CREATE EVENT `{mine}`.e ON SCHEDULE EVERY 1 DAY DO SET @a = 1"),
                                   QStringLiteral("SELECT 1 INTO OUTFILE '/tmp/omnar_load_account_test'")}) {
            SCOPED_TRACE(sql.toStdString());
            EXPECT_THROW(db::Exec(as, Named(sql)), db::DbError);
        }
        // No right on the server as a whole.
        const QString grants = db::Scalar(as, QStringLiteral("SELECT GROUP_CONCAT(PRIVILEGE_TYPE) FROM information_schema.USER_PRIVILEGES"))
                                   .toString();
        EXPECT_EQ(grants, QStringLiteral("USAGE"));
        as = QSqlDatabase();
        db::Drop(QStringLiteral("load_account_test"));
    }
    EXPECT_EQ(accounts(), 0);
    EXPECT_FALSE(db::DatabaseExists(root, lookalike));
}


namespace {

// The tests' helper program (dump_restore_helper) run with arguments, a stand-in for the server's
// tool `tool` first on its PATH: the stand-in tells its process id and first argument, and waits
// in place of doing its work until it is killed.
class HelperWithWaitingTool {
public:
    HelperWithWaitingTool(const QString &tool, const QStringList &arguments)
        : m_toolRun(m_tools.filePath(QStringLiteral("tool.run")))
    {
        const QString path = m_tools.filePath(tool);
        WriteFile(path, "#!/bin/sh\necho $$ \"$1\" > \"$OMNAR_TEST_TOOL_RUN.tmp\"\nmv \"$OMNAR_TEST_TOOL_RUN.tmp\" \"$OMNAR_TEST_TOOL_RUN\"\n"
                        "exec sleep 600\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), m_tools.path() + ':' + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("OMNAR_TEST_TOOL_RUN"), m_toolRun);
        m_program.setProcessEnvironment(env);
        m_program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/dump_restore_helper"), arguments);
    }
    ~HelperWithWaitingTool() { kill(); }

    // Waits until the stand-in runs; its process id and first argument, or nothing (with the
    // helper's messages in the failure) when the helper ended first.
    QList<QByteArray> toolRun()
    {
        EXPECT_TRUE(m_program.waitForStarted());
        EXPECT_TRUE(WaitUntil([&] { return QFile::exists(m_toolRun) || m_program.state() == QProcess::NotRunning; }, 120000));
        if (!QFile::exists(m_toolRun)) {
            ADD_FAILURE() << m_program.readAllStandardError().toStdString();
            return {};
        }
        const QList<QByteArray> run = ReadFile(m_toolRun).trimmed().split(' ');
        m_tool = run.value(0).toLongLong();
        return run;
    }

    // Kills the helper as a user's kill would; the stand-in must end with it.
    void kill()
    {
        if (m_program.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(m_program.processId()), SIGKILL);
            m_program.waitForFinished();
        }
        if (m_tool <= 0)
            return;
        EXPECT_TRUE(WaitUntil([&] { return ProcessEnded(m_tool); }, 30000)) << "the tool runs on";
        if (!ProcessEnded(m_tool))
            ::kill(static_cast<pid_t>(m_tool), SIGKILL);
        m_tool = 0;
    }

private:
    QTemporaryDir m_tools;
    QString m_toolRun;
    QProcess m_program;
    qint64 m_tool = 0;
};

} // namespace

// The program killed while a replacing import loads: the next start finds the import unfinished,
// offers the backup and brings the books back.
TEST(DatabaseDump, KilledImportIsOfferedItsBackupAtTheNextStart)
{
    DumpInstallation f;
    MessageRecorder boxes;
    const qint64 id = f.addEstate(QStringLiteral("Fő utca 1."));
    const QString db1 = f.dbOf(id);
    f.exec(db1, QStringLiteral("INSERT INTO partner (partner_nev) VALUES ('Kis Éva')"));
    const QString file = f.file(QStringLiteral("minden.Omnar"));
    ASSERT_EQ(ExportToFile(InstallationDumpSource(*f.dm), file), QString());
    const auto estateBefore = f.checksums(db1);
    const auto commonBefore = f.checksums(f.dm->params.commonDbName);
    const QString mark = f.file(QStringLiteral("IMPORT_UNFINISHED.ini"));
    const QString ask = QStringLiteral("Az előző adatbázis importálás nem fejeződött be, az adatbázis hiányos lehet!\r\n"
                                       "Betölti az importálás előtt készült biztonsági mentést (AUTOSAVE_BEFORE_IMPORT.Omnar)?");

    // The program stops at the load's first statement of the condominium, as if it were killed
    // while the server works on that.
    QTemporaryDir stops;
    const QString stopped = stops.filePath(QStringLiteral("stopped"));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMNAR_TEST_STOP_AT"), QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1`").arg(db1));
    env.insert(QStringLiteral("OMNAR_TEST_STOPPED"), stopped);
    program.setProcessEnvironment(env);
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/dump_restore_helper"),
                  {f.work.path(), f.dm->params.commonDbName, file});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(stopped) || program.state() == QProcess::NotRunning; }, 120000));
    ASSERT_TRUE(QFile::exists(stopped)) << program.readAllStandardError().toStdString();

    // The databases are dropped by now and the import is marked; no file holds the books for a
    // tool to load.
    EXPECT_TRUE(QFile::exists(mark));
    EXPECT_FALSE(f.exists(db1));
    EXPECT_EQ(QDir(f.work.path()).entryList({QStringLiteral("*.sql"), QStringLiteral("*.SQL")}, QDir::Files), QStringList());
    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    program.waitForFinished();
    const auto loadAccounts = [&] {
        return db::Scalar(f.scratch.server(), QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = ?"),
                          {LoadAccount::AccountName(f.dm->params.commonDbName)})
            .toInt();
    };
    EXPECT_EQ(loadAccounts(), 1); // left by the killed program

    // The next start: "Nem" keeps things as they are and forgets the mark.
    auto next = f.work.dataModule();
    next->ConnectToCommonRootOrExit();
    const QByteArray markText = ReadFile(mark);
    boxes.answer(DlgButton::No);
    EXPECT_EQ(CheckUnfinishedImport(*next), UnfinishedImportOutcome::Declined);
    EXPECT_EQ(boxes.texts(), QStringList({ask}));
    EXPECT_FALSE(QFile::exists(mark));
    EXPECT_EQ(CheckUnfinishedImport(*next), UnfinishedImportOutcome::None);

    // "Igen" loads the backup: the books are whole again, and the load's leftovers are gone.
    ASSERT_TRUE(WriteFile(mark, markText));
    boxes.clear();
    boxes.answer(DlgButton::Yes);
    EXPECT_EQ(CheckUnfinishedImport(*next), UnfinishedImportOutcome::Restored);
    EXPECT_EQ(boxes.texts(), QStringList({ask, QStringLiteral("A biztonsági mentés betöltése sikeresen megtörtént!")}));
    EXPECT_EQ(f.checksums(db1), estateBefore);
    EXPECT_EQ(f.checksums(f.dm->params.commonDbName), commonBefore);
    EXPECT_FALSE(QFile::exists(mark));
    EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("IMPORT.SQL"))));
    EXPECT_EQ(loadAccounts(), 0);
    EXPECT_EQ(next->ListDatabaseNames(), QStringList({db1, f.dm->params.commonDbName}));

    // A mark naming something that is no identifier: it is passed over, not dropped.
    const QString odd = f.scratch.name(QStringLiteral("x")) + QStringLiteral("-y");
    db::Exec(f.scratch.server(), QStringLiteral("CREATE DATABASE `%1`").arg(odd));
    ASSERT_TRUE(WriteFile(mark, "[import]\r\nnew_databases=" + odd.toUtf8() + ",`" + odd.toUtf8() + "`\r\n"));
    boxes.clear();
    boxes.answer(DlgButton::Yes);
    EXPECT_EQ(CheckUnfinishedImport(*next), UnfinishedImportOutcome::Restored);
    EXPECT_TRUE(f.exists(odd));
    db::Exec(f.scratch.server(), QStringLiteral("DROP DATABASE `%1`").arg(odd));
    EXPECT_EQ(f.checksums(db1), estateBefore);

    // A mark naming the configuration database, or a backup holding it: nothing is dropped or
    // loaded, and the backup and the mark stay.
    const QString config = f.work.configDbName();
    const QString backup = f.file(QStringLiteral("AUTOSAVE_BEFORE_IMPORT.Omnar"));
    const QByteArray backupText = ReadFile(backup);
    db::Exec(f.scratch.server(), QStringLiteral("CREATE DATABASE IF NOT EXISTS %1").arg(db::QuoteName(config)));
    f.exec(config, QStringLiteral("CREATE TABLE beallitas (nev varchar(20))"));
    f.exec(config, QStringLiteral("INSERT INTO beallitas VALUES ('megmarad')"));
    const auto configBefore = f.checksums(config);
    MiniDump configSection;
    configSection.estateDbs = {config};
    const struct {
        const char *what;
        QByteArray mark, backup;
    } refused[] = {
        {"the configuration database in the mark", "[import]\r\nnew_databases=" + config.toUpper().toUtf8() + "\r\n", backupText},
        {"the configuration database in the backup", "[import]\r\nnew_databases=\r\n", configSection.text().toUtf8()},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFile(mark, c.mark));
        ASSERT_TRUE(WriteFile(backup, c.backup));
        boxes.clear();
        boxes.answer(DlgButton::Yes);
        EXPECT_EQ(CheckUnfinishedImport(*next), UnfinishedImportOutcome::Failed);
        ASSERT_EQ(boxes.texts().size(), 2);
        EXPECT_EQ(boxes.texts()[1], "Nem sikerült betölteni a biztonsági mentést: " + backup + "\r\nA(z) "
                                        + (c.backup == backupText ? config.toUpper() : config)
                                        + " adatbázis nem egy ház adatbázisa, nem törölhető!");
        EXPECT_EQ(f.checksums(config), configBefore);
        EXPECT_EQ(ReadFile(backup), c.backup);
        EXPECT_TRUE(QFile::exists(mark));
    }
    ASSERT_TRUE(WriteFile(backup, backupText));
    EXPECT_EQ(f.checksums(db1), estateBefore);

    // A mark whose backup is gone: told once, and the mark goes.
    ASSERT_TRUE(WriteFile(mark, markText));
    ASSERT_TRUE(QFile::remove(f.file(QStringLiteral("AUTOSAVE_BEFORE_IMPORT.Omnar"))));
    boxes.clear();
    EXPECT_EQ(CheckUnfinishedImport(*next), UnfinishedImportOutcome::Failed);
    EXPECT_EQ(boxes.texts(), QStringList({"Az előző adatbázis importálás nem fejeződött be, és a biztonsági mentés nem található: "
                                          + f.file(QStringLiteral("AUTOSAVE_BEFORE_IMPORT.Omnar"))}));
    EXPECT_FALSE(QFile::exists(mark));
    EXPECT_EQ(CheckUnfinishedImport(*next), UnfinishedImportOutcome::None);
    EXPECT_EQ(boxes.texts().size(), 1);
}

// The export's target is checked before the dump, and every fault is told in Hungarian, naming
// the path; so is an import of a file that is not there or of a folder.
TEST(DatabaseDump, TargetsAreToldInHungarian)
{
    DumpInstallation f;
    MessageRecorder boxes;
    const QString db1 = f.dbOf(f.addEstate(QStringLiteral("Fő utca 1.")));
    QTemporaryDir open;
    const QString readOnly = MakeReadOnlyFolder(open.path(), QStringLiteral("csak_olvashato"));
    ASSERT_FALSE(readOnly.isEmpty());
    const QString folder = f.file(QStringLiteral("mappa.Omnar"));
    ASSERT_TRUE(QDir().mkpath(folder));

    const struct {
        const char *what;
        QString target;
        QString told;
        bool withoutRights = false;
    } cases[] = {
        {"a missing folder", f.file(QStringLiteral("nincs/x.Omnar")),
         "A mentés helye, a(z) " + f.file(QStringLiteral("nincs")) + " mappa nem létezik!"},
        {"a file as the folder", f.file(QStringLiteral("jo.Omnar/x.Omnar")),
         "A mentés helye, a(z) " + f.file(QStringLiteral("jo.Omnar")) + " mappa nem létezik!"},
        {"a folder", f.work.path(), "A(z) " + f.work.path() + " egy mappa, nem file: adjon meg egy file nevet a mentésnek!"},
        {"a folder of a dump's name", folder, "A(z) " + folder + " egy mappa, nem file: adjon meg egy file nevet a mentésnek!"},
        {"a folder without write rights", readOnly + QStringLiteral("/x.Omnar"),
         "Nincs írási jogosultsága a(z) " + readOnly + " mappához!", true},
    };
    ASSERT_EQ(ExportToFile(InstallationDumpSource(*f.dm), f.file(QStringLiteral("jo.Omnar"))), QString());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<FilesAsAnotherUser> without;
        if (c.withoutRights)
            without.emplace();
        EXPECT_EQ(ExportTargetRefusal(c.target), c.withoutRights ? QString() : c.told);
        EXPECT_EQ(ExportToFile(InstallationDumpSource(*f.dm), c.target), c.told);
        EXPECT_EQ(PartialExportToFile(InstallationDumpSource(*f.dm), c.target, {db1}), c.told);
    }
    EXPECT_EQ(QDir(readOnly).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(ExportTemporaries(f.work.path()), QStringList());

    EXPECT_EQ(ImportDatabase(*f.dm, folder, Replacing(), {}, BoxConversation()), ImportOutcome::NotStarted);
    EXPECT_EQ(boxes.texts(), QStringList({"Nem sikerült betölteni adatbázist: " + folder + " Hiba: Ez egy mappa, nem file: " + folder}));
}

// An export's temporary files never outlive it: a failed export removes its own, and what a
// killed one left goes with the next export into that folder or with the next start, which
// finds the folder in the working folder's record; a running export's file stays, whoever looks.
TEST(DatabaseDump, NoTemporaryIsLeftBehind)
{
    DumpInstallation f;
    MessageRecorder boxes;
    f.addEstate(QStringLiteral("Fő utca 1."));
    QTemporaryDir chosen; // a folder of the user's choice
    const QString target = chosen.filePath(QStringLiteral("mentes.Omnar"));

    // One as a killed export leaves it: private, unlocked.
    const QString left = chosen.filePath(QStringLiteral(".omnar-dump-Ab12Cd"));
    ASSERT_TRUE(WriteFile(left, "/*!40000 DROP DATABASE IF EXISTS `x`*/;\n"));
    ASSERT_TRUE(QFile::setPermissions(left, kOwnerReadWrite));
    ASSERT_EQ(ExportToFile(InstallationDumpSource(*f.dm), target), QString());
    EXPECT_EQ(ExportTemporaries(chosen.path()), QStringList());
    EXPECT_EQ(FileMode(target), 0600);

    // An export in a program of its own, whose dump tool waits.
    HelperWithWaitingTool program(QStringLiteral("mariadb-dump"), {QStringLiteral("export"), f.work.path(), f.dm->params.commonDbName,
                                                                   chosen.filePath(QStringLiteral("masik.Omnar"))});
    ASSERT_FALSE(program.toolRun().isEmpty());
    const QStringList running = ExportTemporaries(chosen.path());
    ASSERT_EQ(running.size(), 1);
    EXPECT_EQ(FileMode(chosen.filePath(running[0])), 0600);

    // While it runs, neither another export into the folder nor a start takes its file.
    ASSERT_EQ(ExportToFile(InstallationDumpSource(*f.dm), target), QString());
    auto next = f.work.dataModule();
    next->ConnectToCommonRootOrExit();
    EXPECT_EQ(CheckUnfinishedImport(*next), UnfinishedImportOutcome::None);
    EXPECT_EQ(ExportTemporaries(chosen.path()), running);

    // Killed: its file stays, and the next start removes it.
    program.kill();
    EXPECT_EQ(ExportTemporaries(chosen.path()), running);
    EXPECT_TRUE(ReadFile(f.file(QLatin1String(kExportFolders))).contains(QFile::encodeName(QFileInfo(chosen.path()).canonicalFilePath())));
    EXPECT_EQ(CheckUnfinishedImport(*next), UnfinishedImportOutcome::None);
    EXPECT_EQ(ExportTemporaries(chosen.path()), QStringList());
    EXPECT_FALSE(ReadFile(f.file(QLatin1String(kExportFolders))).contains(QFile::encodeName(QFileInfo(chosen.path()).canonicalFilePath())));
    EXPECT_EQ(boxes.texts(), QStringList());

    // An export that cannot put its file in the target's place (a folder took the name meanwhile)
    // removes its files; so does one whose dump tool fails (FailedExportLeavesTheOldFile) or whose
    // read-back refuses (AFileTheImportWouldRefuseIsNoExport).
    const QString taken = chosen.filePath(QStringLiteral("elvett.Omnar"));
    const auto takeTheName = [&] {
        if (!ExportTemporaries(chosen.path()).isEmpty())
            QDir().mkpath(taken + QStringLiteral("/benne"));
    };
    EXPECT_EQ(ExportToFile(InstallationDumpSource(*f.dm), taken, takeTheName),
              QStringLiteral("Nem sikerült a(z) %1 file írása: ez egy mappa").arg(taken));
    EXPECT_EQ(ExportTemporaries(chosen.path()), QStringList());
}
