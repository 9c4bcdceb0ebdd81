#pragma once

#include "core/text/Decimal.h"
#include "core/books/DueDates.h"
#include "core/lists/ListTable.h"
#include "core/webexport/WebExportBalanceDocuments.h"
#include "reports/UnitLedgers.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

struct EstateSettings;

// The common-cost balance of the units: monthly charges at their due dates, single
// charges, money movements and late interest, with the opening balance and the history
// of a period. Every amount is seen from the owner's side: payments are positive,
// charges and interest negative; a negative balance is a debt.
//
// The computation works on a unit's ledger in memory (reports/UnitLedgers.h); the whole
// condominium's ledgers are read with one query per table.
namespace reports {

// A late-interest rate valid from `from` until the next one's start.
struct RateChange {
    QDate from;
    Decimal rate; // percent a year
    bool operator==(const RateChange &) const = default;
};

struct BalanceSettings {
    DueDateRules rules;        // due day, payment period and workday fitting
    bool lateInterest = false; // calculate_late_interest
    QList<RateChange> rates;   // by start date
};

// The condominium's settings and its rate table (read once).
BalanceSettings LoadBalanceSettings(const QSqlDatabase &estate, const EstateSettings &estateSettings);
QList<RateChange> ReadRateChanges(const QSqlDatabase &estate);

// One month visited by the charge generation: the due date of its common cost, the payment
// deadline, and the monthly total of the obligation period running on the due date (0 when
// none runs then).
struct ChargedMonth {
    QDate due;
    QDate deadline;
    Decimal amount;
    bool operator==(const ChargedMonth &) const = default;
};

// The first day that concerns the unit: its earliest obligation period, valid money
// movement or non-zero single charge. Invalid when it has none.
QDate LedgerStart(const UnitLedger &ledger);

// Every month from the month of LedgerStart through the month of `to`, one after the
// other. The last month keeps its due date even when that falls after `to`.
QList<ChargedMonth> ChargedMonths(const UnitLedger &ledger, const DueDateRules &rules, const QDate &to);

// Late interest booked on a day: the interest accrued since the previous booking, rounded
// half away from zero to the fillér; positive.
struct BookedInterest {
    QDate date;
    Decimal amount;
    bool operator==(const BookedInterest &) const = default;
};

// The decimals the accrued interest is carried with between bookings.
inline constexpr int kInterestDecimals = 12;

// Daily interest on the debt at the rate of the day, booked (and so added to the debt)
// on the last day of the month in which a month's payment deadline falls. Monthly charges
// count from their deadline; single charges from their date plus the payment period (a
// credit from its own date); payments from their date. On one day payments come first,
// then the deadlines, then the single charges, then a rate change.
// The run is made in whole units of 10^-kInterestDecimals; it gives what
// LateInterestInDecimals gives, which it falls back on when a figure does not fit.
QList<BookedInterest> LateInterest(const UnitLedger &ledger, const QList<ChargedMonth> &months,
                                   const BalanceSettings &settings);
// The same run made in Decimal at every step.
QList<BookedInterest> LateInterestInDecimals(const UnitLedger &ledger, const QList<ChargedMonth> &months,
                                             const BalanceSettings &settings);

// Kinds of history row, as their jogcim_id shows them; a payment row carries its own
// ledger title instead.
inline constexpr qint64 kMonthlyChargeTitle = -1;
inline constexpr qint64 kSingleChargeTitle = -2;
inline constexpr qint64 kInterestTitle = -3;

inline const QString kOpeningText = QStringLiteral("Időszaki nyitó");
inline const QString kMonthlyChargeText = QStringLiteral("Közös költség terhelés");
inline const QString kInterestText = QStringLiteral("Késedelmi kamat");

// One row of a unit's balance history.
struct BalanceRow {
    QDate date;
    QString partner;  // a payment's partner; a blank on charge rows, empty on the opening row
    QString title;    // jogcim
    qint64 titleId = 0;
    Decimal amount;   // signed
    Decimal balance;  // running balance after the row
    bool opening = false;

    // The two columns of the list: a row's amount stands in one of them.
    bool isCredit() const { return amount >= Decimal(0); }
    Decimal kotelez() const { return isCredit() ? Decimal(0) : amount; }
    Decimal befizet() const { return isCredit() ? amount : Decimal(0); }
    bool operator==(const BalanceRow &) const = default;
};

// A history row without its running balance.
BalanceRow HistoryRow(const QDate &date, const QString &partner, const QString &title, qint64 titleId,
                      const Decimal &amount);

// Appends a period's rows to `history` ordered by date (rows of one day keep their order),
// each with the running balance that starts from `opening`.
void AppendWithRunningBalance(QList<BalanceRow> rows, const Decimal &opening, QList<BalanceRow> &history);

struct UnitBalance {
    qint64 unitId = 0;
    QString unitName;
    QDate from;
    QDate to;
    QList<ChargedMonth> months;         // every month visited, up to the to-date's month
    QList<BookedInterest> interest;     // empty without late interest
    Decimal opening;                    // at the start of `from`
    QList<BalanceRow> rows;             // the opening row, then the rows from `from` to `to`
    Decimal closing() const { return rows.isEmpty() ? opening : rows.last().balance; }
    bool operator==(const UnitBalance &) const = default;
};

// The opening balance at the start of `from`: the monthly charges due, the single charges
// dated, and the interest booked before it, against the payments made before it; the
// payments' sum is rounded to whole forints.
Decimal OpeningBalance(const UnitLedger &ledger, const QList<ChargedMonth> &months,
                       const QList<BookedInterest> &interest, const QDate &from);
// The same summed in Decimal at every step: what OpeningBalance sums in whole fillér is held
// to it, and falls back on it for amounts finer than a fillér.
Decimal OpeningBalanceInDecimals(const UnitLedger &ledger, const QList<ChargedMonth> &months,
                                 const QList<BookedInterest> &interest, const QDate &from);

// The balance of one unit for the period `from` to `to`, both days included, out of its
// months and booked interest computed up to `to`.
UnitBalance BalanceOf(qint64 unitId, const UnitLedger &ledger, QList<ChargedMonth> months,
                      QList<BookedInterest> interest, const QDate &from, const QDate &to);
// The same, the months and the interest computed here.
UnitBalance ComputeUnitBalance(qint64 unitId, const UnitLedger &ledger, const BalanceSettings &settings,
                               const QDate &from, const QDate &to);

// One unit, read on its own.
UnitBalance RunUnitBalance(const QSqlDatabase &estate, const BalanceSettings &settings, qint64 unitId,
                           const QDate &from, const QDate &to);

// The columns of a unit's history list; the unit's identifier and name lead them when the
// run covers all units.
QList<TsGridColProp> HistoryColumns(bool allUnits);
// Appends the unit's history rows to a list table set up with HistoryColumns(allUnits).
// Dates are written "yyyy.mm.dd."; the amount stands in kotelez when negative, else in befizet.
void AppendHistoryRows(ListTable &list, const UnitBalance &balance, bool allUnits);

// The rows of the web export's balance history ("exp_cf_"): every row of every unit's
// history, the opening row included, units in the order given.
QList<BalanceHistoryRow> BalanceHistoryRowsOf(const QList<UnitBalance> &balances);

} // namespace reports

// The rows and lists hold implicitly shared texts and plain numbers: they are moved in memory as
// they are, which lets the lists of them grow and fill without a copy of each.
Q_DECLARE_TYPEINFO(reports::ChargedMonth, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(reports::BookedInterest, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(reports::BalanceRow, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(reports::UnitBalance, Q_RELOCATABLE_TYPE);
