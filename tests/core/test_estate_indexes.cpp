/*
 * Checks that condominium databases get the indexes listed by `EstateIndexes()`. The test creates
 * a database, drops those indexes, and then opens the database through the data module, which puts
 * them back. It also checks that the stored database version does not change and that calling
 * `EnsureEstateIndexes` again leaves the index set the same.
 */
#include "core/db/DataModule.h"
#include "core/db/DatabaseSetup.h"
#include "core/estate/EstateChoice.h"
#include "core/db/EstateIndexes.h"
#include "core/platform/ProgramValues.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDataModule.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Returns "table.index" strings for one schema; `DISTINCT` folds the per-column rows of
// multi-column indexes into one.
QSet<QString> IndexesOf(const QSqlDatabase &server, const QString &database)
{
    QSet<QString> found;
    QSqlQuery rows = db::Exec(server, "SELECT DISTINCT TABLE_NAME, INDEX_NAME FROM information_schema.STATISTICS "
                                      "WHERE TABLE_SCHEMA = ?",
                              {database});
    while (rows.next())
        found.insert(rows.value(0).toString() + "." + rows.value(1).toString());
    return found;
}

// Builds the expected set in the same "table.index" form, so set containment can compare it with
// `IndexesOf`.
QSet<QString> Wanted()
{
    QSet<QString> wanted;
    for (const EstateIndex &index : EstateIndexes())
        wanted.insert(QString::fromLatin1(index.table) + "." + QString::fromLatin1(index.name));
    return wanted;
}

} // namespace

// A new condominium database has the indexes; one that lacks them gets them when it is
// opened, without a new database version, and asking again changes nothing.
TEST(EstateIndexes, CreatedWithNewDatabasesAndAddedWhenOpened)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    const QSqlDatabase server = scratch.server();
    const QString estate = scratch.name("e1");
    CreateCommonDatabase(server, work.commonDbName(), ProgramVersion(), CommonDbVersion, 1);
    ASSERT_TRUE(CreateEstateDatabase(server, estate, 100001, ProgramVersion(), DbVersion, 1));
    EXPECT_TRUE(IndexesOf(server, estate).contains(Wanted()));

    const QString quoted = db::QuoteName(estate);
    for (const EstateIndex &index : EstateIndexes())
        db::Exec(server, QStringLiteral("ALTER TABLE %1.%2 DROP INDEX %3").arg(quoted, index.table, index.name));
    EXPECT_TRUE((IndexesOf(server, estate) & Wanted()).isEmpty());
    const QString versionSql = "SELECT bucket_value FROM " + quoted + ".estate_param WHERE bucket_name = 'Omnar_database_version'";
    const QString version = db::Scalar(server, versionSql).toString();
    // Lists the database in the common `hazak` table so that `ChooseEstate` can open it by name.
    db::Exec(server, "INSERT INTO " + db::QuoteName(work.commonDbName()) +
                         ".hazak (haz_id, haz_nev, haz_section_nev) VALUES (100001, 'Fő utca 1.', ?)",
             {estate});

    auto dm = work.dataModule();
    dm->ConnectToCommonDatabaseOrExit();
    ChooseEstate(*dm, estate);
    EXPECT_TRUE(IndexesOf(server, estate).contains(Wanted()));
    // Adding the indexes must leave the stored database version unchanged.
    EXPECT_EQ(db::Scalar(server, versionSql).toString(), version);

    const QSet<QString> before = IndexesOf(server, estate);
    // A second call on the already indexed database must leave the index set exactly as it was.
    EnsureEstateIndexes(dm->connection(TdmPartner::dbEstate));
    EXPECT_EQ(IndexesOf(server, estate), before);
}
