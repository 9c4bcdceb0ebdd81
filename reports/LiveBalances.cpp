#include "reports/LiveBalances.h"

#include "reports/EstateReaders.h"
#include "reports/UnitLedgers.h"

#include <QStringList>

namespace reports {

void StartUnit(const RunProgress &progress, const QString &unit, int done, int total)
{
    if (progress.stopRequested && progress.stopRequested())
        throw RunStopped();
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
    if (progress.rows)
        progress.rows(int(rows), int(rows));
}

UnitCharges ChargeUnit(const UnitLedger &ledger, const BalanceSettings &settings, const QDate &to,
                       const RunProgress &progress)
{
    UnitCharges charges;
    StartPhase(progress, kPhaseCharges);
    charges.months = ChargedMonths(ledger, settings.rules, to);
    PhaseRows(progress, charges.months.size());
    if (settings.lateInterest) {
        StartPhase(progress, kPhaseInterest);
        charges.interest = LateInterest(ledger, charges.months, settings);
        PhaseRows(progress, charges.interest.size());
    }
    return charges;
}

LiveLedgers ReadLiveLedgers(const QSqlDatabase &estate, std::optional<qint64> unitId,
                            const std::function<UnitLedgers(const QSqlDatabase &)> &readAll)
{
    LiveLedgers live;
    if (unitId) {
        live.units = LiveUnits(estate);
        live.units.removeIf([&](qint64 id) { return id != *unitId; });
        if (!live.units.isEmpty())
            live.ledgers.insert(*unitId, ReadUnitLedger(estate, *unitId));
    } else {
        // The ledgers tell which units are deleted: no read of the units of its own comes
        // before the bulk read starts.
        live.ledgers = readAll(estate);
        for (auto ledger = live.ledgers.cbegin(); ledger != live.ledgers.cend(); ++ledger)
            if (!ledger->deleted)
                live.units << ledger.key();
    }
    return live;
}

QList<UnitBalance> RunLiveBalances(const QSqlDatabase &estate, const BalanceSettings &settings, const QDate &from,
                                   const QDate &to, std::optional<qint64> unitId, const RunProgress &progress)
{
    StartPhase(progress, kPhaseCharges);
    QList<qint64> units;
    QStringList names;
    QList<UnitBalance> balances;
    if (unitId) {
        const auto [live, ledgers] = ReadLiveLedgers(estate, unitId, {});
        units = live;
        for (const qint64 unit : units) {
            names << ledgers.value(unit).name;
            balances << ComputeUnitBalance(unit, ledgers.value(unit), settings, from, to);
        }
    } else {
        // The units that are not deleted are computed run by run as soon as their ledgers are
        // whole, side by side, each into its place; the ledgers are let go there.
        std::vector<qint64> ids;
        std::vector<UnitLedger *> ledgers;
        std::vector<qsizetype> placeOf; // a unit's place among the live units; -1: deleted
        UnitBalance *computed = nullptr;
        LedgerRuns runs;
        runs.ready = [&](const std::vector<qint64> &all, const std::vector<UnitLedger *> &whole) {
            ids = all;
            ledgers = whole;
            placeOf.assign(ids.size(), -1);
            for (size_t k = 0; k < ids.size(); ++k) {
                if (ledgers[k]->deleted)
                    continue;
                placeOf[k] = units.size();
                units << ids[k];
                names << ledgers[k]->name;
            }
            balances.resize(units.size());
            computed = balances.data();
        };
        runs.whole = [&](qsizetype first, qsizetype last) {
            for (qsizetype k = first; k < last; ++k) {
                if (placeOf[size_t(k)] >= 0)
                    computed[placeOf[size_t(k)]] = ComputeUnitBalance(ids[size_t(k)], *ledgers[size_t(k)], settings, from, to);
                *ledgers[size_t(k)] = UnitLedger();
            }
        };
        ReadUnitLedgersOfPeriod(estate, from, to, runs);
    }
    // The window is told of each unit and its phases in order; a stop asked before a unit gives
    // up the rest.
    const int total = int(units.size());
    for (int i = 0; i < total; ++i) {
        StartUnit(progress, names[i], i, total);
        const UnitBalance &balance = balances[i];
        StartPhase(progress, kPhaseCharges);
        PhaseRows(progress, balance.months.size());
        if (settings.lateInterest) {
            StartPhase(progress, kPhaseInterest);
            PhaseRows(progress, balance.interest.size());
        }
        StartPhase(progress, kPhaseMerge);
        PhaseRows(progress, balance.rows.size());
    }
    if (progress.unit)
        progress.unit(QString(), total, total);
    return balances;
}

} // namespace reports
