#pragma once

#include "core/text/Decimal.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// A period of the yearly late-interest rate (table kamat); `to` is null for the last one.
struct RatePeriod {
    qint64 id = -1;
    QDate from;
    QDate to;
    Decimal rate; // percent a year
};

// The periods in start order.
QList<RatePeriod> ListRatePeriods(const QSqlDatabase &estate);

// Starts a new period on `from` with the rate as typed; the last period then ends the day
// before. Returns the message when `from` is not later than the last period's start.
std::optional<QString> AddRatePeriod(const QSqlDatabase &estate, const QDate &from, const QString &rateText);

void UpdateRatePeriod(const QSqlDatabase &estate, const RatePeriod &period);
void DeleteRatePeriod(const QSqlDatabase &estate, qint64 id);

// The checks before the due-date window closes: the due day and the unbroken sequence of
// periods. Returns the error message or nothing.
std::optional<QString> CheckDueDateSettings(int commonExpenseDay, const QList<RatePeriod> &periods);
