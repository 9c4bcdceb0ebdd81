#pragma once

#include "core/EstateSettings.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QSqlDatabase>

class TdmPartner;

// Public holidays: the days of the common database's unnepnapok table.
using Holidays = QSet<QDate>;

// Reads the holidays from the common database. Database errors are thrown as db::DbError.
Holidays LoadHolidays(const QSqlDatabase &common);

// Monday to Friday, unless the day is a holiday.
bool IsWorkday(const QDate &day, const Holidays &holidays);

// What the due date of a month's common cost and the payment deadline depend on: the
// condominium's settings and the holidays.
struct DueDateRules {
    int commonExpenseDay = 10;        // day of the month the common cost falls due
    int commonExpenseMoratorium = 30; // days to pay after the due date
    bool commonExpenseOnLastDay = false;
    bool fitToWorkdays = false;
    Holidays holidays;
};

DueDateRules DueDateRulesOf(const EstateSettings &settings, Holidays holidays = {});
// The rules of the open condominium, with the holidays read from dbCommon. Callers that
// compute many dates load them once.
DueDateRules LoadDueDateRules(TdmPartner &dm);

// The due date of the common cost of a month:
// - on the last day: the month's last day, moved back to a workday when fitting;
// - otherwise a day below 29: that day of the month; 29 or more: the end of the month,
//   its last day at 23:59:59.999. When fitting, moved forward to a workday, keeping the
//   time; it may so fall into the next month.
// A day below 1 throws std::invalid_argument.
QDateTime CommonCostDueDate(const DueDateRules &rules, int year, int month);
// The day of that due date, computed with dates alone; loops over months use it.
QDate CommonCostDueDay(const DueDateRules &rules, int year, int month);

// dueDate plus the moratorium days, moved forward to a workday when fitting. The
// QDateTime form keeps dueDate's time of day; the QDate form uses dates alone.
QDateTime PaymentDeadline(const DueDateRules &rules, const QDateTime &dueDate);
QDate PaymentDeadline(const DueDateRules &rules, const QDate &dueDate);

// The same for the open condominium (reads the holidays on every call).
QDateTime CommonCostDueDate(TdmPartner &dm, int year, int month);
QDate PaymentDeadline(TdmPartner &dm, const QDate &dueDate);
