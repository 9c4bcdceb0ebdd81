#pragma once

#include "core/text/Decimal.h"
#include "register/CostItems.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The allocation of the common cost: for every common-cost item a unit price per unit of
// each allocation ratio; every live unit owes per item the sum over the ratios of its
// ratio value times the price, each product rounded to whole forints.

// An allocation ratio as the allocation prices it: with the sum of the live units' values.
struct RatioTotal {
    qint64 id = 0;
    QString name;
    QString unit;  // unit of measure
    Decimal total; // sum of the values of the live units
};

// The ratios the allocation offers, in identifier order: every ratio with a value of a
// live unit, and every ratio without any value (total 0). A ratio whose values all belong
// to deleted units is not offered.
QList<RatioTotal> LoadRatioTotals(const QSqlDatabase &estate);

// The unit prices of one allocation, per item and ratio, with the amount of each (price ×
// ratio total). Items and ratios are addressed by their position in the lists given.
class AllocationPrices {
public:
    // Decimals of a price worked back from an amount (amount / total).
    static constexpr int kDerivedPriceDecimals = 10;

    AllocationPrices() = default;
    AllocationPrices(QList<CostItem> items, QList<RatioTotal> ratios);

    const QList<CostItem> &items() const { return m_items; }
    const QList<RatioTotal> &ratios() const { return m_ratios; }
    int itemIndex(qint64 itemId) const;
    int ratioIndex(qint64 ratioId) const;

    const Decimal &price(int item, int ratio) const { return m_prices.at(slot(item, ratio)); }
    // The ratio's amount for the item: price × ratio total.
    Decimal amount(int item, int ratio) const { return price(item, ratio) * m_ratios.at(ratio).total; }

    void setPrice(int item, int ratio, const Decimal &price);
    // Works the price back from an amount: amount / total. A ratio whose total is 0 takes
    // no amount; its price stays.
    void setAmount(int item, int ratio, const Decimal &amount);
    void clear();

    // Sum of the item's ratio amounts, and of all items' (exact; the window rounds them).
    Decimal itemAmount(int item) const;
    Decimal overallAmount() const;
    bool anyPrice() const;

private:
    int slot(int item, int ratio) const { return item * int(m_ratios.size()) + ratio; }

    QList<CostItem> m_items;
    QList<RatioTotal> m_ratios;
    QList<Decimal> m_prices; // item-major
};

// The running allocation's prices (rows of kktg_leoszt without an end).
struct RunningAllocation {
    QDate start;               // invalid when there is no running allocation
    bool skippedRows = false;  // some row named an item no longer live or a ratio not offered
};
inline const QString kStoredAllocationRowGone = QStringLiteral("Az elmentett leosztási tétel vagy arány már nem létezik!");

// Puts the running allocation's prices into `prices` (which keeps its items and ratios).
RunningAllocation LoadRunningAllocation(const QSqlDatabase &estate, AllocationPrices &prices);

// One live unit's monthly amounts per item, in the order of the allocation's items.
struct UnitShare {
    qint64 unitId = 0;
    QString name;
    QString address;
    QList<Decimal> amounts;

    Decimal total() const;
};

// Every live unit in identifier order with its amounts under these prices: per item, the sum
// over the priced ratios of RoundAmount(value × price). A unit without a value for a ratio
// gets nothing for it. Reads the units and their values once and computes in memory.
QList<UnitShare> ComputeUnitShares(const QSqlDatabase &estate, const AllocationPrices &prices);

// The live units in identifier order, with amounts of 0 for `itemCount` items.
QList<UnitShare> LiveUnitRows(const QSqlDatabase &estate, int itemCount);
