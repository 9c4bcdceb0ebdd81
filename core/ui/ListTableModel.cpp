/*
 * Adapts a ListTable held by pointer to a Qt table model: counts, cell text, alignment and bold
 * rows are read from the table on every call, so the model keeps no copy. Refresh resets the views
 * after the table changed. TitleClick lets the table reorder its rows and moves persistent indexes
 * to the rows now holding the same records, so current and selected rows follow their records.
 */
#include "core/ui/ListTableModel.h"

#include <QFont>

ListTableModel::ListTableModel(ListTable *table, QObject *parent)
    : QAbstractTableModel(parent), m_table(table)
{
}

int ListTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : m_table->rowCount();
}

int ListTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table->columnCount();
}

QString ListTableModel::CellText(const ListTable &table, int row, int column)
{
    const TsGridColProp &col = table.column(column);
    // Columns that are not numbers show the stored text unchanged.
    if (!col.isNumber())
        return table.text(row, column);
    const std::optional<Decimal> value = table.number(row, column);
    // A number cell without a value shows empty, not zero.
    if (!value)
        return {};
    // With the column's decimals, as the print and the spreadsheet show it.
    return FormatListNumber(*value, Decimal::kMaxScale, col.Decimals);
}

QVariant ListTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return CellText(*m_table, index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter
                                   | (m_table->column(index.column()).isNumber() ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::FontRole:
        // Bold comes from the row's Prop flags; other rows keep the view's default font.
        if (RowFormat::Has(m_table->Prop(index.row()), RowFormat::Bold)) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_table->columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_table->column(section).Caption;
    if (role == Qt::FontRole) {
        QFont font;
        // Every title gets a font, bold only at boldTitleColumn, so a title that was bold before
        // is reset.
        font.setBold(section == m_table->boldTitleColumn());
        return font;
    }
    return {};
}

void ListTableModel::Refresh()
{
    beginResetModel();
    endResetModel();
}

void ListTableModel::TitleClick(int column)
{
    emit layoutAboutToBeChanged();
    // Each persistent index is turned into its record index before the sort, while the rows are
    // still in the old order.
    const QModelIndexList before = persistentIndexList();
    QList<int> records;
    for (const QModelIndex &index : before)
        records.append(m_table->recordIndex(index.row()));
    m_table->TitleClick(column);
    // The current and selected rows stay on their records.
    QList<int> positionOf(m_table->rowCount());
    // positionOf inverts the new order: rows holding records 2, 0, 1 give positionOf 1, 2, 0, so
    // record 2 is found at row 0; every record index must lie within 0 to rowCount()-1.
    for (int row = 0; row < m_table->rowCount(); ++row)
        positionOf[m_table->recordIndex(row)] = row;
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i)
        after.append(index(positionOf.at(records.at(i)), before.at(i).column()));
    changePersistentIndexList(before, after);
    emit layoutChanged();
    // The bold title moves with the sorted column, so every title is refreshed; qMax keeps the
    // range at 0 to 0 when there are no columns.
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, m_table->columnCount() - 1));
}
