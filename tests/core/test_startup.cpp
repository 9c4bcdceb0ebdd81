/*
 * Runs RunStartupSequence against scratch databases, with a fake clock and a recorder that catches
 * the message boxes. The condominium chooser is answered through WhenModal, which has to be armed
 * before the sequence is started. The tests cover a first start on an empty server and a second
 * start after it, opening an existing condominium and closing with its working time, a failing
 * step that ends in the critical box, and the tidying up of databases left behind by an
 * interrupted creation. The last test checks that nested runs of the wait window keep it modal
 * until the outermost run ends.
 */
#include "core/db/DataModule.h"
#include "core/db/DatabaseSetup.h"
#include "core/platform/IniFile.h"
#include "core/platform/ProgramValues.h"
#include "core/ui/ConnectWaitIndicator.h"
#include "core/ui/Sequences.h"
#include "core/ui/frmHazValt.h"
#include "core/ui/frmMain.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/NoBalanceDocuments.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDataModule.h"
#include "tests/support/WhenModal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <functional>

namespace {

// act receives the chooser once it shows modally, and must cancel, reject or click it so that the
// sequence can go on.
void WhenChooserShows(std::function<void(TfrmHazValt &)> act)
{
    WhenModal<TfrmHazValt>(std::move(act));
}

int TableCount(const ScratchDatabases &scratch, const QString &database)
{
    return db::Scalar(scratch.server(), "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?", {database}).toInt();
}

// table is pasted into the statement as it is, so callers pass a name that is already quoted; only
// the bucket name is bound.
QString Bucket(const ScratchDatabases &scratch, const QString &table, const QString &name)
{
    return db::Scalar(scratch.server(), "SELECT bucket_value FROM " + table + " WHERE bucket_name = ?", {name}).toString();
}

} // namespace

TEST(StartupSequence, EmptyServerCreatesBothDatabasesAndCancellingTheChooserEndsQuietly)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    FakeClock clock;
    MessageRecorder boxes;
    auto dm = work.dataModule();
    TfrmMain main{NoBalanceDocuments()};
    dm->estateWindows = &main;

    // Starts true, so that the check fails if the chooser never showed.
    bool listWasEnabled = true;
    WhenChooserShows([&](TfrmHazValt &chooser) {
        listWasEnabled = chooser.suiDBLookupComboBox1->isEnabled() || chooser.btnKivalaszt->isEnabled();
        chooser.btnKeresCancel->click();
    });
    // A cancelled chooser makes the sequence return false, and it shows no message box.
    EXPECT_FALSE(RunStartupSequence(main));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_FALSE(listWasEnabled);

    // A fresh server gets 3 configuration tables and 8 common tables, and both databases store the
    // same installation id and their own version numbers.
    EXPECT_EQ(TableCount(scratch, work.configDbName()), 3);
    EXPECT_EQ(TableCount(scratch, work.commonDbName()), 8);
    const QString config = db::QuoteName(work.configDbName()) + ".config_param";
    const QString common = db::QuoteName(work.commonDbName()) + ".common_param";
    EXPECT_EQ(Bucket(scratch, config, "Omnar_id"), QString::number(dm->InstallationId));
    EXPECT_EQ(Bucket(scratch, common, "Omnar_id"), QString::number(dm->InstallationId));
    EXPECT_EQ(Bucket(scratch, config, "Omnar_database_version"), ProgramVersion());
    EXPECT_EQ(Bucket(scratch, common, "Omnar_database_version"), CommonDbVersion);
    // Empty because the main window was never closed.
    EXPECT_EQ(Bucket(scratch, config, "working_time"), ""); // no working time without the shut-down
    // The updater's settings file records the program version under Omnar/ut_verzio.
    EXPECT_EQ(IniFile(QDir(work.path()).filePath("zirozaz.ini")).readString("Omnar", "ut_verzio"), ProgramVersion());
    EXPECT_EQ(dm->StartupDateText, clock.now().toString("yyyy.MM.dd."));

    // A second start changes nothing, not even the identifier.
    const QString id = Bucket(scratch, config, "Omnar_id");
    // A second data module on the same work folder takes the installation id already stored
    // instead of making a new one.
    auto again = work.dataModule();
    TfrmMain main2{NoBalanceDocuments()};
    WhenChooserShows([](TfrmHazValt &chooser) { chooser.reject(); });
    EXPECT_FALSE(RunStartupSequence(main2));
    EXPECT_EQ(Bucket(scratch, config, "Omnar_id"), id);
    EXPECT_EQ(again->InstallationId, id.toLongLong());
}

TEST(StartupSequence, ChoosingACondominiumAndClosingAddsTheWorkingTime)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    FakeClock clock;
    MessageRecorder boxes;
    auto dm = work.dataModule();
    {
        // Databases of an earlier run with one condominium.
        QSqlDatabase server = ConnectTestServer();
        // An earlier run with installation id 777; the data module is expected to take this id
        // over.
        CreateConfigDatabase(server, work.configDbName(), ProgramVersion(), DbVersion, 777);
        CreateCommonDatabase(server, work.commonDbName(), ProgramVersion(), CommonDbVersion, 777);
        CreateEstateDatabase(server, scratch.name("common_haz_100001"), 100001, ProgramVersion(), DbVersion, 777);
        db::Exec(server, "INSERT INTO " + db::QuoteName(work.commonDbName()) + ".hazak (haz_id, haz_nev, haz_section_nev) VALUES (100001, 'Fő utca 1.', ?)",
                 {scratch.name("common_haz_100001")});
    }
    TfrmMain main{NoBalanceDocuments()};
    dm->estateWindows = &main;
    // Clicking select takes the one listed condominium, and its name then appears on the main
    // window.
    WhenChooserShows([](TfrmHazValt &chooser) { chooser.btnKivalaszt->click(); });
    ASSERT_TRUE(RunStartupSequence(main)) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(dm->InstallationId, 777);
    EXPECT_EQ(dm->currentEstate.id, 100001);
    EXPECT_EQ(main.lblHaz->text(), "Fő utca 1.");
    EXPECT_EQ(dm->estateSettings.commonExpenseDay, 20);

    // 65 fake seconds before closing are written as working_time "65". Closing also drops the
    // configuration connection and clears the current estate database.
    clock.advanceSeconds(65);
    main.close();
    const QString config = db::QuoteName(work.configDbName()) + ".config_param";
    EXPECT_EQ(Bucket(scratch, config, "working_time"), "65");
    EXPECT_FALSE(dm->isConnected(TdmPartner::dbConfig));
    EXPECT_TRUE(dm->currentEstate.db.isEmpty());
}

TEST(StartupSequence, AFailingStepShowsTheCriticalBox)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    FakeClock clock;
    MessageRecorder boxes;
    // The updater's settings file cannot be written: a folder stands in its place.
    QDir(work.path()).mkdir("zirozaz.ini");
    auto dm = work.dataModule();
    TfrmMain main{NoBalanceDocuments()};
    WhenChooserShows([](TfrmHazValt &chooser) { chooser.reject(); });
    EXPECT_FALSE(RunStartupSequence(main));
    ASSERT_FALSE(boxes.shown().isEmpty());
    const QString text = boxes.shown().last().text;
    EXPECT_TRUE(text.startsWith("Kritikus hiba az inicializáció során: ")) << text.toStdString();
    // The box text ends with the database version, a CRLF and the notice that the program quits.
    EXPECT_TRUE(text.endsWith(QStringLiteral(" Adatbázis verzió: %1\r\nA program most kilép.").arg(DbVersion))) << text.toStdString();
}

// What a killed condominium creation leaves is tidied before the chooser lists anything: a
// marked database without its row goes, a listed one loses its mark; a database that does not
// carry the mark is never taken for ours.
TEST(StartupSequence, AStartTidiesWhatAKilledCreationLeft)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    FakeClock clock;
    MessageRecorder boxes;
    const QSqlDatabase server = scratch.server();
    // Estate databases created with the common database name carry the unfinished mark as their
    // database comment until they are listed.
    ASSERT_TRUE(CreateCommonDatabase(server, work.commonDbName(), ProgramVersion(), CommonDbVersion, 5));
    const QString mark = dbsetup::UnfinishedMark(work.commonDbName());
    const QString unlisted = work.commonDbName() + "_haz_1";
    const QString listed = work.commonDbName() + "_haz_2";
    const QString foreign = work.commonDbName() + "_haz_3";
    ASSERT_TRUE(CreateEstateDatabase(server, unlisted, 1, ProgramVersion(), DbVersion, 5, work.commonDbName()));
    ASSERT_TRUE(CreateEstateDatabase(server, listed, 2, ProgramVersion(), DbVersion, 5, work.commonDbName()));
    db::Exec(server, "INSERT INTO " + db::QuoteName(work.commonDbName()) + ".hazak (haz_id, haz_nev, haz_section_nev) VALUES (2, 'Kész ház', ?)",
             {listed});
    // It is named like an estate database but carries no mark, so it must survive.
    db::Exec(server, "CREATE DATABASE " + db::QuoteName(foreign));
    EXPECT_EQ(dbsetup::DatabaseComment(server, unlisted), mark);

    auto dm = work.dataModule();
    TfrmMain main{NoBalanceDocuments()};
    dm->estateWindows = &main;
    QStringList offered;
    WhenChooserShows([&](TfrmHazValt &chooser) {
        for (int i = 0; i < chooser.suiDBLookupComboBox1->count(); ++i)
            offered << chooser.suiDBLookupComboBox1->itemText(i);
        chooser.btnKeresCancel->click();
    });
    EXPECT_FALSE(RunStartupSequence(main));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(offered, QStringList({"Kész ház"}));
    EXPECT_FALSE(db::DatabaseExists(server, unlisted));
    // The listed database keeps all 31 of its tables and only loses the mark.
    EXPECT_EQ(TableCount(scratch, listed), 31);
    EXPECT_EQ(dbsetup::DatabaseComment(server, listed), "");
    EXPECT_TRUE(db::DatabaseExists(server, foreign));
}

// The wait window of a long run holds back the input of the other windows while it shows, so
// that the events the run lets through start no second run and close no window in use.
TEST(WaitWindow, HoldsTheOtherWindowsInputWhileItShows)
{
    QWidget main;
    main.show();
    // begin and end nest: the first begin shows the modal frmConnect window, and only the end that
    // matches it hides the window again.
    ConnectWaitIndicator wait;
    wait.begin(QStringLiteral("Az adatbázis átalakítása, kérem várjon.."));
    wait.begin(QStringLiteral("belső"));
    QWidget *const modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->objectName(), "frmConnect");
    EXPECT_EQ(modal->windowModality(), Qt::ApplicationModal);
    wait.end();
    EXPECT_EQ(QApplication::activeModalWidget(), modal) << "the outer run still waits";
    wait.end();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
