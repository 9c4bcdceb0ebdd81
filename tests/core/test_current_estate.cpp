#include "core/DataModule.h"
#include "core/EstateChoice.h"
#include "core/EstateSettings.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDataModule.h"

#include <gtest/gtest.h>

namespace {

struct RecordingWindows : EstateWindows {
    QStringList calls;
    void CloseEstateForms() override { calls << "close"; }
    void ShowEstateName(const QString &name) override { calls << "name:" + name; }
};

// A common database with a small hazak table and two condominium databases with estate_param.
void BuildEstates(const ScratchDatabases &scratch, const TestWorkDir &work)
{
    const QSqlDatabase server = scratch.server();
    const QString common = db::QuoteName(work.commonDbName());
    db::Exec(server, "CREATE DATABASE " + common);
    db::Exec(server, "CREATE TABLE " + common + ".hazak (haz_id bigint PRIMARY KEY, haz_nev varchar(80), "
                     "haz_section_nev varchar(80), haz_irsz varchar(12), haz_varos varchar(64), haz_cim varchar(80), "
                     "haz_adoszam varchar(18), haz_info1 int NULL, haz_last_webexport datetime NULL)");
    db::Exec(server, "INSERT INTO " + common + ".hazak VALUES "
                     "(100001, 'Fő utca 1.', ?, '1011', 'Budapest', 'Fő utca 1.', '1234', 3, '2026-01-02 03:04:05'), "
                     "(100002, 'Kis utca 2.', ?, '6720', 'Szeged', 'Kis utca 2.', NULL, 2, NULL)",
             {scratch.name("e1"), scratch.name("e2")});
    for (const QString &estate : {scratch.name("e1"), scratch.name("e2"), scratch.name("e3")}) {
        db::Exec(server, "CREATE DATABASE " + db::QuoteName(estate));
        db::Exec(server, "CREATE TABLE " + db::QuoteName(estate) + ".estate_param (Id int AUTO_INCREMENT PRIMARY KEY, "
                         "bucket_name varchar(50) NOT NULL DEFAULT '', bucket_value varchar(255) NULL)");
    }
    db::Exec(server, "INSERT INTO " + db::QuoteName(scratch.name("e1")) + ".estate_param (bucket_name, bucket_value) VALUES "
                     "('common_expense_day', '20'), ('common_expense_footnote', 'A'), ('common_expense_footnote3', 'B'), "
                     "('common_expense_footnote4', ''), ('fit_to_workdays', '1'), ('claim_level', '3'), "
                     "('print_standard_report_message', 'F'), ('basic_partner_handling', 'F')");
}

} // namespace

TEST(EstateSettings, FallbacksApplyToMissingRows)
{
    EstateSettings s;
    s.basicPartnerHandling = false;
    ApplyEstateParams(s, {});
    EXPECT_EQ(s.commonExpenseDay, 10);
    EXPECT_EQ(s.commonExpenseMoratorium, 30);
    EXPECT_EQ(s.claimLevel, 2);
    EXPECT_EQ(s.printFontSize, 2);
    EXPECT_TRUE(s.printStandardReportMessage);
    EXPECT_FALSE(s.calculateLateInterest);
    EXPECT_FALSE(s.basicPartnerHandling); // keeps what it had
    EXPECT_EQ(s.footnote, "");

    ApplyEstateParams(s, {{"common_expense_footnote", "A"}, {"common_expense_footnote3", "B"},
                          {"common_expense_footnote4", ""}, {"calculate_late_interest", "1"}, {"basic_partner_handling", "T"}});
    EXPECT_EQ(s.footnote, "AB");
    EXPECT_TRUE(s.calculateLateInterest);
    EXPECT_TRUE(s.basicPartnerHandling);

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
    dm->ConnectToCommonDatabaseOrExit();

    ChooseEstate(*dm, scratch.name("e1"));
    EXPECT_EQ(dm->CurrentEstateDb, scratch.name("e1"));
    EXPECT_EQ(dm->CurrentEstateId, 100001);
    EXPECT_EQ(dm->CurrentEstateName, "Fő utca 1.");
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
    EXPECT_EQ(windows.calls, QStringList({"close", "name:", "name:Fő utca 1."}));

    ChooseEstate(*dm, scratch.name("e2"));
    EXPECT_EQ(dm->CurrentEstateId, 100002);
    EXPECT_FALSE(dm->currentEstate.isHousingCooperative);
    EXPECT_FALSE(dm->currentEstate.lastExport.isValid());
    EXPECT_EQ(dm->estateSettings.commonExpenseDay, 10);
    EXPECT_FALSE(dm->estateSettings.basicPartnerHandling); // kept from the previous condominium

    // A database without a hazak row keeps nothing of the previous condominium.
    dm->SwitchToEstateDatabase("5", "Névtelen", scratch.name("e3"));
    dm->StartCurrentEstateDatabase();
    EXPECT_EQ(dm->CurrentEstateId, -1);
    EXPECT_EQ(dm->currentEstate.city, "");
    EXPECT_EQ(dm->CurrentEstateName, "Névtelen");

    dm->CloseCurrentEstateDatabase();
    EXPECT_TRUE(dm->CurrentEstateDb.isEmpty());
    EXPECT_EQ(dm->CurrentEstateId, -1);
    EXPECT_FALSE(dm->isConnected(TdmPartner::dbEstate));

    EXPECT_THROW(ChooseEstate(*dm, "no_such_estate"), db::DbError);
    EXPECT_TRUE(EstateChoiceErrorText(*dm, "x").startsWith("Kritikus hiba az adatbázis kiválasztása során!\rHost: localhost\rPort: "));
}
