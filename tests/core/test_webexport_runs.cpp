/*
 * Checks the export runs over three condominium databases listed in the common database's hazak
 * table, with simulation on so nothing is sent. The fixture sets or clears each condominium's last
 * export time in hazak and reads back which ones ListEstatesDueForExport finds due. The tests
 * cover the order and limit of the due list, how an interval text is cleaned, the automatic run,
 * the menu runs' messages and the reopening of the open condominium, and a database from a newer
 * program ending the program.
 */
#include "core/db/DataModule.h"
#include "core/db/DatabaseSetup.h"
#include "core/platform/ProgramEnd.h"
#include "core/platform/ProgramValues.h"
#include "core/webexport/WebExportRuns.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/NoBalanceDocuments.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDataModule.h"

#include <gtest/gtest.h>

namespace {

// Three condominiums in a common database; exports are simulated, nothing is sent.
struct RunFixture {
    ScratchDatabases scratch;
    TestWorkDir work{scratch};
    FakeClock clock{QDateTime(QDate(2026, 6, 15), QTime(12, 0))};
    std::unique_ptr<TdmPartner> dm;

    RunFixture()
    {
        CreateCommonDatabase(scratch.server(), work.commonDbName(), ProgramVersion(), CommonDbVersion, 9);
        // Condominium i gets database e<i> and haz_id 100000 + i, and a hazak row named "Ház i"
        // whose section name is that database.
        for (int i = 1; i <= 3; ++i) {
            const QString db = scratch.name(QStringLiteral("e%1").arg(i));
            CreateEstateDatabase(scratch.server(), db, 100000 + i, ProgramVersion(), DbVersion, 9);
            db::Exec(scratch.server(),
                     "INSERT INTO " + db::QuoteName(work.commonDbName()) + ".hazak (haz_id, haz_nev, haz_section_nev) VALUES (?, ?, ?)",
                     {100000 + i, QStringLiteral("Ház %1").arg(i), db});
        }
        dm = work.dataModule();
        // The common database has to be connected before the helpers below read or write hazak
        // through it.
        dm->ConnectToCommonDatabaseOrExit();
        dm->webExport.simulation = true;
        dm->params.karvoServerName = kTestWebAddress;
    }

    // Passing an empty QDateTime clears the mark; the later test relies on lastExport then being
    // null.
    void exportedAt(int estate, const QDateTime &when)
    {
        db::Exec(dm->connection(TdmPartner::dbCommon), "UPDATE hazak SET haz_last_webexport = ? WHERE haz_id = ?", {when, 100000 + estate});
    }

    QStringList dueNames()
    {
        QStringList names;
        const QSqlDatabase common = dm->connection(TdmPartner::dbCommon);
        for (const ExportedEstate &e : ListEstatesDueForExport(common, dm->webExport.interval))
            names << e.name;
        return names;
    }

    QVariant lastExport(int estate)
    {
        return db::Scalar(dm->connection(TdmPartner::dbCommon), "SELECT haz_last_webexport FROM hazak WHERE haz_id = ?", {100000 + estate});
    }
};

} // namespace

TEST(WebExportRuns, DueCondominiumsNeverExportedAndOldestFirstAtMostHalf)
{
    RunFixture f;
    // None is exported yet and three are listed, so only two come back: never-exported ones lead,
    // then the oldest export first.
    EXPECT_EQ(f.dueNames(), QStringList({"Ház 1", "Ház 2"})); // three listed: at most two
    f.exportedAt(1, f.clock.now().addDays(-1));
    f.exportedAt(2, f.clock.now().addDays(-40));
    // Ház 1, exported a day ago, is not due under the interval in force; Ház 3, never exported,
    // comes before Ház 2 at 40 days.
    EXPECT_EQ(f.dueNames(), QStringList({"Ház 3", "Ház 2"}));
    f.exportedAt(3, f.clock.now().addDays(-20));
    EXPECT_EQ(f.dueNames(), QStringList({"Ház 2", "Ház 3"}));
    f.dm->webExport.interval = "1 MONTH";
    // With "1 MONTH" only Ház 2, exported 40 days ago, is old enough; Ház 3 at 20 days is not.
    EXPECT_EQ(f.dueNames(), QStringList({"Ház 2"}));

    const struct {
        const char *typed;
        const char *used;
    } intervals[] = {{"2 WEEK", "2 WEEK"}, {" 3 day ", "3 DAY"}, {"1 WEEK); DROP TABLE hazak; --", "2 WEEK"}, {"", "2 WEEK"}};
    // SafeExportInterval trims and upper-cases a count and a unit and falls back to "2 WEEK" for
    // empty text or text carrying anything more, such as SQL.
    for (const auto &c : intervals)
        EXPECT_EQ(SafeExportInterval(c.typed), c.used) << c.typed;
}

TEST(WebExportRuns, ShutdownExportRecordsTheDueOnesAndLeavesNoneOpen)
{
    RunFixture f;
    MessageRecorder boxes;
    f.exportedAt(3, f.clock.now().addDays(-1));
    // Ház 1 and 2 are due and Ház 3, exported yesterday, is not; afterwards no condominium may be
    // left open, and e1's estate_param holds the clock's time as last_webexport_time.
    AutoWebExport(*f.dm, BoxConversation(), NoBalanceDocuments());
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_TRUE(f.dm->currentEstate.db.isEmpty());
    EXPECT_TRUE(f.lastExport(1).toDateTime().isValid());
    EXPECT_TRUE(f.lastExport(2).toDateTime().isValid());
    EXPECT_EQ(f.lastExport(3).toDateTime().toString(Qt::ISODate), f.clock.now().addDays(-1).toString(Qt::ISODate)); // not due
    EXPECT_EQ(db::Scalar(f.scratch.server(), "SELECT bucket_value FROM " + db::QuoteName(f.scratch.name("e1"))
                                                 + ".estate_param WHERE bucket_name = 'last_webexport_time'")
                  .toString(),
              f.clock.now().toString("yyyy-MM-dd hh:mm:ss"));
    // Switched off: nothing at all.
    f.exportedAt(1, QDateTime());
    f.dm->webExport.autoExport = false;
    // With automatic export off, the run leaves Ház 1's cleared mark untouched.
    AutoWebExport(*f.dm, BoxConversation(), NoBalanceDocuments());
    EXPECT_TRUE(f.lastExport(1).isNull());
}

TEST(WebExportRuns, MenuRunsReportAndReopenTheCondominium)
{
    RunFixture f;
    MessageRecorder boxes;
    // Ház 2 is opened first, so the all-condominium run must end with it open again.
    f.dm->OpenEstateDatabase("100002", "Ház 2", f.scratch.name("e2"));
    f.dm->StartCurrentEstateDatabase();

    ExportCurrentEstateFromMenu(*f.dm, BoxConversation(), NoBalanceDocuments());
    EXPECT_EQ(boxes.texts(), QStringList({"A társasház exportja sikeresen megtörtént."}));
    EXPECT_TRUE(f.lastExport(2).toDateTime().isValid());

    boxes.clear();
    ExportAllEstatesFromMenu(*f.dm, BoxConversation(), NoBalanceDocuments());
    EXPECT_EQ(boxes.texts(), QStringList({"A társasházak exportja sikeresen megtörtént."}));
    EXPECT_EQ(f.dm->currentEstate.db, f.scratch.name("e2")); // open again
    EXPECT_TRUE(f.lastExport(1).toDateTime().isValid());

    boxes.clear();
    f.dm->webExport.enabled = false;
    ExportCurrentEstateFromMenu(*f.dm, BoxConversation(), NoBalanceDocuments());
    // When export is off, the run's error shows in a box prefixed with "Webexport hiba: ".
    EXPECT_EQ(boxes.texts(), QStringList({"Webexport hiba: A webexport nem engedélyezett!"}));
}

// A condominium written by a newer program: its upgrade's box, then the program ends; the
// run neither goes on with the next condominium nor reopens the one that was open.
TEST(WebExportRuns, NewerDatabaseEndsTheAllCondominiumRun)
{
    RunFixture f;
    MessageRecorder boxes;
    db::Exec(f.scratch.server(), "UPDATE " + db::QuoteName(f.scratch.name("e1"))
                                     + ".estate_param SET bucket_value = '1.4.0.0' WHERE bucket_name = 'Omnar_database_version'");
    f.dm->OpenEstateDatabase("100002", "Ház 2", f.scratch.name("e2"));
    f.dm->StartCurrentEstateDatabase();

    EXPECT_THROW(ShowingWhyProgramEnds([&] { ExportAllEstatesFromMenu(*f.dm, BoxConversation(), NoBalanceDocuments()); }), ProgramEnd);
    EXPECT_EQ(boxes.texts(), QStringList({"A ház adatbázis a Omnar egy újabb verziójával (1.4.0.0) készült. Kérem frissítse a programot!"}));
    EXPECT_TRUE(f.lastExport(2).isNull());
    EXPECT_TRUE(f.lastExport(3).isNull());
    EXPECT_NE(f.dm->currentEstate.db, f.scratch.name("e2"));
}
