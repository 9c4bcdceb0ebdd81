/*
 * Builds list-grid columns: text columns of kind "C" with no decimals and number columns of kind
 * "N" with the given decimals. All other members keep their defaults.
 */
#include "core/lists/ListColumns.h"

namespace {

TsGridColProp Column(const QString &field, const char *kind, const QString &caption, int width, int decimals)
{
    TsGridColProp column;
    column.FieldName = field;
    column.Kind = QString::fromLatin1(kind);
    column.Caption = caption;
    column.Width = width;
    column.Decimals = decimals;
    return column;
}

} // namespace

TsGridColProp TextColumn(const QString &field, const QString &caption, int width)
{
    return Column(field, "C", caption, width, 0);
}

TsGridColProp NumberColumn(const QString &field, const QString &caption, int width, int decimals)
{
    return Column(field, "N", caption, width, decimals);
}
