/*
 * Plain reference versions of two reads that the benchmarks and tests compare against: ledgers
 * read one unit at a time, and balances computed from ledgers read in bulk.
 */
#include "bench/ReferenceRuns.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/platform/InParts.h"

namespace bench {

reports::UnitLedgers ReadUnitLedgersOneByOne(const QSqlDatabase &estate)
{
    reports::UnitLedgers ledgers;
    db::RowReader units(db::Exec(estate, QStringLiteral("SELECT albetet_id FROM albetetek ORDER BY albetet_id")));
    // Each unit costs its own ReadUnitLedger call, so the number of queries grows with the number
    // of units.
    while (units.next())
        ledgers.insert(units.integer("albetet_id"), reports::ReadUnitLedger(estate, units.integer("albetet_id")));
    return ledgers;
}

QList<reports::UnitBalance> RunBalances(const QSqlDatabase &estate, const reports::BalanceSettings &settings,
                                        const QDate &from, const QDate &to)
{
    const reports::UnitLedgers ledgers = reports::ReadUnitLedgers(estate);
    const QList<qint64> units = ledgers.keys();
    // The keys are copied into a list first, so index i always names the same unit; constFind
    // needs no check because every key came from the same ledgers.
    return MapInOrder(units.size(), [&](qsizetype i) {
        return reports::ComputeUnitBalance(units[i], *ledgers.constFind(units[i]), settings, from, to);
    });
}

} // namespace bench
