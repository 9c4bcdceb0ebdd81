#include "bench/Generator.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/DataModule.h"
#include "core/platform/MessageBoxes.h"
#include "core/platform/ProgramValues.h"
#include "core/webexport/WebExport.h"
#include "core/webexport/WebExportRuns.h"
#include "core/webexport/WebExporter.h"
#include "core/db/Db.h"
#include "reports/BalanceDocuments.h"
#include "reports/EstateReaders.h"
#include "reports/BalanceNotices.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"

#include <gtest/gtest.h>

using namespace reports;

namespace {

QDate Day(int y, int m, int d)
{
    return QDate(y, m, d);
}

// Unit 1 pays 10 000 a month from 2024 on ("Közös költség" 8 000 and "Felújítási alap"
// 2 000 since 2025, before that one item); unit 2 has a running period without items;
// unit 3 is deleted. Owners: two on unit 1 (one sold in 2024, one with a zero share), five
// on unit 2.
class BalanceDocuments : public ::testing::Test {
protected:
    ScratchEstate estate; // its clock stands at 2026-01-15 10:00

    void SetUp() override
    {
        for (const char *table : {"albetetek", "kktg_tetelek", "tulajkktg", "tulajkktg_tetel", "partner", "partner_cimek", "partner_albetet"})
            estate.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        estate.exec("INSERT INTO albetetek (albetet_id, albetet_nev, albetet_torolve) VALUES "
                    "(1, 'A/1', NULL), (2, 'A/2', NULL), (3, 'A/3', '2025-01-01 00:00:00')");
        estate.exec("INSERT INTO kktg_tetelek (kktg_tetelek_id, kktg_tetelek_nev) VALUES "
                    "(1, 'Közös költség'), (2, 'Felújítási alap')");
        estate.exec("INSERT INTO tulajkktg (id, tulajkktg_albetet_id, dattol, datig) VALUES "
                    "(1, 1, '2024-01-01', '2024-12-31'), (2, 1, '2025-01-01', NULL), (3, 2, '2025-06-01', NULL), "
                    "(4, 3, '2024-01-01', NULL)");
        estate.exec("INSERT INTO tulajkktg_tetel (tulajkktg_id, tulajkktg_tetel_tetel_id, osszeg) VALUES "
                    "(1, 1, 10000), (2, 1, 8000), (2, 2, 2000), (4, 1, 500)");
        estate.exec("INSERT INTO partner (partner_id, partner_kod, partner_nev, partner_email, partner_jogcim_id, "
                    "partner_tip_id) VALUES (11, 'O''Neil', 'O''Neil Péter', 'p@example.org', 4, 1), "
                    "(12, NULL, 'Kiss Anna', NULL, NULL, 1), (13, NULL, 'Zéró', NULL, NULL, 1), "
                    "(21, NULL, 'E', NULL, NULL, 1), (22, NULL, 'D', NULL, NULL, 1), (23, NULL, 'C', NULL, NULL, 1), "
                    "(24, NULL, 'B', NULL, NULL, 1), (25, NULL, 'A', NULL, NULL, 1)");
        estate.exec("INSERT INTO partner_cimek (partner_cimek_partner_id, partner_cimek_irsz, partner_cimek_varos, "
                    "partner_cimek_cim, partner_cimek_cimtip_id, partner_cimek_default) VALUES "
                    "(11, '1011', 'Budapest', 'Fő u. 1.', 2, 1), (12, '6720', 'Szeged', 'Kárász u. 2.', 1, 1)");
        estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, "
                    "partner_albetet_tulajhanyad, partner_albetet_kktgfizhanyad, partner_albetet_ervkezd, "
                    "partner_albetet_ervvege) VALUES (12, 1, 100, 100, '2020-01-01', '2024-06-30'), "
                    "(11, 1, 100, 100, '2024-07-01', NULL), (13, 1, 0, 0, NULL, NULL), "
                    "(21, 2, 50, 50, NULL, NULL), (22, 2, 20, 20, NULL, NULL), (23, 2, 15, 15, NULL, NULL), "
                    "(24, 2, 10, 10, NULL, NULL), (25, 2, 5, 5, NULL, NULL), (11, 3, 100, 100, NULL, NULL)");
    }
};

// A data module on the estate with a common database, its web export begun for condominium
// 100001 and holding every document until the test reads them.
void BeginExport(ScratchEstate &estate, TestWorkDir &work, std::unique_ptr<TdmPartner> &dm)
{
    ASSERT_TRUE(CreateCommonDatabase(estate.scratch().server(), work.commonDbName(), ProgramVersion(), CommonDbVersion, 1));
    dm = work.dataModuleOn(estate.name());
    QString error;
    ASSERT_TRUE(dm->connect(TdmPartner::dbCommon, &error)) << error.toStdString();
    dm->currentEstate.id = 100001;
    dm->webExport.packetMode = 2;
    dm->params.karvoServerName = kTestWebAddress;
    BeginWebExport(*dm, BoxConversation());
}

// The four documents of the export as the balance window builds them, one by one, on the
// estate's clock day (2026-01-15); the queue is emptied before and after.
QString DocumentsOneByOne(TdmPartner &dm)
{
    dm.WebExporter->Reset();
    const BalanceSettings settings = LoadBalanceSettings(dm.connection(TdmPartner::dbEstate), dm.estateSettings);
    ExportUnitBalanceDocuments(ExportTargetOf(dm, BoxConversation()), settings, Day(2025, 1, 1), Day(2026, 1, 15));
    ExportSummaryDocument(ExportTargetOf(dm, BoxConversation()), settings, Day(2026, 1, 15), -5);
    const QString buffer = dm.WebExporter->Buffer();
    dm.WebExporter->Reset();
    return buffer;
}

} // namespace

TEST_F(BalanceDocuments, ItemsOfTheRunningPeriodOfLiveUnits)
{
    const QList<CommonCostItemRow> rows = CommonCostItemRowsOf(estate.db(), Day(2026, 1, 15));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].unitId, 1);
    EXPECT_EQ(rows[0].name, "Közös költség");
    EXPECT_EQ(rows[0].amount, Decimal(8000));
    EXPECT_EQ(rows[0].from, Day(2025, 1, 1));
    EXPECT_EQ(rows[1].name, "Felújítási alap");
    // A period without items still says when it began.
    EXPECT_EQ(rows[2].unitId, 2);
    EXPECT_TRUE(rows[2].name.isEmpty());
    EXPECT_TRUE(rows[2].amount.isZero());
    EXPECT_EQ(rows[2].from, Day(2025, 6, 1));

    const QList<CommonCostItemRow> earlier = CommonCostItemRowsOf(estate.db(), Day(2024, 12, 31));
    ASSERT_EQ(earlier.size(), 1);
    EXPECT_EQ(earlier[0].amount, Decimal(10000));
}

TEST_F(BalanceDocuments, EveryOwnershipWithAShareAndTheContactData)
{
    const QList<OwnerRow> rows = ExportOwnerRowsOf(estate.db());
    ASSERT_EQ(rows.size(), 7); // the zero share and the deleted unit are left out
    EXPECT_EQ(rows[0].partnerId, "12");
    EXPECT_EQ(rows[0].to, Day(2024, 6, 30)); // a past ownership is listed too
    EXPECT_FALSE(rows[0].hasMailingAddress); // her only address is no mailing address
    EXPECT_TRUE(rows[0].phone.isEmpty());
    EXPECT_TRUE(rows[0].email.isEmpty());
    EXPECT_TRUE(rows[0].defaultTitleId.isEmpty());

    const OwnerRow &oneil = rows[1];
    EXPECT_EQ(oneil.unitId, 1);
    EXPECT_EQ(oneil.name, "O'Neil Péter");
    EXPECT_EQ(oneil.phone, "O'Neil");
    EXPECT_EQ(oneil.email, "p@example.org");
    EXPECT_TRUE(oneil.hasMailingAddress);
    EXPECT_EQ(QStringList({oneil.zip, oneil.city, oneil.street}), QStringList({"1011", "Budapest", "Fő u. 1."}));
    EXPECT_EQ(oneil.defaultTitleId, "4");
    EXPECT_EQ(oneil.share, Decimal(100));
    EXPECT_EQ(oneil.from, Day(2024, 7, 1));
    EXPECT_FALSE(oneil.to.isValid());
    EXPECT_EQ(rows[2].unitId, 2);
}

// The addresses are joined to the ownerships in memory: the rows are those one join on the
// server gives, also for an address missing a part, a deleted or non-default one, and a
// partner with two default mailing addresses (a row for each).
TEST_F(BalanceDocuments, OwnerAddressesAsOneJoinGivesThem)
{
    estate.exec("INSERT INTO partner_cimek (partner_cimek_partner_id, partner_cimek_irsz, partner_cimek_varos, "
                "partner_cimek_cim, partner_cimek_cimtip_id, partner_cimek_default, partner_cimek_torolve) VALUES "
                "(21, '1111', NULL, 'Kút u. 3.', 2, 1, NULL), (22, '2222', 'Vác', 'Fő tér 1.', 2, 0, NULL), "
                "(23, '3333', 'Eger', 'Dobó tér 2.', 2, 1, '2025-01-01 00:00:00'), "
                "(24, '4444', 'Pécs', 'Király u. 4.', 2, 1, NULL), (24, '5555', 'Győr', 'Baross út 5.', 2, 1, NULL)");
    auto key = [](const OwnerRow &r) {
        return QStringList{r.partnerId, QString::number(r.unitId), r.name, r.phone, r.email, r.share.toString(),
                           r.payShare.toString(), r.from.toString(Qt::ISODate), r.to.toString(Qt::ISODate),
                           r.hasMailingAddress ? "mail" : "-", r.zip, r.city, r.street, r.defaultTitleId}
            .join('|');
    };
    QStringList joined;
    QSqlQuery q = db::Exec(
        estate.db(),
        "SELECT partner_albetet_partner_id, partner_albetet_albetet_id, partner_nev, "
        "CONCAT(C.partner_cimek_irsz, ' ', C.partner_cimek_varos, ' ', C.partner_cimek_cim) IS NOT NULL, "
        "C.partner_cimek_irsz, C.partner_cimek_varos, C.partner_cimek_cim, partner_jogcim_id, partner_kod, "
        "partner_email, partner_albetet_tulajhanyad, partner_albetet_kktgfizhanyad, partner_albetet_ervkezd, "
        "partner_albetet_ervvege FROM partner "
        "LEFT JOIN (SELECT * FROM partner_cimek WHERE partner_cimek_default = 1 AND partner_cimek_cimtip_id = 2 "
        "AND partner_cimek_torolve IS NULL) AS C ON C.partner_cimek_partner_id = partner_id "
        "JOIN partner_albetet ON partner_id = partner_albetet_partner_id "
        "JOIN albetetek ON albetet_id = partner_albetet_albetet_id AND albetet_torolve IS NULL "
        "WHERE partner_albetet_torolve IS NULL AND partner_albetet_tulajhanyad > 0");
    auto text = [](const QVariant &v) { return v.isNull() ? QString() : v.toString(); };
    while (q.next()) {
        OwnerRow r;
        r.partnerId = text(q.value(0));
        r.unitId = q.value(1).toLongLong();
        r.name = text(q.value(2));
        r.hasMailingAddress = q.value(3).toBool();
        r.zip = text(q.value(4));
        r.city = text(q.value(5));
        r.street = text(q.value(6));
        r.defaultTitleId = text(q.value(7));
        r.phone = text(q.value(8));
        r.email = text(q.value(9));
        r.share = Decimal::fromSql(q.value(10));
        r.payShare = Decimal::fromSql(q.value(11));
        r.from = q.value(12).toDate();
        r.to = q.value(13).toDate();
        joined << key(r);
    }
    QStringList got;
    for (const OwnerRow &r : ExportOwnerRowsOf(estate.db()))
        got << key(r);
    EXPECT_EQ(got.size(), 8); // partner 24 twice
    got.sort();
    joined.sort();
    EXPECT_EQ(got, joined);
}

TEST_F(BalanceDocuments, OwnersTextOfTheSummary)
{
    const QHash<qint64, QString> now = SummaryOwnersOn(estate.db(), Day(2026, 1, 15));
    // Zero shares count here; smallest share first, four names at most.
    EXPECT_EQ(now.value(1), "Zéró, O'Neil Péter");
    EXPECT_EQ(now.value(2), "A, B, C, D...");
    EXPECT_EQ(SummaryOwnersOn(estate.db(), Day(2024, 1, 1)).value(1), "Zéró, Kiss Anna");
    // An ownership counts on its first and its last day.
    EXPECT_EQ(SummaryOwnersOn(estate.db(), Day(2024, 6, 30)).value(1), "Zéró, Kiss Anna");
    EXPECT_EQ(SummaryOwnersOn(estate.db(), Day(2024, 7, 1)).value(1), "Zéró, O'Neil Péter");
}

TEST_F(BalanceDocuments, YearlyBlocksOfTheSummary)
{
    estate.exec("INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, "
                "kozoskoltseg_jogcim, kozoskoltseg_kottipus) VALUES (1, '2025-03-01', 1500.50, 'Vízdíj', 2)");
    BalanceSettings settings;
    settings.rules.commonExpenseDay = 10;
    settings.rules.commonExpenseMoratorium = 30;

    const QList<YearSummaryRow> rows = YearSummaryRowsOf(estate.db(), settings, Day(2026, 1, 15), -2);
    ASSERT_EQ(rows.size(), 6); // 2024, 2025 and 2026 so far, two live units each
    EXPECT_EQ(rows[0].to, Day(2024, 12, 31));
    EXPECT_EQ(rows[2].to, Day(2025, 12, 31));
    EXPECT_EQ(rows[4].to, Day(2026, 1, 15));
    EXPECT_EQ(rows[0].unitName, "A/1");
    EXPECT_EQ(rows[4].owners, "Zéró, O'Neil Péter");
    EXPECT_EQ(rows[0].owners, "Zéró, O'Neil Péter");

    EXPECT_TRUE(rows[0].opening.isZero());
    EXPECT_EQ(rows[0].charges, Decimal(120000));
    EXPECT_EQ(rows[2].charges, Decimal::fromUnits(12150050, 2));
    EXPECT_EQ(rows[4].charges, Decimal(10000));
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(rows[i].credits.isZero());
        EXPECT_EQ(rows[i].closing, rows[i].opening + rows[i].credits - rows[i].charges);
        if (i >= 2) { // one year's closing is the next one's opening
            EXPECT_EQ(rows[i].opening, rows[i - 2].closing);
        }
    }
}

TEST_F(BalanceDocuments, TheExportQueuesTheFourDocumentsInOrder)
{
    TestWorkDir work(estate.scratch());
    std::unique_ptr<TdmPartner> dm;
    ASSERT_NO_FATAL_FAILURE(BeginExport(estate, work, dm));

    ExportBalanceDocuments(ExportTargetOf(*dm, BoxConversation()), dm->estateSettings);
    EXPECT_EQ(dm->WebExporter->DocumentNames(), "exp_ce_100001 exp_cf_100001 exp_ow_100001 exp_sum2_100001 ");
    const QString buffer = dm->WebExporter->Buffer();
    // The history runs from 1 January of the previous year; ids run on across units.
    EXPECT_TRUE(buffer.contains(R"({"id": "0", "haz_id": "100001", "albetet_id": "1", "datum": "2025.01.01.", "partner": "", )"));
    EXPECT_TRUE(buffer.contains(R"("nev": "Nincs adat", "osszeg": "0", "datum": "2025.06.01.")"));
    EXPECT_FALSE(buffer.contains(R"("albetet_id": "3")"));
    // Six yearly blocks of two units: the last summary row is the current year to date.
    EXPECT_TRUE(buffer.contains(R"({"id": "11", "haz_id": "100001", "albetet_id": "2", "datum": "2026.01.15.", "albetet_nev": "A/2")"));
}

// A condominium without units: every run of the road computes nothing and gives nothing, and
// the export queues its four documents without items.
TEST_F(BalanceDocuments, ACondominiumWithoutUnitsGivesEmptyRunsAndDocuments)
{
    for (const char *table : {"albetetek", "tulajkktg", "tulajkktg_tetel", "partner_albetet"})
        estate.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    const QSqlDatabase db = estate.db();
    BalanceSettings settings;
    settings.lateInterest = true;
    const QDate from = Day(2025, 1, 1), to = Day(2026, 1, 15);
    EXPECT_TRUE(RunLiveBalances(db, settings, from, to, std::nullopt).isEmpty());
    EXPECT_TRUE(LiveUnitSummaries(db, settings, from, to, std::nullopt).isEmpty());
    EXPECT_TRUE(LoadUnitNotices(db, settings, from, to, std::nullopt).isEmpty());
    EXPECT_TRUE(LoadSummary(db, settings, from, to, std::nullopt).isEmpty());
    EXPECT_TRUE(YearSummaryRowsOf(db, settings, to, -2).isEmpty());

    TestWorkDir work(estate.scratch());
    std::unique_ptr<TdmPartner> dm;
    ASSERT_NO_FATAL_FAILURE(BeginExport(estate, work, dm));
    ExportBalanceDocuments(ExportTargetOf(*dm, BoxConversation()), dm->estateSettings,
                           ReadMoneyItems(dm->connection(TdmPartner::dbEstate)));
    EXPECT_EQ(dm->WebExporter->DocumentNames(), "exp_ce_100001 exp_cf_100001 exp_ow_100001 exp_sum2_100001 ");
    EXPECT_FALSE(dm->WebExporter->Buffer().contains(R"("albetet_id")"));
}

// When a document after the history cannot be read, those before it are still queued in their
// order.
TEST_F(BalanceDocuments, AFailingDocumentLeavesThoseBeforeItQueued)
{
    TestWorkDir work(estate.scratch());
    std::unique_ptr<TdmPartner> dm;
    ASSERT_NO_FATAL_FAILURE(BeginExport(estate, work, dm));

    estate.exec("DROP TABLE partner_cimek");
    EXPECT_THROW(ExportBalanceDocuments(ExportTargetOf(*dm, BoxConversation()), dm->estateSettings), db::DbError);
    EXPECT_EQ(dm->WebExporter->DocumentNames(), "exp_ce_100001 exp_cf_100001 ");
    EXPECT_TRUE(dm->WebExporter->Buffer().contains(R"({"id": "0", "haz_id": "100001", "albetet_id": "1", )"));
}

// A year's figures taken from months and interest computed up to a later day are the
// figures of a run that ends with that year, for every unit, with late interest.
TEST(BalanceSummary, YearsFromOneRunEqualRunsEndingWithEachYear)
{
    ScratchEstate estate;
    const QSqlDatabase db = estate.db();
    const bench::GeneratedEstate g =
        bench::GenerateEstate(db, bench::GeneratorOptions{.units = 6, .years = 3, .lastYear = 2025, .seed = 5});
    // One unit falls behind, so that interest is booked.
    estate.exec("INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, "
                "kozoskoltseg_jogcim, kozoskoltseg_kottipus) VALUES (?, '2023-11-20', 90000, 'Hátralék', 2)",
                {g.unitBalances.firstKey()});
    BalanceSettings settings;
    settings.lateInterest = true;
    settings.rates = ReadRateChanges(db);
    const QDate today(2025, 12, 31);
    int withInterest = 0;
    for (const int moratorium : {30, 0}) {
        settings.rules.commonExpenseMoratorium = moratorium;
        const UnitLedgers ledgers = ReadUnitLedgers(db);
        for (auto ledger = ledgers.cbegin(); ledger != ledgers.cend(); ++ledger) {
            const QList<ChargedMonth> months = ChargedMonths(*ledger, settings.rules, today);
            const QList<BookedInterest> interest = LateInterest(*ledger, months, settings);
            withInterest += !interest.isEmpty();
            for (const auto &[from, to] : {std::pair{QDate(2023, 1, 1), QDate(2023, 12, 31)},
                                          std::pair{QDate(2024, 1, 1), QDate(2024, 12, 31)},
                                          std::pair{QDate(2025, 1, 1), QDate(2025, 6, 15)}}) {
                SCOPED_TRACE(QStringLiteral("unit %1, %2, moratorium %3")
                                 .arg(ledger.key())
                                 .arg(to.toString(Qt::ISODate))
                                 .arg(moratorium)
                                 .toStdString());
                const UnitSummary one = SummaryBetween(*ledger, months, interest, from, to);
                const UnitSummary own = SummaryOf(ComputeUnitBalance(ledger.key(), *ledger, settings, from, to));
                EXPECT_EQ(one.opening, own.opening);
                EXPECT_EQ(one.charges, own.charges);
                EXPECT_EQ(one.credits, own.credits);
                EXPECT_EQ(one.closing, own.closing);
            }
        }
    }
    EXPECT_GT(withInterest, 0);

    // The yearly blocks, computed in one pass per unit, hold the same figures.
    for (const int moratorium : {30, 0}) {
        settings.rules.commonExpenseMoratorium = moratorium;
        const UnitLedgers ledgers = ReadUnitLedgers(db);
        const QList<YearSummaryRow> rows = YearSummaryRowsOf(db, settings, QDate(2025, 6, 15), -2);
        ASSERT_FALSE(rows.isEmpty());
        for (const YearSummaryRow &row : rows) {
            SCOPED_TRACE(QStringLiteral("unit %1, %2, moratorium %3")
                             .arg(row.unitId)
                             .arg(row.to.toString(Qt::ISODate))
                             .arg(moratorium)
                             .toStdString());
            const QDate from(row.to.year(), 1, 1);
            const UnitSummary own = SummaryOf(ComputeUnitBalance(row.unitId, ledgers.value(row.unitId), settings, from, row.to));
            EXPECT_EQ(row.opening, own.opening);
            EXPECT_EQ(row.charges, own.charges);
            EXPECT_EQ(row.credits, own.credits);
            EXPECT_EQ(row.closing, own.closing);
        }
    }
}

// The summary reads the ledgers summed by day, the balance run and the notices the period's
// rows in full and the rest summed; every unit's figures are those of the full balance run,
// also where rows of one day add up to 0, a charge and a credit fall on one
// day, a day holds several payments, or a row has no date.
TEST(BalanceSummary, SummedLedgersGiveTheFiguresOfTheFullRun)
{
    ScratchEstate estate;
    const QSqlDatabase db = estate.db();
    const bench::GeneratedEstate g =
        bench::GenerateEstate(db, bench::GeneratorOptions{.units = 6, .years = 3, .lastYear = 2025, .seed = 11});
    const QList<qint64> units = g.unitBalances.keys();
    const QString charge = "INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, "
                           "kozoskoltseg_jogcim, kozoskoltseg_kottipus) VALUES (?, ?, ?, 'Egyéb', 2)";
    const QString movement = "INSERT INTO pforgtet (pforgtet_albetet_id, pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo, "
                             "pforgtet_storno) VALUES (?, ?, ?, ?, ?)";
    estate.exec(charge, {units[0], "2023-11-20", "90000"});
    estate.exec(charge, {units[0], "2024-03-05", "1500.25"});
    estate.exec(charge, {units[0], "2024-03-05", "-1500.25"});
    estate.exec(charge, {units[0], "2024-03-05", "0"});
    estate.exec(charge, {units[1], "2022-12-01", "0"}); // earlier than anything else of the unit
    estate.exec(charge, {units[1], QVariant(QMetaType::fromType<QDate>()), "300"});
    estate.exec(charge, {units[2], "2024-07-31", "-2000"});
    estate.exec(charge, {units[2], "2024-07-31", "2500.5"});
    estate.exec(movement, {units[0], "2024-03-05", "700.1", 1, QVariant()});
    estate.exec(movement, {units[0], "2024-03-05", "700.1", -1, QVariant()});
    estate.exec(movement, {units[0], "2025-02-10", "20000", 1, QVariant()});
    estate.exec(movement, {units[0], "2025-02-10", "333.33", 1, QVariant()});
    estate.exec(movement, {units[1], "2022-11-15", "0", 1, QVariant()}); // starts the ledger
    estate.exec(movement, {units[1], QVariant(QMetaType::fromType<QDate>()), "50", 1, QVariant()});
    estate.exec(movement, {units[2], "2024-08-01", "99999", 1, "2024-08-02 10:00:00"}); // cancelled
    estate.exec(movement, {units[2], "2024-12-31", "1234.56", 1, QVariant()}); // on the last day of a period
    estate.exec(charge, {units[2], "2025-01-01", "4321"});                     // on the first day of one

    BalanceSettings settings;
    settings.rates = ReadRateChanges(db);
    for (const bool interest : {true, false})
        for (const int moratorium : {30, 0, -5}) {
            settings.lateInterest = interest;
            settings.rules.commonExpenseMoratorium = moratorium;
            for (const auto &[from, to] : {std::pair{QDate(2024, 1, 1), QDate(2024, 12, 31)},
                                          std::pair{QDate(2025, 1, 1), QDate(2025, 6, 15)},
                                          std::pair{QDate(2020, 1, 1), QDate(2022, 12, 31)}}) {
                SCOPED_TRACE(QStringLiteral("interest %1, moratorium %2, %3")
                                 .arg(interest)
                                 .arg(moratorium)
                                 .arg(to.toString(Qt::ISODate))
                                 .toStdString());
                const QList<UnitBalance> balances = RunLiveBalances(db, settings, from, to, std::nullopt);
                // The balances (of the notices too) read the period in full and the rest summed:
                // each is the balance computed from the full ledgers.
                const UnitLedgers full = ReadUnitLedgers(db);
                ASSERT_EQ(balances.size(), LiveUnits(db).size());
                const QList<UnitNotice> notices = LoadUnitNotices(db, settings, from, to, std::nullopt);
                ASSERT_EQ(notices.size(), balances.size());
                for (qsizetype i = 0; i < balances.size(); ++i) {
                    const UnitBalance &balance = balances[i];
                    EXPECT_TRUE(balance == ComputeUnitBalance(balance.unitId, full.value(balance.unitId), settings, from, to))
                        << "unit " << balance.unitId;
                    EXPECT_TRUE(notices[i].balance == balance) << "unit " << balance.unitId;
                }
                const QList<UnitSummaryLine> lines = LiveUnitSummaries(db, settings, from, to, std::nullopt);
                ASSERT_EQ(lines.size(), balances.size());
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    const UnitSummary own = SummaryOf(balances[i]);
                    const UnitSummary &summed = lines[i].sums;
                    EXPECT_EQ(lines[i].unitId, balances[i].unitId);
                    EXPECT_EQ(lines[i].unitName, balances[i].unitName);
                    EXPECT_EQ(summed.opening, own.opening) << "unit " << lines[i].unitId;
                    EXPECT_EQ(summed.charges, own.charges) << "unit " << lines[i].unitId;
                    EXPECT_EQ(summed.credits, own.credits) << "unit " << lines[i].unitId;
                    EXPECT_EQ(summed.closing, own.closing) << "unit " << lines[i].unitId;
                }
                const QList<UnitSummaryLine> one = LiveUnitSummaries(db, settings, from, to, units[0]);
                ASSERT_EQ(one.size(), 1);
                ASSERT_EQ(lines[0].unitId, units[0]);
                EXPECT_EQ(one[0].sums.opening, lines[0].sums.opening);
                EXPECT_EQ(one[0].sums.closing, lines[0].sums.closing);
                if (interest && to.year() == 2024) { // the 90 000 behind books interest
                    EXPECT_TRUE(std::any_of(balances[0].rows.cbegin(), balances[0].rows.cend(),
                                            [](const BalanceRow &row) { return row.titleId == kInterestTitle; }));
                }
            }
        }
}

// The web export computes each unit once for all four documents; its bytes are those of
// the documents built one by one, as the balance window builds them, with late interest.
TEST(BalanceSummary, TheWebExportWritesWhatTheDocumentsOneByOneWrite)
{
    ScratchEstate estate; // its clock stands at 2026-01-15 10:00
    const bench::GeneratedEstate g =
        bench::GenerateEstate(estate.db(), bench::GeneratorOptions{.units = 5, .years = 3, .lastYear = 2025, .seed = 7});
    estate.exec("INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, "
                "kozoskoltseg_jogcim, kozoskoltseg_kottipus) VALUES (?, '2024-02-20', 75000, 'Hátralék', 2)",
                {g.unitBalances.firstKey()});
    TestWorkDir work(estate.scratch());
    std::unique_ptr<TdmPartner> dm;
    ASSERT_NO_FATAL_FAILURE(BeginExport(estate, work, dm));
    dm->estateSettings.calculateLateInterest = true;

    ExportBalanceDocuments(ExportTargetOf(*dm, BoxConversation()), dm->estateSettings);
    const QString together = dm->WebExporter->Buffer();
    EXPECT_EQ(together, DocumentsOneByOne(*dm));
    EXPECT_TRUE(together.contains(R"("jogcim_id": "-3")")); // interest was booked

    // The export run gives them the money-movement items it read once for several documents;
    // cancelled items stay out of the ledgers.
    estate.exec("UPDATE pforgtet SET pforgtet_storno = NOW() WHERE id % 17 = 0");
    dm->WebExporter->Reset();
    ExportBalanceDocuments(ExportTargetOf(*dm, BoxConversation()), dm->estateSettings);
    const QString afterCancelling = dm->WebExporter->Buffer();
    EXPECT_NE(afterCancelling, together);
    dm->WebExporter->Reset();
    ExportBalanceDocuments(ExportTargetOf(*dm, BoxConversation()), dm->estateSettings,
                           ReadMoneyItems(dm->connection(TdmPartner::dbEstate)));
    EXPECT_EQ(dm->WebExporter->Buffer(), afterCancelling);
}

// With units enough to be computed in several threads and the history written in parts, the
// export writes the bytes of the documents built one by one, in the units' order.
TEST(BalanceSummary, UnitsComputedSideBySideGiveTheDocumentsOneByOne)
{
    ScratchEstate estate; // its clock stands at 2026-01-15 10:00
    const bench::GeneratedEstate g =
        bench::GenerateEstate(estate.db(), bench::GeneratorOptions{.units = 70, .years = 2, .lastYear = 2025, .seed = 3});
    ASSERT_GE(g.unitBalances.size(), 64);
    // A unit late in the order falls behind, so that interest is booked there.
    estate.exec("INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, "
                "kozoskoltseg_jogcim, kozoskoltseg_kottipus) VALUES (?, '2024-05-20', 60000, 'Hátralék', 2)",
                {g.unitBalances.lastKey()});
    TestWorkDir work(estate.scratch());
    std::unique_ptr<TdmPartner> dm;
    ASSERT_NO_FATAL_FAILURE(BeginExport(estate, work, dm));
    dm->estateSettings.calculateLateInterest = true;

    ExportBalanceDocuments(ExportTargetOf(*dm, BoxConversation()), dm->estateSettings,
                           ReadMoneyItems(dm->connection(TdmPartner::dbEstate)));
    const QString together = dm->WebExporter->Buffer();
    EXPECT_EQ(together, DocumentsOneByOne(*dm));
    EXPECT_TRUE(together.contains(R"("jogcim_id": "-3")")); // interest was booked
    EXPECT_TRUE(together.contains(R"({"id": "419", "haz_id": "100001", "albetet_id": ")")); // 70 units, 6 blocks
}
