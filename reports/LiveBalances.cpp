/*
 * Reads the ledgers of the units that are not deleted and computes each unit's balance for a
 * period. Progress goes out through RunProgress's optional callbacks. RunLiveBalances announces
 * the charges phase and builds a LiveLedgers with ReadLiveLedgers: either the one requested unit,
 * or a bulk period read filtered by each ledger's `deleted` flag. It then hands the names and a
 * per-index compute to ComputeUnits, which reports each finished unit through TellUnitPhases. A
 * stop request surfaces as a thrown RunStopped, and an empty RunProgress runs silently.
 */
#include "reports/LiveBalances.h"

#include "reports/EstateReaders.h"
#include "reports/UnitLedgers.h"

#include <QStringList>

namespace reports {

void StopIfAsked(const RunProgress &progress)
{
    // An unset stopRequested means the run is never stopped early.
    if (progress.stopRequested && progress.stopRequested())
        throw RunStopped();
}

void StartUnit(const RunProgress &progress, const QString &unit, int done, int total)
{
    // The stop check comes before the unit callback, so after a stop the window hears of no
    // further unit.
    StopIfAsked(progress);
    if (progress.unit)
        progress.unit(unit, done, total);
}

void StartPhase(const RunProgress &progress, const QString &phase)
{
    if (progress.phase)
        progress.phase(phase);
}

void PhaseRows(const RunProgress &progress, qsizetype rows)
{
    // The count is sent as both done and total, so the phase shows as finished at once; qsizetype
    // is narrowed to int.
    if (progress.rows)
        progress.rows(int(rows), int(rows));
}

const UnitLedger &LiveLedgers::of(qsizetype i) const
{
    // A unit with no entry in `ledgers` gets this shared empty ledger, so callers always receive a
    // valid reference (with a default name).
    static const UnitLedger none;
    const auto found = ledgers.constFind(units[i]);
    return found != ledgers.cend() ? *found : none;
}

LiveLedgers ReadLiveLedgers(const QSqlDatabase &estate, std::optional<qint64> unitId,
                            const std::function<UnitLedgers(const QSqlDatabase &)> &readAll)
{
    LiveLedgers live;
    if (unitId) {
        live.units = LiveUnits(estate);
        // Only `unitId` survives the filter, so a deleted or unknown id leaves `units` empty and
        // no ledger is read.
        live.units.removeIf([&](qint64 id) { return id != *unitId; });
        if (!live.units.isEmpty())
            live.ledgers.insert(*unitId, ReadUnitLedger(estate, *unitId));
    } else {
        // The ledgers tell which units are deleted: no read of the units of its own comes
        // before the bulk read starts.
        live.ledgers = readAll(estate);
        // Units are taken in the order the ledgers are iterated.
        for (auto ledger = live.ledgers.cbegin(); ledger != live.ledgers.cend(); ++ledger)
            if (!ledger->deleted)
                live.units << ledger.key();
    }
    // `names` stays aligned index by index with `units`, which ComputeUnits relies on.
    for (qsizetype i = 0; i < live.units.size(); ++i)
        live.names << live.of(i).name;
    return live;
}

void TellUnitPhases(const RunProgress &progress, const BalanceSettings &settings, qsizetype months,
                    qsizetype interest, qsizetype merged)
{
    StartPhase(progress, kPhaseCharges);
    PhaseRows(progress, months);
    if (settings.lateInterest) {
        StartPhase(progress, kPhaseInterest);
        PhaseRows(progress, interest);
    }
    StartPhase(progress, kPhaseMerge);
    PhaseRows(progress, merged);
}

QList<UnitBalance> RunLiveBalances(const QSqlDatabase &estate, const BalanceSettings &settings, const QDate &from,
                                   const QDate &to, std::optional<qint64> unitId, const RunProgress &progress)
{
    StartPhase(progress, kPhaseCharges);
    const LiveLedgers live = ReadLiveLedgers(estate, unitId, [&](const QSqlDatabase &db) {
        return ReadUnitLedgersOfPeriod(db, from, to);
    });
    return ComputeUnits(
        live.names, progress,
        [&](qsizetype i) { return ComputeUnitBalance(live.units[i], live.of(i), settings, from, to); },
        [&](const UnitBalance &balance) {
            // The counts come from the computed balance: months visited, interest booked and rows
            // produced.
            TellUnitPhases(progress, settings, balance.months.size(), balance.interest.size(), balance.rows.size());
        });
}

} // namespace reports
