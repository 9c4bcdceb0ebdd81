#pragma once

#include "core/db/EstateSettings.h"
#include "core/text/Decimal.h"
#include "core/lists/ListTable.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The statistics lists of a period: the accrual statistics of the money movements by
// ledger title (summed or itemised), the bank transfers between the money accounts, and
// the summaries of the single charges of the units. Each fills a list table set up with
// its own columns; the windows only show it.
namespace reports {

// The two sides of the transfers between money accounts, which must cancel out.
struct TransferCheck {
    Decimal first;
    Decimal second;
    // The difference of the absolute values, as it is reported (never negative).
    Decimal difference() const { return (first.abs() - second.abs()).abs(); }
    bool balanced() const { return difference() <= Decimal::fromUnits(5, 1); }
    // The warning text for an unbalanced check.
    QString warning() const;
};

struct StatisticsResult {
    Decimal balance; // income less expense
    TransferCheck check;
};

// "Időszak: 2024.01.01.-2024.01.31."
QString PeriodLine(const QDate &from, const QDate &to);

// Statistics by ledger title: the sums of the money-movement items dated from `from` to
// `to` (both included), broken down to `level` (1 .. claimLevel) of the title tree whose
// items sit at claimLevel. The check compares the sums of the two sides of the transfers
// between money accounts (ledger_titles::kTransfersIncome, kTransfersExpense).
inline const QString kTitleStatisticsTitle = QStringLiteral("Összesített statisztika jogcímenként");
QList<TsGridColProp> TitleStatisticsColumns(bool byTitle);
StatisticsResult TitleStatistics(const QSqlDatabase &estate, int claimLevel, int level, const QDate &from,
                                 const QDate &to, ListTable &list);

// Summaries of single charges by charge name and unit: 2 transaction fees (those charged by
// a voucher only), 4 legal charges, 5 consumption-based charges. `level` 1 lists one line
// per charge name, 2 adds the units.
bool IsChargeSummaryMode(int mode);
QString ChargeSummaryWord(int mode);
QString ChargeSummaryTitle(int mode);
void ChargeSummary(const QSqlDatabase &estate, int mode, int level, const QDate &from, const QDate &to,
                   ListTable &list);

// Every money-movement item of the period under its title, with subtotals per title and the
// income-expense balance; the check compares the totals of titles 65 and 40.
inline const QString kItemStatisticsTitle = QStringLiteral("Tételes statisztika jogcímenként");
QList<TsGridColProp> ItemStatisticsColumns();
StatisticsResult ItemStatistics(const QSqlDatabase &estate, int claimLevel, const QDate &from, const QDate &to,
                                ListTable &list);

// Every item booked to titles 93 and 94 in the period; the check compares incoming and
// outgoing transfers.
inline const QString kBankTransfersTitle = QStringLiteral("Banki átvezetések tételesen");
QList<TsGridColProp> BankTransferColumns();
StatisticsResult BankTransfers(const QSqlDatabase &estate, const QDate &from, const QDate &to, ListTable &list);

// The breakdown levels offered for a list: "1 alábontási szint" up to the tree's depth for
// the statistics by ledger title (mode 1), up to 2 for the other modes.
QStringList BreakdownLevels(int mode, int claimLevel);

// What one run of a statistics list gave: its title, and the check of the transfers for the
// lists that make it.
struct StatisticsRun {
    QString title;
    std::optional<TransferCheck> check;
};

// The list of a mode of the statistics window over a condominium (its connection and
// settings), built into `list` from empty: 1 statistics by ledger title, 2, 4 and 5 the charge summaries, 3 the late
// interest the balance run booked to the units ("Késedelmi kamatok"). `level` is the chosen
// breakdown level (1-based). Nothing is done for another mode. Throws db::DbError.
inline const QString kLateInterestTitle = QStringLiteral("Késedelmi kamatok");
std::optional<StatisticsRun> RunStatistics(const QSqlDatabase &estate, const EstateSettings &settings, int mode, int level,
                                           const QDate &from, const QDate &to, ListTable &list);

// The itemised statistics (or, with `transfers`, the bank transfers) built into `list`.
StatisticsRun RunItemisedStatistics(const QSqlDatabase &estate, bool transfers, int claimLevel, const QDate &from,
                                    const QDate &to, ListTable &list);

} // namespace reports
