#pragma once

#include "core/text/ByteSet.h"

#include <QSqlDatabase>

// The ledger titles that belong to the income tree and to the expense tree: the root
// (1 or 2), its live level-1 children and their live level-2 children. Only
// identifiers 0 to 255 are members.
struct TitleSets {
    ByteSet income;
    ByteSet expense;
};

// Reads both sets afresh from the condominium database's jogcim table. Database
// errors are thrown as db::DbError.
TitleSets LoadTitleSets(const QSqlDatabase &estate);
