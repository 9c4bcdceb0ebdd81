/*
 * Builds the grid columns and rows of the allocation list from the cost items and the unit shares.
 * Each item's amount column is matched by a field name derived from the item's id, so the table
 * must be set up with AllocationListColumns for the same items before FillAllocationList writes
 * into it.
 */
#include "register/AllocationList.h"

#include "core/lists/ListColumns.h"

namespace {

const QString kNameField = QStringLiteral("albetet_nev");
const QString kAddressField = QStringLiteral("albetet_cim");
const QString kSumField = QStringLiteral("osszes_kktg");
constexpr int kAmountWidth = 14;

// Every column of the list shows its zeros.
TsGridColProp ShowingZeros(TsGridColProp column)
{
    column.ShowZero = true;
    column.ShowZeroInSum = true;
    return column;
}

QString ItemField(const CostItem &item)
{
    // Example: item id 7 gives the field "i7_osszeg"; distinct ids keep the columns apart.
    return QStringLiteral("i%1_osszeg").arg(item.id);
}

} // namespace

QList<TsGridColProp> AllocationListColumns(const QList<CostItem> &items)
{
    QList<TsGridColProp> columns{ShowingZeros(TextColumn(kNameField, QStringLiteral("Albetét név"), 30)),
                                 ShowingZeros(TextColumn(kAddressField, QStringLiteral("Albetét cím"), 30))};
    for (const CostItem &item : items)
        columns << ShowingZeros(NumberColumn(ItemField(item), item.name, kAmountWidth));
    columns << ShowingZeros(NumberColumn(kSumField, QStringLiteral("Összes kktg"), kAmountWidth));
    return columns;
}

void FillAllocationList(ListTable &table, const QList<CostItem> &items, const QList<UnitShare> &units)
{
    // One running sum per item, plus the overall sum, is gathered while the unit rows are written,
    // for the closing row. unit.amounts is read by position, so it must follow the order and count
    // of items.
    QList<Decimal> sums(items.size());
    Decimal overall;
    for (const UnitShare &unit : units) {
        const int row = table.Append();
        table.SetValue(row, kNameField, unit.name);
        table.SetValue(row, kAddressField, unit.address);
        for (int i = 0; i < items.size(); ++i) {
            table.SetValue(row, ItemField(items[i]), QVariant::fromValue(unit.amounts.at(i)));
            sums[i] += unit.amounts.at(i);
        }
        table.SetValue(row, kSumField, QVariant::fromValue(unit.total()));
        overall += unit.total();
    }
    const int row = table.Append();
    table.SetValue(row, kNameField, QStringLiteral("Összesen"));
    for (int i = 0; i < items.size(); ++i)
        table.SetValue(row, ItemField(items[i]), QVariant::fromValue(sums[i]));
    table.SetValue(row, kSumField, QVariant::fromValue(overall));
    // The total row leaves the address cell empty.
    table.SetProp(row, QStringLiteral("fsBold,TopLine"));
}
