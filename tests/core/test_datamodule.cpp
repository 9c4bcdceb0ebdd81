#include "core/db/DataModule.h"
#include "core/platform/ParameterFile.h"
#include "core/platform/ProgramEnd.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDataModule.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A configuration database holding just its key/value table.
void CreateConfigParam(const ScratchDatabases &scratch, const QString &name, const QString &omnarId)
{
    db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
    db::Exec(scratch.server(), QStringLiteral("CREATE TABLE %1.config_param (Id int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
                                              "bucket_name varchar(50) NOT NULL DEFAULT '', bucket_value varchar(255) NULL)")
                                   .arg(db::QuoteName(name)));
    if (!omnarId.isNull())
        db::Exec(scratch.server(), QStringLiteral("INSERT INTO %1.config_param (bucket_name, bucket_value) VALUES ('Omnar_id', ?)")
                                       .arg(db::QuoteName(name)),
                 {omnarId});
}

QString ConfigValue(const ScratchDatabases &scratch, const QString &db, const QString &bucket)
{
    return db::Scalar(scratch.server(),
                      QStringLiteral("SELECT bucket_value FROM %1.config_param WHERE bucket_name = ?").arg(db::QuoteName(db)),
                      {bucket})
        .toString();
}

} // namespace

TEST(DataModule, SharedDatasetsCountTheirUsers)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    CreateConfigParam(scratch, work.configDbName(), "42");
    auto dm = work.dataModule();
    dm->ConnectToConfigDatabaseOrExit(BoxConversation());

    dm->OpenTables(" tblConfigParam ,qryConfig");
    dm->OpenTables("tblConfigParam");
    EXPECT_EQ(dm->tagOf("tblConfigParam"), 2);
    EXPECT_EQ(dm->datasets().dataset("tblConfigParam").model->rowCount(), 1);
    dm->CloseTables("tblConfigParam");
    EXPECT_TRUE(dm->isOpen("tblConfigParam"));
    EXPECT_EQ(dm->tagOf("tblConfigParam"), 1);
    dm->CloseTables("tblConfigParam");
    EXPECT_FALSE(dm->isOpen("tblConfigParam"));
    EXPECT_EQ(dm->tagOf("tblConfigParam"), 0);

    dm->OpenTables("qryConfig");
    dm->CloseTablesEx("qryConfig", true);
    EXPECT_FALSE(dm->isOpen("qryConfig"));
    EXPECT_EQ(dm->tagOf("qryConfig"), 0);

    // A dataset whose table does not exist yet cannot open.
    EXPECT_THROW(dm->OpenTables("tblUsers"), db::DbError);
    EXPECT_THROW(dm->OpenTables("tblNoSuch"), db::DbError);
}

TEST(DataModule, SharedDatasetsKeepACurrentRow)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    CreateConfigParam(scratch, work.configDbName(), "42");
    auto dm = work.dataModule();
    dm->ConnectToConfigDatabaseOrExit(BoxConversation());
    db::Exec(dm->connection(TdmPartner::dbConfig), "INSERT INTO config_param (bucket_name, bucket_value) VALUES ('a', '1'), ('b', '2')");
    SharedDatasets &sets = dm->datasets();

    EXPECT_FALSE(sets.currentValue("tblConfigParam", "bucket_name").isValid()); // closed
    dm->OpenTables("tblConfigParam");
    EXPECT_EQ(sets.currentValue("tblConfigParam", "bucket_name").toString(), "Omnar_id"); // the first row
    EXPECT_EQ(sets.locate("tblConfigParam", "bucket_value", 2), 2);
    EXPECT_EQ(sets.currentValue("tblConfigParam", "bucket_name").toString(), "b");
    EXPECT_EQ(sets.locate("tblConfigParam", "bucket_value", "9"), -1); // not found: stays
    EXPECT_EQ(sets.locate("tblConfigParam", "no_such_field", "9"), -1);
    EXPECT_EQ(sets.currentValue("tblConfigParam", "bucket_name").toString(), "b");
    EXPECT_FALSE(sets.currentValue("tblConfigParam", "no_such_field").isValid());

    // Another user's use keeps the choice; reopening starts at the first row again.
    dm->OpenTables("tblConfigParam");
    dm->CloseTables("tblConfigParam");
    EXPECT_EQ(sets.currentValue("tblConfigParam", "bucket_name").toString(), "b");
    sets.refresh("tblConfigParam");
    EXPECT_EQ(sets.currentValue("tblConfigParam", "bucket_name").toString(), "Omnar_id");
    dm->CloseTables("tblConfigParam");
    EXPECT_EQ(sets.dataset("tblConfigParam").current, -1);
}

TEST(DataModule, InstallationIdIsLoadedRenewedOrMissing)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    FakeClock clock(QDateTime(QDate(2015, 8, 2), QTime(0, 0, 1, 250)));
    // One day and one second after the epoch, rounded to whole seconds, times 100, plus the milliseconds.
    EXPECT_EQ(TdmPartner::NewInstallationId(clock.now()), 8640100 + 250);
    EXPECT_EQ(TdmPartner::NewInstallationId(QDateTime(QDate(2015, 8, 1), QTime(0, 0, 0, 700))), 100 + 700);

    CreateConfigParam(scratch, work.configDbName(), "not a number");
    auto dm = work.dataModule();
    dm->ConnectToConfigDatabaseOrExit(BoxConversation());
    dm->StartConfigDatabase();
    EXPECT_EQ(dm->InstallationId, 8640350);
    EXPECT_EQ(ConfigValue(scratch, work.configDbName(), "Omnar_id"), "8640350");
    EXPECT_EQ(dm->tagOf("tblConfigParam"), 0);

    db::Exec(scratch.server(), QStringLiteral("UPDATE %1.config_param SET bucket_value='123456789012'").arg(db::QuoteName(work.configDbName())));
    dm->LoadInstallationId();
    EXPECT_EQ(dm->InstallationId, 123456789012);
    dm->CloseConfigDatabase();
    EXPECT_EQ(dm->InstallationId, -1);

    db::Exec(scratch.server(), QStringLiteral("DELETE FROM %1.config_param").arg(db::QuoteName(work.configDbName())));
    dm->ConnectToConfigDatabaseOrExit(BoxConversation());
    MessageRecorder boxes;
    EXPECT_THROW(ShowingWhyProgramEnds([&] { dm->LoadInstallationId(); }), ProgramEnd);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Kritikus hiba az inicializáció során: Nem lehet betölteni a Omnar azonosítóját a "
                                     "configurációs adatbázisból.\r\nA program most kilép.");
}

TEST(DataModule, WorkingTimeAddsTheWholeSecondsRun)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    CreateConfigParam(scratch, work.configDbName(), "1");
    FakeClock clock;
    auto dm = work.dataModule();
    dm->ConnectToConfigDatabaseOrExit(BoxConversation());

    const struct {
        const char *stored; // nullptr: no row
        qint64 runMs;
        const char *expected;
    } cases[] = {
        {"123", 65000, "188"},
        {nullptr, 5999, "5"},
        {"00:00", 65000, "65"}, // an older writer's value counts as 0
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        db::Exec(scratch.server(), QStringLiteral("DELETE FROM %1.config_param WHERE bucket_name='working_time'").arg(db::QuoteName(work.configDbName())));
        if (c.stored)
            db::Exec(scratch.server(), QStringLiteral("INSERT INTO %1.config_param (bucket_name, bucket_value) VALUES ('working_time', ?)")
                                           .arg(db::QuoteName(work.configDbName())),
                     {QString::fromLatin1(c.stored)});
        dm->StartTime = clock.now();
        clock.set(clock.now().addMSecs(c.runMs));
        dm->SaveWorkingTimeInfo();
        EXPECT_EQ(ConfigValue(scratch, work.configDbName(), "working_time"), c.expected);
    }
}

TEST(DataModule, ConnectionRetryPolicies)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    // Nothing listens on port 1: every attempt fails at once.
    ProgramParameters unreachable = LoadParameterFile(work.path());
    unreachable.kozos.port = unreachable.estate.port = unreachable.config.port = 1;
    WriteParameterFile(QDir(work.path()).filePath("Omnar_param.ini"), unreachable);
    auto dm = work.dataModule();

    {
        FakeClock clock;
        MessageRecorder boxes;
        EXPECT_THROW(dm->ConnectToConfigDatabaseOrExit(BoxConversation()), ProgramEnd);
        EXPECT_EQ(boxes.shown().size(), 15); // a box after every failed attempt
        EXPECT_EQ(clock.pauses(), QList<int>(14, 1000));
        EXPECT_TRUE(boxes.shown()[0].text.startsWith("Nem lehet a konfigurációs adatbázishoz kapcsolódni!\rHost: localhost\rPort: 1\rusername: root\rdatabase: "
                                                     + work.configDbName() + "\rhibaüzenet: "));
    }
    {
        FakeClock clock;
        MessageRecorder boxes;
        EXPECT_THROW(ShowingWhyProgramEnds([&] { dm->ConnectToCommonDatabaseOrExit(); }), ProgramEnd);
        EXPECT_EQ(boxes.shown().size(), 1); // only after the 90th failure
        EXPECT_EQ(clock.pauses(), QList<int>(90, 8000));
        EXPECT_TRUE(boxes.shown()[0].text.startsWith("Nem lehet a közös adatbázishoz kapcsolódni!\rHost: localhost\rPort: 1\rusername: root\rdatabase: "
                                                     + work.commonDbName() + "\rhibaüzenet: "));
    }
    for (const bool config : {true, false}) {
        MessageRecorder boxes;
        EXPECT_THROW(ShowingWhyProgramEnds([&] { config ? dm->ConnectToConfigRootOrExit() : dm->ConnectToCommonRootOrExit(); }),
                     ProgramEnd);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(config ? "Nem lehet a fő konfigurációs adatbázishoz kapcsolódni!\rHost: "
                                                            : "Nem lehet a fő közös adatbázishoz kapcsolódni!\rHost: "));
        EXPECT_FALSE(boxes.shown()[0].text.contains("database: "));
    }
}

TEST(DataModule, ConnectionsUseTheirSettingsAndSessionMode)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    CreateConfigParam(scratch, work.configDbName(), "1");
    auto dm = work.dataModule();
    dm->ConnectToConfigDatabaseOrExit(BoxConversation());
    dm->ConnectToCommonRootOrExit();
    const QSqlDatabase config = dm->connection(TdmPartner::dbConfig);
    EXPECT_EQ(db::Scalar(config, "SELECT DATABASE()").toString(), work.configDbName());
    EXPECT_EQ(db::Scalar(config, "SELECT @@SESSION.sql_mode").toString(), "STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION");
    EXPECT_EQ(db::Scalar(config, "SELECT @@SESSION.character_set_client").toString(), "utf8mb4");
    dm->SetGlobalSQLVariables();
    EXPECT_EQ(db::Scalar(dm->connection(TdmPartner::dbCommonRoot), "SELECT @@GLOBAL.max_allowed_packet").toLongLong(), 67108864);

    // A text latin2 cannot hold is refused, never stored as "?".
    EXPECT_THROW(db::Exec(config, "INSERT INTO config_param (bucket_name, bucket_value) VALUES ('x', ?)", {QString::fromUtf8("€ 😀")}),
                 db::DbError);
    db::Exec(config, "INSERT INTO config_param (bucket_name, bucket_value) VALUES ('y', ?)", {QString::fromUtf8("árvíztűrő tükörfúrógép")});
    EXPECT_EQ(ConfigValue(scratch, work.configDbName(), "y"), QString::fromUtf8("árvíztűrő tükörfúrógép"));
}

TEST(DataModule, DropAllDatabasesDropsExactlyTheListedOnes)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    const QString common = work.commonDbName();
    const QString estate1 = scratch.name("common_haz_1");
    const QString lookalike = scratch.name("commonXhaz_1"); // what LIKE would take for estate1
    for (const QString &name : {common, estate1, lookalike})
        db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
    db::Exec(scratch.server(), QStringLiteral("CREATE TABLE %1.hazak (haz_id bigint PRIMARY KEY, haz_nev varchar(80), "
                                              "haz_section_nev varchar(80))")
                                   .arg(db::QuoteName(common)));
    db::Exec(scratch.server(), QStringLiteral("INSERT INTO %1.hazak VALUES (1, 'B ház', ?), (2, 'A ház', 'gone_already')")
                                   .arg(db::QuoteName(common)),
             {estate1});

    FakeClock clock;
    auto dm = work.dataModule();
    dm->ConnectToCommonDatabaseOrExit();
    EXPECT_EQ(dm->ListDatabaseNames(), QStringList({"gone_already", estate1, common}));
    EXPECT_TRUE(dm->DropAllDatabases());
    EXPECT_FALSE(db::DatabaseExists(scratch.server(), common));
    EXPECT_FALSE(db::DatabaseExists(scratch.server(), estate1));
    EXPECT_TRUE(db::DatabaseExists(scratch.server(), lookalike));
    EXPECT_FALSE(dm->isConnected(TdmPartner::dbCommon));
}
