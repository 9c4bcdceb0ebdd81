#pragma once

#include "register/Allocation.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>

// The monthly obligations valid on a day: every live unit in identifier order with its
// amounts of the given items in the periods covering the day (start not later, end not
// earlier or none). Should periods of a unit overlap, the one that started last counts.
QList<UnitShare> LoadObligationsOn(const QSqlDatabase &estate, const QList<CostItem> &items, const QDate &day);
