/*
 * Exercises the creation of the config, common and per-estate databases on a scratch server. Each
 * test builds databases through the Create*Database calls or dbsetup::CreateFromScript, then
 * inspects them with the small query helpers at the top: Tables, Rows, Params, ExpectTableRules
 * and ExpectCreatedNow. ScratchDatabases supplies the server connection and the database names.
 * FakeClock's pauses() list records the waits taken while it is alive. The tests cover table
 * lists, row counts, stored parameters, engine, collation and type rules, and what happens when a
 * database already exists. They also check that a failed creation leaves nothing behind, and that
 * a half-made config or common database is made again unless another connection holds its creation
 * lock.
 */
#include "core/db/DatabaseSetup.h"
#include "core/db/Db.h"
#include "core/platform/ProgramValues.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestDataModule.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// Passed as both the program version and the config database version, so both config_param version
// rows are compared against this one value.
const QString kProgramVersion = QStringLiteral("1.3.9.8");
// Taken from the DbVersion constant rather than a literal, so the common and estate version checks
// follow that constant.
const QString kDbVersion = QString::fromLatin1(DbVersion);
// Stored as decimal text in each Omnar_id row, which is why the tests compare against the string
// "3153600012345".
constexpr qint64 kInstallationId = 3153600012345;

// Lists one database's table names, sorted so they can be compared with the fixed alphabetical
// QStringLists in the tests, whatever order the server reports them in.
QStringList Tables(const QSqlDatabase &server, const QString &database)
{
    QSqlQuery query = db::Exec(server, QStringLiteral("SHOW TABLES FROM %1").arg(db::QuoteName(database)));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    names.sort();
    return names;
}

// Quotes the database and the table separately, so the dot between them stays the qualifier and is
// not part of either name.
int Rows(const QSqlDatabase &server, const QString &database, const QString &table)
{
    return db::Scalar(server, QStringLiteral("SELECT COUNT(*) FROM %1.%2").arg(db::QuoteName(database), db::QuoteName(table)))
        .toInt();
}

// name -> value of a key/value table.
QMap<QString, QString> Params(const QSqlDatabase &server, const QString &database, const QString &table)
{
    // Reads every row; if a bucket_name appeared twice, the later row returned would win, since
    // QMap::insert replaces an existing key's value.
    QSqlQuery query = db::Exec(server, QStringLiteral("SELECT bucket_name, bucket_value FROM %1.%2")
                                           .arg(db::QuoteName(database), db::QuoteName(table)));
    QMap<QString, QString> values;
    while (query.next())
        values.insert(query.value(0).toString(), query.value(1).toString());
    return values;
}

// The database rules every created table must keep: InnoDB, latin2, no binary floating point.
void ExpectTableRules(const QSqlDatabase &server, const QString &database)
{
    // Counts the tables that break the engine rule or the collation rule; the pattern latin2%
    // accepts any latin2 collation. Streaming the database name makes a failure say which database
    // broke the rule.
    EXPECT_EQ(db::Scalar(server,
                         "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? "
                         "AND (ENGINE <> 'InnoDB' OR TABLE_COLLATION NOT LIKE 'latin2%')",
                         {database})
                  .toInt(),
              0)
        << database.toStdString();
    // Exact DECIMAL columns pass this check. Binary floating point would round money amounts such
    // as the 25000001.37 checked in the estate test.
    EXPECT_EQ(db::Scalar(server,
                         "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ? "
                         "AND DATA_TYPE IN ('float', 'double')",
                         {database})
                  .toInt(),
              0)
        << database.toStdString();
    // Soft-deletion and storno stamps start empty instead of taking the current time.
    EXPECT_EQ(db::Scalar(server,
                         "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ? "
                         "AND DATA_TYPE = 'timestamp' AND (IS_NULLABLE <> 'YES' OR COLUMN_DEFAULT <> 'NULL')",
                         {database})
                  .toInt(),
              0)
        << database.toStdString();
}

// Checks only the shape of the stamp, not its value, so any creation time the clock produced
// passes.
void ExpectCreatedNow(const QString &stamp)
{
    // Static, so the pattern is built once for all calls. It is anchored at both ends, so a stamp
    // with a trailing fraction of a second or a time zone fails.
    static const QRegularExpression format(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    EXPECT_TRUE(format.match(stamp).hasMatch()) << stamp.toStdString();
}

} // namespace

TEST(DatabaseSetup, NewInstallationGetsConfigAndCommonDatabasesWithTheirRows)
{
    FakeClock clock;
    ScratchDatabases scratch;
    const QSqlDatabase server = scratch.server();
    const QString config = scratch.name("config");
    const QString common = scratch.name("common");
    // A server an office set up may make MyISAM tables where a statement names no engine.
    db::Exec(server, "SET SESSION default_storage_engine = MyISAM");

    // The config database gets kProgramVersion as its database version, while the common one gets
    // kDbVersion; the param checks below tell the two apart.
    ASSERT_TRUE(CreateConfigDatabase(server, config, kProgramVersion, kProgramVersion, kInstallationId));
    ASSERT_TRUE(CreateCommonDatabase(server, common, kProgramVersion, kDbVersion, kInstallationId));
    EXPECT_TRUE(clock.pauses().isEmpty()); // the tables are there at the first look

    // Both lists are compared in sorted order, because Tables sorts what it returns.
    EXPECT_EQ(Tables(server, config), QStringList({"config_param", "menu", "users"}));
    EXPECT_EQ(Tables(server, common), QStringList({"cimtipus", "common_param", "hazak", "partnertipus",
                                                   "penzeszkoztip", "ptjogcim", "telefontipus", "unnepnapok"}));
    // These checks run after the session default was set to MyISAM, so passing shows the creation
    // code does not depend on the session's default engine.
    ExpectTableRules(server, config);
    ExpectTableRules(server, common);

    // Expected rows per table. config_param and common_param hold four rows each, matching the
    // four Omnar_* keys read below; hazak and ptjogcim start empty.
    const struct {
        QString database;
        const char *table;
        int rows;
    } counts[] = {
        {config, "menu", 82},        {config, "users", 1},        {config, "config_param", 4},
        {common, "cimtipus", 4},     {common, "partnertipus", 3}, {common, "telefontipus", 4},
        {common, "unnepnapok", 5},   {common, "penzeszkoztip", 2}, {common, "hazak", 0},
        {common, "ptjogcim", 0},     {common, "common_param", 4},
    };
    // The table name is streamed on failure, so the message shows which entry of the list failed.
    for (const auto &c : counts)
        EXPECT_EQ(Rows(server, c.database, c.table), c.rows) << c.table;

    const auto configParams = Params(server, config, "config_param");
    EXPECT_EQ(configParams.value("Omnar_version"), kProgramVersion);
    EXPECT_EQ(configParams.value("Omnar_database_version"), kProgramVersion);
    // The installation id comes back as its decimal text.
    EXPECT_EQ(configParams.value("Omnar_id"), "3153600012345");
    ExpectCreatedNow(configParams.value("Omnar_database_created"));

    const auto commonParams = Params(server, common, "common_param");
    EXPECT_EQ(commonParams.value("Omnar_version"), kProgramVersion);
    EXPECT_EQ(commonParams.value("Omnar_database_version"), kDbVersion);
    // Both databases of one installation must carry the same id.
    EXPECT_EQ(commonParams.value("Omnar_id"), configParams.value("Omnar_id"));
    ExpectCreatedNow(commonParams.value("Omnar_database_created"));

    // A few rows in full: the ends of the menu list, the empty permission, the admin user, accented names.
    QSqlQuery menu = db::Exec(server, QStringLiteral("SELECT MenuID, Nev, Engedely, Items0 + Items1 + Items2 + Items3 "
                                                     "FROM `%1`.menu WHERE MenuID IN (1, 57, 82) ORDER BY MenuID")
                                          .arg(config));
    // Each expected string is MenuID, Nev, Engedely and the sum of Items0 to Items3, joined by
    // spaces. For row 57 Engedely is empty, which gives the double space, and each sampled row
    // sums to -4.
    const QStringList expectedMenu = {"1 mnuTorzsadatok 01 -4", "57 mnuVidek  -4", "82 mniKktgLeosztarany 01 -4"};
    for (const QString &expected : expectedMenu) {
        // ASSERT, so a missing row stops the loop before menu.value is read from a position past
        // the result.
        ASSERT_TRUE(menu.next());
        EXPECT_EQ(QStringList({menu.value(0).toString(), menu.value(1).toString(), menu.value(2).toString(),
                               menu.value(3).toString()})
                      .join(' '),
                  expected);
    }
    // CONCAT_WS skips NULLs but keeps empty strings. The empty field between admin and Admin
    // therefore shows that Password is an empty string, not NULL; UserID is the text 001.
    EXPECT_EQ(db::Scalar(server, QStringLiteral("SELECT CONCAT_WS('|', UserID, UserName, Password, Name, Level, Master) "
                                                "FROM `%1`.users WHERE user_id = 1")
                                     .arg(config))
                  .toString(),
              "001|admin||Admin|0|N");
    // Compared as decoded text, so the accented letters must survive the round trip through the
    // latin2 table unchanged.
    EXPECT_EQ(db::Scalar(server, QStringLiteral("SELECT GROUP_CONCAT(cimtip_nev ORDER BY cimtip_id SEPARATOR '|') "
                                                "FROM `%1`.cimtipus")
                                     .arg(common))
                  .toString(),
              QString::fromUtf8("Lakcím|Levelezési cím|Székhely|Telephely"));
    // BETWEEN includes both ends. unnepnapok holds 5 rows in all, so this count of 5 means every
    // holiday row has this name and falls within the range.
    EXPECT_EQ(db::Scalar(server, QStringLiteral("SELECT COUNT(*) FROM `%1`.unnepnapok WHERE szoveg = ? "
                                                "AND datum BETWEEN '2011-01-01' AND '2015-01-01'")
                                     .arg(common),
                         {QString::fromUtf8("Újév")})
                  .toInt(),
              5);
}

TEST(DatabaseSetup, ExistingDatabasesAreLeftAsTheyAre)
{
    ScratchDatabases scratch;
    const QSqlDatabase server = scratch.server();
    const QString config = scratch.name("config");
    const QString common = scratch.name("common");
    const QString estate = scratch.name("haz_1");
    ASSERT_TRUE(CreateConfigDatabase(server, config, kProgramVersion, kProgramVersion, kInstallationId));
    ASSERT_TRUE(CreateCommonDatabase(server, common, kProgramVersion, kDbVersion, kInstallationId));
    ASSERT_TRUE(CreateEstateDatabase(server, estate, 1, kProgramVersion, kDbVersion, kInstallationId));
    // The extra table is a marker. Table counts one above the fresh counts (3, 8 and 31) prove
    // that each database was neither dropped nor rebuilt by the repeated calls.
    for (const QString &name : {config, common, estate})
        db::Exec(server, QStringLiteral("CREATE TABLE `%1`.extra (x int) ENGINE=InnoDB").arg(name));
    const auto before = Params(server, config, "config_param");

    EXPECT_FALSE(CreateConfigDatabase(server, config, "9.9.9.9", "9.9.9.9", 1));
    EXPECT_FALSE(CreateCommonDatabase(server, common, "9.9.9.9", "9.9.9.9", 1));
    EXPECT_FALSE(CreateEstateDatabase(server, estate, 2, "9.9.9.9", "9.9.9.9", 1));
    // The name is matched exactly: "_" is no wildcard, and case does not make another database.
    EXPECT_FALSE(CreateConfigDatabase(server, config.toUpper(), "9.9.9.9", "9.9.9.9", 1));

    // The whole config_param map must still equal the snapshot taken before the repeated calls.
    EXPECT_EQ(Params(server, config, "config_param"), before);
    EXPECT_EQ(Params(server, common, "common_param").value("Omnar_version"), kProgramVersion);
    EXPECT_EQ(Params(server, estate, "estate_param").value("estate_id"), "1");
    EXPECT_EQ(Tables(server, config).size(), 4);
    EXPECT_EQ(Tables(server, common).size(), 9);
    EXPECT_EQ(Tables(server, estate).size(), 32);
}

TEST(DatabaseSetup, NewCondominiumDatabaseHasItsTablesAndStartingRows)
{
    FakeClock clock;
    ScratchDatabases scratch;
    const QSqlDatabase server = scratch.server();
    // The id 31536000123 appears in the database name and must also be stored as estate_id in
    // estate_param.
    const QString estate = scratch.name("haz_31536000123");
    // A server an office set up may make MyISAM tables where a statement names no engine.
    db::Exec(server, "SET SESSION default_storage_engine = MyISAM");

    ASSERT_TRUE(CreateEstateDatabase(server, estate, 31536000123, kProgramVersion, kDbVersion, kInstallationId));

    EXPECT_EQ(Tables(server, estate),
              QStringList({"afakodok",         "albetet_leoszt_arany", "albetetek",         "bankok",
                           "estate_param",     "fizmod",               "fogy_tetel",        "hatarozat",
                           "jogcim",           "kamat",                "kktg_leoszt",       "kktg_leoszt_arany",
                           "kktg_tetelek",     "kozoskoltseg",         "meghatalmazott",    "partner",
                           "partner_albetet",  "partner_bankszla",     "partner_cimek",     "partner_megj",
                           "partner_partnermegj", "partner_telefon",   "partner_tranzakcio", "penzeszkozok",
                           "pforgfej",         "pforgtet",             "szamla",            "szamla_tetel",
                           "szlatip",          "tulajkktg",            "tulajkktg_tetel"}));
    ExpectTableRules(server, estate);

    // Starting rows per table; the tables not listed here are only checked for existence above.
    const struct {
        const char *table;
        int rows;
    } counts[] = {
        {"estate_param", 12}, {"penzeszkozok", 8}, {"kktg_leoszt_arany", 5}, {"kktg_tetelek", 2},
        {"fogy_tetel", 8},    {"partner", 2},      {"kamat", 1},             {"afakodok", 8},
        {"fizmod", 4},        {"bankok", 1},       {"szlatip", 16},          {"jogcim", 70},
        {"albetetek", 0},     {"pforgtet", 0},     {"hatarozat", 0},
    };
    for (const auto &c : counts)
        EXPECT_EQ(Rows(server, estate, c.table), c.rows) << c.table;

    const auto params = Params(server, estate, "estate_param");
    EXPECT_EQ(params.value("estate_id"), "31536000123");
    EXPECT_EQ(params.value("Omnar_id"), "3153600012345");
    EXPECT_EQ(params.value("Omnar_version"), kProgramVersion);
    EXPECT_EQ(params.value("Omnar_database_version"), kDbVersion);
    // The remaining keys are defaults written at creation; common_expense_footnote only has to
    // exist, whatever its value.
    EXPECT_EQ(params.value("claim_level"), "2");
    EXPECT_EQ(params.value("common_expense_day"), "20");
    EXPECT_EQ(params.value("common_expense_moratorium"), "30");
    EXPECT_TRUE(params.contains("common_expense_footnote"));
    ExpectCreatedNow(params.value("Omnar_database_created"));

    // A connection opened on the estate database itself, so the queries below use unqualified
    // table names; it is dropped at the end of the test.
    const QSqlDatabase estateDb = ConnectTestServer(estate);
    // Accented names reach latin2 intact, one byte a letter.
    QSqlQuery accented = db::Exec(estateDb, "SELECT kktg_leoszt_arany_nev, LENGTH(kktg_leoszt_arany_nev), "
                                            "CHAR_LENGTH(kktg_leoszt_arany_nev) FROM kktg_leoszt_arany "
                                            "WHERE kktg_leoszt_arany_id = 4");
    ASSERT_TRUE(accented.next());
    EXPECT_EQ(accented.value(0).toString(), QString::fromUtf8("Fűtött légtér"));
    // LENGTH counts bytes and CHAR_LENGTH counts characters, so equal values mean each letter,
    // accented or not, takes one byte.
    EXPECT_EQ(accented.value(1).toInt(), accented.value(2).toInt());
    EXPECT_EQ(db::Scalar(estateDb, "SELECT fogy_tetel_nev FROM fogy_tetel WHERE id = 6").toString(),
              QString::fromUtf8("Végrehajtási díjelőleg"));

    // Ledger titles: 1 and 2 are the roots; every other title hangs under a title one level up.
    EXPECT_EQ(db::Scalar(estateDb, "SELECT GROUP_CONCAT(jogcim_id ORDER BY jogcim_id) FROM jogcim "
                                   "WHERE jogcim_szint = 0")
                  .toString(),
              "1,2");
    // Anti-join: it counts the child titles whose jogcim_eszintid does not point at a title
    // exactly one level higher. Zero means no title is orphaned and none skips a level.
    EXPECT_EQ(db::Scalar(estateDb, "SELECT COUNT(*) FROM jogcim c LEFT JOIN jogcim p ON p.jogcim_id = c.jogcim_eszintid "
                                   "AND p.jogcim_szint = c.jogcim_szint - 1 "
                                   "WHERE c.jogcim_szint > 0 AND p.jogcim_id IS NULL")
                  .toInt(),
              0);
    // jogcim_kod = '' gives 1 for an empty code. For a NULL code the comparison would be NULL, and
    // CONCAT_WS would drop it, so the trailing 1 also shows the code is not NULL.
    EXPECT_EQ(db::Scalar(estateDb, "SELECT CONCAT_WS('|', jogcim_nev, jogcim_csekkdij_nev, jogcim_csekkdij_1, "
                                   "jogcim_kod = '') FROM jogcim WHERE jogcim_id = 12")
                  .toString(),
              QString::fromUtf8("Közös költség postai befiz.|Postai befiz. díja|0|1"));
    // Counts the rows where "id at most 106" and "code is NULL" agree. Zero means each title up to
    // 106 has a code and each title above 106 has none.
    EXPECT_EQ(db::Scalar(estateDb, "SELECT COUNT(*) FROM jogcim WHERE (jogcim_id <= 106) = (jogcim_kod IS NULL)").toInt(), 0);

    // Payment method "Csekk" is deleted from the start; there is no method 3.
    EXPECT_EQ(db::Scalar(estateDb, "SELECT GROUP_CONCAT(fizmod_id ORDER BY fizmod_id) FROM fizmod "
                                   "WHERE fizmod_torolve IS NULL")
                  .toString(),
              "1,2,4");
    // The deleted row is found by its exact stamp, which shows creation writes this fixed deletion
    // time rather than the current time.
    EXPECT_EQ(db::Scalar(estateDb, "SELECT fizmod_nev FROM fizmod WHERE fizmod_torolve = '2014-01-22 14:10:33'").toString(),
              "Csekk");

    // The built-in partners are 1 and 2; the user's first partner gets 3.
    EXPECT_EQ(db::Scalar(estateDb, "SELECT CONCAT_WS('|', partner_nev, partner_jogcim_id, partner_tip_id) FROM partner "
                                   "WHERE partner_id = 2")
                  .toString(),
              QString::fromUtf8("Ismeretlen banki befizetések|4|2"));
    // Only the name is given, so the other columns take their defaults. LAST_INSERT_ID on the same
    // connection returns the id just assigned.
    db::Exec(estateDb, "INSERT INTO partner (partner_nev) VALUES (?)", {QString::fromUtf8("Kovács Ödön")});
    // 3 shows the auto-increment counter starts after the two built-in partners.
    EXPECT_EQ(db::Scalar(estateDb, "SELECT LAST_INSERT_ID()").toInt(), 3);

    // Money columns keep every fillér, beyond what a single-precision float holds.
    db::Exec(estateDb, "UPDATE penzeszkozok SET penzeszkoz_nyito = '25000001.37' WHERE penzeszkoz_id = 1");
    EXPECT_EQ(db::Scalar(estateDb, "SELECT penzeszkoz_nyito FROM penzeszkozok WHERE penzeszkoz_id = 1").toString(),
              "25000001.37");
    EXPECT_EQ(db::Scalar(estateDb, "SELECT CONCAT_WS('|', penzeszkoz_nev, penzeszkoz_penzeszkoztip_id, "
                                   "penzeszkoz_azonosito) FROM penzeszkozok WHERE penzeszkoz_id = 2")
                  .toString(),
              QString::fromUtf8("Pénztár|2|2"));
    // Closes the extra connection by name, so it is not left open when the test ends.
    db::Drop(estateDb.connectionName());
}

TEST(DatabaseSetup, FailedCreationLeavesNoDatabaseBehind)
{
    FakeClock clock;
    ScratchDatabases scratch;
    const QSqlDatabase server = scratch.server();
    const QString name = scratch.name("broken");

    // A statement fails midway, after some tables were made.
    const QString badStatement = QStringLiteral("USE `%1`; CREATE TABLE a (x int); CREATE TABLE a (x int); "
                                                "CREATE TABLE b (x int);")
                                     .arg(name);
    // The arguments 2 and 30 are the expected table count and the number of looks, as the second
    // case shows. Here the failing statement throws before any counting starts.
    EXPECT_THROW(dbsetup::CreateFromScript(server, name, badStatement, 2, 30), db::DbError);
    // The database the call created is gone again after the failure.
    EXPECT_FALSE(db::DatabaseExists(server, name));
    // No pauses: a failing statement ends the call at once, without waiting for tables.
    EXPECT_TRUE(clock.pauses().isEmpty());

    // The tables never reach the expected count: 30 looks, a pause of 1 s between them.
    const QString tooFew = QStringLiteral("USE `%1`; CREATE TABLE a (x int); CREATE TABLE b (x int);").arg(name);
    try {
        dbsetup::CreateFromScript(server, name, tooFew, 3, 30);
        FAIL() << "an incomplete database was accepted";
    } catch (const db::DbError &error) {
        // The message must name the database, so the error tells which creation failed.
        EXPECT_TRUE(error.message().contains(name)) << error.what();
    }
    EXPECT_FALSE(db::DatabaseExists(server, name));
    // 30 looks with a 1000 ms pause between consecutive ones give 29 pauses, with none after the
    // last look.
    EXPECT_EQ(clock.pauses(), QList<int>(29, 1000));

    // Unsafe names are refused before anything reaches the server.
    for (const QString &bad : {QString(), QStringLiteral("a-b"), QStringLiteral("x`y"), QStringLiteral("a b"),
                               QStringLiteral("x';DROP")}) {
        // Each name must throw db::DbError rather than return false, so a refused name is not
        // taken for an existing database.
        EXPECT_THROW(CreateCommonDatabase(server, bad, kProgramVersion, kDbVersion, kInstallationId), db::DbError)
            << bad.toStdString();
    }
}

TEST(DatabaseSetup, AnUnfinishedConfigOrCommonDatabaseIsMadeAgainUnlessAProgramIsMakingIt)
{
    ScratchDatabases scratch;
    // TestWorkDir supplies the config and common database names that the data module works with.
    TestWorkDir work(scratch);
    const QSqlDatabase server = scratch.server();
    // What a start killed midway leaves: the first tables of each, marked.
    for (const QString &name : {work.configDbName(), work.commonDbName()}) {
        // The database comment carries dbsetup::UnfinishedMark(), and one placeholder table stands
        // for the tables made before the interruption.
        db::Exec(server, QStringLiteral("CREATE DATABASE %1 COMMENT %2").arg(db::QuoteName(name), db::QuoteText(dbsetup::UnfinishedMark())));
        db::Exec(server, QStringLiteral("CREATE TABLE %1.cimtipus (x int) ENGINE=InnoDB").arg(db::QuoteName(name)));
    }
    // Another program holds the common one's creation lock: it is still being made.
    const QSqlDatabase other = ConnectTestServer();
    // A timeout of 0 takes the lock at once or fails. Held on a separate connection, it stands for
    // another program still creating the common database.
    ASSERT_TRUE(dbsetup::TakeCreationLock(other, work.commonDbName(), 0));

    auto dm = work.dataModule();
    dm->ConnectToConfigRootOrExit();
    dm->ConnectToCommonRootOrExit();
    dm->SetupConfigDatabase(work.configDbName(), kProgramVersion);
    dm->SetupCommonDatabase(work.commonDbName(), kDbVersion);
    // Nothing held the config database's lock, so it was made again: the three config tables
    // replace the placeholder, and the comment is cleared.
    EXPECT_EQ(Tables(server, work.configDbName()).size(), 3);
    EXPECT_EQ(dbsetup::DatabaseComment(server, work.configDbName()), "");
    // The locked common database is left alone, with only its placeholder table.
    EXPECT_EQ(Tables(server, work.commonDbName()).size(), 1);

    // Once that program is gone, the next start makes it whole.
    db::Drop(other.connectionName());
    // The server frees the lock of a closed connection a moment after the client has gone.
    ASSERT_TRUE(WaitUntil([&] {
        // IS_FREE_LOCK returns 1 once no session holds the named lock.
        return db::Scalar(server, "SELECT IS_FREE_LOCK(?)", {dbsetup::CreationLockName(work.commonDbName())}).toInt() == 1;
    }));
    dm->ConnectToCommonRootOrExit();
    dm->SetupCommonDatabase(work.commonDbName(), kDbVersion);
    // With the lock free, the common database is made whole: all 8 tables, and the mark removed.
    EXPECT_EQ(Tables(server, work.commonDbName()).size(), 8);
    EXPECT_EQ(dbsetup::DatabaseComment(server, work.commonDbName()), "");

    // A finished database keeps its data; one without the mark is never taken for unfinished.
    db::Exec(server, QStringLiteral("CREATE TABLE %1.extra (x int) ENGINE=InnoDB").arg(db::QuoteName(work.commonDbName())));
    dm->ConnectToCommonRootOrExit();
    dm->SetupCommonDatabase(work.commonDbName(), kDbVersion);
    // The extra table survives, giving 9: an unmarked database is kept as it is.
    EXPECT_EQ(Tables(server, work.commonDbName()).size(), 9);
}
