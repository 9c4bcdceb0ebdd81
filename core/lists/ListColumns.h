#pragma once

#include "core/lists/ListTable.h"

// Makers of list columns; the other members (Sortable, Align, VertLine, ShowZero, ...)
// are set on the returned column where a list needs them.

// A text column `width` characters wide.
TsGridColProp TextColumn(const QString &field, const QString &caption, int width);

// A number column `width` characters wide with `decimals` decimals.
TsGridColProp NumberColumn(const QString &field, const QString &caption, int width, int decimals = 0);
