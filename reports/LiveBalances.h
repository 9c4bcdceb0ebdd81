#pragma once

#include "reports/BalanceRun.h"
#include "reports/UnitLedgers.h"

#include "core/platform/InParts.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The balance run over the units that are not deleted, telling a window how far it got.
namespace reports {

// What a long run tells the window between its steps, and how the window stops it.
struct RunProgress {
    std::function<void(const QString &phase)> phase;                       // the phase starting
    std::function<void(int done, int total)> rows;                         // rows of the phase done
    std::function<void(const QString &unit, int done, int total)> unit;    // a unit ended, the units told before it
    std::function<bool()> stopRequested;                                   // asked as every unit is told
};

// Thrown as a unit is told when the window asked the run to stop.
struct RunStopped {};

inline const QString kPhaseCharges = QStringLiteral("Kötelezettségek felgyűjtése...");
inline const QString kPhaseInterest = QStringLiteral("Késedelmi kamatok számítása...");
inline const QString kPhaseMerge = QStringLiteral("Adatok összefűzése...");

// Throws RunStopped when the window asked the run to stop.
void StopIfAsked(const RunProgress &progress);
// Tells the window of a unit; throws RunStopped when it asked the run to stop.
void StartUnit(const RunProgress &progress, const QString &unit, int done, int total);
// Tells the window that a phase starts.
void StartPhase(const RunProgress &progress, const QString &phase);
// Tells the window the rows the phase made.
void PhaseRows(const RunProgress &progress, qsizetype rows);

// The units that are not deleted (or `unitId` alone, when it is not deleted), by identifier,
// with their ledgers: those of all units read by `readAll` (their `deleted` tells which units
// take part), the one unit's read alone; `names` holds the units' names in their order.
struct LiveLedgers {
    QList<qint64> units;
    QStringList names;
    UnitLedgers ledgers;
    // The ledger of the unit at place i of `units`.
    const UnitLedger &of(qsizetype i) const;
};
LiveLedgers ReadLiveLedgers(const QSqlDatabase &estate, std::optional<qint64> unitId,
                            const std::function<UnitLedgers(const QSqlDatabase &)> &readAll);

// The one road of the balances, notices, summaries and the web export's balance documents:
// the ledgers are read (UnitLedgers.h), then every unit is computed here, and what the windows
// and documents show is a plain function of the results.
//
// Computes compute(i) for the units 0 .. names.size()-1 side by side (MapInOrder) and returns
// the results in the units' order. As each unit ends, the window is told of it (StartUnit, with
// the units told before it), then tell(result) tells its phases; a stop asked before a unit is
// told, or while it is told, ends the run with RunStopped, no unit being begun after it. At the end the window is told
// that every unit is done.
template <typename Compute, typename Tell>
auto ComputeUnits(const QStringList &names, const RunProgress &progress, Compute compute, Tell tell)
{
    const int total = int(names.size());
    auto results = MapInOrder(names.size(), compute, [&](qsizetype i, const auto &result, qsizetype done) {
        StartUnit(progress, names[i], int(done), total);
        tell(result);
        StopIfAsked(progress);
    });
    if (progress.unit)
        progress.unit(QString(), total, total);
    return results;
}

// Tells the window a unit's phases with their rows: the months visited, the interest booked
// (with late interest) and the rows merged.
void TellUnitPhases(const RunProgress &progress, const BalanceSettings &settings, qsizetype months,
                    qsizetype interest, qsizetype merged);

// The balances of the units that are not deleted (or of `unitId` alone, when it is not
// deleted), by identifier, for `from` .. `to`; the ledgers are read in bulk, in full only
// for the period (ReadUnitLedgersOfPeriod).
QList<UnitBalance> RunLiveBalances(const QSqlDatabase &estate, const BalanceSettings &settings, const QDate &from,
                                   const QDate &to, std::optional<qint64> unitId, const RunProgress &progress = {});

} // namespace reports
