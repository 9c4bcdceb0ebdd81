#pragma once

#include "core/text/Decimal.h"
#include "core/text/NumberText.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// One column of a list: how the list window shows, sorts, prints and exports it.
struct TsGridColProp {
    QString FieldName;      // the column's field in the list table
    QString Kind;           // "C" text, "N" number
    QString Caption;        // title in the grid, the print and the spreadsheet
    int Width = 0;          // characters: the grid column is 6 × Width pixels; text size; number precision
    int Decimals = 0;       // decimals of a number column
    QString Align;          // "R" right in print; "": numbers right, texts left; other: left
    bool VertLine = false;  // vertical rule at the column's left edge in the printed rows
    bool Sortable = false;  // a click on the title sorts the list
    QString SortDir;        // "ASC", "DESC" or ""
    QString Color;          // "clRed": the number column is red in the spreadsheet
    bool ShowZero = false;      // a zero is shown in ordinary rows
    bool ShowZeroInSum = false; // a zero is shown in "SumLine" rows

    bool isNumber() const { return Kind == QLatin1String("N"); }
    int gridWidth() const { return 6 * Width; }
    // Right-aligned in print: "R", or no alignment given on a number column.
    bool printsRightAligned() const;
};

// Keywords of a row's format field, tested as substrings; one row may carry several.
namespace RowFormat {
inline constexpr const char *Bold = "fsBold";        // bold row
inline constexpr const char *SumLine = "SumLine";    // zeros follow ShowZeroInSum
inline constexpr const char *Heading = "fejlecsor";  // heading row: numbers blank, silver background
inline constexpr const char *Red = "RedCol";         // red text in print
inline constexpr const char *TopLine = "TopLine";    // rule at the row's top edge
inline constexpr const char *BottLine = "BottLine";  // rule at the row's bottom edge
inline constexpr const char *DetLine = "DetLine";    // rule across the bottom of the row
inline constexpr const char *NewPage = "NewPage";    // keeps the block up to the next such row on one page

inline bool Has(const QString &prop, const char *keyword)
{
    return prop.contains(QLatin1String(keyword));
}
} // namespace RowFormat

// Whether a number is printed and exported in a row with this format: any value but
// zero always; zero by ShowZero in ordinary rows and by ShowZeroInSum in "SumLine" rows.
bool ShowsNumber(const TsGridColProp &column, const Decimal &value, const QString &prop);


// The in-memory table of one list: a field per column in column order, then the row
// format field PROP (unless defined without it) and the text field ID. Rows keep the
// order they were appended in until the user sorts. Every list owns its own table.
class ListTable {
public:
    static inline const QString PropField = QStringLiteral("PROP");
    static inline const QString IdField = QStringLiteral("ID");
    static constexpr int PropSize = 50;
    static constexpr int IdSize = 5;
    // The field size of a number column that keeps the exact value.
    static constexpr int ExactNumber = -1;

    // The list window's table: a text column holds Width characters (at least 1), a number
    // column the exact value; followed by PROP and ID. Drops all rows. The screen, the print
    // and the spreadsheet each round that value once, to the column's decimals: a value
    // stored rounded would be rounded twice (1234.45 to 1234.5, then to 1 235).
    void SetupBrowse(const QList<TsGridColProp> &columns);
    // A table of the caller that prints through its own report: a text column holds Width
    // characters, a number column Decimals decimals (sizes of 0 kept as they are).
    void DefineDataSet(const QList<TsGridColProp> &columns);
    // The columns and ID, without PROP.
    void DefineDataSetNoProp(const QList<TsGridColProp> &columns);

    const QList<TsGridColProp> &columns() const { return m_columns; }
    const TsGridColProp &column(int index) const { return m_columns.at(index); }
    int columnCount() const { return int(m_columns.size()); }
    bool hasProp() const { return m_hasProp; }
    // Field index of PROP: the number of columns (one less without PROP).
    int PropFieldIndex() const { return m_hasProp ? columnCount() : columnCount() - 1; }
    // Characters a text column holds, or decimals a number column keeps (ExactNumber: all).
    int fieldSize(int column) const { return m_sizes.at(column); }
    // Column of a field name (letter case ignored), or -1.
    int columnOf(const QString &fieldName) const;

    int rowCount() const { return int(m_rows.size()); }
    // The row's place in appended order, which sorting does not change.
    int recordIndex(int row) const { return m_order.at(row); }
    // Appends an empty row at the end of the current order; returns its position.
    int Append();
    void ClearRows();

    // Rows are addressed by their position in the current order.
    // A text column gives a QString, a number column a Decimal; an empty field a null QVariant.
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;
    std::optional<Decimal> number(int row, int column) const;
    QString Prop(int row) const;
    QString Id(int row) const;

    // Stores a value as the field keeps it: texts cut to the field's size, numbers rounded
    // to its decimals unless it keeps them exact. A number column takes a Decimal, an integer or a decimal text;
    // anything else (a double among them) throws std::invalid_argument.
    void SetValue(int row, int column, const QVariant &value);
    // By field name: a column, PROP or ID; throws std::invalid_argument for an unknown name.
    void SetValue(int row, const QString &fieldName, const QVariant &value);
    void SetProp(int row, const QString &prop);
    void SetId(int row, const QString &id);

    // A click on a column title: clears the other columns' sort direction and, for a
    // sortable column, turns "" and "DESC" into "ASC" and "ASC" into "DESC" and orders the
    // rows so; an unknown direction leaves the order. Afterwards boldTitleColumn() is the
    // clicked column, except after a click on a column that cannot be sorted.
    void TitleClick(int column);
    int boldTitleColumn() const { return m_boldTitle; }
    // Orders the rows by one column (appended order among equal values; empty fields first).
    void SortBy(int column, bool descending);

private:
    struct Row {
        QList<QVariant> values;
        QString prop;
        QString id;
    };
    void define(const QList<TsGridColProp> &columns, bool withProp, bool browse);
    Row &rowAt(int position) { return m_rows[m_order.at(position)]; }
    const Row &rowAt(int position) const { return m_rows.at(m_order.at(position)); }

    QList<TsGridColProp> m_columns;
    QList<int> m_sizes;
    bool m_hasProp = true;
    QList<Row> m_rows;  // in appended order
    QList<int> m_order; // position -> index into m_rows
    int m_boldTitle = -1;
};
