/*
 * Tests how a condominium's settings are filled from estate_param rows and how the data module
 * chooses, switches, closes and reports the current condominium. BuildEstates gives a scratch
 * server a common database whose hazak table lists two of three condominium databases, sets e1's
 * parameter rows and removes one of e2's so fallbacks show. RecordingWindows records in order the
 * window calls that choosing makes.
 */
#include "core/db/DataModule.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/DatabaseInfo.h"
#include "core/estate/EstateChoice.h"
#include "core/db/EstateSettings.h"
#include "core/platform/ProgramValues.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"

#include <gtest/gtest.h>

namespace {

// Each call is kept as a string so a test can compare the exact sequence of closes and shown
// names.
struct RecordingWindows : EstateWindows {
    QStringList calls;
    void CloseEstateForms() override { calls << "close"; }
    void ShowEstateName(const QString &name) override { calls << "name:" + name; }
};

// A common database with two condominiums and a third condominium database that hazak does not list.
void BuildEstates(const ScratchDatabases &scratch, const TestWorkDir &work)
{
    const QSqlDatabase server = scratch.server();
    CreateCommonDatabase(server, work.commonDbName(), ProgramVersion(), CommonDbVersion, 1);
    // The three databases get ids 100001, 100002 and 100003 in turn; hazak lists only the first
    // two, so e3 has no row.
    qint64 id = 100001;
    for (const QString &estate : {scratch.name("e1"), scratch.name("e2"), scratch.name("e3")})
        CreateEstateDatabase(server, estate, id++, ProgramVersion(), DbVersion, 1);
    const QString common = db::QuoteName(work.commonDbName());
    // The two ? bind e1 and e2 as section names; haz_info1 of 3 and 2 give a housing cooperative
    // and not one, and the NULL export leaves lastExport invalid.
    db::Exec(server, "INSERT INTO " + common + ".hazak (haz_id, haz_nev, haz_section_nev, haz_irsz, haz_varos, haz_cim, "
                     "haz_adoszam, haz_info1, haz_last_webexport) VALUES "
                     "(100001, 'Fő utca 1.', ?, '1011', 'Budapest', 'Fő utca 1.', '1234', 3, '2026-01-02 03:04:05'), "
                     "(100002, 'Kis utca 2.', ?, '6720', 'Szeged', 'Kis utca 2.', NULL, 2, NULL)",
             {scratch.name("e1"), scratch.name("e2")});
    const QString e1 = db::QuoteName(scratch.name("e1")) + ".estate_param";
    // Rows of these names are removed first so the insert below alone decides their values.
    db::Exec(server, "DELETE FROM " + e1 + " WHERE bucket_name IN ('common_expense_footnote', 'fit_to_workdays', 'claim_level')");
    db::Exec(server, "INSERT INTO " + e1 + " (bucket_name, bucket_value) VALUES "
                     "('common_expense_footnote', 'A'), ('common_expense_footnote3', 'B'), "
                     "('common_expense_footnote4', ''), ('fit_to_workdays', '1'), ('claim_level', '3'), "
                     "('print_standard_report_message', 'F'), ('basic_partner_handling', 'F')");
    // Without this row e2 falls back to a common expense day of 10.
    db::Exec(server, "DELETE FROM " + db::QuoteName(scratch.name("e2")) + ".estate_param WHERE bucket_name = 'common_expense_day'");
}

} // namespace

TEST(EstateSettings, FallbacksApplyToMissingRows)
{
    EstateSettings s;
    s.basicPartnerHandling = false;
    // With no rows at all, each setting shows its fallback.
    ApplyEstateParams(s, {});
    EXPECT_EQ(s.commonExpenseDay, 10);
    EXPECT_EQ(s.commonExpenseMoratorium, 30);
    EXPECT_EQ(s.claimLevel, 2);
    EXPECT_EQ(s.printFontSize, 2);
    EXPECT_TRUE(s.printStandardReportMessage);
    EXPECT_FALSE(s.calculateLateInterest);
    EXPECT_FALSE(s.basicPartnerHandling); // keeps what it had
    EXPECT_EQ(s.footnote, "");

    // Footnote parts join in row order, the empty fourth adding nothing: 'A' + 'B' + '' gives
    // "AB"; "1" and "T" both read as true.
    ApplyEstateParams(s, {{"common_expense_footnote", "A"}, {"common_expense_footnote3", "B"},
                          {"common_expense_footnote4", ""}, {"calculate_late_interest", "1"}, {"basic_partner_handling", "T"}});
    EXPECT_EQ(s.footnote, "AB");
    EXPECT_TRUE(s.calculateLateInterest);
    EXPECT_TRUE(s.basicPartnerHandling);

    // Of 0 to 3, only 1 and 3 mark a housing cooperative.
    for (const auto &[info, cooperative] : {std::pair{0, false}, {1, true}, {2, false}, {3, true}})
        EXPECT_EQ(IsHousingCooperativeInfo(info), cooperative) << info;
}

TEST(CurrentEstate, ChoosingOpensLoadsAndSwitching)
{
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    BuildEstates(scratch, work);
    auto dm = work.dataModule();
    RecordingWindows windows;
    dm->estateWindows = &windows;
    // The common database is connected first, since ChooseEstate works on the data module's open
    // connections.
    dm->ConnectToCommonDatabaseOrExit();

    ChooseEstate(*dm, scratch.name("e1"));
    EXPECT_EQ(dm->currentEstate.db, scratch.name("e1"));
    EXPECT_EQ(dm->currentEstate.id, 100001);
    EXPECT_EQ(dm->currentEstate.name, "Fő utca 1.");
    EXPECT_EQ(dm->currentEstate.city, "Budapest");
    EXPECT_EQ(dm->currentEstate.lastExport, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    EXPECT_TRUE(dm->currentEstate.isHousingCooperative);
    EXPECT_EQ(dm->estateSettings.commonExpenseDay, 20);
    EXPECT_EQ(dm->estateSettings.footnote, "AB");
    EXPECT_TRUE(dm->estateSettings.fitToWorkdays);
    EXPECT_EQ(dm->estateSettings.claimLevel, 3);
    EXPECT_FALSE(dm->estateSettings.printStandardReportMessage);
    EXPECT_EQ(db::Scalar(dm->connection(TdmPartner::dbEstate), "SELECT DATABASE()").toString(), scratch.name("e1"));
    EXPECT_EQ(dm->tagOf("tblHazak"), 0);
    // Choosing closes the condominium's windows, shows an empty name, then the new one.
    EXPECT_EQ(windows.calls, QStringList({"close", "name:", "name:Fő utca 1."}));

    ChooseEstate(*dm, scratch.name("e2"));
    EXPECT_EQ(dm->currentEstate.id, 100002);
    EXPECT_FALSE(dm->currentEstate.isHousingCooperative);
    EXPECT_FALSE(dm->currentEstate.lastExport.isValid());
    EXPECT_EQ(dm->estateSettings.commonExpenseDay, 10);
    EXPECT_FALSE(dm->estateSettings.basicPartnerHandling); // kept from the previous condominium

    // A database without a hazak row keeps nothing of the previous condominium.
    dm->SwitchToEstateDatabase("5", "Névtelen", scratch.name("e3"));
    // Switching alone loads nothing; starting does, and with no hazak row for e3 the id falls to
    // -1 and the city empties while the passed name stays.
    dm->StartCurrentEstateDatabase();
    EXPECT_EQ(dm->currentEstate.id, -1);
    EXPECT_EQ(dm->currentEstate.city, "");
    EXPECT_EQ(dm->currentEstate.name, "Névtelen");

    dm->CloseCurrentEstateDatabase();
    EXPECT_TRUE(dm->currentEstate.db.isEmpty());
    EXPECT_EQ(dm->currentEstate.id, -1);
    EXPECT_FALSE(dm->isConnected(TdmPartner::dbEstate));

    // An unknown database throws DbError; the message is built from the estate connection's
    // settings, its lines separated by \r.
    EXPECT_THROW(ChooseEstate(*dm, "no_such_estate"), db::DbError);
    EXPECT_TRUE(EstateChoiceErrorText(dm->settingsOf(TdmPartner::dbEstate), dm->currentEstate.db, "x")
                    .startsWith("Kritikus hiba az adatbázis kiválasztása során!\rHost: localhost\rPort: "));
}

// The information box names the condominium, its database and the server from what it is given.
TEST(CurrentEstate, DatabaseInfoNamesTheOpenCondominiumAndItsServer)
{
    ScratchEstate estate;
    db::ConnectionSettings server;
    server.host = "db.example";
    server.port = 3399;
    server.user = "kezelo";
    CurrentEstateValues current;
    current.name = "Fő utca 1.";
    current.id = 100001;
    current.db = estate.name();
    // Omnar ID 42 and the config file path come from DatabaseInfoText's arguments, the folder
    // joined with Omnar_param.ini.
    const QStringList always = {"Adatbázis adatok:", "Omnar ID: 42", "Ház neve: Fő utca 1.",
                                "Adatbázis neve: " + estate.name(), "Ház Adatbázis ID: 100001",
                                "Adatbázis verziószáma: " + QString::fromLatin1(DbVersion), "Host: db.example", "Port: 3399", "Username: kezelo",
                                "Omnar Config file: /munka/Omnar_param.ini"};

    const struct {
        const char *title;
        const char *owner; // the Omnar_id row, nullptr for none
        QDateTime lastExport;
        QStringList lines;
    } cases[] = {
        {"never exported, no owner", nullptr, QDateTime(),
         {"Utolsó webexport: Nem volt webexport", "Tulajdonos Omnar ID: Nincs adat"}},
        {"exported, owned", "77", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)),
         {"Utolsó webexport: 2026-01-02 03:04:05", "Tulajdonos Omnar ID: 77"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // Deleting first means a case never sees the owner row of an earlier one.
        estate.exec("DELETE FROM estate_param WHERE bucket_name = 'Omnar_id'");
        if (c.owner)
            estate.exec("INSERT INTO estate_param (bucket_name, bucket_value) VALUES ('Omnar_id', ?)",
                        {QString::fromLatin1(c.owner)});
        current.lastExport = c.lastExport;
        // Lines are checked by containment, so their order and any extra lines do not matter.
        const QStringList lines = DatabaseInfoText(estate.db(), server, current, 42, "/munka/").split('\r');
        for (const QString &line : always + c.lines)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    }
}
