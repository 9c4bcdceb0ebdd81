#include "reports/LiveBalances.h"

#include "reports/BalanceDocuments.h"
#include "reports/UnitLedgers.h"

namespace reports {

namespace {

void Notify(const RunProgress &progress, const QString &phase)
{
    if (progress.phase)
        progress.phase(phase);
}

} // namespace

LiveLedgers ReadLiveLedgers(const QSqlDatabase &estate, std::optional<qint64> unitId,
                            const std::function<UnitLedgers(const QSqlDatabase &)> &readAll)
{
    LiveLedgers live{LiveUnits(estate), {}};
    if (unitId) {
        live.units.removeIf([&](qint64 id) { return id != *unitId; });
        if (!live.units.isEmpty())
            live.ledgers.insert(*unitId, ReadUnitLedger(estate, *unitId));
    } else {
        live.ledgers = readAll(estate);
    }
    return live;
}

QList<UnitBalance> RunLiveBalances(const QSqlDatabase &estate, const BalanceSettings &settings, const QDate &from,
                                   const QDate &to, std::optional<qint64> unitId, const RunProgress &progress)
{
    Notify(progress, kPhaseCharges);
    const auto [units, ledgers] = ReadLiveLedgers(
        estate, unitId, [&](const QSqlDatabase &db) { return ReadUnitLedgersOfPeriod(db, from, to); });
    if (settings.lateInterest)
        Notify(progress, kPhaseInterest);
    QList<UnitBalance> balances;
    balances.reserve(units.size());
    const int total = int(units.size());
    for (int i = 0; i < total; ++i) {
        const UnitLedger ledger = ledgers.value(units[i]);
        if (progress.unit)
            progress.unit(ledger.name, i, total);
        balances << ComputeUnitBalance(units[i], ledger, settings, from, to);
        if (progress.rows)
            progress.rows(i + 1, total);
    }
    if (progress.unit)
        progress.unit(QString(), total, total);
    return balances;
}

} // namespace reports
