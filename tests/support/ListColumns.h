#pragma once

#include "core/lists/ListTable.h"

// A list column for tests: its caption is the field name in capitals.
inline TsGridColProp Col(const QString &name, const QString &kind, int width, int decimals = 0, bool sortable = false)
{
    TsGridColProp col;
    col.FieldName = name;
    col.Kind = kind;
    col.Caption = name.toUpper();
    col.Width = width;
    col.Decimals = decimals;
    col.Sortable = sortable;
    return col;
}
