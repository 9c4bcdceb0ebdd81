/*
 * Holds a list's rows in memory against a column definition. define sets a size for each field,
 * SetValue cuts texts and rounds numbers to those sizes, and text reads them back. Rows stay in
 * m_rows in the order they were added, while m_order holds the shown order; Append extends m_order
 * and SortBy replaces it. TitleClick switches a column's sort direction and clears the direction
 * of all other columns.
 */
#include "core/lists/ListTable.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <stdexcept>

namespace {

const QCollator &TextCollator()
{
    // Built on first use and then reused. It uses the Hungarian locale and is case-sensitive, so
    // texts that differ only in case do not compare equal.
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Hungarian, QLocale::Hungary));
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    return collator;
}

// Orders two field values of one column; empty fields come first.
int CompareValues(const QVariant &a, const QVariant &b, bool number)
{
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull());
    if (number) {
        // The three-way Decimal comparison is folded into -1, 0 or 1 to match the collator's
        // result.
        const auto order = a.value<Decimal>() <=> b.value<Decimal>();
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    return TextCollator().compare(a.toString(), b.toString());
}

} // namespace

bool TsGridColProp::printsRightAligned() const
{
    // An explicit "R" aligns right. An empty Align aligns right for number columns only.
    return Align == QLatin1String("R") || (Align.isEmpty() && isNumber());
}

bool ShowsNumber(const TsGridColProp &column, const Decimal &value, const QString &prop)
{
    if (!value.isZero())
        return true;
    // A zero is shown according to ShowZeroInSum on sum-line rows, as marked in the row's prop,
    // and according to ShowZero on all other rows.
    const bool sumLine = RowFormat::Has(prop, RowFormat::SumLine);
    return sumLine ? column.ShowZeroInSum : column.ShowZero;
}

void ListTable::SetupBrowse(const QList<TsGridColProp> &columns)
{
    define(columns, true, true);
}

void ListTable::DefineDataSet(const QList<TsGridColProp> &columns)
{
    define(columns, true, false);
}

void ListTable::DefineDataSetNoProp(const QList<TsGridColProp> &columns)
{
    define(columns, false, false);
}

void ListTable::define(const QList<TsGridColProp> &columns, bool withProp, bool browse)
{
    m_columns = columns;
    m_hasProp = withProp;
    m_sizes.clear();
    for (const TsGridColProp &column : m_columns) {
        // In a browse, number columns keep exact values whatever their Decimals. Otherwise a
        // number column's size is its decimals capped at kMaxScale and a text column's size is its
        // width, never below 0. In a browse, a text column keeps at least one character.
        if (browse && column.isNumber()) {
            m_sizes.append(ExactNumber);
            continue;
        }
        const int size = qMax(0, column.isNumber() ? qMin(column.Decimals, int(Decimal::kMaxScale)) : column.Width);
        m_sizes.append(browse ? qMax(size, 1) : size);
    }
    m_boldTitle = -1;
    // Redefining the columns drops every row and the bold title.
    ClearRows();
}

int ListTable::columnOf(const QString &fieldName) const
{
    for (int i = 0; i < columnCount(); ++i) {
        // Field names match regardless of case and the first match wins.
        if (m_columns.at(i).FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int ListTable::Append()
{
    Row row;
    row.values.resize(columnCount());
    m_rows.append(row);
    // A new row goes to the end of the shown order, even after a sort.
    m_order.append(int(m_rows.size()) - 1);
    return rowCount() - 1;
}

void ListTable::ClearRows()
{
    m_rows.clear();
    m_order.clear();
}

QVariant ListTable::value(int row, int column) const
{
    return rowAt(row).values.at(column);
}

QString ListTable::text(int row, int column) const
{
    const QVariant v = value(row, column);
    if (v.isNull())
        return {};
    if (!m_columns.at(column).isNumber())
        return v.toString();
    const Decimal number = v.value<Decimal>();
    if (fieldSize(column) != ExactNumber)
        return number.toString(fieldSize(column));
    // Exact, written with at least the column's decimals.
    const int decimals = qBound(0, m_columns.at(column).Decimals, int(Decimal::kMaxScale));
    // Rounded columns print their fixed decimals. Exact ones keep their own scale, padded out to
    // the column's decimals: with Decimals 2, the value 1.5 prints as "1.50" and 1.125 stays
    // "1.125".
    return number.scale() >= decimals ? number.toString() : number.toString(decimals);
}

std::optional<Decimal> ListTable::number(int row, int column) const
{
    const QVariant v = value(row, column);
    if (v.isNull() || !m_columns.at(column).isNumber())
        return std::nullopt;
    return v.value<Decimal>();
}

QString ListTable::Prop(int row) const
{
    return rowAt(row).prop;
}

QString ListTable::Id(int row) const
{
    return rowAt(row).id;
}

void ListTable::SetValue(int row, int column, const QVariant &value)
{
    QVariant &field = rowAt(row).values[column];
    // A null clears the field whatever the column's type.
    if (value.isNull()) {
        field = QVariant();
        return;
    }
    const int size = m_sizes.at(column);
    if (!m_columns.at(column).isNumber()) {
        const QString text = value.metaType() == QMetaType::fromType<Decimal>() ? value.value<Decimal>().toString()
                                                                                 : value.toString();
        // Text is cut to size characters. A Decimal given to a text column is first turned into
        // its text.
        field = text.left(size);
        return;
    }
    std::optional<Decimal> number;
    // Integer types are taken through their long long value, strings are parsed and Decimals are
    // taken as they are. Any other type, such as a double, leaves number empty and throws.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        number = Decimal::fromInt(value.toLongLong());
        break;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        number = Decimal::parse(value.toString());
        break;
    default:
        if (value.metaType() == QMetaType::fromType<Decimal>())
            number = value.value<Decimal>();
        break;
    }
    if (!number)
        throw std::invalid_argument("not an exact number for the list field " + m_columns.at(column).FieldName.toStdString());
    // Exact fields keep the number as given; the others are rounded to size decimals.
    field = QVariant::fromValue(size == ExactNumber ? *number : number->rounded(size));
}

void ListTable::SetValue(int row, const QString &fieldName, const QVariant &value)
{
    const int column = columnOf(fieldName);
    // Column names are matched before the prop and id names. The prop name counts only when the
    // list was defined with prop, the id name always counts, and any other name throws.
    if (column >= 0)
        SetValue(row, column, value);
    else if (m_hasProp && fieldName.compare(PropField, Qt::CaseInsensitive) == 0)
        SetProp(row, value.toString());
    else if (fieldName.compare(IdField, Qt::CaseInsensitive) == 0)
        SetId(row, value.toString());
    else
        throw std::invalid_argument("the list has no field " + fieldName.toStdString());
}

void ListTable::SetProp(int row, const QString &prop)
{
    // Without prop, the value is dropped silently.
    if (m_hasProp)
        rowAt(row).prop = prop.left(PropSize);
}

void ListTable::SetId(int row, const QString &id)
{
    rowAt(row).id = id.left(IdSize);
}

void ListTable::TitleClick(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    // The other columns lose their direction, so at most one column shows a sort.
    for (int i = 0; i < columnCount(); ++i) {
        if (i != column)
            m_columns[i].SortDir.clear();
    }
    TsGridColProp &clicked = m_columns[column];
    // A column that cannot be sorted still clears the other columns' directions, but its title is
    // not made bold.
    if (!clicked.Sortable)
        return;
    const QString asc = QStringLiteral("ASC");
    const QString desc = QStringLiteral("DESC");
    // An empty or "DESC" direction sorts ascending and "ASC" sorts descending, so clicks alternate
    // starting with ascending. Any other value leaves the order unchanged but still makes the
    // title bold.
    if (clicked.SortDir == asc || clicked.SortDir.isEmpty() || clicked.SortDir == desc) {
        const bool descending = clicked.SortDir == asc;
        SortBy(column, descending);
        clicked.SortDir = descending ? desc : asc;
    }
    m_boldTitle = column;
}

void ListTable::SortBy(int column, bool descending)
{
    const bool number = m_columns.at(column).isNumber();
    QList<int> order(m_rows.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    // The sort starts from the order in which rows were added and is stable, so rows with equal
    // values keep that order, not the previously shown one.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = CompareValues(m_rows.at(a).values.at(column), m_rows.at(b).values.at(column), number);
        return descending ? c > 0 : c < 0;
    });
    m_order = order;
}
