/*
 * Tests the cost allocation of a condominium: ratio totals over live units, per-unit shares, the
 * conversion between amounts and prices, the window's texts, and recording a run into obligation
 * periods and allocation rows. It also covers refusals and failed writes, the first charge date,
 * reloading the running allocation, the obligations on a given day and the allocation list. Most
 * tests seed the fixture's four units first, because Prices reads the live items and ratio totals
 * that those units set up. After that they record runs and compare the stored state as the text
 * lines from Periods and AllocationRows.
 */
#include "core/db/Db.h"
#include "core/lists/ListTable.h"
#include "register/Allocation.h"
#include "register/AllocationList.h"
#include "register/AllocationRecording.h"
#include "register/AllocationTexts.h"
#include "register/CurrentObligations.h"
#include "tests/register/AllocationFixture.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <gtest/gtest.h>

using namespace allocation_fixture;

namespace {

// "name item1 item2" per unit.
QStringList Shares(const QList<UnitShare> &shares)
{
    QStringList lines;
    for (const UnitShare &unit : shares) {
        // Amounts follow the prices' item order, so the second word is item 1 and the third is
        // item 2.
        QString line = unit.name;
        for (const Decimal &amount : unit.amounts)
            line += QLatin1Char(' ') + amount.toString();
        lines << line;
    }
    return lines;
}

// The whole written state of an allocation, as periods followed by run rows; refusals and failures
// must leave it equal.
QStringList Snapshot(const ScratchEstate &estate)
{
    return Periods(estate.db()) + AllocationRows(estate.db());
}

} // namespace

TEST(Allocation, RatioTotalsCountLiveUnitsOnly)
{
    ScratchEstate estate;
    // Unit D is deleted, so its values count toward no total. Ratio 4, whose only values are D's,
    // therefore drops out.
    AddUnits(estate.db());
    QStringList totals;
    // Each line reads "id name=total", in the order LoadRatioTotals returns the ratios.
    for (const RatioTotal &ratio : LoadRatioTotals(estate.db()))
        totals << QStringLiteral("%1 %2=%3").arg(ratio.id).arg(ratio.name, ratio.total.toString());
    // Ratio 4 has values of the deleted unit only and is not offered; ratio 5 has none and is.
    EXPECT_EQ(totals, QStringList({"1 Albetétek száma=2", "2 Tulajdoni hányad=5000", "3 Alapterület=30.75",
                                   "5 Nem vízórás alapterület=0"}));
}

TEST(Allocation, UnitSharesRoundEachProductHalfAwayFromZero)
{
    ScratchEstate estate;
    AddUnits(estate.db());
    const AllocationPrices prices = WorkedPrices(estate.db());
    // C has no ratio values, so each of its products is 0 and it still gets a line.
    EXPECT_EQ(Shares(ComputeUnitShares(estate.db(), prices)), QStringList({"A 1052 331", "B 4524 -2166", "C 0 0"}));

    // The window's totals come from the ratio totals, not from the rounded shares:
    // item 1 = 30.75 × 100 + 5000 × 0.5 = 5575 (the shares add up to 5576);
    // item 2 = 2 × 333.33 - 5000 × 0.5 = -1833.34, shown cut toward zero.
    EXPECT_EQ(prices.itemAmount(0), D("5575"));
    // 2 × 333.33 = 666.66, and 666.66 − 5000 × 0.5 = −1833.34, kept exact without rounding.
    EXPECT_EQ(prices.itemAmount(1), D("-1833.34"));
    // A negative total is cut toward zero and grouped by thousands with a space.
    EXPECT_EQ(allocation::TotalText(prices.itemAmount(1)), "-1 833 Ft");
    // 5575 + (−1833.34) = 3741.66, shown rounded up to 3 742.
    EXPECT_EQ(allocation::TotalText(prices.overallAmount()), "3 742 Ft");
}

TEST(Allocation, DisplayRoundingOfTotals)
{
    const struct {
        const char *value;
        const char *shown;
    } cases[] = {{"2.5", "3"}, {"2.49", "2"}, {"0.5", "1"}, {"-0.5", "0"}, {"-2.5", "-2"}, {"-2.7", "-2"}, {"-3", "-3"}, {"0", "0"}};
    for (const auto &c : cases)
        EXPECT_EQ(RoundPositiveHalfUp(D(c.value)), D(c.shown)) << c.value;
}

TEST(Allocation, AmountsWorkBackToPrices)
{
    ScratchEstate estate;
    AddUnits(estate.db());
    AllocationPrices prices = Prices(estate.db(), {});
    const int share = prices.ratioIndex(2), area = prices.ratioIndex(3), none = prices.ratioIndex(5);

    // Setting an amount works back to the price by dividing by the ratio's total: 1000 / 5000 =
    // 0.2.
    prices.setAmount(0, share, D("1000"));
    EXPECT_EQ(prices.price(0, share), D("0.2"));
    // 1000 / 30.75 does not divide evenly: the price keeps ten decimals and the amount
    // lands a hair above 1000, which the totals show as 1000.
    prices.setAmount(0, area, D("1000"));
    // 1000 / 30.75 is cut to ten decimals, and 32.5203252033 × 30.75 = 1000.000000001475.
    EXPECT_EQ(prices.price(0, area), D("32.5203252033"));
    EXPECT_EQ(prices.amount(0, area), D("1000.000000001475"));
    // 1000 + 1000.000000001475 rounds to 2 000 for display.
    EXPECT_EQ(allocation::TotalText(prices.itemAmount(0)), "2 000 Ft");
    // A ratio without a total takes no amount.
    prices.setAmount(0, none, D("500"));
    // Ratio 5 totals 0, so the amount is not divided and both values stay zero.
    EXPECT_TRUE(prices.price(0, none).isZero());
    EXPECT_TRUE(prices.amount(0, none).isZero());
}

TEST(Allocation, FieldTexts)
{
    EXPECT_EQ(allocation::PriceText(D("1200"), "m2"), "1 200 Ft / m2");
    // Judging by this case, the "/ 10000" unit is shown as per thousandth with two decimals and a
    // decimal comma.
    EXPECT_EQ(allocation::PriceText(D("0.5"), "/ 10000"), "0,50 Ft / 1 th.");
    EXPECT_EQ(allocation::PriceText(D("-12"), "db"), "-12 Ft / db");
    EXPECT_EQ(allocation::AmountText(D("-1234567.5")), "-1 234 568 Ft");
    // The caption shows the ratio's total with a decimal comma after the name and unit.
    EXPECT_EQ(allocation::RatioCaption({3, "Alapterület", "m2", D("30.75")}), "Alapterület (30,75 m2)");
    EXPECT_EQ(allocation::RatioCaption({3, "Alapterület", "m2", D("12345.5")}), "Alapterület (12 345,5 m2)");
}

TEST(Allocation, FirstRecordingOpensAPeriodForEveryLiveUnit)
{
    ScratchEstate estate;
    AddUnits(estate.db());
    // The worked prices produce four allocation rows from 2026-02-01; the rows are checked below.
    const RecordedAllocation recorded = RecordAllocation(estate.db(), WorkedPrices(estate.db()), QDate(2026, 2, 1));
    ASSERT_FALSE(recorded.refusal.has_value()) << recorded.refusal->toStdString();
    // The first run in an empty estate gets number 1.
    EXPECT_EQ(recorded.runNumber, 1);
    // A, B and C each get a period; deleted D gets none.
    EXPECT_EQ(recorded.periods, 3);
    // C's amounts are all 0: its period has no item rows. The deleted unit gets nothing.
    EXPECT_EQ(Periods(estate.db()), QStringList({"A 2026-02-01..open 1=1052 2=331", "B 2026-02-01..open 1=4524 2=-2166",
                                                 "C 2026-02-01..open"}));
    // There is one row per priced item/ratio pair, ordered by item and then ratio, all left open.
    EXPECT_EQ(AllocationRows(estate.db()), QStringList({"1 2026-02-01..open 1/2=0.5", "1 2026-02-01..open 1/3=100",
                                                        "1 2026-02-01..open 2/1=333.33", "1 2026-02-01..open 2/2=-0.5"}));

    // Reopening the window brings the prices and the start back.
    AllocationPrices reloaded(LiveCostItems(estate.db()), LoadRatioTotals(estate.db()));
    // LoadRunningAllocation writes the open run's prices into reloaded and returns the run's
    // start.
    const RunningAllocation running = LoadRunningAllocation(estate.db(), reloaded);
    EXPECT_EQ(running.start, QDate(2026, 2, 1));
    // Every recorded item and ratio is still live, so no row is dropped.
    EXPECT_FALSE(running.skippedRows);
    EXPECT_EQ(reloaded.price(reloaded.itemIndex(2), reloaded.ratioIndex(1)), D("333.33"));
    EXPECT_EQ(Shares(ComputeUnitShares(estate.db(), reloaded)), QStringList({"A 1052 331", "B 4524 -2166", "C 0 0"}));
}

TEST(Allocation, NewAllocationEndsTheRunningOneAndReplacingRewritesIt)
{
    ScratchEstate estate;
    AddUnits(estate.db());
    RecordAllocation(estate.db(), WorkedPrices(estate.db()), QDate(2026, 2, 1));

    // A start after the latest period start: a new allocation.
    const AllocationPrices raised = Prices(estate.db(), {{1, 3, "200"}});
    // 2026-05-01 is after the latest start, 2026-02-01, so this records a new run, number 2.
    EXPECT_EQ(RecordAllocation(estate.db(), raised, QDate(2026, 5, 1)).runNumber, 2);
    // Run 1's periods end the day before. With item 1 at 200 per m2, A gets 200 × 10.5 = 2100 and
    // B gets 200 × 20.25 = 4050. Item 2 has no price, so no item 2 rows are written.
    EXPECT_EQ(Periods(estate.db()),
              QStringList({"A 2026-02-01..2026-04-30 1=1052 2=331", "A 2026-05-01..open 1=2100", "B 2026-02-01..2026-04-30 1=4524 2=-2166",
                           "B 2026-05-01..open 1=4050", "C 2026-02-01..2026-04-30", "C 2026-05-01..open"}));

    // A start after the previous start and not after the latest replaces the running
    // allocation: its periods go, the earlier ones end the day before the new start.
    // A unit's old period reopened by a deletion (E, from 2025) ends there too and is kept.
    const qint64 e = AddUnit(estate.db(), "E", {{3, "1"}});
    // E gets an open period dating from 2025 that no run wrote. The replacement must end it on
    // 2026-04-14 and keep it.
    estate.exec("INSERT INTO tulajkktg (tulajkktg_albetet_id, dattol, datig) VALUES (?, '2025-06-01', NULL)", {e});
    estate.exec("INSERT INTO tulajkktg_tetel (tulajkktg_id, tulajkktg_tetel_tetel_id, osszeg) VALUES (LAST_INSERT_ID(), 1, 70)");
    // 2026-04-15 is after run 1's start and not after run 2's, so run 2 is replaced rather than a
    // run 3 added.
    const RecordedAllocation replaced = RecordAllocation(estate.db(), Prices(estate.db(), {{1, 3, "150"}}), QDate(2026, 4, 15));
    // A replacement keeps the number of the run it replaces.
    EXPECT_EQ(replaced.runNumber, 2);
    // 150 × 10.5 = 1575, and 150 × 20.25 = 3037.5, which rounds half away from zero to 3038. E's
    // ratio 3 value of 1 gives 150.
    EXPECT_EQ(Periods(estate.db()),
              QStringList({"A 2026-02-01..2026-04-14 1=1052 2=331", "A 2026-04-15..open 1=1575", "B 2026-02-01..2026-04-14 1=4524 2=-2166",
                           "B 2026-04-15..open 1=3038", "C 2026-02-01..2026-04-14", "C 2026-04-15..open",
                           "E 2025-06-01..2026-04-14 1=70", "E 2026-04-15..open 1=150"}));
    // Run 1's rows now end on 2026-04-14. Run 2's old 200 row is gone and its one new row stays
    // open.
    EXPECT_EQ(AllocationRows(estate.db()), QStringList({"1 2026-02-01..2026-04-14 1/2=0.5", "1 2026-02-01..2026-04-14 1/3=100",
                                                        "1 2026-02-01..2026-04-14 2/1=333.33", "1 2026-02-01..2026-04-14 2/2=-0.5",
                                                        "2 2026-04-15..open 1/3=150"}));
}

TEST(Allocation, RefusalsWriteNothing)
{
    ScratchEstate estate;
    AddUnits(estate.db());
    RecordAllocation(estate.db(), WorkedPrices(estate.db()), QDate(2026, 2, 1));
    // From here the latest start is 2026-05-01 and the previous start is 2026-02-01.
    RecordAllocation(estate.db(), WorkedPrices(estate.db()), QDate(2026, 5, 1));
    const QStringList before = Snapshot(estate);

    const struct {
        QDate start;
        AllocationPrices prices;
        QString refusal;
    } cases[] = {
        {QDate(2026, 2, 1), WorkedPrices(estate.db()), "Az érvényesség kezdete később kell legyen mint 2026.02.01.!"},
        {QDate(2026, 1, 1), WorkedPrices(estate.db()), "Az érvényesség kezdete később kell legyen mint 2026.02.01.!"},
        {QDate(2026, 6, 1), Prices(estate.db(), {{2, 1, "100000"}}), "Az egységár legfeljebb 99 999,99 Ft lehet: Felújítási alap / Albetétek száma!"},
    };
    // Each case is checked on its own, and none of them may write anything.
    for (const auto &c : cases) {
        const RecordedAllocation recorded = RecordAllocation(estate.db(), c.prices, c.start);
        EXPECT_EQ(recorded.refusal.value_or(QString()), c.refusal) << c.start.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(Snapshot(estate), before);
    // The largest price that fits is accepted.
    EXPECT_FALSE(RecordAllocation(estate.db(), Prices(estate.db(), {{2, 1, "-99999.99"}}), QDate(2026, 6, 1)).refusal);
}

TEST(Allocation, FailingRecordingLeavesNothingBehind)
{
    ScratchEstate estate;
    AddUnits(estate.db());
    RecordAllocation(estate.db(), WorkedPrices(estate.db()), QDate(2026, 2, 1));
    const QStringList before = Snapshot(estate);

    // The item rows are written last; make the server refuse them.
    estate.exec("CREATE TRIGGER refuse_items BEFORE INSERT ON tulajkktg_tetel FOR EACH ROW "
                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no item rows today'");
    // The trigger refuses every item row insert, so recording throws db::DbError. The snapshot
    // then shows that the period ends and new periods written earlier were undone as well.
    EXPECT_THROW(RecordAllocation(estate.db(), WorkedPrices(estate.db()), QDate(2026, 3, 1)), db::DbError);
    EXPECT_EQ(Snapshot(estate), before);
    estate.exec("DROP TRIGGER refuse_items");
}

TEST(Allocation, FirstChargeDate)
{
    DueDateRules tenth;
    DueDateRules endOfMonth;
    // Default rules are kept for the other cases, which all expect the 10th.
    endOfMonth.commonExpenseDay = 31;
    const struct {
        const DueDateRules *rules;
        QDate start;
        QDate first;
    } cases[] = {
        {&tenth, QDate(2026, 3, 15), QDate(2026, 4, 10)},
        {&tenth, QDate(2026, 3, 1), QDate(2026, 3, 10)},
        {&tenth, QDate(2026, 3, 10), QDate(2026, 3, 10)},
        {&tenth, QDate(2026, 12, 11), QDate(2027, 1, 10)},
        // Due at the end of the month's last day: a start on that day is still charged then.
        {&endOfMonth, QDate(2026, 2, 28), QDate(2026, 2, 28)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FirstChargeDate(*c.rules, c.start), c.first) << c.start.toString(Qt::ISODate).toStdString();
    // The message shows both dates in dotted form and keeps a CR LF between its two sentences.
    EXPECT_EQ(allocation::DoneMessage(QDate(2026, 3, 15), QDate(2026, 4, 10)),
              "A közös költségek leosztása 2026.03.15. naptól megtörtént! Az első terhelés napja 2026.04.10. lesz. \r\n"
              "A terhelés napját a Törzsadatok/Határidők és késedelmi kamatok menüpontban lehet megváltoztatni.");
}

TEST(Allocation, RunningRowsOfGoneItemsOrRatiosAreSkipped)
{
    ScratchEstate estate;
    AddUnits(estate.db());
    RecordAllocation(estate.db(), WorkedPrices(estate.db()), QDate(2026, 2, 1));
    // Deleting item 2 orphans run 1's item 2 rows.
    estate.exec("UPDATE kktg_tetelek SET kktg_tetelek_torolve = NOW() WHERE kktg_tetelek_id = 2");
    AllocationPrices prices(LiveCostItems(estate.db()), LoadRatioTotals(estate.db()));
    // The orphaned rows are skipped and reported, and the rest still load.
    EXPECT_TRUE(LoadRunningAllocation(estate.db(), prices).skippedRows);
    EXPECT_EQ(prices.items().size(), 1);
    // Item 1 is now at index 0, and its area price of 100 is loaded.
    EXPECT_EQ(prices.price(0, prices.ratioIndex(3)), D("100"));
}

TEST(Allocation, ObligationsValidOnADay)
{
    ScratchEstate estate;
    AddUnits(estate.db());
    RecordAllocation(estate.db(), WorkedPrices(estate.db()), QDate(2026, 2, 1));
    RecordAllocation(estate.db(), Prices(estate.db(), {{1, 3, "200"}}), QDate(2026, 5, 1));
    const QList<CostItem> items = LiveCostItems(estate.db());
    const struct {
        QDate day;
        QStringList shares;
    } cases[] = {
        {QDate(2026, 1, 31), {"A 0 0", "B 0 0", "C 0 0"}},
        {QDate(2026, 4, 30), {"A 1052 331", "B 4524 -2166", "C 0 0"}},
        {QDate(2026, 5, 1), {"A 2100 0", "B 4050 0", "C 0 0"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Shares(LoadObligationsOn(estate.db(), items, c.day)), c.shares) << c.day.toString(Qt::ISODate).toStdString();
}

TEST(Allocation, ListHasAColumnPerItemAndASumRow)
{
    const QList<CostItem> items{{1, "Közös költség"}, {2, "Felújítási alap"}};
    ListTable table;
    table.SetupBrowse(AllocationListColumns(items));
    FillAllocationList(table, items,
                       {{7, "A", "A utca 1.", {D("1052"), D("331")}}, {8, "B", "B utca 1.", {D("4524"), D("-2166")}}});
    QStringList captions;
    for (const TsGridColProp &column : table.columns())
        captions << column.FieldName + ":" + column.Caption;
    // After the name and address there is one column per item keyed by its id, then the total
    // column.
    EXPECT_EQ(captions, QStringList({"albetet_nev:Albetét név", "albetet_cim:Albetét cím", "i1_osszeg:Közös költség",
                                     "i2_osszeg:Felújítási alap", "osszes_kktg:Összes kktg"}));
    // Two unit rows plus the sum row.
    ASSERT_EQ(table.rowCount(), 3);
    // B's total is 4524 + (−2166) = 2358.
    EXPECT_EQ(table.number(1, 4), D("2358"));
    EXPECT_EQ(table.text(2, 0), "Összesen");
    // 1052 + 4524 = 5576, the sum of the rounded shares, unlike the window's 5575.
    EXPECT_EQ(table.number(2, 2), D("5576"));
    EXPECT_EQ(table.number(2, 3), D("-1835"));
    // 5576 + (−1835) = 3741.
    EXPECT_EQ(table.number(2, 4), D("3741"));
    EXPECT_EQ(table.Prop(2), "fsBold,TopLine");
    // Item columns show zero amounts instead of leaving them blank.
    EXPECT_TRUE(table.column(2).ShowZero);
}
