/*
 * Computes the common-cost allocation from the estate database. LoadRatioTotals sums each ratio's
 * values over live units. AllocationPrices holds one price per item and ratio in a flat item-major
 * list, which LoadRunningAllocation fills from rows without an end date. ComputeUnitShares then
 * spreads those prices over the live units. Items and ratios are addressed by their position in
 * the lists the prices were built with, so itemIndex and ratioIndex turn stored ids into
 * positions, giving -1 for ids not in those lists.
 */
#include "register/Allocation.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"

#include <QHash>
#include <QSqlQuery>

// The LEFT JOINs keep a ratio with no values at all: its unit columns are null, which passes the
// WHERE and sums to 0. Value rows of deleted units are dropped by the WHERE.
QList<RatioTotal> LoadRatioTotals(const QSqlDatabase &estate)
{
    // Values of units that no longer exist count as no values at all.
    db::RowReader rows(db::Exec(
        estate,
        QStringLiteral("SELECT p.kktg_leoszt_arany_id, p.kktg_leoszt_arany_nev, p.kktg_leoszt_arany_me, "
                         "SUM(IF(a.albetet_id IS NULL, 0, c.albetet_leoszt_arany_szam)) AS total "
                       "FROM kktg_leoszt_arany p "
                       "LEFT JOIN albetet_leoszt_arany c ON p.kktg_leoszt_arany_id = c.albetet_leoszt_arany_leoszt_arany_id "
                       "LEFT JOIN albetetek a ON a.albetet_id = c.albetet_leoszt_arany_albetet_id "
                       "WHERE a.albetet_torolve IS NULL "
                         "GROUP BY p.kktg_leoszt_arany_id ORDER BY p.kktg_leoszt_arany_id")));
    QList<RatioTotal> ratios;
    while (rows.next())
        ratios.append({rows.integer("kktg_leoszt_arany_id"), rows.text("kktg_leoszt_arany_nev"), rows.text("kktg_leoszt_arany_me"),
                       rows.decimal("total")});
    return ratios;
}

AllocationPrices::AllocationPrices(QList<CostItem> items, QList<RatioTotal> ratios)
    : m_items(std::move(items))
    , m_ratios(std::move(ratios))
{
    // Every item and ratio pair starts at zero, so price and setPrice work on any valid pair
    // straight away.
    m_prices.fill(Decimal(), m_items.size() * m_ratios.size());
}

int AllocationPrices::itemIndex(qint64 itemId) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].id == itemId)
            return i;
    return -1;
}

int AllocationPrices::ratioIndex(qint64 ratioId) const
{
    for (int r = 0; r < m_ratios.size(); ++r)
        if (m_ratios[r].id == ratioId)
            return r;
    return -1;
}

void AllocationPrices::setPrice(int item, int ratio, const Decimal &price)
{
    // The slot is item times the ratio count plus ratio: with 3 ratios, item 2 and ratio 1 land in
    // slot 7.
    m_prices[slot(item, ratio)] = price;
}

void AllocationPrices::setAmount(int item, int ratio, const Decimal &amount)
{
    const Decimal &total = m_ratios.at(ratio).total;
    // Skipping a zero total avoids dividing by zero. Example: an amount of 1000 over a total of
    // 400 gives a price of 2.5, kept to at most 10 decimals.
    if (total.isZero())
        return;
    m_prices[slot(item, ratio)] = Decimal::divide(amount, total, kDerivedPriceDecimals);
}

void AllocationPrices::clear()
{
    // The list keeps its size, so the grid still matches the items and ratios.
    m_prices.fill(Decimal());
}

Decimal AllocationPrices::itemAmount(int item) const
{
    Decimal sum;
    // Example: prices 2 and 0.5 on ratios totalling 100 and 40 give 200 + 20 = 220, unrounded.
    for (int r = 0; r < m_ratios.size(); ++r)
        sum += amount(item, r);
    return sum;
}

Decimal AllocationPrices::overallAmount() const
{
    Decimal sum;
    for (int i = 0; i < m_items.size(); ++i)
        sum += itemAmount(i);
    return sum;
}

bool AllocationPrices::anyPrice() const
{
    for (const Decimal &price : m_prices)
        if (!price.isZero())
            return true;
    return false;
}

RunningAllocation LoadRunningAllocation(const QSqlDatabase &estate, AllocationPrices &prices)
{
    db::RowReader rows(db::Exec(estate, QStringLiteral("SELECT kktg_leoszt_ervkezd, kktg_leoszt_tetel_id, "
                                                       "kktg_leoszt_leoszt_arany_id, kktg_leoszt_arany FROM kktg_leoszt "
                                                       "WHERE kktg_leoszt_ervvege IS NULL ORDER BY id")));
    RunningAllocation running;
    while (rows.next()) {
        // Rows come in id order, so the start date is that of the first open row. A row naming an
        // unknown item or ratio is skipped and only flagged, and slots without any row keep
        // whatever price they had.
        if (!running.start.isValid())
            running.start = rows.date("kktg_leoszt_ervkezd");
        const int item = prices.itemIndex(rows.integer("kktg_leoszt_tetel_id"));
        const int ratio = prices.ratioIndex(rows.integer("kktg_leoszt_leoszt_arany_id"));
        if (item < 0 || ratio < 0) {
            running.skippedRows = true;
            continue;
        }
        prices.setPrice(item, ratio, rows.decimal("kktg_leoszt_arany"));
    }
    return running;
}

Decimal UnitShare::total() const
{
    Decimal sum;
    for (const Decimal &amount : amounts)
        sum += amount;
    return sum;
}

QList<UnitShare> LiveUnitRows(const QSqlDatabase &estate, int itemCount)
{
    db::RowReader rows(db::Exec(estate, QStringLiteral("SELECT albetet_id, albetet_nev, albetet_cim FROM albetetek "
                                                       "WHERE albetet_torolve IS NULL ORDER BY albetet_id")));
    QList<UnitShare> units;
    while (rows.next()) {
        UnitShare unit;
        unit.unitId = rows.integer("albetet_id");
        unit.name = rows.text("albetet_nev");
        unit.address = rows.text("albetet_cim");
        // Each unit gets one zero per item, so ComputeUnitShares can add into any position.
        unit.amounts.fill(Decimal(), itemCount);
        units.append(unit);
    }
    return units;
}

QList<UnitShare> ComputeUnitShares(const QSqlDatabase &estate, const AllocationPrices &prices)
{
    const int itemCount = int(prices.items().size());
    QList<UnitShare> units = LiveUnitRows(estate, itemCount);
    QHash<qint64, int> rowOf;
    // Maps a unit id to its position in units, so each value row is matched without a search.
    for (int i = 0; i < units.size(); ++i)
        rowOf.insert(units[i].unitId, i);

    // Every value of a live unit, each one priced on its own.
    db::RowReader values(db::Exec(estate,
                                  QStringLiteral("SELECT c.albetet_leoszt_arany_albetet_id, c.albetet_leoszt_arany_leoszt_arany_id, "
                                                 "c.albetet_leoszt_arany_szam FROM albetet_leoszt_arany c "
                                                 "JOIN albetetek a ON a.albetet_id = c.albetet_leoszt_arany_albetet_id "
                                                 "WHERE a.albetet_torolve IS NULL")));
    while (values.next()) {
        const auto row = rowOf.constFind(values.integer("albetet_leoszt_arany_albetet_id"));
        const int ratio = prices.ratioIndex(values.integer("albetet_leoszt_arany_leoszt_arany_id"));
        // Values of ratios outside the price list add nothing, and a value whose unit was not read
        // above is dropped.
        if (row == rowOf.constEnd() || ratio < 0)
            continue;
        const Decimal value = values.decimal("albetet_leoszt_arany_szam");
        UnitShare &unit = units[*row];
        for (int item = 0; item < itemCount; ++item) {
            const Decimal &price = prices.price(item, ratio);
            // Each product is rounded before it is added, so a unit's amount is a sum of rounded
            // products, and the sum over units may differ from the exact overallAmount. Example: a
            // value of 50 at a price of 2 adds 100.
            if (!price.isZero())
                unit.amounts[item] += RoundAmount(value * price);
        }
    }
    return units;
}
