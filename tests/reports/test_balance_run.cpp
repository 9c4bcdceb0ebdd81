#include "bench/Generator.h"
#include "bench/ReferenceRuns.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/DataModule.h"
#include "core/db/Db.h"
#include "core/db/EstateSettings.h"
#include "core/platform/ProgramValues.h"
#include "reports/BalanceDocuments.h"
#include "reports/BalanceRun.h"
#include "reports/EstateReaders.h"
#include "reports/LiveBalances.h"
#include "tests/support/Amounts.h"
#include "tests/support/OpenEstate.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace reports;

namespace {

QDate Day(int y, int m, int d)
{
    return QDate(y, m, d);
}

// Due on the 10th, 30 days to pay, no workday fitting; 36.5 % a year is 0.1 % a day.
BalanceSettings Settings(bool lateInterest = true)
{
    BalanceSettings settings;
    settings.rules.commonExpenseDay = 10;
    settings.rules.commonExpenseMoratorium = 30;
    settings.lateInterest = lateInterest;
    settings.rates = {{Day(2000, 1, 1), Decimal(0)}, {Day(2024, 1, 1), D("36.5")}};
    return settings;
}

LedgerMovement Payment(const QDate &date, const Decimal &amount)
{
    return LedgerMovement{date, amount, QStringLiteral("Tulajdonos"), QStringLiteral("Közös költség átutalás"), 4};
}

struct Row {
    QDate date;
    qint64 titleId;
    Decimal amount;
    Decimal balance;
};

void ExpectRows(const UnitBalance &balance, const QList<Row> &expected)
{
    ASSERT_EQ(balance.rows.size(), expected.size() + 1);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const BalanceRow &row = balance.rows[i + 1];
        SCOPED_TRACE(testing::Message() << "row " << i + 1);
        EXPECT_EQ(row.date, expected[i].date);
        EXPECT_EQ(row.titleId, expected[i].titleId);
        EXPECT_EQ(row.amount, expected[i].amount);
        EXPECT_EQ(row.balance, expected[i].balance);
    }
}

// 10 000 a month from January; January paid ten days late, February on its deadline,
// March on its due date.
UnitLedger LatePayer()
{
    UnitLedger ledger;
    ledger.periods = {{Day(2024, 1, 1), QDate(), Decimal(10000)}};
    ledger.movements = {Payment(Day(2024, 2, 19), Decimal(10000)), Payment(Day(2024, 3, 10), Decimal(10000)),
                        Payment(Day(2024, 3, 11), Decimal(10000))};
    return ledger;
}

} // namespace

TEST(BalanceRun, MonthPaidLateBooksInterestAtTheDeadlinesMonthEnd)
{
    const UnitBalance b = ComputeUnitBalance(7, LatePayer(), Settings(), Day(2024, 1, 1), Day(2024, 3, 31));
    // Deadlines 9 Feb, 11 Mar, 9 Apr. 10 000 owed for 10 days: 100, booked on 29 Feb and
    // owed from then on; 100 owed 10 days: 1, booked 31 Mar. The payment on 11 Mar comes
    // before that day's deadline, so it accrues nothing. March's charge, owed from 9 Apr
    // with the 101 interest: 101 × 21 days = 2.121.
    EXPECT_EQ(b.interest, (QList<BookedInterest>{{Day(2024, 2, 29), Decimal(100)},
                                                 {Day(2024, 3, 31), Decimal(1)},
                                                 {Day(2024, 4, 30), D("2.12")}}));
    EXPECT_EQ(b.opening, Decimal(0));
    EXPECT_TRUE(b.rows.first().opening);
    EXPECT_EQ(b.rows.first().title, kOpeningText);
    EXPECT_EQ(b.rows.first().befizet(), Decimal(0));
    ExpectRows(b, {{Day(2024, 1, 10), kMonthlyChargeTitle, Decimal(-10000), Decimal(-10000)},
                   {Day(2024, 2, 10), kMonthlyChargeTitle, Decimal(-10000), Decimal(-20000)},
                   {Day(2024, 2, 19), 4, Decimal(10000), Decimal(-10000)},
                   {Day(2024, 2, 29), kInterestTitle, Decimal(-100), Decimal(-10100)},
                   {Day(2024, 3, 10), 4, Decimal(10000), Decimal(-100)},
                   {Day(2024, 3, 10), kMonthlyChargeTitle, Decimal(-10000), Decimal(-10100)},
                   {Day(2024, 3, 11), 4, Decimal(10000), Decimal(-100)},
                   {Day(2024, 3, 31), kInterestTitle, Decimal(-1), Decimal(-101)}});
    EXPECT_EQ(b.closing(), Decimal(-101));
    EXPECT_EQ(b.rows[1].kotelez(), Decimal(-10000));
    EXPECT_EQ(b.rows[1].befizet(), Decimal(0));
    EXPECT_EQ(b.rows[1].partner, QStringLiteral(" "));
    EXPECT_EQ(b.rows[3].partner, QStringLiteral("Tulajdonos"));

    // A later period opens with the booked interest.
    const UnitBalance april = ComputeUnitBalance(7, LatePayer(), Settings(), Day(2024, 4, 1), Day(2024, 4, 30));
    EXPECT_EQ(april.opening, Decimal(-101));
    EXPECT_EQ(april.rows.first().kotelez(), Decimal(-101));
    ExpectRows(april, {{Day(2024, 4, 10), kMonthlyChargeTitle, Decimal(-10000), Decimal(-10101)},
                       {Day(2024, 4, 30), kInterestTitle, D("-2.12"), D("-10103.12")}});

    // Without late interest nothing of it is left.
    const UnitBalance off = ComputeUnitBalance(7, LatePayer(), Settings(false), Day(2024, 1, 1), Day(2024, 3, 31));
    EXPECT_TRUE(off.interest.isEmpty());
    EXPECT_EQ(off.rows.size(), 7);
    EXPECT_EQ(off.closing(), Decimal(0));
    EXPECT_EQ(ComputeUnitBalance(7, LatePayer(), Settings(false), Day(2024, 4, 1), Day(2024, 4, 30)).opening, Decimal(0));
}

// A charge due on the from-date belongs to the period, not to the opening balance.
TEST(BalanceRun, ChargeDueOnTheFromDateIsARowOfThePeriod)
{
    UnitLedger ledger;
    ledger.periods = {{Day(2024, 1, 1), QDate(), Decimal(10000)}};
    const UnitBalance b = ComputeUnitBalance(7, ledger, Settings(false), Day(2024, 2, 10), Day(2024, 2, 29));
    EXPECT_EQ(b.opening, Decimal(-10000));
    ExpectRows(b, {{Day(2024, 2, 10), kMonthlyChargeTitle, Decimal(-10000), Decimal(-20000)}});
}

// The period's rows come in date order, on one day payments, monthly charges, single charges
// and interest, also when a ledger's rows are not in date order; rows on the period's first
// and last days belong to it.
TEST(BalanceRun, RowsOfThePeriodInDateOrderWhateverTheLedgersOrder)
{
    UnitLedger ledger = LatePayer();
    ledger.charges = {{Day(2024, 3, 10), Decimal(500), QStringLiteral("Díj")},
                      {Day(2024, 2, 10), Decimal(-200), QStringLiteral("Jóváírás")}};
    ledger.movements << Payment(Day(2024, 2, 10), Decimal(100)) << Payment(Day(2024, 4, 1), Decimal(1));
    const QList<Row> expected = {
        {Day(2024, 2, 10), 4, Decimal(100), Decimal(-9900)},
        {Day(2024, 2, 10), kMonthlyChargeTitle, Decimal(-10000), Decimal(-19900)},
        {Day(2024, 2, 10), kSingleChargeTitle, Decimal(200), Decimal(-19700)},
        {Day(2024, 2, 19), 4, Decimal(10000), Decimal(-9700)},
        {Day(2024, 2, 29), kInterestTitle, D("-97.3"), D("-9797.3")}, // 0.1 % a day: 10 000 for a day, 9 700 for 9
        {Day(2024, 3, 10), 4, Decimal(10000), D("202.7")},
        {Day(2024, 3, 10), kMonthlyChargeTitle, Decimal(-10000), D("-9797.3")},
        {Day(2024, 3, 10), kSingleChargeTitle, Decimal(-500), D("-10297.3")},
    };
    UnitLedger shuffled = ledger;
    std::reverse(shuffled.movements.begin(), shuffled.movements.end());
    for (const UnitLedger &l : {ledger, shuffled}) {
        SCOPED_TRACE(&l == &ledger ? "in date order" : "reversed");
        const UnitBalance b = ComputeUnitBalance(7, l, Settings(), Day(2024, 2, 10), Day(2024, 3, 10));
        EXPECT_EQ(b.opening, Decimal(-10000));
        ExpectRows(b, expected);
    }
}

TEST(BalanceRun, HistoryRowsOfTheWebExport)
{
    const UnitBalance b = ComputeUnitBalance(7, LatePayer(), Settings(), Day(2024, 2, 1), Day(2024, 2, 29));
    const QList<BalanceHistoryRow> rows = BalanceHistoryRowsOf({b, b});
    ASSERT_EQ(rows.size(), 2 * b.rows.size());
    const BalanceHistoryRow &opening = rows[0];
    EXPECT_EQ(opening.unitId, 7);
    EXPECT_EQ(opening.date, Day(2024, 2, 1));
    EXPECT_EQ(opening.title, kOpeningText);
    EXPECT_EQ(opening.partner, QString());
    EXPECT_EQ(opening.charge, Decimal(-10000));
    EXPECT_EQ(opening.payment, Decimal(0));
    EXPECT_EQ(opening.titleId, 0);
    const BalanceHistoryRow &payment = rows[2];
    EXPECT_EQ(payment.date, Day(2024, 2, 19));
    EXPECT_EQ(payment.partner, QStringLiteral("Tulajdonos"));
    EXPECT_EQ(payment.charge, Decimal(0));
    EXPECT_EQ(payment.payment, Decimal(10000));
    EXPECT_EQ(payment.balance, Decimal(-10000));
    EXPECT_EQ(payment.titleId, 4);
    EXPECT_EQ(rows.last().titleId, kInterestTitle);
    EXPECT_EQ(rows.last().charge, Decimal(-100));
}

TEST(BalanceRun, HistoryList)
{
    UnitLedger ledger = LatePayer();
    ledger.name = QStringLiteral("A/1");
    const UnitBalance b = ComputeUnitBalance(7, ledger, Settings(), Day(2024, 2, 1), Day(2024, 2, 29));
    for (bool allUnits : {false, true}) {
        SCOPED_TRACE(allUnits);
        ListTable list;
        list.SetupBrowse(HistoryColumns(allUnits));
        EXPECT_EQ(list.columnCount(), allUnits ? 9 : 7);
        AppendHistoryRows(list, b, allUnits);
        ASSERT_EQ(list.rowCount(), b.rows.size());
        const int kotelez = list.columnOf("kotelez"), befizet = list.columnOf("befizet");
        EXPECT_EQ(list.text(0, list.columnOf("datum")), QStringLiteral("2024.02.01."));
        EXPECT_EQ(list.text(0, list.columnOf("jogcim")), kOpeningText);
        EXPECT_EQ(list.number(0, kotelez), Decimal(-10000));
        EXPECT_FALSE(list.number(0, befizet).has_value());
        EXPECT_FALSE(list.number(0, list.columnOf("jogcim_id")).has_value());
        EXPECT_EQ(list.number(2, befizet), Decimal(10000));
        EXPECT_FALSE(list.number(2, kotelez).has_value());
        EXPECT_EQ(list.number(2, list.columnOf("egyenleg")), Decimal(-10000));
        EXPECT_EQ(list.number(2, list.columnOf("jogcim_id")), Decimal(4));
        EXPECT_EQ(list.number(3, list.columnOf("jogcim_id")), Decimal(kInterestTitle));
        if (allUnits) {
            EXPECT_EQ(list.text(3, list.columnOf("albetet_id")), QStringLiteral("7"));
            EXPECT_EQ(list.text(3, list.columnOf("albetet_nev")), QStringLiteral("A/1"));
        }
    }
}

TEST(BalanceRun, PartialPaymentRateChangeAndEndedPeriod)
{
    // Only January is charged: the period ends on 31 January. 4 000 of it is paid early;
    // 6 000 is owed from 9 Feb, at 0.1 % a day until 20 Feb and 0.2 % a day after.
    UnitLedger ledger;
    ledger.periods = {{Day(2024, 1, 1), Day(2024, 1, 31), Decimal(10000)}};
    ledger.movements = {Payment(Day(2024, 1, 25), Decimal(4000))};
    BalanceSettings settings = Settings();
    settings.rates << RateChange{Day(2024, 2, 20), Decimal(73)};

    const UnitBalance b = ComputeUnitBalance(1, ledger, settings, Day(2024, 2, 1), Day(2024, 3, 31));
    EXPECT_EQ(b.months, (QList<ChargedMonth>{{Day(2024, 1, 10), Day(2024, 2, 9), Decimal(10000)},
                                             {Day(2024, 2, 10), Day(2024, 3, 11), Decimal(0)},
                                             {Day(2024, 3, 10), Day(2024, 4, 9), Decimal(0)}}));
    // 6000 × 0.1 % × 11 + 6000 × 0.2 % × 9 = 66 + 108; then compounded:
    // 6174 × 0.2 % × 31 = 382.788; 6556.788 × 0.2 % × 30 = 393.40728. The month without a
    // charge still books at its deadline's month end.
    EXPECT_EQ(b.interest, (QList<BookedInterest>{{Day(2024, 2, 29), Decimal(174)},
                                                 {Day(2024, 3, 31), D("382.79")},
                                                 {Day(2024, 4, 30), D("393.41")}}));
    EXPECT_EQ(b.opening, Decimal(-6000));
    ExpectRows(b, {{Day(2024, 2, 29), kInterestTitle, Decimal(-174), Decimal(-6174)},
                   {Day(2024, 3, 31), kInterestTitle, D("-382.79"), D("-6556.79")}});

    // No interest accrues before the first rate.
    settings.rates = {{Day(2024, 2, 20), Decimal(73)}};
    EXPECT_EQ(ComputeUnitBalance(1, ledger, settings, Day(2024, 2, 1), Day(2024, 2, 29)).interest.first(),
              (BookedInterest{Day(2024, 2, 29), Decimal(108)}));
}

TEST(BalanceRun, SingleChargesCountFromThePaymentPeriodsEndForInterestOnly)
{
    UnitLedger ledger;
    ledger.charges = {{Day(2024, 3, 1), Decimal(10000), QStringLiteral("Vízdíj")},
                      {Day(2024, 5, 15), Decimal(-10000), QStringLiteral("Jóváírás")}};
    const UnitBalance b = ComputeUnitBalance(1, ledger, Settings(), Day(2024, 3, 1), Day(2024, 5, 31));
    // Owed from 31 March: 300 for 30 days to 30 April; 10300 × 15 days to the credit on
    // 15 May (own date) and 300 × 16 days after it: 154.5 + 4.8; then 459.3 × 30 days.
    EXPECT_EQ(b.interest, (QList<BookedInterest>{{Day(2024, 4, 30), Decimal(300)},
                                                 {Day(2024, 5, 31), D("159.3")},
                                                 {Day(2024, 6, 30), D("13.78")}}));
    ExpectRows(b, {{Day(2024, 3, 1), kSingleChargeTitle, Decimal(-10000), Decimal(-10000)},
                   {Day(2024, 4, 30), kInterestTitle, Decimal(-300), Decimal(-10300)},
                   {Day(2024, 5, 15), kSingleChargeTitle, Decimal(10000), Decimal(-300)},
                   {Day(2024, 5, 31), kInterestTitle, D("-159.3"), D("-459.3")}});
    EXPECT_EQ(b.rows[1].title, QStringLiteral("Vízdíj"));
}

TEST(BalanceRun, OpeningBalanceRoundsOnlyThePayments)
{
    UnitLedger ledger;
    ledger.movements = {Payment(Day(2024, 1, 5), D("1000.50")), Payment(Day(2024, 1, 6), D("0.25")),
                        Payment(Day(2024, 2, 1), D("0.25"))};
    ledger.charges = {{Day(2024, 1, 7), D("0.40"), QStringLiteral("Díj")}};
    const UnitBalance b = ComputeUnitBalance(1, ledger, Settings(false), Day(2024, 2, 1), Day(2024, 2, 29));
    EXPECT_EQ(b.opening, D("1000.60")); // 1001 - 0.40
    EXPECT_EQ(b.closing(), D("1000.85"));

    // A unit with nothing: no months, opening 0, only the opening row.
    const UnitBalance empty = ComputeUnitBalance(2, UnitLedger(), Settings(), Day(2024, 1, 1), Day(2024, 12, 31));
    EXPECT_TRUE(empty.months.isEmpty());
    EXPECT_EQ(empty.rows.size(), 1);
    EXPECT_EQ(empty.closing(), Decimal(0));
}

TEST(BalanceRun, DueDateRulesDecideTheChargedMonths)
{
    struct Case {
        const char *name;
        DueDateRules rules;
        QList<LedgerPeriod> periods;
        QDate to;
        QList<ChargedMonth> months;
    };
    DueDateRules lastDayFit;
    lastDayFit.commonExpenseOnLastDay = true;
    lastDayFit.fitToWorkdays = true;
    DueDateRules day31Fit;
    day31Fit.commonExpenseDay = 31;
    day31Fit.fitToWorkdays = true;
    DueDateRules day30;
    day30.commonExpenseDay = 30;
    const QList<Case> cases = {
        // 31 March 2024 is a Sunday: back to Friday; the deadline moves forward to a workday.
        {"last day, back to a workday", lastDayFit, {{Day(2024, 3, 1), QDate(), Decimal(5)}}, Day(2024, 3, 31),
         {{Day(2024, 3, 29), Day(2024, 4, 29), Decimal(5)}}},
        // 31 August 2024 is a Saturday: August falls due on 2 September, still visited once,
        // as is September.
        {"end of month into the next", day31Fit, {{Day(2024, 8, 1), QDate(), Decimal(5)}}, Day(2024, 9, 30),
         {{Day(2024, 9, 2), Day(2024, 10, 2), Decimal(5)}, {Day(2024, 9, 30), Day(2024, 10, 30), Decimal(5)}}},
        // The end-of-month due date still falls into a period that ends on that day.
        {"period ending on the due day", day30,
         {{Day(2024, 1, 1), Day(2024, 1, 31), Decimal(100)}, {Day(2024, 2, 1), QDate(), Decimal(200)}},
         Day(2024, 2, 29),
         {{Day(2024, 1, 31), Day(2024, 3, 1), Decimal(100)}, {Day(2024, 2, 29), Day(2024, 3, 30), Decimal(200)}}},
        // A period starting after the due day charges from the next month.
        {"period starting after the due day", DueDateRules(), {{Day(2024, 1, 15), QDate(), Decimal(7)}},
         Day(2024, 2, 1),
         {{Day(2024, 1, 10), Day(2024, 2, 9), Decimal(0)}, {Day(2024, 2, 10), Day(2024, 3, 11), Decimal(7)}}},
        // Nothing before the first day that concerns the unit, even within its month.
        {"to-date before the start day", DueDateRules(), {{Day(2024, 1, 15), QDate(), Decimal(7)}}, Day(2024, 1, 14),
         {}},
        {"to-date on the start day", DueDateRules(), {{Day(2024, 1, 15), QDate(), Decimal(7)}}, Day(2024, 1, 15),
         {{Day(2024, 1, 10), Day(2024, 2, 9), Decimal(0)}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UnitLedger ledger;
        ledger.periods = c.periods;
        EXPECT_EQ(ChargedMonths(ledger, c.rules, c.to), c.months);
    }
}

namespace {

Decimal SqlSum(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    return Decimal::fromSql(db::Scalar(db, sql, values));
}

// The due-date rules and rates the generator wrote into the condominium.
BalanceSettings GeneratedSettings(const QSqlDatabase &db)
{
    QMap<QString, QString> params;
    QSqlQuery rows = db::Exec(db, "SELECT bucket_name, bucket_value FROM estate_param");
    while (rows.next())
        params.insert(rows.value(0).toString(), rows.value(1).toString());
    EstateSettings estateSettings;
    ApplyEstateParams(estateSettings, params);
    BalanceSettings settings;
    settings.rules = DueDateRulesOf(estateSettings);
    settings.rates = ReadRateChanges(db);
    return settings;
}

} // namespace

TEST(BalanceRun, BulkRunEqualsUnitByUnitOnAGeneratedCondominium)
{
    ScratchEstate estate;
    const QSqlDatabase db = estate.db();
    const bench::GeneratedEstate g =
        bench::GenerateEstate(db, bench::GeneratorOptions{.units = 6, .years = 2, .lastYear = 2025, .seed = 11});

    BalanceSettings settings = GeneratedSettings(db);
    ASSERT_GE(settings.rates.size(), 2); // the generator's rate periods

    // Without interest the closing balance over the whole history is the generator's own.
    const QList<UnitBalance> plain = bench::RunBalances(db, settings, g.firstDay, g.lastDay);
    ASSERT_EQ(plain.size(), g.units);
    for (const UnitBalance &b : plain) {
        EXPECT_EQ(b.closing(), g.unitBalances.value(b.unitId)) << "unit " << b.unitId;
        EXPECT_FALSE(b.unitName.isEmpty());
    }

    // With interest, from the middle of the history: the bulk run is the unit-by-unit run,
    // and the opening balance is the sums of the tables before the from-date.
    // One owner falls behind with a charge that is never paid.
    estate.exec("INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, "
                "kozoskoltseg_jogcim, kozoskoltseg_kottipus) VALUES (?, '2024-06-01', 50000, 'Hátralék', 2)",
                {plain.first().unitId});
    settings.lateInterest = true;
    const QDate from(2025, 3, 1);
    const QList<UnitBalance> all = bench::RunBalances(db, settings, from, g.lastDay);
    ASSERT_EQ(all.size(), g.units);
    bool anyInterest = false;
    for (const UnitBalance &b : all) {
        SCOPED_TRACE(testing::Message() << "unit " << b.unitId);
        EXPECT_TRUE(RunUnitBalance(db, settings, b.unitId, from, g.lastDay) == b);
        anyInterest = anyInterest || !b.interest.isEmpty();

        Decimal monthly, interest;
        for (const ChargedMonth &month : b.months)
            if (month.due < from)
                monthly += month.amount;
        for (const BookedInterest &booked : b.interest)
            if (booked.date < from)
                interest += booked.amount;
        const QVariantList args{b.unitId, from};
        const Decimal single = SqlSum(
            db, "SELECT SUM(kozoskoltseg_osszeg) FROM kozoskoltseg WHERE kozoskoltseg_albetet_id = ? AND kozoskoltseg_datum < ?",
            args);
        const Decimal payments = SqlSum(db,
                                        "SELECT SUM(pforgtet_szorzo*pforgtet_osszeg) FROM pforgtet WHERE pforgtet_albetet_id = ? "
                                        "AND pforgtet_datum < ? AND pforgtet_storno IS NULL",
                                        args);
        EXPECT_EQ(b.opening, RoundAmount(payments) - monthly - single - interest);

        // Interest is the only difference to the run without it.
        Decimal interestInPeriod;
        for (const BookedInterest &booked : b.interest)
            if (booked.date >= from && booked.date <= g.lastDay)
                interestInPeriod += booked.amount;
        const UnitBalance without =
            RunUnitBalance(db, BalanceSettings{settings.rules, false, {}}, b.unitId, from, g.lastDay);
        EXPECT_EQ(b.closing() - b.opening + interestInPeriod, without.closing() - without.opening);
    }
    EXPECT_TRUE(anyInterest);
}

// Enough units for the runs to compute them in several threads: each balance comes in its
// place, and a run asked to stop starts no unit after the stop, though units were computed ahead.
// Rows booked back-dated come last from the tables, also to units that the later runs take: the
// bulk read still gives every unit its rows in the order the server sorts them.
TEST(BalanceRun, UnitsComputedSideBySideKeepTheirPlacesAndTheRunStopsWhenAsked)
{
    ScratchEstate estate;
    const QSqlDatabase db = estate.db();
    const bench::GeneratedEstate g =
        bench::GenerateEstate(db, bench::GeneratorOptions{.units = 70, .years = 2, .lastYear = 2025, .seed = 5});
    BalanceSettings settings = GeneratedSettings(db);
    settings.lateInterest = true;
    const QDate from(2025, 1, 1);
    const QList<qint64> liveUnits = LiveUnits(db);
    for (const qsizetype k : {qsizetype(1), liveUnits.size() / 2, liveUnits.size() - 1}) {
        estate.exec("INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, "
                    "kozoskoltseg_jogcim, kozoskoltseg_kottipus) VALUES (?, '2024-01-02', 1500, 'Utólag', 2)",
                    {liveUnits[k]});
        estate.exec("INSERT INTO pforgtet (pforgtet_albetet_id, pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo) "
                    "VALUES (?, '2024-01-03', 700, 1)", {liveUnits[k]});
    }

    const UnitLedgers ledgers = ReadUnitLedgers(db);
    EXPECT_TRUE(ledgers == bench::ReadUnitLedgersOneByOne(db));
    const QList<UnitBalance> all = bench::RunBalances(db, settings, from, g.lastDay);
    ASSERT_EQ(all.size(), ledgers.size());
    qsizetype i = 0;
    for (auto ledger = ledgers.cbegin(); ledger != ledgers.cend(); ++ledger, ++i) {
        SCOPED_TRACE(testing::Message() << "unit " << ledger.key());
        EXPECT_TRUE(all[i] == ComputeUnitBalance(ledger.key(), *ledger, settings, from, g.lastDay));
    }

    int started = 0;
    RunProgress progress;
    progress.unit = [&](const QString &, int done, int total) {
        if (done < total) {
            EXPECT_EQ(done, started++);
        }
    };
    const QList<UnitBalance> live = RunLiveBalances(db, settings, from, g.lastDay, std::nullopt, progress);
    const QList<qint64> units = LiveUnits(db);
    ASSERT_EQ(live.size(), units.size());
    EXPECT_EQ(started, units.size());
    for (qsizetype k = 0; k < live.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "unit " << units[k]);
        EXPECT_TRUE(live[k] == ComputeUnitBalance(units[k], ledgers.value(units[k]), settings, from, g.lastDay));
    }

    started = 0;
    progress.stopRequested = [&] { return started >= 20; };
    EXPECT_THROW(RunLiveBalances(db, settings, from, g.lastDay, std::nullopt, progress), RunStopped);
    EXPECT_EQ(started, 20);
    // A stop asked while a unit is told is seen before the next unit is begun: with too few
    // units for a second thread, the unit told last is the last one computed.
    started = 0;
    int computed = 0;
    progress.stopRequested = [&] { return started >= 5; };
    EXPECT_THROW(ComputeUnits(QStringList(20, QString()), progress,
                              [&](qsizetype i) {
                                  ++computed;
                                  return i;
                              },
                              [](qsizetype) {}),
                 RunStopped);
    EXPECT_EQ(started, 5);
    EXPECT_EQ(computed, 5);

    // The summary likewise: every unit's line in its place, with the figures of the unit's own
    // summary (read without the day sums), and a stop starts no further unit.
    started = 0;
    progress.stopRequested = {};
    const QList<UnitSummaryLine> summary = LiveUnitSummaries(db, settings, from, g.lastDay, std::nullopt, progress);
    ASSERT_EQ(summary.size(), units.size());
    EXPECT_EQ(started, units.size());
    for (qsizetype k = 0; k < summary.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "unit " << units[k]);
        const QList<UnitSummaryLine> own = LiveUnitSummaries(db, settings, from, g.lastDay, units[k]);
        ASSERT_EQ(own.size(), 1);
        EXPECT_EQ(summary[k].unitId, units[k]);
        EXPECT_EQ(summary[k].unitName, own[0].unitName);
        EXPECT_EQ(summary[k].sums.opening, own[0].sums.opening);
        EXPECT_EQ(summary[k].sums.charges, own[0].sums.charges);
        EXPECT_EQ(summary[k].sums.credits, own[0].sums.credits);
        EXPECT_EQ(summary[k].sums.closing, own[0].sums.closing);
    }
    started = 0;
    progress.stopRequested = [&] { return started >= 20; };
    EXPECT_THROW(LiveUnitSummaries(db, settings, from, g.lastDay, std::nullopt, progress), RunStopped);
    EXPECT_EQ(started, 20);
}

// The bulk reads group the rows by unit themselves: whatever order the rows come in and however
// far apart the units' identifiers lie, every unit gets its own rows in date and id order (a
// row without a date first), with their partners' and titles' names, and none of a unit that
// does not exist; the summed and the period's reads give the full run's figures.
TEST(BalanceRun, BulkReadsGroupTheRowsByUnitInDateOrder)
{
    for (const qint64 farUnit : {qint64(3), qint64(900000)}) {
        SCOPED_TRACE(testing::Message() << "third unit " << farUnit);
        ScratchEstate estate;
        const QSqlDatabase db = estate.db();
        for (const char *table : {"albetetek", "tulajkktg", "tulajkktg_tetel", "kozoskoltseg", "pforgtet"})
            estate.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        estate.exec("INSERT INTO albetetek (albetet_id, albetet_nev) VALUES (1, 'A/1'), (2, 'A/2'), (?, 'A/3')", {farUnit});
        estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_tip_id) VALUES (801, 'Első Ede', 1), "
                    "(802, 'Második Mária', 1)");
        estate.exec("INSERT INTO jogcim (jogcim_id, jogcim_nev) VALUES (901, 'Befizetés'), (902, 'Visszautalás')");
        estate.exec("INSERT INTO tulajkktg (id, tulajkktg_albetet_id, dattol, datig) VALUES "
                    "(1, ?, '2024-01-01', NULL), (2, 1, '2024-01-01', '2024-06-30'), (3, 1, '2024-07-01', NULL)",
                    {farUnit});
        estate.exec("INSERT INTO tulajkktg_tetel (tulajkktg_id, osszeg) VALUES (1, 12000), (2, 10000), (3, 11000)");
        const QString charge = "INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, "
                               "kozoskoltseg_jogcim, kozoskoltseg_kottipus) VALUES (?, ?, ?, ?, 2)";
        estate.exec(charge, {farUnit, "2025-03-01", "4000", "Később"});
        estate.exec(charge, {1, "2024-05-01", "2500", "Május"});
        estate.exec(charge, {farUnit, "2024-02-01", "-1000", "Korábban"});
        estate.exec(charge, {1, "2024-05-01", "-300", "Ugyanaznap"});
        estate.exec(charge, {77, "2024-05-01", "999", "Nincs ilyen albetét"});
        const QString movement = "INSERT INTO pforgtet (pforgtet_albetet_id, pforgtet_partner_id, pforgtet_jogcim_id, "
                                 "pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo, pforgtet_storno) VALUES (?, ?, ?, ?, ?, ?, ?)";
        const QVariant none, noDate(QMetaType::fromType<QDate>());
        estate.exec(movement, {farUnit, 802, 901, "2025-06-10", "12000", 1, none});
        estate.exec(movement, {1, 801, 901, "2024-09-10", "11000", 1, none});
        estate.exec(movement, {farUnit, 802, 902, "2024-03-10", "500", -1, none});
        estate.exec(movement, {1, 801, 901, "2024-02-10", "10000", 1, none});
        estate.exec(movement, {2, none, none, "2024-04-01", "300", 1, none});
        estate.exec(movement, {1, 801, 902, "2024-02-10", "250.5", -1, none});
        estate.exec(movement, {farUnit, 802, 901, "2024-03-10", "12000", 1, none});
        estate.exec(movement, {1, 801, 901, "2024-02-10", "9999", 1, "2024-02-11"}); // cancelled
        estate.exec(movement, {farUnit, 803, 903, noDate, "70", 1, none});           // unknown partner and title
        estate.exec(movement, {77, 801, 901, "2024-02-10", "5000", 1, none});

        const UnitLedgers ledgers = ReadUnitLedgers(db);
        ASSERT_EQ(ledgers.keys(), (QList<qint64>{1, 2, farUnit}));
        EXPECT_TRUE(ledgers == bench::ReadUnitLedgersOneByOne(db));
        const QList<LedgerMovement> &far = ledgers.value(farUnit).movements;
        ASSERT_EQ(far.size(), 4);
        EXPECT_FALSE(far[0].date.isValid());
        EXPECT_EQ(far[1], (LedgerMovement{Day(2024, 3, 10), D("-500"), "Második Mária", "Visszautalás", 902}));
        EXPECT_EQ(far[2].amount, D("12000"));
        EXPECT_EQ(far[3].date, Day(2025, 6, 10));
        const QList<LedgerMovement> &first = ledgers.value(1).movements;
        ASSERT_EQ(first.size(), 3);
        EXPECT_EQ(first[0], (LedgerMovement{Day(2024, 2, 10), D("10000"), "Első Ede", "Befizetés", 901}));
        EXPECT_EQ(first[1].amount, D("-250.5"));
        EXPECT_EQ(ledgers.value(1).charges.size(), 2);

        const BalanceSettings settings = Settings();
        for (const auto &[from, to] : {std::pair{Day(2024, 3, 1), Day(2024, 12, 31)}, std::pair{Day(2025, 1, 1), Day(2025, 12, 31)}}) {
            SCOPED_TRACE(from.toString(Qt::ISODate).toStdString());
            const QList<UnitBalance> balances = RunLiveBalances(db, settings, from, to, std::nullopt);
            const QList<UnitSummaryLine> lines = LiveUnitSummaries(db, settings, from, to, std::nullopt);
            ASSERT_EQ(balances.size(), 3);
            ASSERT_EQ(lines.size(), 3);
            for (qsizetype i = 0; i < balances.size(); ++i) {
                const UnitBalance full = ComputeUnitBalance(balances[i].unitId, ledgers.value(balances[i].unitId), settings, from, to);
                EXPECT_TRUE(balances[i] == full) << "unit " << balances[i].unitId;
                EXPECT_EQ(lines[i].sums.opening, SummaryOf(full).opening) << "unit " << lines[i].unitId;
                EXPECT_EQ(lines[i].sums.closing, SummaryOf(full).closing) << "unit " << lines[i].unitId;
            }
        }
    }
}

// A condominium without units has no ledger, whichever way they are read; a new condominium's
// statistics, notices of all units and export read them so. The ThreadSanitizer run watches the
// threads these reads start with nothing to hand out.
TEST(BalanceRun, ACondominiumWithoutUnitsHasNoLedgers)
{
    ScratchEstate estate;
    estate.exec("DELETE FROM albetetek");
    EXPECT_TRUE(ReadUnitLedgers(estate.db()).isEmpty());
    EXPECT_TRUE(ReadUnitLedgerSums(estate.db()).isEmpty());
    EXPECT_TRUE(ReadUnitLedgersOfPeriod(estate.db(), QDate(2025, 1, 1), QDate(2025, 12, 31)).isEmpty());
}

TEST(BalanceRun, SettingsOfTheOpenCondominium)
{
    OpenEstate opened;
    auto &[estate, work, dm] = opened;
    QString error;
    ASSERT_TRUE(dm->connect(TdmPartner::dbCommon, &error)) << error.toStdString();
    estate.exec("UPDATE kamat SET Datumig = '2023-12-31'");
    estate.exec("INSERT INTO kamat (Datumtol, Kamat) VALUES ('2024-01-01', 12.25)");
    dm->estateSettings.calculateLateInterest = true;
    dm->estateSettings.commonExpenseMoratorium = 15;

    const BalanceSettings settings = LoadBalanceSettings(dm->connection(TdmPartner::dbEstate), dm->estateSettings);
    EXPECT_TRUE(settings.lateInterest);
    EXPECT_EQ(settings.rules.commonExpenseMoratorium, 15);
    EXPECT_EQ(settings.rates, (QList<RateChange>{{Day(2000, 1, 1), Decimal(0)}, {Day(2024, 1, 1), D("12.25")}}));
}
