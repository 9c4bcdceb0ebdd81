/*
 * Runs the database upgrade chain against scratch databases built by hand at older versions.
 * TestDb and the Create helpers write the configuration, common and condominium databases. A
 * DataModule from TestWorkDir then runs the upgrade or conversion call, and each test reads the
 * outcome back through information_schema and plain SELECTs. FakeClock records the pauses the
 * steps take, and the tests count these to know how many steps ran. MessageRecorder, StatementLog
 * and WaitRecorder capture the message boxes, the SQL run and the wait window's calls. Versions
 * are stored as text in key/value tables.
 */
#include "core/db/DataModule.h"
#include "core/db/EstateList.h"
#include "core/db/StorageConversion.h"
#include "core/estate/EstateChoice.h"
#include "core/platform/WaitIndicator.h"
#include "core/platform/IniFile.h"
#include "core/platform/ProgramEnd.h"
#include "core/platform/ProgramValues.h"
#include "core/upgrade/Upgrades.h"
#include "core/platform/pswcrypt.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LocalFtpServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDataModule.h"
#include "tests/support/TestFiles.h"

#include "tests/support/QtPrinters.h"
#include "tests/core/OlderBooks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// One database of the test, with a connection of its own.
class TestDb {
public:
    // Creates the database through the scratch server connection, then opens a connection of its
    // own to it. With create false nothing is made, and ConnectTestServer gets an empty database
    // name. Only the connection name is kept, and each call of connection() looks it up again.
    TestDb(const ScratchDatabases &scratch, const QString &name, bool create = true)
        : m_name(name)
    {
        if (create)
            db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
        m_connection = ConnectTestServer(create ? name : QString()).connectionName();
    }
    ~TestDb() { db::Drop(m_connection); }

    const QString &name() const { return m_name; }
    // With open set to false, Qt returns the named connection as it stands without opening it, so
    // the connection made in the constructor is used.
    QSqlDatabase connection() const { return QSqlDatabase::database(m_connection, false); }

    void run(const QStringList &statements) const
    {
        for (const QString &sql : statements)
            db::Exec(connection(), sql);
    }
    QVariant value(const QString &sql, const QVariantList &values = {}) const { return db::Scalar(connection(), sql, values); }
    // Every row as its columns joined by "|", NULL written as "NULL".
    QStringList rows(const QString &sql) const
    {
        QStringList result;
        // NULL is spelled out so that a missing value can be told apart from an empty text in the
        // joined row.
        QSqlQuery query = db::Exec(connection(), sql);
        while (query.next()) {
            QStringList columns;
            for (int i = 0; i < query.record().count(); ++i)
                columns << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
            result << columns.join('|');
        }
        return result;
    }
    QString param(const QString &table, const QString &name) const
    {
        // A missing row and a NULL value give different words: "<missing>" for an invalid result
        // and "NULL" for a null one. This lets expectations tell a key never written from one
        // written without a value.
        const QVariant v = value(QStringLiteral("SELECT bucket_value FROM %1 WHERE bucket_name = ?").arg(table), {name});
        return v.isValid() ? (v.isNull() ? QStringLiteral("NULL") : v.toString()) : QStringLiteral("<missing>");
    }
    bool hasTable(const QString &table) const
    {
        // The schema is matched by the database's own name rather than DATABASE(), so the answer
        // holds whichever database the connection has selected.
        return value(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ?"),
                     {m_name, table})
                   .toInt()
            > 0;
    }

private:
    QString m_name;
    QString m_connection;
};

// Options for tables in the current storage, InnoDB and latin2, which the conversion checks
// expect; kLegacyOptions below makes the older MyISAM ones.
const QString kOptions = QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=latin2");

// A key/value table (config_param, common_param, estate_param) at a version.
void CreateKeyValue(const TestDb &database, const QString &table, const QString &version)
{
    // The auto-increment Id gives the three rows Ids 1 to 3 in this order, with the created row as
    // Id 3. The one version argument fills both version rows.
    database.run({QStringLiteral("CREATE TABLE %1 (Id int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
                                 "bucket_name varchar(50) NOT NULL DEFAULT '', bucket_value varchar(255) NULL)")
                          .arg(table)
                      + kOptions,
                  QStringLiteral("INSERT INTO %1 (bucket_name, bucket_value) VALUES ('Omnar_version', '%2'), "
                                 "('Omnar_database_version', '%2'), ('Omnar_database_created', '2014-02-03 10:00:00')")
                      .arg(table, version)});
}

// The list of condominiums; later columns come with later versions.
const QString kCountColumns = QStringLiteral(", haz_ossz_m2 int NULL, haz_ossz_albetet int NULL, haz_info1 int NULL");
// Each group of later columns stands for the steps that add it. Passing them to CreateHazak makes
// a common database on which those steps have already run.
const QString kExportColumn = QStringLiteral(", haz_last_webexport datetime NULL");
const QString kBalanceColumns = QStringLiteral(", haz_uz_egyenleg int DEFAULT 0, haz_pt_egyenleg int DEFAULT 0");

// haz_torolve marks a deleted condominium. The later columns go in before the closing parenthesis,
// and the table takes the current storage options.
void CreateHazak(const TestDb &common, const QString &laterColumns)
{
    common.run({QStringLiteral("CREATE TABLE hazak (haz_id bigint NOT NULL PRIMARY KEY, haz_nev varchar(80), "
                               "haz_section_nev varchar(30), haz_kktgterhelnap tinyint(3) NOT NULL DEFAULT 15, "
                               "haz_kktgfizhat tinyint(3) NOT NULL DEFAULT 0, haz_kellkeskam tinyint(3) NOT NULL DEFAULT 0, "
                               "haz_torolve timestamp NULL DEFAULT NULL")
                    + laterColumns + ')' + kOptions});
}

// haz_section_nev holds the name of the condominium's own database, and the tests expect the
// upgrades to reach the condominium through it.
void AddEstate(const TestDb &common, qint64 id, const QString &dbName, const QString &name = QStringLiteral("Ház"))
{
    db::Exec(common.connection(), QStringLiteral("INSERT INTO hazak (haz_id, haz_nev, haz_section_nev) VALUES (?, ?, ?)"),
             {id, name, dbName});
}

// The configuration database before step 1.1.3.4: no installation identifier yet.
void CreateOldConfig(const TestDb &config, const QString &version)
{
    // Both users start with an explicit Master flag, Y for the first one; after the upgrade the
    // tests expect both at N.
    CreateKeyValue(config, QStringLiteral("config_param"), version);
    config.run({QStringLiteral("CREATE TABLE users (user_id int NOT NULL AUTO_INCREMENT PRIMARY KEY, UserID char(3) NOT NULL DEFAULT '', "
                               "UserName varchar(20), Omnar_Id char(30), Master char(1) NOT NULL DEFAULT 'N', Options tinyint)")
                    + kOptions,
                QStringLiteral("INSERT INTO users (UserID, UserName, Master) VALUES ('001', 'admin', 'Y'), ('002', 'anna', 'N')")});
}

// Reads the [upgrade] section of the ini file in the work directory. A key that is not there gives
// "<missing>", the same spelling param() uses.
QString Ini(const TestWorkDir &work, const QString &key)
{
    IniFile ini(QDir(work.path()).filePath(QStringLiteral("zirozaz.ini")));
    return ini.hasKey(QStringLiteral("upgrade"), key) ? ini.readString(QStringLiteral("upgrade"), key) : QStringLiteral("<missing>");
}

// Recovers a value the upgrade stored scrambled by passing it as Latin-1 bytes to
// pswcrypt::Unscramble.
QString Unscrambled(const QString &value)
{
    return QString::fromLatin1(pswcrypt::Unscramble(value.toLatin1()));
}

// Counts the recorded pauses of exactly this length. The steps wait for different lengths, so
// counting one length counts one kind of step: 1000 ms for a recorded configuration or condominium
// step, 500 ms in the common cascade, and 2000 ms at the condominium step to 1.1.8.2.
int Pauses(const FakeClock &clock, int ms)
{
    return static_cast<int>(clock.pauses().count(ms));
}

} // namespace

TEST(Versions, CompareAsTextsCharacterByCharacter)
{
    EXPECT_TRUE(VersionLess("1.3.9.6", "1.3.9.7"));
    EXPECT_TRUE(VersionLess("1.3.10.0", "1.3.9.7")); // text order, not numeric
    EXPECT_FALSE(VersionLess("1.3.9.7", "1.3.9.7"));
    EXPECT_TRUE(VersionLess("", "0.0.0.0"));

    // The rows fit StepRuns(stored, step, target) being true when the stored version is below the
    // step and the step is at most the target.
    EXPECT_TRUE(StepRuns("1.1.3.3", "1.1.3.4", "1.3.9.7"));
    EXPECT_TRUE(StepRuns("1.1.3.3", "1.3.9.7", "1.3.9.7")); // up to and including the target
    EXPECT_FALSE(StepRuns("1.1.3.4", "1.1.3.4", "1.3.9.7")); // already done
    EXPECT_FALSE(StepRuns("1.1.3.3", "1.2.0.9", "1.2.0.8")); // beyond the target
    EXPECT_FALSE(StepRuns("1.3.0.0", "1.2.0.9", "1.2.0.9")); // a cascade below the stored version
}

TEST(ConfigUpgrade, StepsRunInOrderToEachTargetAndLeaveTheUpdateServersInZirozazIni)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    FakeClock clock;
    MessageRecorder boxes;
    TestDb config(scratch, work.configDbName());
    CreateOldConfig(config, QStringLiteral("1.1.3.3"));
    auto dm = work.dataModule();
    // The configuration connection has to be made before UpdateConfigDatabase, which works through
    // the DataModule.
    dm->ConnectToConfigDatabaseOrExit(BoxConversation());
    // Step 1.3.9.2 fetches the updater from the servers that step 1.3.7.6 names.
    LocalFtpServer updateServer(QStringLiteral("omnarftp"), QStringLiteral("Tomb4429"));
    ASSERT_TRUE(updateServer.isRunning());
    // These bytes are served under the updater's name. After the last stage, the same bytes must
    // be in the work directory.
    const QByteArray updater = StandInProgram();
    updateServer.put(QStringLiteral("zirozaz"), updater);
    FtpRoutes routes({updateServer.routeFrom(QStringLiteral("ftp4.omnar.example.org")),
                      updateServer.routeFrom(QStringLiteral("ftp3.omnar.example.org"))});

    // Hosts plain; user names and passwords as they unscramble; nullptr: no such key yet.
    struct Stage {
        const char *target;
        // How many steps this stage runs, counted as 1000 ms pauses.
        int steps;
        const char *keys[6]; // FTP_szerver, FTP_username, FTP_jelszo, FTP_szerver2, FTP_username2, FTP_jelszo2
    };
    // The stages add up to 3 + 3 + 2 + 4 = 12 steps. The first stage leaves only the second
    // server's keys; later stages rewrite the hosts and credentials of both servers.
    const Stage stages[] = {
        {"1.2.3.7", 3, {nullptr, nullptr, nullptr, "ftp1.omnar.example.org", "omnarupd", "Xq5Lr0+mNf3V"}},
        {"1.3.4.8", 3, {"ftp3.omnar.example.org", "omnarftp", "Tomb4429", "ftp2.omnar.example.org", "omnarmirror", "Zorkatuvem8HLQ461pd2Rsb"}},
        {"1.3.6.2", 2, {"ftp4.omnar.example.org", "omnarftp", "Tomb4429", "ftp3.omnar.example.org", "omnarftp", "Tomb4429"}},
        {"1.3.9.7", 4, {"ftp4.omnar.example.org", "omnarftp", "Tomb4429", "ftp5.omnar.example.org", "omnarftp", "Tomb4429"}},
    };
    const char *const names[6] = {"FTP_szerver", "FTP_username", "FTP_jelszo", "FTP_szerver2", "FTP_username2", "FTP_jelszo2"};
    for (const Stage &stage : stages) {
        SCOPED_TRACE(stage.target);
        const int before = Pauses(clock, 1000);
        UpdateConfigDatabase(*dm, QString::fromLatin1(stage.target), BoxConversation());
        // The pause counts before and after the call differ by the number of steps this call ran.
        EXPECT_EQ(Pauses(clock, 1000) - before, stage.steps); // one wait per step recorded
        EXPECT_EQ(config.param("config_param", "Omnar_database_version"), stage.target);
        // The program version row always takes the running program's version, while the database
        // version follows the stage's target.
        EXPECT_EQ(config.param("config_param", "Omnar_version"), ProgramVersion());
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(names[i]);
            const QString stored = Ini(work, names[i]);
            if (!stage.keys[i]) {
                EXPECT_EQ(stored, "<missing>");
            } else if (i % 3 == 0) {
                EXPECT_EQ(stored, stage.keys[i]);
            } else {
                EXPECT_NE(stored, stage.keys[i]);
                EXPECT_EQ(Unscrambled(stored), stage.keys[i]);
            }
        }
    }
    EXPECT_EQ(ReadFile(QDir(work.path()).filePath(QStringLiteral("zirozaz"))), updater);
    // The installation identifier is stored as text in config_param and also kept in
    // InstallationId, and the test expects it to be above zero.
    EXPECT_EQ(config.param("config_param", "Omnar_id"), QString::number(dm->InstallationId));
    EXPECT_GT(dm->InstallationId, 0);
    EXPECT_EQ(config.rows("SELECT UserName, Master FROM users ORDER BY user_id"), QStringList({"admin|N", "anna|N"}));
    // No box is shown at any point of the way.
    EXPECT_TRUE(boxes.shown().isEmpty());

    // At the target nothing more runs.
    const int before = Pauses(clock, 1000);
    UpdateConfigDatabase(*dm, ProgramVersion(), BoxConversation());
    EXPECT_EQ(Pauses(clock, 1000), before);
}

TEST(ConfigUpgrade, UsersGetTheirColumnsAndAnExistingInstallationIdStays)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    FakeClock clock;
    TestDb config(scratch, work.configDbName());
    CreateKeyValue(config, "config_param", "1.1.0.7");
    config.run({"INSERT INTO config_param (bucket_name, bucket_value) VALUES ('Omnar_id', '777')",
                "CREATE TABLE users (user_id int NOT NULL AUTO_INCREMENT PRIMARY KEY, UserName varchar(20))" + kOptions,
                "INSERT INTO users (UserName) VALUES ('admin')"});
    auto dm = work.dataModule();
    dm->ConnectToConfigDatabaseOrExit(BoxConversation());
    UpdateConfigDatabase(*dm, "1.1.9.4", BoxConversation());

    // The added user columns take their defaults: NULL for the two nullable ones, N for Master.
    EXPECT_EQ(config.rows("SELECT UserName, Omnar_Id, Master, Options FROM users"), QStringList({"admin|NULL|N|NULL"}));
    // The stored identifier 777 is kept as the only such row, yet the test expects InstallationId
    // to stay -1 after the call.
    EXPECT_EQ(config.rows("SELECT bucket_value FROM config_param WHERE bucket_name = 'Omnar_id'"), QStringList({"777"}));
    EXPECT_EQ(dm->InstallationId, -1);
    EXPECT_EQ(config.param("config_param", "Omnar_database_version"), "1.1.9.4");
    EXPECT_FALSE(QFile::exists(QDir(work.path()).filePath("zirozaz.ini")));
}

// Each case leaves one database either with a version newer than the program or with a version
// that cannot be read. The matching update is expected to show one error box and end the program
// with ProgramEnd, without running any step.
TEST(Upgrades, NewerOrUnreadableDatabaseShowsItsBoxAndEndsTheProgram)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    FakeClock clock;
    TestDb config(scratch, work.configDbName());
    TestDb common(scratch, work.commonDbName());
    TestDb estate(scratch, scratch.name("haz_100001"));
    auto dm = work.dataModule();
    const db::ConnectionSettings server = TestServerSettings();
    // Connection details are appended to the box when a version cannot be read, with lines parted
    // by CR; the database name is added per case.
    const QString where = QStringLiteral("\rHost: localhost\rPort: %1\rusername: root\rdatabase: ").arg(server.port);

    enum Kind { Config, Common, Estate };
    const struct {
        Kind kind;
        const char *table;     // its key/value table, nullptr: none
        const char *version;   // nullptr: no version row
        QString box;
    } cases[] = {
        {Config, "config_param", "1.4.0.0",
         "A konfigurációs adatbázis a Omnar egy újabb verziójával (1.4.0.0) készült. Kérem frissítse a programot!"},
        {Config, "config_param", nullptr, "Nem lehet a konfigurációs adatbázis verziószámát lekérdezni!" + where + config.name()},
        {Common, "common_param", "1.4.0.0", "A közös adatbázis a Omnar egy újabb verziójával (1.4.0.0) készült. Kérem frissítse a programot!"},
        {Common, "common_param", nullptr, "Nem lehet a közös adatbázis verziószámát lekérdezni!" + where + common.name()},
        {Estate, "estate_param", "1.4.0.0", "A ház adatbázis a Omnar egy újabb verziójával (1.4.0.0) készült. Kérem frissítse a programot!"},
        // Neither estate_param nor the legacy parameterek.
        {Estate, nullptr, nullptr, "Kritikus hiba: nem sikerült megnyitni az adatbázist!\r\nAdatbázis: " + estate.name() + "\r\nNév: Első ház"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        const TestDb &target = c.kind == Config ? config : c.kind == Common ? common : estate;
        // All three key/value tables are dropped first, so a table left by an earlier case cannot
        // answer for this one.
        for (const char *table : {"config_param", "common_param", "estate_param"})
            target.run({QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table))});
        if (c.table) {
            // Without a version, the table is still made and then its version row is deleted, so
            // the table exists but holds no version.
            CreateKeyValue(target, c.table, c.version ? c.version : "1.1.0.0");
            if (!c.version)
                target.run({QStringLiteral("DELETE FROM %1 WHERE bucket_name = 'Omnar_database_version'").arg(c.table)});
        }
        MessageRecorder boxes;
        switch (c.kind) {
        case Config:
            dm->ConnectToConfigDatabaseOrExit(BoxConversation());
            // ShowingWhyProgramEnds is expected to let ProgramEnd through after the box is shown.
            EXPECT_THROW(ShowingWhyProgramEnds([&] { UpdateConfigDatabase(*dm, ProgramVersion(), BoxConversation()); }), ProgramEnd);
            break;
        case Common:
            dm->ConnectToCommonDatabaseOrExit();
            EXPECT_THROW(ShowingWhyProgramEnds([&] { UpdateCommonDatabase(*dm, ProgramVersion(), BoxConversation()); }), ProgramEnd);
            break;
        case Estate:
            // The condominium is opened by its identifier, shown name and database name before its
            // update is asked for.
            dm->OpenEstateDatabase("100001", QStringLiteral("Első ház"), estate.name());
            EXPECT_THROW(ShowingWhyProgramEnds([&] { UpdateCurrentEstateDatabase(*dm, DbVersion); }), ProgramEnd);
            break;
        }
        // Every case shows exactly one box, of the error kind.
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, c.box);
        EXPECT_EQ(boxes.shown()[0].kind, mkError);
        if (c.version) {
            EXPECT_EQ(target.param(c.table, "Omnar_database_version"), c.version); // nothing ran
        }
    }
    // No case recorded any pause, so no step ran in any of them.
    EXPECT_TRUE(clock.pauses().isEmpty());
}

TEST(CommonUpgrade, CascadeUpgradesEachLiveEstateOnlyUpToTheStep)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    FakeClock clock;
    MessageRecorder boxes;
    TestDb config(scratch, work.configDbName());
    CreateKeyValue(config, "config_param", ProgramVersion());
    config.run({"INSERT INTO config_param (bucket_name, bucket_value) VALUES ('last_webexport_time', '2025-12-01 08:30:00')"});
    TestDb common(scratch, work.commonDbName());
    CreateKeyValue(common, "common_param", "1.1.5.5");
    CreateHazak(common, {});
    // Already at 1.3.0.0: the cascades' steps 1.1.5.6 and 1.2.0.9 are below it, so nothing runs there.
    TestDb newer(scratch, scratch.name("haz_100001"));
    CreateKeyValue(newer, "estate_param", "1.3.0.0");
    AddEstate(common, 100001, newer.name());
    TestDb older(scratch, scratch.name("haz_100002"));
    CreateKeyValue(older, "estate_param", "1.2.0.8");
    AddEstate(common, 100002, older.name());
    // A deleted condominium is not visited; its database is gone.
    AddEstate(common, 100003, scratch.name("haz_100003"));
    common.run({"UPDATE hazak SET haz_torolve = NOW() WHERE haz_id = 100003"});

    auto dm = work.dataModule();
    dm->ConnectToConfigDatabaseOrExit(BoxConversation());
    dm->ConnectToCommonDatabaseOrExit();
    // Two cascades over two live condominiums give four 500 ms pauses. The two pauses named in the
    // comment below bring the total to six.
    UpdateCommonDatabase(*dm, "1.2.0.9", BoxConversation());

    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(common.param("common_param", "Omnar_database_version"), "1.2.0.9");
    // The three count columns and the export column, four in all, are added by steps up to
    // 1.2.0.9.
    EXPECT_EQ(common.rows("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'hazak' "
                          "AND COLUMN_NAME IN ('haz_ossz_m2', 'haz_ossz_albetet', 'haz_info1', 'haz_last_webexport')"),
              QStringList({"4"}));
    EXPECT_EQ(newer.param("estate_param", "Omnar_database_version"), "1.3.0.0");
    EXPECT_EQ(newer.param("estate_param", "Omnar_version"), "1.3.0.0");
    EXPECT_EQ(older.param("estate_param", "Omnar_database_version"), "1.2.0.9");
    EXPECT_EQ(common.rows("SELECT haz_id, haz_last_webexport FROM hazak ORDER BY haz_id"),
              QStringList({"100001|NULL", "100002|2025-12-01T08:30:00.000", "100003|NULL"}));
    EXPECT_TRUE(dm->currentEstate.db.isEmpty()); // each one is closed again
    // Per cascade: after each of the two condominiums; 1.1.5.6 once more after it is recorded,
    // 1.2.0.9 inside the older condominium's step.
    EXPECT_EQ(Pauses(clock, 500), 6);
}

TEST(CommonUpgrade, BalanceStepReportsAHalfDoneRunAndACascadeFailureAndGoesOn)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    FakeClock clock;
    MessageRecorder boxes;
    TestDb common(scratch, work.commonDbName());
    CreateKeyValue(common, "common_param", "1.3.2.2");
    // The balance columns are already there: an earlier run was cut short.
    CreateHazak(common, kCountColumns + kExportColumn + kBalanceColumns);

    TestDb first(scratch, scratch.name("haz_100001"));
    CreateKeyValue(first, "estate_param", "1.3.2.2");
    // Voucher 2 on account 1 is cancelled, so its 9999 is not counted. The other items give
    // account 1 a total of 500.25 - 100 and account 2 a total of -50.
    first.run({"CREATE TABLE penzeszkozok (penzeszkoz_id int NOT NULL PRIMARY KEY, penzeszkoz_nyito decimal(15,2) NOT NULL DEFAULT 0)" + kOptions,
               "INSERT INTO penzeszkozok VALUES (1, 1000.50), (2, 200)",
               "CREATE TABLE pforgfej (pforgfej_id int NOT NULL PRIMARY KEY, pforgfej_penzeszkoz_id int, "
               "pforgfej_storno timestamp NULL DEFAULT NULL)" + kOptions,
               "INSERT INTO pforgfej VALUES (1, 1, NULL), (2, 1, '2024-05-05 10:00:00'), (3, 2, NULL)",
               "CREATE TABLE pforgtet (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, pforgtet_pforgfej_id int, "
               "pforgtet_osszeg decimal(12,2) NOT NULL DEFAULT 0, pforgtet_szorzo tinyint NOT NULL DEFAULT 1)" + kOptions,
               "INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_osszeg, pforgtet_szorzo) VALUES "
               "(1, 500.25, 1), (1, 100, -1), (2, 9999, 1), (3, 50, -1)"});
    AddEstate(common, 100001, first.name());
    // This database does not exist, so its cascade fails, which raises the second box, and its
    // balances stay at their default of 0.
    AddEstate(common, 100002, scratch.name("haz_100002")); // its database is missing
    TestDb third(scratch, scratch.name("haz_100003"));
    CreateKeyValue(third, "estate_param", "1.3.2.2");
    AddEstate(common, 100003, third.name());

    auto dm = work.dataModule();
    dm->ConnectToCommonDatabaseOrExit();
    UpdateCommonDatabase(*dm, ProgramVersion(), BoxConversation());

    // Both boxes are informational: the first because the balance columns already exist, the
    // second from the failed cascade. The work goes on after each.
    EXPECT_EQ(boxes.texts(), QStringList({"Félbemaradt frissítés(?) (1174). A program a frissíti az adatbázisokat, "
                                          "kérem ne zárja be a programot!!!",
                                          "Hiba a frissités közben (1175) de a munkát folytatjuk!"}));
    for (const MessageRequest &box : boxes.shown())
        EXPECT_EQ(box.kind, mkInformation);
    EXPECT_EQ(common.param("common_param", "Omnar_database_version"), "1.3.2.3");
    EXPECT_EQ(first.param("estate_param", "Omnar_database_version"), "1.3.2.3");
    EXPECT_EQ(third.param("estate_param", "Omnar_database_version"), "1.3.2.2"); // left for its next opening
    // Bank: floor(500.25 - 100) + floor(1000.50), the cancelled voucher left out; cash: floor(-50) + 200.
    EXPECT_EQ(common.rows("SELECT haz_id, haz_uz_egyenleg, haz_pt_egyenleg FROM hazak ORDER BY haz_id"),
              QStringList({"100001|1400|150", "100002|0|0", "100003|0|0"}));
    // No condominium is left open after the cascade.
    EXPECT_TRUE(dm->currentEstate.db.isEmpty());
}

TEST(CommonUpgrade, EarlyEstatesGetGeneratedIdentifiersInDatabaseNameOrder)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    FakeClock clock;
    TestDb common(scratch, work.commonDbName());
    CreateKeyValue(common, "common_param", "1.1.3.4");
    CreateHazak(common, {});
    // Ids 7 and 5 are small and run in the opposite order to their database names; 123456789012 is
    // already large.
    common.run({"INSERT INTO hazak (haz_id, haz_nev, haz_section_nev) VALUES "
                "(7, 'Első', 'thkozos_a'), (5, 'Második', 'thkozos_b'), (123456789012, 'Harmadik', 'thkozos_c')"});

    auto dm = work.dataModule();
    dm->ConnectToCommonDatabaseOrExit();
    UpdateCommonDatabase(*dm, "1.1.3.5", BoxConversation());

    const QStringList rows = common.rows("SELECT haz_id, haz_section_nev FROM hazak ORDER BY haz_section_nev");
    ASSERT_EQ(rows.size(), 3);
    const qint64 a = rows[0].section('|', 0, 0).toLongLong();
    const qint64 b = rows[1].section('|', 0, 0).toLongLong();
    // The new ids are at least 100000, above the range that demo ids take, and they follow the
    // database-name order: thkozos_a gets the smaller id even though it had 7 against 5.
    EXPECT_GE(a, 100000);
    EXPECT_GT(b, a);
    // A large id is kept as it was.
    EXPECT_EQ(rows[2], "123456789012|thkozos_c");
    EXPECT_EQ(common.value("SELECT IS_NULLABLE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ? "
                           "AND TABLE_NAME = 'hazak' AND COLUMN_NAME = 'haz_section_nev'",
                           {common.name()})
                  .toString(),
              "NO");
    EXPECT_EQ(common.param("common_param", "Omnar_database_version"), "1.1.3.5");
}

TEST(EstateList, NewEstateIdCountsHundredthsSinceItsEpochAndNeverRepeats)
{
    // One day, one second and 250 ms after 2015-06-01: hundredths, plus the milliseconds.
    EXPECT_EQ(EstateIdAt(QDateTime(QDate(2015, 6, 2), QTime(0, 0, 1, 250))), 8640125 + 250);
    // Worked numbers: a day is 8 640 000 hundredths and a second is 100. The row above is
    // therefore 8 640 100, plus 25 hundredths for the 250 ms, giving 8 640 125, and then the 250
    // ms is added once more. Here 4 ms is 0 hundredths plus 4.
    EXPECT_EQ(EstateIdAt(QDateTime(QDate(2015, 6, 1), QTime(0, 0, 0, 4))), 0 + 4);

    FakeClock clock(QDateTime(QDate(2026, 1, 15), QTime(10, 0, 0, 123)));
    // A demo condominium gets an id from 1 to 99999, below the range of the time-based ones.
    const qint64 demo = NewEstateId(true);
    EXPECT_GT(demo, 0);
    EXPECT_LT(demo, 100000);
    const qint64 first = NewEstateId(false);
    // A real id is the time-based number of the clock's current moment.
    EXPECT_EQ(first, EstateIdAt(clock.now()));
    // Within the same moment the next one waits 50 ms.
    const qsizetype waited = clock.pauses().size();
    // The clock has not moved, so the second call waits 50 ms, one recorded pause, before giving a
    // larger id.
    const qint64 second = NewEstateId(false);
    EXPECT_GT(second, first);
    EXPECT_EQ(clock.pauses().mid(waited), QList<int>({50}));
}

namespace {

// An old condominium database holding just what the steps from 1.1.8.1 on need for 1.1.8.2.
void CreateDueDateEstate(const TestDb &estate, bool withSettings)
{
    CreateKeyValue(estate, "estate_param", "1.1.8.1");
    estate.run({"CREATE TABLE kamat (KamatID tinyint(3) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, Datumtol date, Datumig date, "
                "Kamat decimal(5,2))" + kOptions,
                "INSERT INTO kamat (Datumtol, Datumig, Kamat) VALUES ('2010-01-01', '2012-12-31', 11.5), ('2013-01-01', NULL, 9.75)"});
    if (withSettings)
        estate.run({"INSERT INTO estate_param (bucket_name, bucket_value) VALUES ('common_expense_day', '5'), "
                    "('common_expense_moratorium', '8'), ('common_expense_on_last_day', '1'), ('fit_to_workdays', '1'), "
                    "('calculate_late_interest', '0')"});
}

} // namespace

TEST(EstateUpgrade, DueDateSettingsMoveFromTheCommonListAndLateInterestIsSwitchedOn)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    FakeClock clock;
    TestDb common(scratch, work.commonDbName());
    CreateHazak(common, kCountColumns + kExportColumn + kBalanceColumns);
    auto dm = work.dataModule();
    dm->ConnectToCommonDatabaseOrExit();

    const struct {
        const char *suffix;
        int lateInterest;  // haz_kellkeskam; -1: no hazak row
        bool withSettings; // estate_param already holds the five rows
        QStringList kamat;
        const char *day;
        const char *moratorium;
    } cases[] = {
        // Without late interest so far: a single 0 % rate from 2000 keeps the balances unchanged.
        {"haz_1", 0, false, {"2000-01-01|NULL|0.00"}, "12", "20"},
        {"haz_2", 1, true, {"2010-01-01|2012-12-31|11.50", "2013-01-01|NULL|9.75"}, "12", "20"},
        {"haz_3", -1, false, {"2000-01-01|NULL|0.00"}, "26", "30"},
    };
    // Each case gets the next id, 100001 to 100003, even the case that is given no hazak row.
    qint64 id = 100001;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.suffix);
        TestDb estate(scratch, scratch.name(c.suffix));
        CreateDueDateEstate(estate, c.withSettings);
        // Only cases with a late interest flag get a hazak row, carrying day 12 and moratorium 20.
        // Without a row, the expected day and moratorium are 26 and 30.
        if (c.lateInterest >= 0) {
            AddEstate(common, id, estate.name());
            db::Exec(common.connection(),
                     "UPDATE hazak SET haz_kktgterhelnap = 12, haz_kktgfizhat = 20, haz_kellkeskam = ? WHERE haz_id = ?",
                     {c.lateInterest, id});
        }
        dm->OpenEstateDatabase(QString::number(id++), "Ház", estate.name());
        const int before = Pauses(clock, 2000);
        UpdateCurrentEstateDatabase(*dm, "1.1.8.2");
        dm->CloseCurrentEstateDatabase();

        // Exactly one 2000 ms pause per case shows that the one step ran once.
        EXPECT_EQ(Pauses(clock, 2000) - before, 1);
        EXPECT_EQ(estate.param("estate_param", "Omnar_database_version"), "1.1.8.2");
        // Where late interest was charged, the rates stay. Otherwise they are replaced by a single
        // 0 % rate from 2000.
        EXPECT_EQ(estate.rows("SELECT Datumtol, Datumig, Kamat FROM kamat ORDER BY Datumtol"), c.kamat);
        EXPECT_EQ(estate.rows("SELECT bucket_name, bucket_value FROM estate_param WHERE bucket_name NOT LIKE 'Omnar%' ORDER BY Id"),
                  QStringList({QStringLiteral("common_expense_day|") + c.day, QStringLiteral("common_expense_moratorium|") + c.moratorium,
                               "common_expense_on_last_day|0", "fit_to_workdays|0", "calculate_late_interest|1"}));
        // Late interest is switched on in every case and is read back into the DataModule's
        // settings.
        EXPECT_TRUE(dm->estateSettings.calculateLateInterest);
        // Setting names are unique from now on.
        EXPECT_THROW(estate.run({"INSERT INTO estate_param (bucket_name) VALUES ('fit_to_workdays')"}), db::DbError);
    }
}

namespace {

const QString kLegacyOptions = QStringLiteral(" ENGINE=MyISAM DEFAULT CHARSET=latin2");

// A condominium database of the older generation at "dbver" 1.0.2.5, with a row or two in
// every table that the steps from there to the current version change. Its tables are MyISAM and
// its amounts and shares FLOAT, as the older program keeps them.
void CreateLegacyEstate(const TestDb &estate)
{
    // parameterek holds the version under dbver and the title level 3, which becomes claim_level.
    // Several rows exist for later expectations to act on: a deleted unit, a deleted share ratio
    // that still has shares, a voucher reference with a prefix, a zero common-cost row of type 3,
    // and a cost item whose header 7 does not exist.
    estate.run({
        "CREATE TABLE parameterek (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, parameter_nev varchar(32) NOT NULL DEFAULT '', "
        "parameter_ertek_szoveg varchar(255), parameter_ertek_szam int)" + kLegacyOptions,
        "INSERT INTO parameterek (parameter_nev, parameter_ertek_szoveg, parameter_ertek_szam) VALUES "
        "('dbver', '1.0.2.5', NULL), ('jogcim_szint', NULL, 3)",
        "CREATE TABLE irszam (id int PRIMARY KEY)" + kLegacyOptions,
        "CREATE TABLE unnepnapok (Id int PRIMARY KEY)" + kLegacyOptions,
        "CREATE TABLE cegadat (id int PRIMARY KEY)" + kLegacyOptions,

        "CREATE TABLE albetetek (albetet_id int NOT NULL AUTO_INCREMENT PRIMARY KEY, albetet_nev varchar(64), "
        "albetet_legkobm float(10,2) NOT NULL DEFAULT 0, albetet_vizora tinyint(3) NOT NULL DEFAULT 0, "
        "albetet_torolve timestamp NULL DEFAULT NULL)" + kLegacyOptions,
        "INSERT INTO albetetek (albetet_nev, albetet_torolve) VALUES ('1', NULL), ('2', NULL), ('3', '2020-01-01 00:00:00')",
        "CREATE TABLE kktg_leoszt_arany (kktg_leoszt_arany_id int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
        "kktg_leoszt_arany_nev varchar(32), kktg_leoszt_arany_torolve timestamp NULL DEFAULT NULL)" + kLegacyOptions,
        "INSERT INTO kktg_leoszt_arany VALUES (1, 'Albetétek száma', NULL), (3, 'Alapterület', NULL), "
        "(4, 'Régi arány', '2019-05-05 00:00:00')",
        "CREATE TABLE albetet_leoszt_arany (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, albetet_leoszt_arany_albetet_id int, "
        "albetet_leoszt_arany_leoszt_arany_id int, albetet_leoszt_arany_szam float(12,2) NOT NULL DEFAULT 0)" + kLegacyOptions,
        "INSERT INTO albetet_leoszt_arany (albetet_leoszt_arany_albetet_id, albetet_leoszt_arany_leoszt_arany_id, "
        "albetet_leoszt_arany_szam) VALUES (1, 3, 50.50), (2, 3, 60.75), (3, 3, 99), (1, 4, 7), (2, 4, 8)",

        "CREATE TABLE partner (partner_id int(7) NOT NULL AUTO_INCREMENT PRIMARY KEY, partner_nev varchar(64), "
        "partner_jogcim_id int, partner_tip_id int)" + kLegacyOptions,
        "INSERT INTO partner (partner_nev, partner_tip_id) VALUES ('Kiss Anna', 1)",
        "CREATE TABLE partner_albetet (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, partner_albetet_partner_id int NOT NULL DEFAULT 0, "
        "partner_albetet_albetet_id int NOT NULL DEFAULT 0, partner_albetet_torolve timestamp NULL DEFAULT NULL)" + kLegacyOptions,
        "INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id) VALUES (1, 2)",
        "CREATE TABLE partner_bankszla (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, partner_bankszla_partner_id int NOT NULL DEFAULT 0, "
        "partner_bankszla_bankszlsz varchar(32), partner_bankszla_nev varchar(64), "
        "partner_bankszla_torolve timestamp NULL DEFAULT NULL, UNIQUE KEY bankszlsz (partner_bankszla_bankszlsz))" + kLegacyOptions,
        "CREATE TABLE partner_tranzakcio (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, partner_tranzakcio_partner_id int, "
        "partner_tranzakcio_szoveg varchar(64), partner_tranzakcio_jogcim_id int, "
        "partner_tranzakcio_torolve timestamp NULL DEFAULT NULL, UNIQUE KEY partner_tranzakcio_szoveg (partner_tranzakcio_szoveg))"
            + kLegacyOptions,
        "CREATE TABLE partner_cimek (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, partner_cimek_partner_id int, "
        "partner_cimek_cim varchar(80), partner_cimek_cimtip_id int, partner_cimek_torolve timestamp NULL DEFAULT NULL, "
        "partner_cimek_default tinyint(3) NOT NULL DEFAULT 1)" + kLegacyOptions,
        // Partner 1: two mailing addresses; partner 2: home addresses only; partner 3: one of each.
        "INSERT INTO partner_cimek (partner_cimek_partner_id, partner_cimek_cim, partner_cimek_cimtip_id) VALUES "
        "(1, 'Fő u. 1', 2), (1, 'Fő u. 2', 2), (2, 'Kert u. 1', 1), (2, 'Kert u. 2', 1), (3, 'Tó u. 1', 1), (3, 'Tó u. 2', 2)",

        "CREATE TABLE penzeszkozok (penzeszkoz_id int NOT NULL AUTO_INCREMENT PRIMARY KEY, penzeszkoz_nev varchar(32), "
        "penzeszkoz_penzeszkoztip_id int NOT NULL DEFAULT 0, penzeszkoz_azonosito varchar(12), "
        "penzeszkoz_nyito float(12,2) NOT NULL DEFAULT 0)" + kLegacyOptions,
        "INSERT INTO penzeszkozok VALUES (1, 'Üzemeltetési számla', 1, '', 1500.00), (2, 'Pénztár', 2, '2', 0)",
        "CREATE TABLE pforgfej (pforgfej_id int NOT NULL AUTO_INCREMENT PRIMARY KEY, pforgfej_penzeszkoz_id int, "
        "pforgfej_biztip char(1), pforgfej_ebsz varchar(64), pforgfej_storno timestamp NULL DEFAULT NULL)" + kLegacyOptions,
        "INSERT INTO pforgfej (pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_ebsz, pforgfej_storno) VALUES "
        "(1, 'B', '_B_17', NULL), (2, 'L', 'EXT-9', NULL), (1, 'B', 'x', '2021-01-01 00:00:00')",
        "CREATE TABLE pforgtet (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, pforgtet_pforgfej_id int, pforgtet_jogcim_id int, "
        "pforgtet_partner_id int, pforgtet_datum date, pforgtet_osszeg float(12,2) NOT NULL DEFAULT 0, "
        "pforgtet_szorzo tinyint(3) NOT NULL DEFAULT 1, pforgtet_storno timestamp NULL DEFAULT NULL)" + kLegacyOptions,
        "INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_jogcim_id, pforgtet_partner_id, pforgtet_datum, pforgtet_osszeg, "
        "pforgtet_szorzo) VALUES (1, 4, 1, '2014-03-01', 12000.50, 1), (1, 40, NULL, '2014-03-02', 2000, -1), "
        "(2, 65, NULL, '2014-03-03', 300, 1), (3, 4, 1, '2014-03-04', 5000, 1), (1, 4, 1, '2012-06-01', 100, 1)",

        "CREATE TABLE jogcim (jogcim_id int NOT NULL AUTO_INCREMENT PRIMARY KEY, jogcim_szint int NOT NULL DEFAULT 0, "
        "jogcim_eszintid int NOT NULL DEFAULT 0, jogcim_kod varchar(7), jogcim_nev varchar(64), "
        "jogcim_sorrend int unsigned NOT NULL DEFAULT 0, jogcim_torolve datetime NULL)" + kLegacyOptions,
        "INSERT INTO jogcim (jogcim_id, jogcim_szint, jogcim_eszintid, jogcim_nev, jogcim_sorrend) VALUES "
        "(1, 0, 0, 'Bevételek', 1), (2, 0, 0, 'Kiadások', 2), (11, 2, 3, 'Közös költség befiz. bankban', 2), "
        "(22, 2, 21, 'Biztosító kártérítés', 5), (38, 2, 27, 'Fizetett kamatok', 9), (75, 2, 40, 'Hitel', 3), "
        "(98, 2, 97, 'Megszűnt csoport tétele', 1), (105, 2, 90, 'Pályázat', 3), (108, 2, 14, 'Lift havi karbantartása', 7), "
        "(110, 2, 14, 'Liftmentés ügyeleti díja', 9), (120, 2, 65, 'Átvezetés másik üzemeltetési szla.-ról', 4), "
        "(121, 2, 21, 'Megtakarítás. Bank', 6), (122, 2, 35, 'Helyi adó', 10)",
        "CREATE TABLE kozoskoltseg (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, kozoskoltseg_albetet_id int(7), "
        "kozoskoltseg_datum date, kozoskoltseg_osszeg decimal(12,2) NOT NULL DEFAULT 0, kozoskoltseg_jogcim varchar(80), "
        "kozoskoltseg_kottipus tinyint)" + kLegacyOptions,
        "INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, kozoskoltseg_kottipus) VALUES "
        "(1, '2014-01-01', 0, 3), (1, '2014-01-01', 0, 1), (2, '2014-01-01', 500, 4)",
        "CREATE TABLE kamat (KamatID tinyint(3) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, Datumtol date, Datumig date, "
        "Kamat decimal(5,2))" + kLegacyOptions,
        "INSERT INTO kamat (Datumtol, Datumig, Kamat) VALUES ('2010-01-01', NULL, 11.5)",
        "CREATE TABLE tulajkktg (id int(6) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, tulajkktg_albetet_id int, dattol date, "
        "datig date)" + kLegacyOptions,
        "INSERT INTO tulajkktg (tulajkktg_albetet_id, dattol) VALUES (1, '2014-01-01')",
        "CREATE TABLE tulajkktg_tetel (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, tulajkktg_id int, tulajkktg_tetel_tetel_id int, "
        "osszeg float(12,2) NOT NULL DEFAULT 0)" + kLegacyOptions,
        "INSERT INTO tulajkktg_tetel (tulajkktg_id, tulajkktg_tetel_tetel_id, osszeg) VALUES (1, 1, 5000), (7, 1, 300)",
    });
}

} // namespace

TEST(EstateUpgrade, LegacyDatabaseIsRepairedAndBroughtThroughEveryStep)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    FakeClock clock;
    MessageRecorder boxes;
    TestDb config(scratch, work.configDbName());
    CreateKeyValue(config, "config_param", ProgramVersion());
    TestDb common(scratch, work.commonDbName());
    CreateHazak(common, kCountColumns + kExportColumn + kBalanceColumns);
    TestDb estate(scratch, scratch.name("haz_100001"));
    CreateLegacyEstate(estate);
    // The condominium is registered so the steps can copy figures into its hazak row. The two live
    // units' 50.50 + 60.75 m2 give 111. The bank's items 12000.50 - 2000 + 100 = 10100.50 give
    // 10100, plus the 1500 opening balance. The cancelled voucher's 5000 is left out.
    AddEstate(common, 100001, estate.name());
    // These are the due-date settings the steps move into estate_param: day 12, moratorium 20,
    // late interest on.
    common.run({"UPDATE hazak SET haz_kktgterhelnap = 12, haz_kktgfizhat = 20, haz_kellkeskam = 1"});

    auto dm = work.dataModule();
    dm->ConnectToConfigDatabaseOrExit(BoxConversation());
    dm->ConnectToCommonDatabaseOrExit();
    // The installation id that the steps store in estate_param.
    dm->InstallationId = 4242;
    dm->OpenEstateDatabase("100001", "Első ház", estate.name());
    // A server an office set up may make MyISAM tables where a statement names no engine.
    db::Exec(dm->connection(TdmPartner::dbEstate), "SET SESSION default_storage_engine = MyISAM");
    // Upgrades from the legacy version with the session's default engine set to MyISAM; the later
    // check still finds every table InnoDB.
    UpdateCurrentEstateDatabase(*dm, DbVersion);

    EXPECT_TRUE(boxes.shown().isEmpty());
    // The key/value table replaces the legacy tables.
    EXPECT_EQ(estate.rows("SELECT Id, bucket_name, bucket_value FROM estate_param "
                          "WHERE bucket_name NOT IN ('Omnar_database_created') ORDER BY Id"),
              QStringList({"1|Omnar_version|" + ProgramVersion(), "2|Omnar_database_version|1.3.6.5", "4|claim_level|3",
                           "5|Omnar_id|4242", "6|estate_id|100001", "7|common_expense_day|12", "8|common_expense_moratorium|20",
                           "9|common_expense_on_last_day|0", "10|fit_to_workdays|0", "11|calculate_late_interest|1",
                           "12|common_expense_footnote|"}));
    // The four legacy tables are gone, and the new tables are there.
    for (const char *table : {"parameterek", "irszam", "unnepnapok", "cegadat"})
        EXPECT_FALSE(estate.hasTable(table)) << table;
    for (const char *table : {"fogy_tetel", "partner_megj", "partner_partnermegj", "hatarozat", "meghatalmazott", "kktg_leoszt"})
        EXPECT_TRUE(estate.hasTable(table)) << table;
    // Everything the steps created keeps to the storage rules: InnoDB, latin2, no binary floats.
    EXPECT_EQ(estate.rows("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                          "AND (ENGINE <> 'InnoDB' OR TABLE_COLLATION NOT LIKE 'latin2%')"),
              QStringList());
    // No float or double column is left anywhere, including the float amounts and shares the
    // legacy tables held.
    EXPECT_EQ(estate.rows("SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME) FROM information_schema.COLUMNS "
                          "WHERE TABLE_SCHEMA = DATABASE() AND DATA_TYPE IN ('float', 'double')"),
              QStringList());
    // Every timestamp column whose name ends in torolve must be nullable with a NULL default;
    // COLUMN_DEFAULT is compared with the text 'NULL'.
    EXPECT_EQ(estate.rows("SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME) FROM information_schema.COLUMNS "
                          "WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME LIKE '%torolve' AND DATA_TYPE = 'timestamp' "
                          "AND (IS_NULLABLE <> 'YES' OR COLUMN_DEFAULT <> 'NULL')"),
              QStringList());

    // The identification rules know the direction of the transaction.
    EXPECT_EQ(estate.rows("SELECT TABLE_NAME, INDEX_NAME, GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM information_schema.STATISTICS "
                          "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME LIKE 'partner%' AND NON_UNIQUE = 0 AND INDEX_NAME <> 'PRIMARY' "
                          "GROUP BY TABLE_NAME, INDEX_NAME ORDER BY 1"),
              QStringList({"partner_bankszla|bankszlsz|partner_bankszla_bankszlsz,partner_bankszla_trtipus,partner_bankszla_torolve",
                           "partner_megj|megj|partner_megj_megj,partner_megj_trtipus",
                           "partner_partnermegj|megj|partner_partnermegj_partnermegj,partner_partnermegj_trtipus",
                           "partner_tranzakcio|tranzakcio|partner_tranzakcio_szoveg,partner_tranzakcio_torolve,partner_tranzakcio_trtipus"}));
    // The bank account table gets a title column, exactly once.
    EXPECT_EQ(estate.value("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                           "AND COLUMN_NAME = 'partner_bankszla_jogcim_id'")
                  .toInt(),
              1);

    // Legacy steps: ownership periods from 2013, units on money movements, deletable partners, the transfer root.
    EXPECT_EQ(estate.rows("SELECT partner_albetet_ervkezd, partner_albetet_ervvege FROM partner_albetet"),
              QStringList({"2013-01-01|NULL"}));
    // Items of partner 1 get unit 2, which the partner owns from 2013-01-01; this includes item 4
    // of the cancelled voucher 3. Item 5, dated 2012-06-01, is before that date and stays NULL.
    // Titles 40 and 65 become 71 and 70.
    EXPECT_EQ(estate.rows("SELECT id, pforgtet_jogcim_id, pforgtet_albetet_id FROM pforgtet ORDER BY id"),
              QStringList({"1|4|2", "2|71|NULL", "3|70|NULL", "4|4|2", "5|4|NULL"}));
    // Two built-in partners of type 2 are added after the existing partner, as ids 2 and 3.
    EXPECT_EQ(estate.rows("SELECT partner_id, partner_nev, partner_jogcim_id, partner_tip_id, partner_torolve FROM partner ORDER BY partner_id"),
              QStringList({"1|Kiss Anna|NULL|1|NULL", "2|Postai csekkbefizetések|12|2|NULL", "3|Ismeretlen banki befizetések|4|2|NULL"}));

    // The title tree: renames in their order, moves, additions and deletions.
    EXPECT_EQ(estate.rows("SELECT jogcim_id, jogcim_szint, jogcim_eszintid, jogcim_nev, jogcim_sorrend, jogcim_torolve IS NOT NULL, "
                          "jogcim_csekkdij_nev FROM jogcim ORDER BY jogcim_id"),
              QStringList({
                  "1|0|0|Bevételek|1|0|NULL",
                  "2|0|0|Kiadások|2|0|NULL",
                  "11|2|3|Közös költség befiz. bankban|2|0|Banki befiz. díja",
                  "22|2|21|Biztosító kártérítés|2|0|NULL",
                  "38|2|27|Banki fizetett kamatok|9|0|NULL",
                  "39|2|40|Átvezetés Hitelszámlára (Hiteltörlesztés)|15|0|NULL",
                  "51|2|40|Átvezetés LTP számlára|10|0|NULL",
                  "52|2|65|Átvezetés LTP számláról|10|0|NULL",
                  "53|2|21|Állami támogatás|1|0|NULL",
                  "75|2|65|Átvezetés Hitelszámláról (Hitelfelvétel)|10|0|NULL",
                  "105|2|90|Pályázat|3|1|NULL",
                  "108|2|14|Lift karbantartása, javítása|7|0|NULL",
                  "110|2|77|Liftmentés ügyeleti díja|15|0|NULL",
                  "120|2|65|Átvezetés másik számláról|4|0|NULL",
                  "121|2|21|Megtakarítás, Bank|6|0|NULL",
                  "122|2|35|Adók|10|0|NULL",
                  "123|0|0|Átvezetés|3|1|NULL",
                  "124|2|77|Kamera, vészjelző, riasztó üzemeltetése|20|0|NULL",
              }));

    // The consumption item list is created with eight items in this order.
    EXPECT_EQ(estate.rows("SELECT Id, fogy_tetel_nev, fogy_tetel_tipus FROM fogy_tetel ORDER BY Id"),
              QStringList({"1|Vízdíj|3", "2|Felszólító levél díja|4", "3|FMH díj|4", "4|Ügyvédi munkadíj|4", "5|Végrehajtási díj|4",
                           "6|Végrehajtási díjelőleg|4", "7|Földhivatali költség|4", "8|Nyitóegyenleg|3"}));
    // The deleted ratio 4 is removed.
    EXPECT_EQ(estate.rows("SELECT kktg_leoszt_arany_id FROM kktg_leoszt_arany ORDER BY 1"), QStringList({"1", "3"}));
    // Ratio 4's two shares are removed with it. Unit 3's share of 99 stays, although the unit is
    // deleted.
    EXPECT_EQ(estate.rows("SELECT albetet_leoszt_arany_leoszt_arany_id FROM albetet_leoszt_arany ORDER BY id"),
              QStringList({"3", "3", "3"}));
    // An ebsz of the form '_B_17' gives pforgfej_ref 17 and is then cleared. Other texts stay and
    // get no reference.
    EXPECT_EQ(estate.rows("SELECT pforgfej_id, pforgfej_ebsz, pforgfej_ref FROM pforgfej ORDER BY 1"),
              QStringList({"1|NULL|17", "2|EXT-9|NULL", "3|x|NULL"}));
    // The zero-amount row of type 3 is removed, while the zero row of type 1 stays.
    EXPECT_EQ(estate.rows("SELECT kozoskoltseg_osszeg, kozoskoltseg_kottipus FROM kozoskoltseg ORDER BY id"),
              QStringList({"0.00|1", "500.00|4"}));
    // Account 1's empty identifier becomes "1", and the amounts now read as decimals.
    EXPECT_EQ(estate.rows("SELECT penzeszkoz_id, penzeszkoz_azonosito, penzeszkoz_nyito FROM penzeszkozok ORDER BY 1"),
              QStringList({"1|1|1500.00", "2|2|0.00"}));
    EXPECT_EQ(estate.rows("SELECT Datumtol, Kamat FROM kamat"), QStringList({"2010-01-01|11.50"})); // it charged late interest
    // Cost item 2 points to tulajkktg 7, which does not exist, so it is removed.
    EXPECT_EQ(estate.rows("SELECT id FROM tulajkktg_tetel"), QStringList({"1"}));
    // Partner 1's second mailing address is marked deleted. Partner 2 has home addresses only, so
    // its first one is turned into a mailing address. Partner 3, with one of each, keeps both.
    EXPECT_EQ(estate.rows("SELECT id, partner_cimek_cimtip_id, partner_cimek_torolve IS NOT NULL FROM partner_cimek ORDER BY id"),
              QStringList({"1|2|0", "2|2|1", "3|2|0", "4|1|0", "5|1|0", "6|2|0"}));

    // Figures copied into the common list: two live units of 111 m2; bank 10100 + 1500, cash 300.
    EXPECT_EQ(common.rows("SELECT haz_ossz_albetet, haz_ossz_m2, haz_uz_egyenleg, haz_pt_egyenleg, haz_last_webexport IS NOT NULL "
                          "FROM hazak"),
              QStringList({"2|111|11600|300|1"}));

    // Opened again, nothing more runs.
    const int before = Pauses(clock, 1000);
    UpdateCurrentEstateDatabase(*dm, DbVersion);
    EXPECT_EQ(Pauses(clock, 1000), before);
}

// A legacy common database has no key/value table. The repair builds common_param and records each
// version it reaches, so a later failure keeps what was done.
TEST(Upgrades, LegacyCommonRepairRecordsWhatItReachedSoAFailedStepRunsAgain)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    FakeClock clock;
    MessageRecorder boxes;
    TestDb common(scratch, work.commonDbName());
    common.run({"CREATE TABLE kozos_param (id int PRIMARY KEY)" + kLegacyOptions,
                "CREATE TABLE menu (MenuID int PRIMARY KEY)" + kLegacyOptions});
    auto dm = work.dataModule();
    // This value is expected as the common database's installation id row.
    dm->InstallationId = 31536000123;
    dm->ConnectToCommonDatabaseOrExit();

    // No hazak yet: step 1.1.3.3 fails after the repair.
    EXPECT_THROW(UpdateCommonDatabase(*dm, "1.1.3.4", BoxConversation()), db::DbError);
    EXPECT_EQ(common.param("common_param", "Omnar_database_version"), "1.0.4.1");
    EXPECT_EQ(common.param("common_param", "Omnar_version"), ProgramVersion());

    // With hazak in place, the same call resumes after 1.0.4.1.
    common.run({"CREATE TABLE hazak (haz_id int NOT NULL PRIMARY KEY, haz_section_nev varchar(30))" + kLegacyOptions});
    UpdateCommonDatabase(*dm, "1.1.3.4", BoxConversation());
    // Id 3 is the created row, which is filtered out, and the id row follows at 4.
    EXPECT_EQ(common.rows("SELECT id, bucket_name, bucket_value FROM common_param WHERE bucket_name <> 'Omnar_database_created' ORDER BY id"),
              QStringList({"1|Omnar_version|" + ProgramVersion(), "2|Omnar_database_version|1.1.3.4", "4|Omnar_id|31536000123"}));
    // haz_id is widened from int to bigint.
    EXPECT_EQ(common.value("SELECT DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                           "AND TABLE_NAME = 'hazak' AND COLUMN_NAME = 'haz_id'")
                  .toString(),
              "bigint");
    // The holiday table is filled with five rows in this order.
    EXPECT_EQ(common.rows("SELECT Id, datum, szoveg FROM unnepnapok ORDER BY Id"),
              QStringList({"1|2011-01-01|Újév", "2|2012-01-01|Újév", "3|2013-01-01|Újév", "4|2014-01-01|Újév", "5|2015-01-01|Újév"}));
    EXPECT_EQ(common.rows("SELECT * FROM penzeszkoztip ORDER BY 1"), QStringList({"1|Bank|B", "2|Pénztár|P"}));
    // The legacy tables are removed, and no table in another engine is left.
    EXPECT_FALSE(common.hasTable("kozos_param"));
    EXPECT_FALSE(common.hasTable("menu"));
    EXPECT_EQ(common.rows("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND ENGINE <> 'InnoDB'"),
              QStringList());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(EstateUpgrade, AStepThatFailsIsRunAgainAtTheNextOpeningAndTheStepsBeforeItAreNot)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    FakeClock clock;
    TestDb estate(scratch, scratch.name("haz_100001"));
    CreateKeyValue(estate, "estate_param", "1.2.2.7");
    estate.run({
        "CREATE TABLE partner (partner_id int NOT NULL AUTO_INCREMENT PRIMARY KEY, partner_nev varchar(64), partner_jogcim_id int, "
        "partner_tip_id int)" + kOptions,
        "CREATE TABLE jogcim (jogcim_id int NOT NULL AUTO_INCREMENT PRIMARY KEY, jogcim_nev varchar(64))" + kOptions,
        "CREATE TABLE penzeszkozok (penzeszkoz_id int NOT NULL PRIMARY KEY, penzeszkoz_azonosito varchar(12))" + kOptions,
        "INSERT INTO penzeszkozok VALUES (1, '')",
        "CREATE TABLE fogy_tetel (Id int NOT NULL AUTO_INCREMENT PRIMARY KEY, fogy_tetel_nev varchar(32) NOT NULL, "
        "fogy_tetel_tipus int NOT NULL DEFAULT 3)" + kOptions,
    });
    auto dm = work.dataModule();
    dm->OpenEstateDatabase("100001", "Ház", estate.name());

    // Step 1.2.3.5 needs kozoskoltseg, which is missing.
    EXPECT_THROW(UpdateCurrentEstateDatabase(*dm, "1.2.3.5"), db::DbError);
    EXPECT_EQ(estate.param("estate_param", "Omnar_database_version"), "1.2.2.9");

    estate.run({"CREATE TABLE kozoskoltseg (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, kozoskoltseg_osszeg decimal(12,2) NOT NULL "
                "DEFAULT 0, kozoskoltseg_kottipus tinyint)" + kOptions});
    UpdateCurrentEstateDatabase(*dm, "1.2.3.5");
    EXPECT_EQ(estate.param("estate_param", "Omnar_database_version"), "1.2.3.5");
    EXPECT_EQ(estate.value("SELECT COUNT(*) FROM partner").toInt(), 2); // the built-in partners once
    // The six type-4 items and account 1's identifier "1" come from the first run's steps and were
    // kept.
    EXPECT_EQ(estate.value("SELECT COUNT(*) FROM fogy_tetel WHERE fogy_tetel_tipus = 4").toInt(), 6);
    EXPECT_EQ(estate.value("SELECT penzeszkoz_azonosito FROM penzeszkozok").toString(), "1");
}

namespace {

// What is left of the older storage: tables in another engine, FLOAT and DOUBLE columns.
QStringList OlderStorage(const TestDb &database)
{
    // Gives one row per table in another engine, as "name engine", and one row per float or double
    // column, as "table.column type". An empty result means the older storage is gone.
    return database.rows("SELECT CONCAT(TABLE_NAME, ' ', ENGINE) FROM information_schema.TABLES "
                         "WHERE TABLE_SCHEMA = DATABASE() AND ENGINE <> 'InnoDB' "
                         "UNION ALL SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME, ' ', COLUMN_TYPE) FROM information_schema.COLUMNS "
                         "WHERE TABLE_SCHEMA = DATABASE() AND DATA_TYPE IN ('float', 'double')");
}

QStringList ColumnTypes(const TestDb &database, const QString &table)
{
    // Only the decimal columns are listed, each as name, type, nullability and default joined by
    // "|".
    return database.rows(QStringLiteral("SELECT CONCAT_WS('|', COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT) "
                                        "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' "
                                        "AND DATA_TYPE = 'decimal' ORDER BY ORDINAL_POSITION")
                             .arg(table));
}

// The statements run while it lives.
class StatementLog {
public:
    // The listener replaces any earlier one, so only one log records at a time; the destructor
    // sets an empty listener, which ends the recording.
    StatementLog()
    {
        db::SetStatementListener([this](const QSqlDatabase &, const QString &sql, const QVariantList &) { m_sql << sql; });
    }
    ~StatementLog() { db::SetStatementListener({}); }
    // Statements that begin with ALTER, after any blanks, are the rebuilds.
    QStringList alters() const { return m_sql.filter(QRegularExpression(QStringLiteral("^\\s*ALTER"))); }
    int count() const { return int(m_sql.size()); }

private:
    QStringList m_sql;
};

// The wait window's calls.
class WaitRecorder final : public WaitIndicator {
public:
    // Registered as the wait indicator for its lifetime. Each call is appended to calls, with a
    // begin prefixed by "begin:".
    WaitRecorder() { SetWaitIndicator(this); }
    ~WaitRecorder() override { SetWaitIndicator(nullptr); }
    void begin(const QString &caption) override { calls << "begin:" + caption; }
    void progress(const QString &line) override { calls << line; }
    void end() override { calls << QStringLiteral("end"); }
    QStringList calls;
};

// Amounts as the older program's server shows them: a single float keeps 24 bits, so
// 20000001 is kept as 20000000, and above 131 072 the float of x.13 lies exactly between
// x.12 and x.13, where the server shows x.12.
const QStringList kShownAmounts = {"1234.57", "20000000.00", "131072.02", "1048576.12", "-1048576.12", "1000000.00", "0.10"};

} // namespace

// An older condominium is converted in place when it is chosen: its tables become InnoDB, and
// decimal columns hold each amount as the server showed it. Unknown tables and the view are kept.
TEST(StorageConversion, AnOlderBookChosenGetsInnoDbTablesAndExactAmountsAsShown)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    FakeClock clock;
    MessageRecorder boxes;
    TestDb config(scratch, work.configDbName());
    CreateKeyValue(config, "config_param", ProgramVersion());
    TestDb common(scratch, work.commonDbName());
    CreateHazak(common, kCountColumns + kExportColumn + kBalanceColumns);
    TestDb estate(scratch, scratch.name("haz_100001"));
    // Opening balances typed while they were floats, and after the older program made them doubles.
    CreateOlderEstate(estate.connection(), DbVersion,
                      {"INSERT INTO penzeszkozok (penzeszkoz_id, penzeszkoz_nev, penzeszkoz_penzeszkoztip_id, penzeszkoz_nyito) "
                       "VALUES (1, 'Bank', 1, 1234.56), (2, 'Pénztár', 2, 0.10), (3, 'Betét', 1, 150000.06), "
                       "(4, 'Hitel', 1, -98765.43), (5, 'Kassza', 2, 1000.00)"});
    AddEstate(common, 100001, estate.name(), "Régi ház");
    // These rows are added after the columns became doubles: 1500.1 and 20000001.01 read back
    // exactly, and account 8 is left without a balance.
    estate.run({
        "INSERT INTO penzeszkozok (penzeszkoz_id, penzeszkoz_nev, penzeszkoz_penzeszkoztip_id, penzeszkoz_nyito) "
        "VALUES (6, 'Bank 2', 1, 1500.1), (7, 'Pénztár 2', 2, 20000001.01)",
        "INSERT INTO penzeszkozok (penzeszkoz_id, penzeszkoz_nev, penzeszkoz_penzeszkoztip_id) VALUES (8, 'Új pénztár', 2)",
        "INSERT INTO pforgfej (pforgfej_id, pforgfej_penzeszkoz_id, pforgfej_biztip) VALUES (1, 1, 'B')",
        "INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_osszeg) VALUES "
        "(1, 1234.57), (1, 20000001.00), (1, 131072.01), (1, 1048576.13), (1, -1048576.13), (1, 999999.99), (1, 0.1)",
        "INSERT INTO albetetek (albetet_nev, albetet_tulajhanyad, albetet_alapterulet) VALUES ('1', 33.33, 131072.01)",
        "INSERT INTO tulajkktg (tulajkktg_albetet_id, osszkotelez) VALUES (1, NULL), (1, 16777217.00)",
        // Tables the program does not know: floats without a width, and engines of every kind.
        "CREATE TABLE regi_adat (id int NOT NULL PRIMARY KEY, x float, y double, z float(9,3) NOT NULL DEFAULT 1.5) "
        "ENGINE=Aria ROW_FORMAT=PAGE TRANSACTIONAL=1",
        "INSERT INTO regi_adat VALUES (1, 1234567.8, 0.00000015, 123.4567), (2, 0.1, 20000001.01, 0), (3, 1e-7, 1e20, 0), "
        "(4, 1234567, 0, 0), (5, 999999.5, 0, 0)",
        "CREATE VIEW regi_nezet AS SELECT id, x FROM regi_adat", // follows its table
        "CREATE TABLE munka (id int NOT NULL PRIMARY KEY, nev varchar(20)) ENGINE=MEMORY",
        "INSERT INTO munka VALUES (1, 'első'), (2, 'második')",
        "ALTER TABLE kamat ROW_FORMAT=FIXED",
        // An office's own table, its rows numbered within a group, as only the older engine allows.
        "CREATE TABLE sorszam (csoport int NOT NULL, sor int NOT NULL AUTO_INCREMENT, osszeg float(12,2), "
        "PRIMARY KEY (csoport, sor)) ENGINE=MyISAM",
        "INSERT INTO sorszam (csoport, osszeg) VALUES (1, 10.5), (1, 1048576.13), (2, 30)",
    });
    // Worked numbers: a float near 131072 = 2^17 has steps of 1/64, so 131072.01 is held as
    // 131072.015625 and shown as 131072.02. Near 2^20 the step is 1/8, so 1048576.13 is held as
    // 1048576.125, exactly between two values, and shown as .12. 999999.99 is held as 1000000.
    ASSERT_EQ(estate.rows("SELECT pforgtet_osszeg FROM pforgtet ORDER BY id"), kShownAmounts);
    // Balances typed while the columns were floats read back with the float's remainder, such as
    // 1234.56005859375. Those typed while they were doubles read back as typed.
    ASSERT_EQ(estate.rows("SELECT penzeszkoz_nyito FROM penzeszkozok ORDER BY penzeszkoz_id"),
              QStringList({"1234.56005859375", "0.10000000149011612", "150000.0625", "-98765.4296875", "1000", "1500.1",
                           "20000001.01", "NULL"}));
    // The server shows a float without a width to six digits.
    ASSERT_EQ(estate.rows("SELECT x FROM regi_adat WHERE id IN (1, 4, 5) ORDER BY id"), QStringList({"1234570", "1234570", "1000000"}));
    // Tables, float columns of ours, of the unknown tables and of the view.
    ASSERT_EQ(OlderStorage(estate).size(), 31 + 3 + 16 + 3 + 1 + 1);

    auto dm = work.dataModule();
    dm->ConnectToCommonDatabaseOrExit();
    // The recorder must be in place before ChooseEstate so that it catches the conversion's wait
    // window.
    WaitRecorder wait;
    // Choosing the condominium converts its storage, as the checks below show.
    ChooseEstate(*dm, estate.name());

    EXPECT_TRUE(boxes.shown().isEmpty());
    // The office's table InnoDB refuses stays as it is, with its rows.
    EXPECT_EQ(OlderStorage(estate), QStringList({"sorszam MyISAM", "sorszam.osszeg float(12,2)"}));
    EXPECT_EQ(estate.rows("SELECT csoport, sor, osszeg FROM sorszam ORDER BY 1, 2"),
              QStringList({"1|1|10.50", "1|2|1048576.12", "2|1|30.00"}));
    EXPECT_EQ(estate.value("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()").toInt(), 35);
    // The view still works over the converted column, which now reads with seven decimals.
    EXPECT_EQ(estate.rows("SELECT x FROM regi_nezet WHERE id = 1"), QStringList({"1234567.8000000"}));
    // Every amount as it was shown, to the fillér; the known columns typed as our schema types them.
    EXPECT_EQ(estate.rows("SELECT pforgtet_osszeg FROM pforgtet ORDER BY id"), kShownAmounts);
    // The float's remainder goes, and a balance never given reads 0, as the windows read it.
    EXPECT_EQ(estate.rows("SELECT penzeszkoz_nyito FROM penzeszkozok ORDER BY penzeszkoz_id"),
              QStringList({"1234.56", "0.10", "150000.06", "-98765.43", "1000.00", "1500.10", "20000001.01", "0.00"}));
    // The float 131072.01 becomes 131072.02 here too, the value the server showed.
    EXPECT_EQ(estate.rows("SELECT albetet_tulajhanyad, albetet_alapterulet FROM albetetek"), QStringList({"33.33|131072.02"}));
    // 16777217 = 2^24 + 1 does not fit a float's 24 bits and was held as 16777216. NULL stays
    // NULL.
    EXPECT_EQ(estate.rows("SELECT osszkotelez FROM tulajkktg ORDER BY id"), QStringList({"NULL", "16777216.00"}));
    // A float without a width keeps the value it holds: the shortest text that reads back as it.
    EXPECT_EQ(estate.rows("SELECT x, y, z FROM regi_adat ORDER BY id"),
              QStringList({"1234567.8000000|0.00000015|123.457", "0.1000000|20000001.01000000|0.000",
                           "0.0000001|100000000000000000000.00000000|0.000", "1234567.0000000|0.00000000|0.000",
                           "999999.5000000|0.00000000|0.000"}));
    EXPECT_EQ(estate.rows("SELECT nev FROM munka ORDER BY id"), QStringList({"első", "második"}));
    // Known columns take the schema's types: (12,2) for items and (15,2) for balances.
    EXPECT_EQ(ColumnTypes(estate, "pforgtet"), QStringList({"pforgtet_osszeg|decimal(12,2)|NO|0.00"}));
    EXPECT_EQ(ColumnTypes(estate, "penzeszkozok"), QStringList({"penzeszkoz_nyito|decimal(15,2)|NO|0.00"}));
    EXPECT_EQ(ColumnTypes(estate, "tulajkktg"),
              QStringList({"osszkotelez|decimal(12,2)|YES|NULL", "kozosktg|decimal(12,2)|YES|NULL", "vizmeleg|decimal(12,2)|YES|NULL",
                           "futes|decimal(12,2)|YES|NULL"}));
    // In unknown tables, a float without a width becomes decimal(20,7) and a double becomes
    // decimal(29,8). A float with a width keeps its precision, scale, NOT NULL and default.
    EXPECT_EQ(ColumnTypes(estate, "regi_adat"),
              QStringList({"x|decimal(20,7)|YES|NULL", "y|decimal(29,8)|YES|NULL", "z|decimal(9,3)|NO|1.500"}));
    // The wait window opens with the conversion caption and then shows one line per table, the
    // first for table 0 of 34, afakodok. With the end call that makes 1 + 34 + 1 calls.
    EXPECT_EQ(wait.calls.value(0), "begin:" + storage::ConversionCaption());
    EXPECT_EQ(wait.calls.value(1), storage::ConversionLine(0, 34, "afakodok"));
    EXPECT_EQ(wait.calls.size(), 1 + 34 + 1);

    // A posting refused half-way leaves nothing: the remark's "€" has no place in latin2.
    const QSqlDatabase books = dm->connection(TdmPartner::dbEstate);
    // After conversion the tables roll back. The character latin2 cannot hold makes the second
    // item's insert fail, and the voucher and first item inserted before it are gone too.
    EXPECT_THROW(db::RunTransaction(books,
                                    [&] {
                                        db::Exec(books, "INSERT INTO pforgfej (pforgfej_penzeszkoz_id, pforgfej_biztip) VALUES (1, 'B')");
                                        db::Exec(books, "INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_osszeg, pforgtet_megjegyzes) "
                                                        "VALUES (LAST_INSERT_ID(), 100, ?)", {QStringLiteral("első tétel")});
                                        db::Exec(books, "INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_osszeg, pforgtet_megjegyzes) "
                                                        "VALUES (LAST_INSERT_ID(), 200, ?)", {QStringLiteral("ára 5 €")});
                                    }),
                 db::DbError);
    // There is still one voucher and there are still seven items, as before the attempt.
    EXPECT_EQ(estate.value("SELECT COUNT(*) FROM pforgfej").toInt(), 1);
    EXPECT_EQ(estate.value("SELECT COUNT(*) FROM pforgtet").toInt(), 7);

    // Chosen again, it costs one look at the catalogue and no rebuild, and shows no wait.
    wait.calls.clear();
    // Logging starts only now, so it sees just the second time the condominium is chosen.
    StatementLog log;
    ChooseEstate(*dm, estate.name());
    // No ALTER runs, and the wait window is not opened.
    EXPECT_EQ(log.alters(), QStringList());
    EXPECT_EQ(wait.calls, QStringList());
    EXPECT_EQ(estate.rows("SELECT pforgtet_osszeg FROM pforgtet ORDER BY id"), kShownAmounts);
}

// A conversion cut short at any rebuild or rewrite of values (a killed program, a full disk)
// leaves every table whole with every value kept, and the next opening finishes it. A table of
// ours cut short ends the opening with its name; an office's own one is left for the next.
TEST(StorageConversion, ACutShortConversionIsFinishedByTheNextOpening)
{
    ScratchDatabases scratch;
    // What the program reads, whatever stage a table stands at: the amounts to the fillér, the
    // float a float without a width holds.
    auto values = [&](const TestDb &database) {
        // Reads each table in a form that stays the same at every stage of conversion. Balances
        // are cast to two decimals with NULL read as 0, and x is passed through a float and then a
        // double. A value stored as float, double, text or decimal therefore reads alike.
        QStringList all;
        for (const QString &row : database.rows("SELECT Datumtol, Kamat FROM kamat ORDER BY 1"))
            all << "kamat:" + row;
        for (const QString &row : database.rows("SELECT IFNULL(CAST(penzeszkoz_nyito AS DECIMAL(20,2)), 0) FROM penzeszkozok "
                                                "ORDER BY penzeszkoz_id"))
            all << "penzeszkozok:" + row;
        for (const QString &row : database.rows("SELECT pforgtet_osszeg FROM pforgtet ORDER BY id"))
            all << "pforgtet:" + row;
        for (const QString &row : database.rows("SELECT CAST(CAST(x AS FLOAT) AS DOUBLE) FROM regi_adat ORDER BY id"))
            all << "regi_adat:" + row;
        return all;
    };
    // 9999999999999.999 rounds to the fillér as 10000000000000.00, one whole digit more than it
    // had. 1234567.8 stored as a float is 1234567.75.
    const QStringList kept = {"kamat:2010-01-01|11.50",
                              "penzeszkozok:1234.56",
                              "penzeszkozok:0.00",
                              "penzeszkozok:10000000000000.00",
                              "pforgtet:1048576.12",
                              "pforgtet:131072.02",
                              "pforgtet:20000000.00",
                              "regi_adat:0.10000000149011612",
                              "regi_adat:1234567.75"};
    // The statements that change a table, in order: kamat one rebuild; penzeszkozok to text,
    // its NULL to 0, to DECIMAL; pforgtet to text, to DECIMAL; regi_adat to double, to the
    // float's shortest text, to text, to DECIMAL.
    const QStringList cutIn = {"kamat",    "penzeszkozok", "penzeszkozok", "penzeszkozok", "pforgtet",
                               "pforgtet", "regi_adat",    "regi_adat",    "regi_adat",    "regi_adat"};
    // The cuts after a table of ours left its older storage and before its last rebuild.
    const QList<int> cutBetween = {3, 4, 6};
    // Each cut gets a fresh database, cut1 to cut10, and each cut falls at a later changing
    // statement than the one before.
    for (int cutAt = 1; cutAt <= cutIn.size(); ++cutAt) {
        SCOPED_TRACE(cutAt);
        TestDb estate(scratch, scratch.name(QStringLiteral("cut%1").arg(cutAt)));
        estate.run({
            "CREATE TABLE kamat (KamatID tinyint unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, Datumtol date, Kamat decimal(5,2)) "
            "ENGINE=MEMORY",
            "INSERT INTO kamat (Datumtol, Kamat) VALUES ('2010-01-01', 11.5)",
            "CREATE TABLE penzeszkozok (penzeszkoz_id int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
            "penzeszkoz_nyito float(12,2) NOT NULL DEFAULT 0.00) ENGINE=MyISAM",
            "INSERT INTO penzeszkozok (penzeszkoz_nyito) VALUES (1234.56)",
            kOlderDoubleStep,
            // A balance made after it without one, and one whose fillér carry it to a fourteenth digit.
            "INSERT INTO penzeszkozok (penzeszkoz_id, penzeszkoz_nyito) VALUES (2, NULL), (3, 9999999999999.999)",
            "CREATE TABLE pforgtet (id int NOT NULL AUTO_INCREMENT PRIMARY KEY, pforgtet_osszeg float(12,2) NOT NULL DEFAULT 0.00)"
                + QStringLiteral(" ENGINE=MyISAM"),
            "INSERT INTO pforgtet (pforgtet_osszeg) VALUES (1048576.13), (131072.01), (20000001)",
            "CREATE TABLE regi_adat (id int NOT NULL PRIMARY KEY, x float) ENGINE=InnoDB",
            "INSERT INTO regi_adat VALUES (1, 0.1), (2, 1234567.8)",
        });
        ASSERT_EQ(values(estate), kept);

        int changes = 0;
        // The listener throws at the cutAt-th statement that begins with ALTER or UPDATE, so every
        // earlier change has gone through. Other statements are not counted.
        db::SetStatementListener([&](const QSqlDatabase &, const QString &sql, const QVariantList &) {
            if ((sql.startsWith(QLatin1String("ALTER")) || sql.startsWith(QLatin1String("UPDATE"))) && ++changes == cutAt)
                throw db::DbError(QStringLiteral("cut short"));
        });
        const QString table = cutIn[cutAt - 1];
        // regi_adat is not one of ours: a cut there does not end the opening, and the table waits
        // for the next one.
        if (table == QLatin1String("regi_adat")) {
            EXPECT_NO_THROW(storage::ConvertToOwnStorage(estate.connection(), storage::BookKind::Estate));
        } else {
            try {
                storage::ConvertToOwnStorage(estate.connection(), storage::BookKind::Estate);
                ADD_FAILURE() << "not cut short";
            } catch (const db::DbError &error) {
                // Cuts 3 and 4 fall after penzeszkozok became text, and cut 6 falls after pforgtet
                // did. Those tables are half converted, and the message says so. Cuts 1, 2 and 5
                // hit a table's first statement and leave it unchanged.
                if (cutBetween.contains(cutAt))
                    EXPECT_EQ(error.message(), "A(z) \"" + table + "\" tábla átalakítása félbemaradt, ezért az adatbázis nem nyitható "
                                               "meg. Adatai megmaradtak, az átalakítást a következő megnyitás folytatja. "
                                               "A kiszolgáló válasza: cut short");
                else
                    EXPECT_EQ(error.message(), "A(z) \"" + table + "\" tábla nem alakítható át, adatai változatlanul megmaradtak. "
                                               "A kiszolgáló válasza: cut short");
            }
        }
        db::SetStatementListener({});
        // Whatever stage the cut left, the values read the same.
        EXPECT_EQ(values(estate), kept);

        // The next conversion, run without the listener, finishes from any stage.
        storage::ConvertToOwnStorage(estate.connection(), storage::BookKind::Estate);
        EXPECT_EQ(OlderStorage(estate), QStringList());
        EXPECT_EQ(values(estate), kept);
        EXPECT_EQ(estate.rows("SELECT penzeszkoz_nyito FROM penzeszkozok ORDER BY penzeszkoz_id"),
                  QStringList({"1234.56", "0.00", "10000000000000.00"}));
        EXPECT_EQ(estate.rows("SELECT x FROM regi_adat ORDER BY id"), QStringList({"0.10", "1234567.80"}));
        // Our schema's decimals, the whole digits widened by the one the fillér carried.
        EXPECT_EQ(ColumnTypes(estate, "penzeszkozok"), QStringList({"penzeszkoz_nyito|decimal(16,2)|NO|0.00"}));
        EXPECT_EQ(ColumnTypes(estate, "pforgtet"), QStringList({"pforgtet_osszeg|decimal(12,2)|NO|0.00"}));
        // No column or table comment is left behind once the conversion is done.
        EXPECT_EQ(estate.rows("SELECT COLUMN_COMMENT FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                              "AND COLUMN_COMMENT <> '' UNION ALL SELECT TABLE_COMMENT FROM information_schema.TABLES "
                              "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_COMMENT <> ''"),
                  QStringList());

        StatementLog log;
        // A fully converted database returns 0 and costs a single statement, the look at the
        // catalogue.
        EXPECT_EQ(storage::ConvertToOwnStorage(estate.connection(), storage::BookKind::Estate), 0);
        EXPECT_EQ(log.count(), 1);
    }
}

// The start-up upgrade brings the configuration and common databases of the older program
// to InnoDB, with their rows.
TEST(StorageConversion, TheStartUpUpgradeConvertsMyIsamConfigurationAndCommonDatabases)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    FakeClock clock;
    MessageRecorder boxes;
    TestDb config(scratch, work.configDbName());
    CreateOldConfig(config, ProgramVersion());
    // The configuration tables are moved to MyISAM so they stand as the older program left them.
    config.run({"ALTER TABLE config_param ENGINE=MyISAM", "ALTER TABLE users ENGINE=MyISAM"});
    TestDb common(scratch, work.commonDbName());
    CreateKeyValue(common, "common_param", ProgramVersion());
    CreateHazak(common, kCountColumns + kExportColumn + kBalanceColumns);
    AddEstate(common, 100001, scratch.name("haz_100001"));
    common.run({"ALTER TABLE common_param ENGINE=MyISAM", "ALTER TABLE hazak ENGINE=Aria",
                "CREATE TABLE unnepnapok (Id int(6) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, datum date, szoveg varchar(80))"
                    + QStringLiteral(" ENGINE=MyISAM"),
                "INSERT INTO unnepnapok (datum, szoveg) VALUES ('2015-01-01', 'Újév')",
                // An office's own table, its rows numbered within a group, as only the older engine allows.
                "CREATE TABLE sorszam (csoport int NOT NULL, sor int NOT NULL AUTO_INCREMENT, osszeg float(12,2), "
                "PRIMARY KEY (csoport, sor)) ENGINE=MyISAM",
                "INSERT INTO sorszam (csoport, osszeg) VALUES (1, 10.5), (1, 20.25), (2, 30)"});
    // Two MyISAM tables and no float columns.
    ASSERT_EQ(OlderStorage(config).size(), 2);
    // common_param, hazak and unnepnapok, plus sorszam and its float column.
    ASSERT_EQ(OlderStorage(common).size(), 3 + 2);

    auto dm = work.dataModule();
    dm->ConnectToConfigDatabaseOrExit(BoxConversation());
    // The conversion runs even though both versions are current and no step is left.
    UpdateConfigDatabase(*dm, ProgramVersion(), BoxConversation());
    dm->ConnectToCommonDatabaseOrExit();
    UpdateCommonDatabase(*dm, ProgramVersion(), BoxConversation());

    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(OlderStorage(config), QStringList());
    // The office's own table stays as it is, with its rows.
    EXPECT_EQ(OlderStorage(common), QStringList({"sorszam MyISAM", "sorszam.osszeg float(12,2)"}));
    EXPECT_EQ(config.rows("SELECT UserName FROM users ORDER BY user_id"), QStringList({"admin", "anna"}));
    EXPECT_EQ(common.rows("SELECT haz_id, haz_section_nev FROM hazak"), QStringList({"100001|" + scratch.name("haz_100001")}));
    EXPECT_EQ(common.rows("SELECT datum, szoveg FROM unnepnapok"), QStringList({"2015-01-01|Újév"}));
    EXPECT_EQ(common.rows("SELECT csoport, sor, osszeg FROM sorszam ORDER BY 1, 2"), QStringList({"1|1|10.50", "1|2|20.25", "2|1|30.00"}));

    // The next start passes it over with the one look at the catalogue.
    WaitRecorder wait;
    StatementLog log;
    // A second start gives no ALTER, no wait window and no box.
    UpdateCommonDatabase(*dm, ProgramVersion(), BoxConversation());
    EXPECT_EQ(log.alters(), QStringList());
    EXPECT_EQ(wait.calls, QStringList());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// A rebuild commits whatever is open on its connection: inside a transaction nothing is converted.
TEST(StorageConversion, NothingIsConvertedInsideATransaction)
{
    ScratchDatabases scratch;
    TestDb estate(scratch, scratch.name("haz_100001"));
    estate.run({"CREATE TABLE pforgtet (id int NOT NULL PRIMARY KEY, pforgtet_osszeg float(12,2) NOT NULL DEFAULT 0.00) ENGINE=MyISAM"});
    {
        // A transaction is open on the connection. The conversion refuses with std::logic_error
        // before changing anything, and the end of the scope closes the transaction.
        db::Transaction transaction(estate.connection());
        EXPECT_THROW(storage::ConvertToOwnStorage(estate.connection(), storage::BookKind::Estate), std::logic_error);
    }
    // The table keeps its MyISAM engine and its float column.
    EXPECT_EQ(OlderStorage(estate), QStringList({"pforgtet MyISAM", "pforgtet.pforgtet_osszeg float(12,2)"}));
}
