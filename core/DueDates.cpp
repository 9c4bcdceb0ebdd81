#include "core/DueDates.h"

#include "core/DataModule.h"
#include "core/Db.h"

#include <stdexcept>

namespace {

// The last moment of a day: a due date "at the end of the month" is the last day at this time.
const QTime kEndOfDay(23, 59, 59, 999);

QDate NextWorkday(QDate day, const Holidays &holidays)
{
    while (!IsWorkday(day, holidays))
        day = day.addDays(1);
    return day;
}

} // namespace

Holidays LoadHolidays(const QSqlDatabase &common)
{
    QSqlQuery query = db::Exec(common, QStringLiteral("SELECT datum FROM unnepnapok WHERE datum IS NOT NULL"));
    Holidays holidays;
    while (query.next())
        holidays.insert(query.value(0).toDate());
    return holidays;
}

bool IsWorkday(const QDate &day, const Holidays &holidays)
{
    return day.dayOfWeek() <= 5 && !holidays.contains(day);
}

DueDateRules DueDateRulesOf(const EstateSettings &settings, Holidays holidays)
{
    DueDateRules rules;
    rules.commonExpenseDay = settings.commonExpenseDay;
    rules.commonExpenseMoratorium = settings.commonExpenseMoratorium;
    rules.commonExpenseOnLastDay = settings.commonExpenseOnLastDay;
    rules.fitToWorkdays = settings.fitToWorkdays;
    rules.holidays = std::move(holidays);
    return rules;
}

DueDateRules LoadDueDateRules(TdmPartner &dm)
{
    return DueDateRulesOf(dm.estateSettings, LoadHolidays(dm.connection(TdmPartner::dbCommon)));
}

QDate CommonCostDueDay(const DueDateRules &rules, int year, int month)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        throw std::invalid_argument(QStringLiteral("Érvénytelen hónap: %1.%2").arg(year).arg(month).toStdString());
    const QDate last(year, month, first.daysInMonth());
    if (rules.commonExpenseOnLastDay) {
        QDate day = last;
        if (rules.fitToWorkdays)
            while (!IsWorkday(day, rules.holidays))
                day = day.addDays(-1);
        return day;
    }
    if (rules.commonExpenseDay < 1)
        throw std::invalid_argument(
            QStringLiteral("Érvénytelen esedékességi nap: %1").arg(rules.commonExpenseDay).toStdString());
    const QDate due = rules.commonExpenseDay < 29 ? QDate(year, month, rules.commonExpenseDay) : last;
    return rules.fitToWorkdays ? NextWorkday(due, rules.holidays) : due;
}

QDateTime CommonCostDueDate(const DueDateRules &rules, int year, int month)
{
    const QDate day = CommonCostDueDay(rules, year, month);
    const bool endOfMonth = !rules.commonExpenseOnLastDay && rules.commonExpenseDay >= 29;
    return QDateTime(day, endOfMonth ? kEndOfDay : QTime(0, 0));
}

QDateTime PaymentDeadline(const DueDateRules &rules, const QDateTime &dueDate)
{
    QDateTime deadline = dueDate;
    deadline.setDate(PaymentDeadline(rules, dueDate.date()));
    return deadline;
}

QDate PaymentDeadline(const DueDateRules &rules, const QDate &dueDate)
{
    const QDate deadline = dueDate.addDays(rules.commonExpenseMoratorium);
    return rules.fitToWorkdays ? NextWorkday(deadline, rules.holidays) : deadline;
}

QDateTime CommonCostDueDate(TdmPartner &dm, int year, int month)
{
    return CommonCostDueDate(LoadDueDateRules(dm), year, month);
}

QDate PaymentDeadline(TdmPartner &dm, const QDate &dueDate)
{
    return PaymentDeadline(LoadDueDateRules(dm), dueDate);
}
