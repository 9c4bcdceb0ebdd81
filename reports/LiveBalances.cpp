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
    for (int i = 0; i < total; ++i) {
        const UnitLedger ledger = ledgers.value(units[i]);
        StartUnit(progress, ledger.name, i, total);
        UnitCharges charges = ChargeUnit(ledger, settings, to, progress);
        StartPhase(progress, kPhaseMerge);
        balances << BalanceOf(units[i], ledger, std::move(charges.months), std::move(charges.interest), from, to);
        PhaseRows(progress, balances.last().rows.size());
    }
    if (progress.unit)
        progress.unit(QString(), total, total);
    return balances;
}

} // namespace reports
