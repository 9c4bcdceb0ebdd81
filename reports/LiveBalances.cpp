#include "reports/LiveBalances.h"

#include "reports/EstateReaders.h"
#include "reports/UnitLedgers.h"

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
    const auto [units, ledgers] = ReadLiveLedgers(
        estate, unitId, [&](const QSqlDatabase &db) { return ReadUnitLedgersOfPeriod(db, from, to); });
    QList<UnitBalance> balances;
    balances.reserve(units.size());
    const int total = int(units.size());
    std::vector<const UnitLedger *> inOrder;
    inOrder.reserve(size_t(total));
    for (qint64 unit : units) {
        const auto ledger = ledgers.constFind(unit);
        inOrder.push_back(ledger == ledgers.cend() ? nullptr : &*ledger);
    }
    const UnitLedger none;
    // The units are computed ahead in threads of their own; the window is told of each unit
    // and its phases in order here, and a stop asked before a unit gives up the rest.
    UnitsAhead<UnitBalance> ahead(total, [&](int i) {
        const UnitLedger &ledger = inOrder[size_t(i)] ? *inOrder[size_t(i)] : none;
        UnitCharges charges = ChargeUnit(ledger, settings, to, RunProgress());
        return BalanceOf(units[i], ledger, std::move(charges.months), std::move(charges.interest), from, to);
    });
    for (int i = 0; i < total; ++i) {
        StartUnit(progress, inOrder[size_t(i)] ? inOrder[size_t(i)]->name : none.name, i, total);
        UnitBalance balance = ahead.Take(i);
        StartPhase(progress, kPhaseCharges);
        PhaseRows(progress, balance.months.size());
        if (settings.lateInterest) {
            StartPhase(progress, kPhaseInterest);
            PhaseRows(progress, balance.interest.size());
        }
        StartPhase(progress, kPhaseMerge);
        PhaseRows(progress, balance.rows.size());
        balances << std::move(balance);
    }
    if (progress.unit)
        progress.unit(QString(), total, total);
    return balances;
}

} // namespace reports
