#pragma once

#include "core/lists/ListTable.h"
#include "register/Allocation.h"

#include <QList>

// The list of units with their monthly amounts that the allocation and the list of
// current obligations show: name, address, one column per item and the row's sum, closed
// by a bold "Összesen" row with the column sums.

QList<TsGridColProp> AllocationListColumns(const QList<CostItem> &items);

// Appends the rows to a table set up with AllocationListColumns(items).
void FillAllocationList(ListTable &table, const QList<CostItem> &items, const QList<UnitShare> &units);
