#pragma once

#include "core/db/EstateSettings.h"

#include <QDate>
#include <QDateTime>


// Monday to Friday. Public holidays (the common database's unnepnapok) do not count:
// due dates and deadlines never move for them.
bool IsWorkday(const QDate &day);

// What the due date of a month's common cost and the payment deadline depend on: the
// condominium's settings.
struct DueDateRules {
    int commonExpenseDay = 10;        // day of the month the common cost falls due
    int commonExpenseMoratorium = 30; // days to pay after the due date
    bool commonExpenseOnLastDay = false;
    bool fitToWorkdays = false;
};

DueDateRules DueDateRulesOf(const EstateSettings &settings);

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
