/*
 * Works out when a month's common cost falls due and when it must be paid. DueDateRulesOf copies
 * four fields from the settings; CommonCostDueDay picks the day, CommonCostDueDate adds the time
 * of day, and PaymentDeadline adds the moratorium to either form. Fitting to workdays only skips
 * Saturdays and Sundays.
 */
#include "core/books/DueDates.h"


#include <stdexcept>

namespace {

// The last moment of a day: a due date "at the end of the month" is the last day at this time.
const QTime kEndOfDay(23, 59, 59, 999);

// Moves forward at most two days, since only Saturday and Sunday fail.
QDate NextWorkday(QDate day)
{
    while (!IsWorkday(day))
        day = day.addDays(1);
    return day;
}

} // namespace

bool IsWorkday(const QDate &day)
{
    // Qt numbers the days from 1 for Monday to 7 for Sunday.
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

QDate CommonCostDueDay(const DueDateRules &rules, int year, int month)
{
    const QDate first(year, month, 1);
    // A month outside 1..12 makes the first day invalid.
    if (!first.isValid())
        throw std::invalid_argument(QStringLiteral("Érvénytelen hónap: %1.%2").arg(year).arg(month).toStdString());
    const QDate last(year, month, first.daysInMonth());
    if (rules.commonExpenseOnLastDay) {
        QDate day = last;
        if (rules.fitToWorkdays)
            while (!IsWorkday(day))
                day = day.addDays(-1);
        return day;
    }
    if (rules.commonExpenseDay < 1)
        throw std::invalid_argument(
            QStringLiteral("Érvénytelen esedékességi nap: %1").arg(rules.commonExpenseDay).toStdString());
    // Day 31 in a 30-day month gives the 30th; day 28 is valid in every month. With fitting, a due
    // day on a Saturday moves to the following Monday.
    const QDate due = rules.commonExpenseDay < 29 ? QDate(year, month, rules.commonExpenseDay) : last;
    return rules.fitToWorkdays ? NextWorkday(due) : due;
}

QDateTime CommonCostDueDate(const DueDateRules &rules, int year, int month)
{
    const QDate day = CommonCostDueDay(rules, year, month);
    // Matches the day 29+ branch of CommonCostDueDay; due dates on the last-day setting stay at
    // midnight.
    const bool endOfMonth = !rules.commonExpenseOnLastDay && rules.commonExpenseDay >= 29;
    return QDateTime(day, endOfMonth ? kEndOfDay : QTime(0, 0));
}

QDateTime PaymentDeadline(const DueDateRules &rules, const QDateTime &dueDate)
{
    QDateTime deadline = dueDate;
    // setDate keeps the time, so a 23:59:59.999 due date gives a deadline at that same time.
    deadline.setDate(PaymentDeadline(rules, dueDate.date()));
    return deadline;
}

QDate PaymentDeadline(const DueDateRules &rules, const QDate &dueDate)
{
    // A moratorium of 30 days from a due date on the 10th of a 30-day month gives the 10th of the
    // next month, before any fitting.
    const QDate deadline = dueDate.addDays(rules.commonExpenseMoratorium);
    return rules.fitToWorkdays ? NextWorkday(deadline) : deadline;
}
