#pragma once

#include "core/text/Decimal.h"
#include "core/lists/ListTable.h"
#include "reports/BalanceRun.h"
#include "reports/LiveBalances.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The late-interest summary: the interest the balance run booked to the units in a period,
// per unit and in total, written into a list table. The statistics window shows it; the
// balance window writes it when it is set up for the late-interest report.
namespace reports {

inline const QString kLateInterestHeading = QStringLiteral("Terhelt késedelmi kamatok");
inline const QString kLateInterestUnitHeading = QStringLiteral("    Terhelt késedelmi kamatok albetétenként");
inline const QString kLateInterestTotal = QStringLiteral("Terhelt késedelmi kamatok összesen");

// The total of the summary: every unit's sum rounded to whole forints, ties to the even
// number (2.5 gives 2, 3.5 gives 4, -2.5 gives -2).
Decimal RoundHalfToEven(const Decimal &x);

// Appends the summary of the given balances to `list`, which must hold the text column
// `jogcim_nev`, the number column `osszeg` and the row format field PROP:
// - the heading "Terhelt késedelmi kamatok" ("fejlecsor"); with `level` above 1 also
//   "    Terhelt késedelmi kamatok albetétenként" ("fejlecsor");
// - per unit whose interest booked from `from` to `to` (both included; the balance's own
//   period) is not 0, only with `level` above 1: eight blanks and the unit's name, the sum in
//   `osszeg`;
// - "Terhelt késedelmi kamatok összesen" with the total ("fsBold,SumLine,TopLine,BottLine").
// Returns the total. Only the interest rows count, never a payment or a single charge that
// happens to carry the same name.
Decimal AppendLateInterestSummary(ListTable &list, const QList<UnitBalance> &balances, int level);

// The same for the units of the condominium that are not deleted, by identifier, from one
// bulk balance run over `from` .. `to` (both days included); `progress` hears of every unit.
// Nothing is appended when the run fails (DbError).
//
//   ListTable list;
//   list.SetupBrowse(TitleStatisticsColumns(false));   // jogcim_nev "Tétel", osszeg "Összeg"
//   LateInterestSummary(estate, LoadBalanceSettings(estate, dm.estateSettings), level, from, to, list);
Decimal LateInterestSummary(const QSqlDatabase &estate, const BalanceSettings &settings, int level,
                            const QDate &from, const QDate &to, ListTable &list, const RunProgress &progress = {});

} // namespace reports
