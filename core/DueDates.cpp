/*
 * Computes the due date of a month's common cost and the payment deadline from DueDateRules, which
 * DueDateRulesOf copies out of the condominium's settings. The rule-based functions work on any
 * rules. The TdmPartner overloads build the rules for the open condominium on each call and pass
 * them on. A workday here is decided by the day of the week alone; due dates and deadlines move
 * forward to one, and the last-day case moves backward.
 */
#include "core/DueDates.h"

#include "core/DataModule.h"

#include <stdexcept>

namespace {

// The last moment of a day: a due date "at the end of the month" is the last day at this time.
const QTime kEndOfDay(23, 59, 59, 999);

// The time of day is kept while stepping forward; it takes at most two steps, from Saturday to
// Monday.
QDateTime NextWorkday(QDateTime moment)
{
    while (!IsWorkday(moment.date()))
        moment = moment.addDays(1);
    return moment;
}

} // namespace

bool IsWorkday(const QDate &day)
{
    // Qt numbers the days Monday 1 to Sunday 7, so 1 to 5 are Monday to Friday.
    return day.dayOfWeek() <= 5;
}

DueDateRules DueDateRulesOf(const EstateSettings &settings)
{
    DueDateRules rules;
    rules.commonExpenseDay = settings.commonExpenseDay;
    rules.commonExpenseMoratorium = settings.commonExpenseMoratorium;
    rules.commonExpenseOnLastDay = settings.commonExpenseOnLastDay;
    rules.fitToWorkdays = settings.fitToWorkdays;
    return rules;
}

DueDateRules LoadDueDateRules(TdmPartner &dm)
{
    return DueDateRulesOf(dm.estateSettings);
}

QDateTime CommonCostDueDate(const DueDateRules &rules, int year, int month)
{
    const QDate first(year, month, 1);
    // A month outside 1 to 12 gives an invalid first day, so it throws before any rule is looked
    // at.
    if (!first.isValid())
        throw std::invalid_argument(QStringLiteral("Érvénytelen hónap: %1.%2").arg(year).arg(month).toStdString());
    const QDate last(year, month, first.daysInMonth());
    if (rules.commonExpenseOnLastDay) {
        QDate day = last;
        // Moving backward keeps the due date inside its own month.
        if (rules.fitToWorkdays)
            while (!IsWorkday(day))
                day = day.addDays(-1);
        return QDateTime(day, QTime(0, 0));
    }
    if (rules.commonExpenseDay < 1)
        throw std::invalid_argument(
            QStringLiteral("Érvénytelen esedékességi nap: %1").arg(rules.commonExpenseDay).toStdString());
    // Days 29 to 31 do not exist in every month, so all of them mean the last day at the end of
    // the day. Example: day 30 in a 28-day February gives the 28th at 23:59:59.999.
    QDateTime due = rules.commonExpenseDay < 29 ? QDateTime(QDate(year, month, rules.commonExpenseDay), QTime(0, 0))
                                                : QDateTime(last, kEndOfDay);
    if (rules.fitToWorkdays)
        due = NextWorkday(due);
    return due;
}

QDateTime PaymentDeadline(const DueDateRules &rules, const QDateTime &dueDate)
{
    // The moratorium is added in calendar days. Only the resulting day is moved to a workday;
    // weekend days inside the period still count.
    QDateTime deadline = dueDate.addDays(rules.commonExpenseMoratorium);
    if (rules.fitToWorkdays)
        deadline = NextWorkday(deadline);
    return deadline;
}

QDate PaymentDeadline(const DueDateRules &rules, const QDate &dueDate)
{
    return PaymentDeadline(rules, QDateTime(dueDate, QTime(0, 0))).date();
}

QDateTime CommonCostDueDate(TdmPartner &dm, int year, int month)
{
    return CommonCostDueDate(LoadDueDateRules(dm), year, month);
}

QDate PaymentDeadline(TdmPartner &dm, const QDate &dueDate)
{
    return PaymentDeadline(LoadDueDateRules(dm), dueDate);
}
