/*
 * Tests TfrmHazValt, the dialog that picks the condominium to open, against a scratch database
 * server. ScratchDatabases gives the server, and TestWorkDir gives the common database name and a
 * data module connected to it. Each dialog is driven by a QTimer::singleShot(0) callback, which
 * runs only once exec() has started its event loop. The callback checks the shown dialog and then
 * clicks a button that ends exec(). The tests check exec()'s result, programMustEnd, the opened
 * estate and the recorded message boxes.
 */
#include "core/db/DataModule.h"
#include "core/db/DatabaseSetup.h"
#include "core/platform/ProgramValues.h"
#include "core/ui/frmHazValt.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDataModule.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace {

// Just enough of the common database for the chooser: a hazak table with no rows.
void CreateHazak(const ScratchDatabases &scratch, const QString &common)
{
    db::Exec(scratch.server(), "CREATE DATABASE " + db::QuoteName(common));
    db::Exec(scratch.server(), "CREATE TABLE " + db::QuoteName(common) + ".hazak (haz_id bigint PRIMARY KEY, haz_nev varchar(80), "
                               "haz_section_nev varchar(80), haz_info1 int NULL)");
}

} // namespace

TEST(frmHazValt, EmptyListDisablesChoosingAndCancelEndsTheProgram)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    CreateHazak(scratch, work.commonDbName());
    auto dm = work.dataModule();
    // The chooser reads the condominium list from this common database connection.
    dm->ConnectToCommonDatabaseOrExit();

    TfrmHazValt chooser(ProgramContext());
    EXPECT_EQ(chooser.windowTitle(), "Társasház váltása");
    // Queued with zero delay, so this runs inside exec() once the dialog is shown.
    QTimer::singleShot(0, &chooser, [&] {
        EXPECT_FALSE(chooser.suiDBLookupComboBox1->isEnabled());
        EXPECT_FALSE(chooser.btnKivalaszt->isEnabled());
        // The dialog sets the tag of tblHazak to 1 while it runs and back to 0 once it closes.
        EXPECT_EQ(dm->tagOf("tblHazak"), 1);
        chooser.btnKeresCancel->click();
    });
    EXPECT_EQ(chooser.exec(), QDialog::Rejected);
    // Cancel ends the program as well as the dialog.
    EXPECT_TRUE(chooser.programMustEnd());
    EXPECT_EQ(dm->tagOf("tblHazak"), 0);
}

TEST(frmHazValt, ChoosingOpensTheCondominiumOrEndsOnFailure)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    const QString estate = scratch.name("e1");
    CreateCommonDatabase(scratch.server(), work.commonDbName(), ProgramVersion(), CommonDbVersion, 1);
    CreateEstateDatabase(scratch.server(), estate, 100002, ProgramVersion(), DbVersion, 1);
    // "A ház" points to a section database that was never made, and "B ház" to the real estate
    // database, whose name is bound through the placeholder.
    db::Exec(scratch.server(), "INSERT INTO " + db::QuoteName(work.commonDbName()) + ".hazak (haz_id, haz_nev, haz_section_nev, haz_info1) VALUES "
                               "(100002, 'B ház', ?, 0), (100001, 'A ház', 'missing_db', 0)", {estate});
    auto dm = work.dataModule();
    dm->ConnectToCommonDatabaseOrExit();

    {
        TfrmHazValt chooser(ProgramContext());
        QTimer::singleShot(0, &chooser, [&] {
            EXPECT_EQ(chooser.suiDBLookupComboBox1->count(), 2);
            // Name order puts "A ház" first, although its id is the lower one; index 1 is "B ház",
            // id 100002.
            EXPECT_EQ(chooser.suiDBLookupComboBox1->currentText(), "A ház"); // in name order
            chooser.suiDBLookupComboBox1->setCurrentIndex(1);
            chooser.btnKivalaszt->click();
        });
        EXPECT_EQ(chooser.exec(), QDialog::Accepted);
        EXPECT_FALSE(chooser.programMustEnd());
        EXPECT_EQ(dm->currentEstate.id, 100002);
    }
    {
        MessageRecorder boxes;
        TfrmHazValt chooser(ProgramContext());
        // Nothing is selected by hand, so the first entry, "A ház", is opened.
        QTimer::singleShot(0, &chooser, [&] { chooser.btnKivalaszt->click(); }); // "A ház": its database is missing
        EXPECT_EQ(chooser.exec(), QDialog::Rejected);
        EXPECT_TRUE(chooser.programMustEnd());
        ASSERT_EQ(boxes.shown().size(), 1);
        // The parts of the message are joined with a lone CR.
        EXPECT_TRUE(boxes.shown()[0].text.startsWith("Kritikus hiba az adatbázis kiválasztása során!\rHost: "));
        EXPECT_TRUE(boxes.shown()[0].text.contains("\rdatabase: missing_db\rhibaüzenet: "));
    }
    {
        // A database written by a newer program: the upgrade's box alone, then the end.
        db::Exec(scratch.server(), "UPDATE " + db::QuoteName(estate)
                                       + ".estate_param SET bucket_value = '1.4.0.0' WHERE bucket_name = 'Omnar_database_version'");
        MessageRecorder boxes;
        TfrmHazValt chooser(ProgramContext());
        QTimer::singleShot(0, &chooser, [&] {
            chooser.suiDBLookupComboBox1->setCurrentIndex(1);
            chooser.btnKivalaszt->click();
        });
        EXPECT_EQ(chooser.exec(), QDialog::Rejected);
        EXPECT_TRUE(chooser.programMustEnd());
        // Only the version box is shown, with no critical-error box after it.
        EXPECT_EQ(boxes.texts(), QStringList({"A ház adatbázis a Omnar egy újabb verziójával (1.4.0.0) készült. Kérem frissítse a programot!"}));
    }
}
