#include "reports/UnitLedgers.h"

#include "core/Db.h"
#include "reports/BalanceRun.h"

#include <QHash>
#include <QSqlQuery>

namespace reports {
namespace {

// Amounts are read as their decimal text (CAST ... AS CHAR): the driver would otherwise
// turn every DECIMAL into a double on the way.
//
// A unit's periods with their monthly totals, as the balance run reads them unit by unit.
const QString kUnitPeriods = QStringLiteral(
    "SELECT tulajkktg_albetet_id, dattol, datig, CAST(SUM(osszeg) AS CHAR) FROM tulajkktg "
    "LEFT JOIN tulajkktg_tetel ON tulajkktg_id = tulajkktg.id WHERE tulajkktg_albetet_id = ? "
    "GROUP BY tulajkktg.id ORDER BY dattol, tulajkktg.id");
// Every period and every item amount on their own, one query per table; the totals are
// summed here.
const QString kAllPeriods = QStringLiteral(
    "SELECT tulajkktg_albetet_id, dattol, datig, id FROM tulajkktg ORDER BY tulajkktg_albetet_id, dattol, id");
const QString kAllPeriodItems = QStringLiteral("SELECT tulajkktg_id, CAST(osszeg AS CHAR) FROM tulajkktg_tetel");
const QString kCharges = QStringLiteral(
    "SELECT kozoskoltseg_albetet_id, kozoskoltseg_datum, CAST(kozoskoltseg_osszeg AS CHAR), kozoskoltseg_jogcim "
    "FROM kozoskoltseg %1 "
    "ORDER BY kozoskoltseg_albetet_id, kozoskoltseg_datum, id");
const QString kMovements = QStringLiteral(
    "SELECT pforgtet_albetet_id, pforgtet_datum, CAST(pforgtet_szorzo*pforgtet_osszeg AS CHAR), partner_nev, jogcim_nev, "
    "pforgtet_jogcim_id FROM pforgtet "
    "LEFT JOIN partner ON partner_id = pforgtet_partner_id "
    "LEFT JOIN jogcim ON jogcim_id = pforgtet_jogcim_id "
    "WHERE pforgtet_storno IS NULL AND %1 "
    "ORDER BY pforgtet_albetet_id, pforgtet_datum, pforgtet.id");

// Adds the single charges and the money movements to the ledgers of units that exist.
void ReadChargesAndMovements(UnitLedgers &ledgers, const QSqlDatabase &estate, const QString &chargeFilter,
                             const QString &movementFilter, const QVariantList &values)
{
    QSqlQuery charges = db::Exec(estate, kCharges.arg(chargeFilter), values);
    while (charges.next()) {
        const auto ledger = ledgers.find(charges.value(0).toLongLong());
        if (ledger != ledgers.end())
            ledger->charges << LedgerCharge{charges.value(1).toDate(), Decimal::fromSql(charges.value(2)),
                                            charges.value(3).toString()};
    }
    QSqlQuery movements = db::Exec(estate, kMovements.arg(movementFilter), values);
    while (movements.next()) {
        const auto ledger = ledgers.find(movements.value(0).toLongLong());
        if (ledger != ledgers.end())
            ledger->movements << LedgerMovement{movements.value(1).toDate(), Decimal::fromSql(movements.value(2)),
                                                movements.value(3).toString(), movements.value(4).toString(),
                                                movements.value(5).toLongLong()};
    }
}

UnitLedgers EmptyLedgers(const QSqlDatabase &estate)
{
    UnitLedgers ledgers;
    QSqlQuery units = db::Exec(estate, QStringLiteral("SELECT albetet_id, albetet_nev FROM albetetek ORDER BY albetet_id"));
    while (units.next()) {
        UnitLedger ledger;
        ledger.name = units.value(1).toString();
        ledgers.insert(units.value(0).toLongLong(), ledger);
    }
    return ledgers;
}

void ReadOne(const QSqlDatabase &estate, qint64 unitId, UnitLedger &ledger)
{
    const QVariantList unit{unitId};
    QSqlQuery periods = db::Exec(estate, kUnitPeriods, unit);
    while (periods.next())
        ledger.periods << LedgerPeriod{periods.value(1).toDate(), periods.value(2).toDate(),
                                       Decimal::fromSql(periods.value(3))};
    UnitLedgers one{{unitId, UnitLedger()}};
    ReadChargesAndMovements(one, estate, QStringLiteral("WHERE kozoskoltseg_albetet_id = ?"),
                            QStringLiteral("pforgtet_albetet_id = ?"), unit);
    ledger.charges = one.first().charges;
    ledger.movements = one.first().movements;
}

} // namespace

UnitLedgers ReadUnitLedgers(const QSqlDatabase &estate)
{
    UnitLedgers ledgers = EmptyLedgers(estate);
    QHash<qint64, Decimal> totals;
    QSqlQuery items = db::Exec(estate, kAllPeriodItems);
    while (items.next())
        totals[items.value(0).toLongLong()] += Decimal::fromSql(items.value(1));
    QSqlQuery periods = db::Exec(estate, kAllPeriods);
    while (periods.next()) {
        const auto ledger = ledgers.find(periods.value(0).toLongLong());
        if (ledger != ledgers.end())
            ledger->periods << LedgerPeriod{periods.value(1).toDate(), periods.value(2).toDate(),
                                            totals.value(periods.value(3).toLongLong())};
    }
    ReadChargesAndMovements(ledgers, estate, QString(), QStringLiteral("pforgtet_albetet_id IS NOT NULL"), {});
    return ledgers;
}

UnitLedgers ReadUnitLedgersOneByOne(const QSqlDatabase &estate)
{
    UnitLedgers ledgers = EmptyLedgers(estate);
    for (auto ledger = ledgers.begin(); ledger != ledgers.end(); ++ledger)
        ReadOne(estate, ledger.key(), *ledger);
    return ledgers;
}

UnitLedger ReadUnitLedger(const QSqlDatabase &estate, qint64 unitId)
{
    UnitLedger ledger;
    const QVariant name = db::Scalar(estate, QStringLiteral("SELECT albetet_nev FROM albetetek WHERE albetet_id = ?"), {unitId});
    ledger.name = name.toString();
    ReadOne(estate, unitId, ledger);
    return ledger;
}

qint64 RowCount(const UnitLedgers &ledgers)
{
    qint64 rows = 0;
    for (const UnitLedger &ledger : ledgers)
        rows += ledger.periods.size() + ledger.charges.size() + ledger.movements.size();
    return rows;
}

UnitTotals TotalsUpTo(const UnitLedger &ledger, const DueDateRules &rules, const QDate &to)
{
    UnitTotals totals;
    for (const ChargedMonth &month : ChargedMonths(ledger, rules, to))
        totals.monthlyCharges += month.amount;
    for (const LedgerCharge &charge : ledger.charges)
        if (charge.date <= to)
            totals.singleCharges += charge.amount;
    for (const LedgerMovement &movement : ledger.movements)
        if (movement.date <= to)
            totals.payments += movement.amount;
    return totals;
}

} // namespace reports
