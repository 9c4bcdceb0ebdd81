/*
 * Tests the due-date rules. IsWorkday takes only Monday to Friday. CommonCostDueDate picks the
 * common-cost day of a month: it clamps a day past the month's end to that end at 23:59:59.999, or
 * takes the last day, and fitting moves a weekend date. PaymentDeadline adds the moratorium in
 * days and fits the result the same way. The last test builds the rules from an open condominium's
 * settings, against a freshly created common database whose holiday table is shown to play no
 * part.
 */
#include "core/db/DataModule.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Db.h"
#include "core/books/DueDates.h"
#include "core/platform/ProgramValues.h"
#include "tests/support/FakeClock.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDataModule.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Midnight of a day. Cases expect this where the chosen day exists in the month as given.
QDateTime At(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// The last millisecond of a day. Cases expect this where a day past the month's end was clamped,
// and fitting and the moratorium keep that time.
QDateTime EndOf(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(23, 59, 59, 999));
}

// Builds rules from the four settings. The moratorium defaults to 30 days, as in most payment
// cases.
DueDateRules Rules(int day, bool onLastDay, bool fit, int moratorium = 30)
{
    DueDateRules rules;
    rules.commonExpenseDay = day;
    rules.commonExpenseOnLastDay = onLastDay;
    rules.fitToWorkdays = fit;
    rules.commonExpenseMoratorium = moratorium;
    return rules;
}

} // namespace

// Monday to Friday; the days of the common database's holiday table are workdays like any other.
TEST(DueDates, Workdays)
{
    const struct {
        QDate day;
        bool workday;
    } cases[] = {
        {QDate(2024, 3, 29), true},  // Friday
        {QDate(2024, 3, 30), false}, // Saturday
        {QDate(2024, 3, 31), false}, // Sunday
        {QDate(2013, 1, 1), true},   // seeded holiday on a Tuesday
        {QDate(2015, 1, 1), true},   // seeded holiday on a Thursday
        {QDate(2012, 1, 1), false},  // seeded holiday on a Sunday
    };
    // 2013-01-01 and 2015-01-01 are seeded holidays on weekdays and still count as workdays.
    // 2012-01-01 fails only because it is a Sunday.
    for (const auto &c : cases)
        EXPECT_EQ(IsWorkday(c.day), c.workday) << c.day.toString(Qt::ISODate).toStdString();
}

TEST(DueDates, CommonCostDueDate)
{
    const struct {
        const char *title;
        DueDateRules rules;
        int year, month;
        QDateTime expected;
    } cases[] = {
        {"day 10", Rules(10, false, false), 2024, 2, At(2024, 2, 10)},
        {"day 10 on a Saturday, fitted", Rules(10, false, true), 2024, 2, At(2024, 2, 12)},
        {"day 28 is a plain day", Rules(28, false, false), 2023, 2, At(2023, 2, 28)},
        {"day 31 in February of a leap year", Rules(31, false, false), 2024, 2, EndOf(2024, 2, 29)},
        {"day 31 in February of a common year", Rules(31, false, false), 2023, 2, EndOf(2023, 2, 28)},
        {"day 29 in February of a common year", Rules(29, false, false), 2023, 2, EndOf(2023, 2, 28)},
        {"day 31 on a Saturday, fitted into the next month", Rules(31, false, true), 2024, 8, EndOf(2024, 9, 2)},
        {"day 31 on a Sunday, fitted onto New Year's Day", Rules(31, false, true), 2023, 12, EndOf(2024, 1, 1)},
        {"day 1 on a seeded holiday", Rules(1, false, false), 2015, 1, At(2015, 1, 1)},
        {"day 1 on a seeded holiday, fitted", Rules(1, false, true), 2015, 1, At(2015, 1, 1)},
        {"day 1 on a seeded holiday on a Sunday, fitted", Rules(1, false, true), 2012, 1, At(2012, 1, 2)},
        {"last day on a Sunday", Rules(10, true, false), 2024, 3, At(2024, 3, 31)},
        {"last day on a Sunday, fitted back to Friday", Rules(10, true, true), 2024, 3, At(2024, 3, 29)},
        {"last day before a seeded holiday, fitted", Rules(10, true, true), 2014, 12, At(2014, 12, 31)},
        {"last day of a leap February", Rules(0, true, true), 2024, 2, At(2024, 2, 29)},
    };
    // A fixed day moves forward: day 31 in August 2024 is a Saturday, so it moves to Monday 2
    // September and keeps its end-of-day time. The last day moves back: Sunday 31 March 2024
    // becomes Friday 29 March. With onLastDay set, the day number is ignored, even 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(CommonCostDueDate(c.rules, c.year, c.month), c.expected);
    }
    // Day 0 without the last-day flag names no day, so it throws instead of returning a date.
    EXPECT_THROW(CommonCostDueDate(Rules(0, false, false), 2024, 2), std::invalid_argument);
}

TEST(DueDates, PaymentDeadline)
{
    const struct {
        const char *title;
        DueDateRules rules;
        QDateTime due;
        QDateTime expected;
    } cases[] = {
        {"30 days", Rules(1, false, false), At(2024, 3, 1), At(2024, 3, 31)},
        {"30 days onto a Sunday, fitted", Rules(1, false, true), At(2024, 3, 1), At(2024, 4, 1)},
        {"onto a seeded holiday, fitted", Rules(1, false, true, 1), At(2014, 12, 31), At(2015, 1, 1)},
        {"onto a seeded holiday on a Saturday, fitted", Rules(1, false, true, 1), At(2010, 12, 31), At(2011, 1, 3)},
        {"end of month keeps its time", Rules(31, false, true, 8), EndOf(2024, 2, 29), EndOf(2024, 3, 8)},
        {"no moratorium, fitted", Rules(31, false, true, 0), At(2024, 8, 31), At(2024, 9, 2)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // The QDate overload must give the date part of the QDateTime result. For example, 1 March
        // 2024 plus 30 days is Sunday 31 March, fitted to Monday 1 April.
        EXPECT_EQ(PaymentDeadline(c.rules, c.due), c.expected);
        EXPECT_EQ(PaymentDeadline(c.rules, c.due.date()), c.expected.date());
    }
}

// The open condominium's settings decide; the seeded holidays of its common database do not.
TEST(DueDates, RulesOfTheOpenCondominium)
{
    FakeClock clock;
    ScratchDatabases scratch;
    TestWorkDir work(scratch);
    ASSERT_TRUE(CreateCommonDatabase(scratch.server(), work.commonDbName(), ProgramVersion(), CommonDbVersion, 1));
    auto dm = work.dataModule();
    QString error;
    ASSERT_TRUE(dm->connect(TdmPartner::dbCommon, &error)) << error.toStdString();
    dm->estateSettings.commonExpenseDay = 1;
    dm->estateSettings.fitToWorkdays = true;
    dm->estateSettings.commonExpenseMoratorium = 1;

    // Precondition: the holiday really is seeded, so the results below show it is ignored.
    ASSERT_EQ(db::Scalar(dm->connection(TdmPartner::dbCommon), "SELECT COUNT(*) FROM unnepnapok WHERE datum = '2015-01-01'").toInt(), 1);

    // The rules come from estateSettings alone. The connected common database adds nothing to
    // them.
    const DueDateRules rules = DueDateRulesOf(dm->estateSettings);
    EXPECT_EQ(rules.commonExpenseDay, 1);
    EXPECT_TRUE(rules.fitToWorkdays);
    EXPECT_EQ(CommonCostDueDate(rules, 2015, 1), At(2015, 1, 1)); // a Thursday
    // 31 December 2014 plus a moratorium of 1 day is 1 January 2015, a Thursday. It stays there
    // even though the common database lists it as a holiday.
    EXPECT_EQ(PaymentDeadline(rules, QDate(2014, 12, 31)), QDate(2015, 1, 1));
    EXPECT_EQ(CommonCostDueDate(rules, 2012, 1), At(2012, 1, 2)); // a Sunday: to Monday
}
