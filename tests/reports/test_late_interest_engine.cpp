#include "reports/BalanceRun.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

// The late interest is run, and the opening balance summed, in integers; the same in Decimal
// at every step is the measure they are held to, figure for figure.
using namespace reports;

namespace {

QDate Day(int y, int m, int d)
{
    return QDate(y, m, d);
}

BalanceSettings Settings(int moratorium, QList<RateChange> rates)
{
    BalanceSettings settings;
    settings.rules.commonExpenseDay = 10;
    settings.rules.commonExpenseMoratorium = moratorium;
    settings.lateInterest = true;
    settings.rates = std::move(rates);
    return settings;
}

LedgerMovement Paid(const QDate &date, const Decimal &amount)
{
    return LedgerMovement{date, amount, QString(), QString(), 0};
}

// The interest in integers equals the interest in Decimal, or both throw alike.
void ExpectSameInterest(const UnitLedger &ledger, const BalanceSettings &settings, const QDate &to)
{
    const QList<ChargedMonth> months = ChargedMonths(ledger, settings.rules, to);
    QList<BookedInterest> exact;
    try {
        exact = LateInterestInDecimals(ledger, months, settings);
    } catch (const std::overflow_error &) {
        EXPECT_THROW(LateInterest(ledger, months, settings), std::overflow_error);
        return;
    }
    EXPECT_EQ(LateInterest(ledger, months, settings), exact);
}

// A unit of `years` years from 2011: monthly charges changing now and then, payments early,
// late, partial, missed and doubled, single charges and credits, some amounts with fillér.
UnitLedger RandomLedger(std::mt19937 &random, int years)
{
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    UnitLedger ledger;
    QDate start = Day(2011, pick(1, 12), pick(1, 28));
    const QDate end = Day(2011 + years - 1, 12, 31);
    while (start < end) {
        const QDate until = pick(0, 3) == 0 ? QDate() : start.addDays(pick(200, 1500));
        ledger.periods << LedgerPeriod{start, until.isValid() && until < end ? until : QDate(),
                                       Decimal::fromFiller(qint64(pick(500000, 4000000)) + (pick(0, 1) ? pick(1, 99) : 0))};
        if (!ledger.periods.last().to.isValid())
            break;
        start = ledger.periods.last().to.addDays(pick(1, 60));
    }
    for (QDate month = Day(2011, 1, 1); month <= end; month = month.addMonths(1)) {
        const int kind = pick(0, 9);
        if (kind == 0)
            continue; // missed
        const QDate paid = month.addDays(pick(0, kind == 1 ? 120 : 40));
        ledger.movements << Paid(paid, Decimal::fromFiller(qint64(pick(1, 5000000))));
        if (kind == 2)
            ledger.movements << Paid(paid, Decimal::fromFiller(-qint64(pick(1, 100000)))); // a refund on the day
    }
    for (int i = pick(0, 6); i > 0; --i)
        ledger.charges << LedgerCharge{Day(2011 + pick(0, years - 1), pick(1, 12), pick(1, 28)),
                                       Decimal::fromFiller(qint64(pick(-2000000, 8000000))), QString()};
    auto byDate = [](const auto &a, const auto &b) { return a.date < b.date; };
    std::stable_sort(ledger.movements.begin(), ledger.movements.end(), byDate);
    std::stable_sort(ledger.charges.begin(), ledger.charges.end(), byDate);
    return ledger;
}

} // namespace

TEST(LateInterestInIntegers, EqualsTheRunInDecimalOnGeneratedUnits)
{
    std::mt19937 random(2024);
    const QList<RateChange> rates{{Day(2010, 1, 1), D("9.75")},  {Day(2012, 7, 1), D("13.5")},
                                  {Day(2014, 3, 15), Decimal(0)}, {Day(2015, 1, 1), D("17.125")},
                                  {Day(2019, 2, 1), D("36.5")},   {Day(2022, 11, 1), D("21.0625")}};
    const int moratoriums[] = {0, 8, 30, 45};
    int withInterest = 0;
    for (int unit = 0; unit < 120; ++unit) {
        const UnitLedger ledger = RandomLedger(random, 1 + unit % 15);
        for (const int moratorium : moratoriums) {
            SCOPED_TRACE(testing::Message() << "unit " << unit << ", moratorium " << moratorium);
            const BalanceSettings settings = Settings(moratorium, rates);
            ExpectSameInterest(ledger, settings, Day(2025, 12, 31));
            withInterest += !LateInterest(ledger, ChargedMonths(ledger, settings.rules, Day(2025, 12, 31)), settings)
                                 .isEmpty();
        }
    }
    EXPECT_GT(withInterest, 300); // most units fall behind now and then
}

TEST(LateInterestInIntegers, EqualsTheRunInDecimalAtTheEdges)
{
    const QList<RateChange> plain{{Day(2024, 1, 1), D("36.5")}}; // 0.1 % a day
    struct Case {
        const char *name;
        UnitLedger ledger;
        QList<RateChange> rates;
        int dueDay = 10;
        QDate to = QDate(2024, 12, 31);
    };
    auto owing = [](const Decimal &amount, const QDate &day) {
        UnitLedger ledger;
        ledger.charges = {{day, amount, QString()}};
        return ledger;
    };
    UnitLedger unsorted = owing(Decimal(10000), Day(2024, 3, 1));
    unsorted.charges << LedgerCharge{Day(2024, 2, 1), Decimal(-3000), QString()}
                     << LedgerCharge{QDate(), Decimal(500), QString()};
    unsorted.movements = {Paid(Day(2024, 5, 2), Decimal(100)), Paid(Day(2024, 4, 1), Decimal(100)), Paid(QDate(), Decimal(7))};
    UnitLedger monthly;
    monthly.periods = {{Day(2025, 1, 1), QDate(), Decimal(10000)}};
    const Case cases[] = {
        // 1.50 owed for 30 days at 0.1 % a day: 4.5 fillér, booked away from zero.
        {"a tie of half a fillér", owing(D("1.5"), Day(2024, 3, 1)), plain},
        {"just under a tie", owing(D("1.49"), Day(2024, 3, 1)), plain},
        {"a rate with six decimals", owing(D("123456.78"), Day(2024, 3, 1)), {{Day(2024, 1, 1), D("9.123457")}}},
        {"a negative rate", owing(Decimal(100000), Day(2024, 3, 1)), {{Day(2024, 1, 1), D("-5.5")}}},
        {"rates changing within a month", owing(Decimal(100000), Day(2024, 3, 1)),
         {{Day(2024, 1, 1), D("7.3")}, {Day(2024, 4, 11), D("0")}, {Day(2024, 4, 20), D("11.05")}}},
        {"rows without a day and out of order", unsorted, plain},
        // Due at the month's end with 30 days to pay, two deadlines fall in March (31 January
        // -> 2 March, 28 February -> 30 March): the months' events are not in order.
        {"two deadlines in one month", monthly, plain, 31, Day(2025, 12, 31)},
        // Beyond the integers: an amount with a finer part than the fillér, one beyond 64 bits
        // of fillér, a debt whose interest leaves 128 bits but not Decimal's range.
        {"an amount finer than a fillér", owing(D("1000.005"), Day(2024, 3, 1)), plain},
        {"an amount beyond 64 bits of fillér", owing(D("100000000000000000"), Day(2024, 3, 1)), plain},
        {"a debt of 10^16 forints at 700.000001 %", owing(D("10000000000000000"), Day(2024, 3, 1)),
         {{Day(2024, 1, 1), D("700.000001")}}},
        // Where Decimal leaves its scale (a rate of seven decimals on a debt with interest in
        // it) or its range, both throw.
        {"a rate with seven decimals", owing(D("1000"), Day(2024, 3, 1)), {{Day(2024, 1, 1), D("9.1234567")}}},
        // Beyond Decimal's range as well: both throw.
        {"a debt beyond every range", owing(D("100000000000000000000000000"), Day(2024, 3, 1)), plain},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BalanceSettings settings = Settings(30, c.rates);
        settings.rules.commonExpenseDay = c.dueDay;
        ExpectSameInterest(c.ledger, settings, c.to);
    }
    // The tie itself: owed from 31 March (the payment period after the charge), 0.045 accrues
    // by 30 April and 0.05 is booked; the debt goes on with the 0.045.
    const UnitLedger tie = owing(D("1.5"), Day(2024, 3, 1));
    const BalanceSettings settings = Settings(30, plain);
    const QList<BookedInterest> booked = LateInterest(tie, ChargedMonths(tie, settings.rules, Day(2024, 5, 31)), settings);
    ASSERT_GE(booked.size(), 2);
    EXPECT_EQ(booked[0], (BookedInterest{Day(2024, 4, 30), D("0.05")}));
    EXPECT_EQ(booked[1], (BookedInterest{Day(2024, 5, 31), D("0.05")})); // 1.545 × 31 × 0.1 % = 0.047895
}

TEST(OpeningInFiller, EqualsTheSumInDecimal)
{
    std::mt19937 random(99);
    const BalanceSettings settings = Settings(30, {{Day(2010, 1, 1), D("9.75")}, {Day(2018, 1, 1), D("21.5")}});
    const QDate froms[] = {Day(2011, 1, 1), Day(2016, 3, 15), Day(2025, 1, 1), Day(2026, 1, 1)};
    for (int unit = 0; unit < 60; ++unit) {
        const UnitLedger ledger = RandomLedger(random, 15);
        const QList<ChargedMonth> months = ChargedMonths(ledger, settings.rules, Day(2025, 12, 31));
        const QList<BookedInterest> interest = LateInterest(ledger, months, settings);
        for (const QDate &from : froms) {
            SCOPED_TRACE(testing::Message() << "unit " << unit << " from " << from.toString(Qt::ISODate).toStdString());
            EXPECT_EQ(OpeningBalance(ledger, months, interest, from),
                      OpeningBalanceInDecimals(ledger, months, interest, from));
        }
    }
    // The payments are rounded to whole forints half away from zero; an amount finer than a
    // fillér is summed in Decimal.
    const struct {
        const char *payments;
        const char *opening;
    } cases[] = {{"100.50", "-899"}, {"100.49", "-900"}, {"-0.50", "-1001"}, {"0.005", "-1000"}, {"-1000.505", "-2001"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.payments);
        UnitLedger ledger;
        ledger.charges = {{Day(2024, 1, 5), Decimal(1000), QString()}};
        ledger.movements = {Paid(Day(2024, 1, 10), D(c.payments))};
        EXPECT_EQ(OpeningBalance(ledger, {}, {}, Day(2024, 2, 1)), D(c.opening));
        EXPECT_EQ(OpeningBalanceInDecimals(ledger, {}, {}, Day(2024, 2, 1)), D(c.opening));
    }
}
