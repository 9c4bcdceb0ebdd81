/*
 * Tests the periods of amounts a unit owes: checks on a new start, on a deletion, on typed amounts
 * and on item amounts, and the database operations that start, change and delete periods.
 * ObligationFixture supplies units, periods and a flattened Periods listing. Amounts gives the two
 * seed items their amounts, and Refusal turns a thrown Refused into its message. The operations
 * keep the open period last: a new start ends the previous period on the day before, and deleting
 * the open period reopens the previous one. A write that fails partway leaves all obligation rows
 * as they were.
 */
#include "register/ObligationPeriods.h"
#include "tests/register/ObligationFixture.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace obligations;
using namespace obligation_fixture;

namespace {

// The live items of the seed (1 common cost, 2 renovation fund) with these amounts.
QList<ItemAmount> Amounts(const char *first, const char *second)
{
    return {{1, "Közös költség", D(first)}, {2, "Felújítási alap", D(second)}};
}

// Runs the operation and returns the message of any Refused it throws, or an empty string when
// nothing is thrown; other exceptions pass through.
QString Refusal(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const Refused &refused) {
        return refused.message();
    }
    return {};
}

} // namespace

TEST(ObligationPeriods, ChecksWithTheirMessages)
{
    // A closed 2024 period followed by one open from 2025-01-01.
    const QList<Period> periods{{1, QDate(2024, 1, 1), QDate(2024, 12, 31), {}}, {2, QDate(2025, 1, 1), QDate(), {}}};
    const struct {
        QList<Period> periods;
        QDate start;
        std::optional<QString> refusal;
    } starts[] = {
        {{}, QDate(2020, 1, 1), std::nullopt},
        {periods, QDate(2025, 1, 2), std::nullopt},
        {periods, QDate(2025, 1, 1), kStartNotLater},
        {periods, QDate(2024, 6, 1), kStartNotLater},
    };
    // A start must come after the last period's start: 2025-01-02 passes, while 2025-01-01 and an
    // earlier day are refused; with no periods any start passes.
    for (const auto &c : starts)
        EXPECT_EQ(CheckNewPeriod(c.periods, c.start), c.refusal) << c.start.toString().toStdString();

    const struct {
        QList<Period> periods;
        qint64 selected;
        std::optional<QString> refusal;
    } deletions[] = {
        {{}, -1, kNothingToDelete},
        {periods, 2, std::nullopt},
        {periods, 1, kOnlyOpenDeletable},
        {periods, 7, kNothingToDelete},
    };
    // Only the open period may be deleted: id 2 passes, closed id 1 is refused, and -1 on no
    // periods or the unknown id 7 give the nothing-to-delete message.
    for (const auto &c : deletions)
        EXPECT_EQ(CheckDeletePeriod(c.periods, c.selected), c.refusal) << c.selected;

    const struct {
        const char *typed;
        std::optional<Decimal> amount;
    } amounts[] = {
        {"", D("0")},
        {"12500", D("12500")},
        {" 1 234,50 Ft", D("1234.5")},
        {"-250.25", D("-250.25")},
        {"9999999999.99", D("9999999999.99")},
        {"10000000000", std::nullopt},
        {"1,234", std::nullopt}, // a third decimal is no fillér
        {"12a", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    // Empty input is 0, and spaces, a Ft suffix and a decimal comma are accepted. Up to two
    // decimals and values below 10000000000 parse; anything else gives no value.
    for (const auto &c : amounts)
        EXPECT_EQ(ParseItemAmount(QString::fromUtf8(c.typed)), c.amount) << c.typed;

    EXPECT_EQ(CheckAmounts(Amounts("100", "0.5")), std::nullopt);
    // 0.5 passes, while 0.005 is refused with kBadAmount filled with the item's name.
    EXPECT_EQ(CheckAmounts(Amounts("100", "0.005")), kBadAmount.arg("Felújítási alap"));
}

TEST(ObligationPeriods, NewPeriodsFollowTheLastOne)
{
    ScratchEstate estate;
    const qint64 unit = AddUnit(estate, "A/1");

    // A unit without periods only gets the open period with its non-zero amounts.
    const qint64 first = StartNewPeriod(estate.db(), unit, QDate(2025, 1, 1), Amounts("12000", "0"));
    EXPECT_EQ(Periods(estate, unit), QStringList({"2025-01-01-open 1:12000"}));

    // A start on the same day is refused and changes nothing.
    EXPECT_EQ(Refusal([&] { StartNewPeriod(estate.db(), unit, QDate(2025, 1, 1), Amounts("1", "1")); }), kStartNotLater);
    EXPECT_EQ(Periods(estate, unit), QStringList({"2025-01-01-open 1:12000"}));

    // The next period ends the last one the day before, also one that already had an end.
    estate.exec("UPDATE tulajkktg SET datig = '2025-03-31' WHERE id = ?", {first});
    // The 2025-07-01 start sets the previous end to 2025-06-30, replacing 2025-03-31.
    StartNewPeriod(estate.db(), unit, QDate(2025, 7, 1), Amounts("12500.50", "3000"));
    const QList<Period> periods = UnitPeriods(estate.db(), unit);
    EXPECT_EQ(Periods(estate, unit), QStringList({"2025-01-01-2025-06-30 1:12000", "2025-07-01-open 1:12500.5 2:3000"}));
    ASSERT_EQ(periods.size(), 2);
    // The total sums the item rows, 12500.50 + 3000 = 15500.50.
    EXPECT_EQ(periods[1].total, D("15500.50"));
    EXPECT_TRUE(periods[1].isOpen());

    // A period whose amounts are all 0 has no item rows and the total 0.
    StartNewPeriod(estate.db(), unit, QDate(2026, 1, 1), Amounts("0", "0"));
    EXPECT_EQ(Periods(estate, unit).last(), "2026-01-01-open");
    EXPECT_EQ(UnitPeriods(estate.db(), unit).last().total, Decimal());
}

TEST(ObligationPeriods, ChangeKeepsDatesAndDeleteReopensThePrevious)
{
    ScratchEstate estate;
    const qint64 unit = AddUnit(estate, "A/1");
    const qint64 other = AddUnit(estate, "A/2");
    const qint64 closed = AddPeriod(estate, unit, QDate(2024, 1, 1), QDate(2024, 12, 31), {{1, "9000"}, {2, "1000"}});
    const qint64 open = AddPeriod(estate, unit, QDate(2025, 1, 1), QDate(), {{1, "10000"}});
    AddPeriod(estate, other, QDate(2024, 1, 1), QDate(), {{1, "5000"}});

    // Changing the closed period keeps its dates, and the 0 for item 2 removes its 1000 row.
    ChangePeriodAmounts(estate.db(), closed, Amounts("9500", "0"));
    EXPECT_EQ(Periods(estate, unit), QStringList({"2024-01-01-2024-12-31 1:9500", "2025-01-01-open 1:10000"}));

    // closed is not the open period of unit, and open does not belong to other, so the two are
    // refused with different messages.
    EXPECT_EQ(Refusal([&] { DeleteOpenPeriod(estate.db(), unit, closed); }), kOnlyOpenDeletable);
    EXPECT_EQ(Refusal([&] { DeleteOpenPeriod(estate.db(), other, open); }), kNothingToDelete);
    // Deleting the open period reopens the 2024 one, and the deleted period's item rows go with
    // it.
    DeleteOpenPeriod(estate.db(), unit, open);
    EXPECT_EQ(Periods(estate, unit), QStringList({"2024-01-01-open 1:9500"}));
    EXPECT_EQ(db::Scalar(estate.db(), "SELECT COUNT(*) FROM tulajkktg_tetel WHERE tulajkktg_id = ?", {open}).toInt(), 0);

    // Deleting the only period leaves none.
    DeleteOpenPeriod(estate.db(), unit, closed);
    EXPECT_TRUE(Periods(estate, unit).isEmpty());
    // The other unit's period is untouched throughout.
    EXPECT_EQ(Periods(estate, other), QStringList({"2024-01-01-open 1:5000"}));
}

TEST(ObligationPeriods, ItemListShowsThePeriodsAmountsAndItsDeletedItems)
{
    ScratchEstate estate;
    const qint64 unit = AddUnit(estate, "A/1");
    // Items 3 and 4 are added already deleted.
    estate.exec("INSERT INTO kktg_tetelek (kktg_tetelek_id, kktg_tetelek_nev, kktg_tetelek_torolve) VALUES "
                "(3, 'Lift', '2025-02-01 10:00:00'), (4, 'Kert', '2025-02-01 10:00:00')");
    // Item 2 gets two rows, 700 and 300.25, and deleted item 3 gets one.
    const qint64 period = AddPeriod(estate, unit, QDate(2024, 1, 1), QDate(), {{2, "700"}, {3, "150"}, {2, "300.25"}});

    // Rows of one item are summed, 700 + 300.25 = 1000.25. Live item 1 without a row shows 0.
    // Deleted item 3 is listed because the period has a row for it, while deleted item 4 without a
    // row is left out.
    const QList<ItemAmount> items = PeriodItems(estate.db(), period);
    ASSERT_EQ(items.size(), 3);
    const QStringList expected{"1 Közös költség 0 live", "2 Felújítási alap 1000.25 live", "3 Lift 150 deleted"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QString("%1 %2 %3 %4").arg(items[i].itemId).arg(items[i].name, items[i].amount.toString(),
                                                               items[i].live ? "live" : "deleted"),
                  expected[i]);
    // For an unknown period id only the two live items are listed.
    EXPECT_EQ(PeriodItems(estate.db(), -1).size(), 2);
    // The period total includes the deleted item: 1000.25 + 150 = 1150.25.
    EXPECT_EQ(UnitPeriods(estate.db(), unit).first().total, D("1150.25"));
}

TEST(ObligationPeriods, AFailedWriteLeavesNothingBehind)
{
    ScratchEstate estate;
    const qint64 unit = AddUnit(estate, "A/1");
    const qint64 running = AddPeriod(estate, unit, QDate(2024, 1, 1), QDate(), {{1, "9000"}});
    // Makes writes of item rows with amount 777 fail, so the operations below throw db::DbError
    // while writing items.
    FailItemRowsOf(estate, "777");
    // Snapshot of every obligation row, compared after each failure.
    const QStringList before = AllObligationRows(estate);

    // The new start would also end the running period, yet after the failure neither that end nor
    // any item row remains.
    EXPECT_THROW(StartNewPeriod(estate.db(), unit, QDate(2025, 1, 1), Amounts("10000", "777")), db::DbError);
    EXPECT_EQ(AllObligationRows(estate), before);
    EXPECT_THROW(ChangePeriodAmounts(estate.db(), running, Amounts("10000", "777")), db::DbError);
    EXPECT_EQ(AllObligationRows(estate), before);
}
