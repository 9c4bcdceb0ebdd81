#pragma once

#include "core/db/EstateSettings.h"
#include "core/webexport/WebExportBalanceDocuments.h"
#include "reports/BalanceRun.h"
#include "reports/LiveBalances.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>


// The balance documents of the web export, built from the balance run of the open
// condominium. Only units not deleted take part, in identifier order.
namespace reports {

// Every ownership period with a positive share, whatever its dates, with the owner's
// code, e-mail, default mailing address and default ledger title.
QList<OwnerRow> ExportOwnerRowsOf(const QSqlDatabase &estate);

// One unit's line of the summary: C is what was charged in the period (monthly and single
// charges, interest), P what was credited, and the closing balance is O + P - C.
struct UnitSummary {
    Decimal opening, charges, credits, closing;
};
UnitSummary SummaryOf(const UnitBalance &balance);
// The same figures for the period from..to out of a unit's months and booked interest
// computed up to a later day.
UnitSummary SummaryBetween(const UnitLedger &ledger, const QList<ChargedMonth> &months,
                           const QList<BookedInterest> &interest, const QDate &from, const QDate &to);

// The summary's figures of the units that are not deleted (or of `unitId` alone, when it
// is not deleted), by identifier, for `from` .. `to`: the same as SummaryOf a balance run
// over that period, computed from the summed ledgers (ReadUnitLedgerSums). `progress`
// hears what RunLiveBalances tells.
struct UnitSummaryLine {
    qint64 unitId = 0;
    QString unitName;
    UnitSummary sums;
};
QList<UnitSummaryLine> LiveUnitSummaries(const QSqlDatabase &estate, const BalanceSettings &settings, const QDate &from,
                                         const QDate &to, std::optional<qint64> unitId, const RunProgress &progress = {});

// The yearly blocks of the summary: for every offset from `firstOffset` to -1 the calendar
// year that many years before `today`'s, then the current year up to `today`.
QList<YearSummaryRow> YearSummaryRowsOf(const QSqlDatabase &estate, const BalanceSettings &settings,
                                        const QDate &today, int firstOffset);

// Queues "exp_ce_" (items valid on `to`), "exp_cf_" (every live unit's history from `from`
// to `to`) and "exp_ow_" (every ownership). The balance window's export mode and the web
// export both build them here.
void ExportUnitBalanceDocuments(const ExportTarget &target, const BalanceSettings &settings, const QDate &from,
                                const QDate &to, const RunProgress &progress = {});
// Queues "exp_sum2_": the yearly blocks from `firstOffset` years before `today` to `today`.
void ExportSummaryDocument(const ExportTarget &target, const BalanceSettings &settings, const QDate &today,
                           int firstOffset);

// Queues "exp_ce_", "exp_cf_", "exp_ow_" and "exp_sum2_" of the open condominium: items
// valid today, the history from 1 January of the previous year to today, every ownership,
// and the summary of the five previous years and the current one. Each unit is computed once
// for all four. What fails leaves the documents before it queued.
void ExportBalanceDocuments(const ExportTarget &target, const EstateSettings &estateSettings);
// The same with the money movements taken from the condominium's items, read once for the
// whole export; the web export runs it where the program is put together (BalanceDocumentsExporter).
void ExportBalanceDocuments(const ExportTarget &target, const EstateSettings &estateSettings,
                            const QList<MoneyItem> &items);

} // namespace reports
