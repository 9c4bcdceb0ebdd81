#pragma once

#include "reports/BalanceRun.h"
#include "reports/UnitLedgers.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>

// Plain ways of doing what the program does faster, kept as references for the benchmarks and
// as measures for the tests; the program itself never calls them.
namespace bench {

// Every unit's ledger read unit by unit, one query per table and unit: the same ledgers as
// reports::ReadUnitLedgers.
reports::UnitLedgers ReadUnitLedgersOneByOne(const QSqlDatabase &estate);

// Every unit of the condominium, deleted ones too, by identifier: the ledgers read in bulk, then
// every unit's balance computed as the program's runs compute them (MapInOrder); the tests'
// measure of the program's balance runs.
QList<reports::UnitBalance> RunBalances(const QSqlDatabase &estate, const reports::BalanceSettings &settings,
                                        const QDate &from, const QDate &to);

} // namespace bench
