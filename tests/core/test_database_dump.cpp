#include "core/dump/DatabaseDump.h"
#include "core/dump/DatabaseErase.h"
#include "core/dump/DatabaseImport.h"
#include "core/dump/LoadAccount.h"
#include "core/dump/UnfinishedImport.h"
#include "core/platform/FileUtils.h"
#include "core/ui/DumpBoxes.h"
#include "tests/core/DumpFixtures.h"
#include "tests/core/DumpInstallation.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QProcess>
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
    EXPECT_EQ(DumpSectionNames(text).last(), QStringLiteral("____common____"));

    // Changes after the dump: rows gone, a new condominium.
    f.exec(db1, QStringLiteral("DELETE FROM partner WHERE partner_kod = 'y'"));
    const qint64 second = f.addEstate(QStringLiteral("Új ház"));
    const QString db2 = f.dbOf(second);
    ASSERT_TRUE(f.exists(db2));

    boxes.answer(DlgButton::Yes);
    ImportOptions traced = Replacing();
    traced.traceDir = f.file(QStringLiteral("dmp/"));
    EXPECT_EQ(ImportDatabase(*f.dm, file, traced, {}, BoxConversation()), ImportOutcome::Imported);
    EXPECT_EQ(boxes.texts(), QStringList({kReplaceQuestion, kImported}));
    EXPECT_EQ(f.checksums(db1), estateBefore);
    EXPECT_EQ(f.checksums(f.dm->params.commonDbName), commonBefore);
    EXPECT_FALSE(f.exists(db2));

    // The state before the import was saved, and the load file is gone.
    const QString backup = QString::fromUtf8(ReadFile(f.file(QStringLiteral("AUTOSAVE_BEFORE_IMPORT.Omnar"))));
    EXPECT_TRUE(backup.contains(db2));
    EXPECT_EQ(QFileInfo(f.file(QStringLiteral("AUTOSAVE_BEFORE_IMPORT.Omnar"))).permissions() & kAnyone, kOwnerReadWrite);
    EXPECT_EQ(QFileInfo(f.file(QStringLiteral("dmp"))).permissions() & kAnyone,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("IMPORT.SQL"))));
    EXPECT_TRUE(f.dm->isConnected(TdmPartner::dbCommon));

    // The traces tell the command but never the password.
    const QString trace = QString::fromUtf8(ReadFile(f.file(QStringLiteral("dmp/sql_import_debug.txt"))));
    EXPECT_TRUE(trace.contains(QStringLiteral("\r\nCOMMAND=") + FindTool(QStringLiteral("mariadb")) + QStringLiteral(" --defaults-file=")))
        << trace.toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral("Return code=0\r\nImport ended. Connection follows.\r\n")));
    EXPECT_FALSE(trace.contains(TestServerSettings().password));
    const QString trace2 = QString::fromUtf8(ReadFile(f.file(QStringLiteral("dmp/sql_import_debug2.txt"))));
    EXPECT_TRUE(trace2.endsWith("Start common db.\r\nDelete file: " + f.file(QStringLiteral("IMPORT.SQL")) + "\r\n"));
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
    EXPECT_EQ(DumpSectionNames(text), QStringList({movingDb, "____common____"}));
    ASSERT_EQ(ParseDumpEstates(text).size(), 1);
    EXPECT_EQ(ParseDumpEstates(text)[0].id, moving);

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

    // Unchecking every row cancels without a change.
    boxes.clear();
    EXPECT_EQ(ImportDatabase(*other, file, Adding(), [](QList<DumpEstate> &) { return false; }, BoxConversation()), ImportOutcome::NotStarted);
    EXPECT_TRUE(boxes.texts().isEmpty());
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
        const QString loadError = texts[texts.size() - 2];
        EXPECT_TRUE(loadError.startsWith("Kritikus hiba az adatbázis betöltése közben: " + f.file("IMPORT.SQL") + "\r\nHibakód: 1"))
            << loadError.toStdString();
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
    MiniDump commonListed; // its list names the common database's placeholder as a condominium
    commonListed.hazakRows = {QStringLiteral("(1,'Ház','____common____',NULL,1,NULL)")};

    const struct {
        const char *name;
        QByteArray content; // empty: the file does not exist
        bool overwrite;
        QString message;    // %1: the file
    } cases[] = {
        {"missing", {}, true, "Nem sikerült betölteni adatbázist: %1 Hiba: "},
        {"foreign", "CREATE DATABASE x;", true, "Ez nem Omnar adatbázis: %1"},
        {"old", old.text().toUtf8(), true, "Ez egy nem támogatott, 1.1.3.5 verzió előtti Omnar adatbázis: %1"},
        {"newer", newer.text().toUtf8(), true,
         "Az adatbázis újabb (9.9.9.9) mint a Omnar jelenlegi verziója (" + ProgramVersion() + "). Frissítse a Omnar-et!"},
        {"system database", system.text().toUtf8(), true,
         "Hibás adatbázis: %1 Hiba: A(z) mysql adatbázis már létezik a szerveren, de nem ehhez a telepítéshez tartozik!"},
        {"configuration database", config.text().toUtf8(), true,
         "Hibás adatbázis: %1 Hiba: A(z) " + f.work.configDbName()
             + " adatbázis már létezik a szerveren, de nem ehhez a telepítéshez tartozik!"},
        {"system database in the list", listsSystem.text().toUtf8(), true,
         "Hibás adatbázis: %1 Hiba: A(z) mysql adatbázis már létezik a szerveren, de nem ehhez a telepítéshez tartozik!"},
        {"unsafe name", unsafeRow.text().toUtf8(), false,
         "Hibás adatbázis: %1 Hiba: A(z) 45. sor nem része egy Omnar adatbázis mentésnek: INSERT INTO `hazak` VALUES"},
        {"a condominium of the installation under another identifier", otherId.text().toUtf8(), false,
         clash(f.dbOf(id))},
        {"a condominium without its section", noSection.text().toUtf8(), false,
         clash("src_haz_9")},
        {"two condominiums of one database", twice.text().toUtf8(), false,
         clash("src_haz_1")},
        {"the common database as a condominium", commonListed.text().toUtf8(), false,
         clash("____common____")},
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
        {"a NUL character, where the load tool stops", section,
         QStringLiteral("INSERT INTO `partner` (`partner_nev`) VALUES ('a") + QChar(0) + "b');\r\n"},
        {"a listed database in hexadecimal", list, "INSERT INTO `hazak` (`haz_id`, `haz_nev`, `haz_section_nev`) VALUES (99,'x',0x6D7973716C);\r\n"},
        {"a listed database named by its columns", list,
         "INSERT INTO `hazak` (`haz_id`, `haz_nev`, `haz_section_nev`) VALUES (99,'x','mysql');\r\n", true},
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

    // The program's own export loads, and so does the older dump tool's shape; the load leaves
    // no account behind.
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
    }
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
    EXPECT_EQ(DumpSectionNames(LoadTextFile(backup)), QStringList({db1, db2, "____common____"}));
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

// The program killed while a replacing import loads: the load tool ends with it, and the next
// start finds the import unfinished, offers the backup and brings the books back.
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

    // A load tool that tells its process id and its first argument, and waits in place of loading.
    QTemporaryDir tools;
    const QString toolPid = tools.filePath(QStringLiteral("tool.pid"));
    const QString tool = tools.filePath(QStringLiteral("mariadb"));
    ASSERT_TRUE(WriteFile(tool, "#!/bin/sh\necho $$ \"$1\" > \"$OMNAR_TEST_TOOL_PID.tmp\"\nmv \"$OMNAR_TEST_TOOL_PID.tmp\" \"$OMNAR_TEST_TOOL_PID\"\n"
                                "exec sleep 600\n"));
    ASSERT_TRUE(QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), tools.path() + ':' + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("OMNAR_TEST_TOOL_PID"), toolPid);
    program.setProcessEnvironment(env);
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/dump_restore_helper"),
                  {f.work.path(), f.dm->params.commonDbName, file});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(toolPid) || program.state() == QProcess::NotRunning; }, 120000));
    ASSERT_TRUE(QFile::exists(toolPid)) << program.readAllStandardError().toStdString();
    const QList<QByteArray> toolRun = ReadFile(toolPid).trimmed().split(' '); // its process id and first argument
    const qint64 loader = toolRun.value(0).toLongLong();
    ASSERT_GT(loader, 0);

    // The tool reads its password from a descriptor of an anonymous memory file, which no
    // folder holds and which goes with the last process holding it.
    const QString optionsArgument = QString::fromUtf8(toolRun.value(1));
    ASSERT_TRUE(optionsArgument.startsWith(QStringLiteral("--defaults-file=/proc/self/fd/"))) << optionsArgument.toStdString();
    const QString options = QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(loader).arg(optionsArgument.section('/', -1)));
    EXPECT_TRUE(options.startsWith(QStringLiteral("/memfd:omnar-client"))) << options.toStdString();

    // The databases are dropped by now, and the import is marked.
    EXPECT_TRUE(QFile::exists(mark));
    EXPECT_FALSE(f.exists(db1));
    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    program.waitForFinished();
    EXPECT_TRUE(WaitUntil([&] { return ProcessEnded(loader); }, 30000)) << "the load tool runs on";
    if (!ProcessEnded(loader))
        ::kill(static_cast<pid_t>(loader), SIGKILL);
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
}
