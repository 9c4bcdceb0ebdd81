/*
 * Presents a bulk::Grid as a Qt table. There is one row per unit, with text columns for the unit
 * and its address and one column per month for the item held in m_item. setGrid swaps in a whole
 * grid under a model reset. setItem changes which item's months show and repaints those columns.
 * paste and setData write through the grid's own functions and then signal the cells they touched.
 * Month cells are editable only while an item index is chosen; with m_item at -1 the grid's amount
 * is asked for item -1.
 */
#include "register/ui/BulkGridModel.h"
#include "core/text/NumberText.h"

BulkGridModel::BulkGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void BulkGridModel::setGrid(bulk::Grid grid)
{
    // The reset must start before the swap so that views drop every index into the old grid.
    beginResetModel();
    m_grid = std::move(grid);
    // An item index the new grid lacks falls back to -1; for example, item 4 stays selected only
    // if the new grid has at least 5 items.
    if (m_item >= m_grid.items.size())
        m_item = -1;
    endResetModel();
}

void BulkGridModel::setItem(int item)
{
    // Any out-of-range value, negative ones included, becomes -1; setItem(7) on a grid of 5 items
    // shows the -1 view.
    m_item = item >= 0 && item < m_grid.items.size() ? item : -1;
    // Only the month columns depend on the item. The guard avoids building index(-1, …) when the
    // grid has no units.
    if (rowCount() > 0)
        emit dataChanged(index(0, FirstMonth), index(rowCount() - 1, LastMonth));
}

bool BulkGridModel::paste(const QModelIndex &at, const QString &text)
{
    // Returns false, with the grid untouched, for the -1 view, an invalid index or a non-month
    // column.
    if (m_item < 0 || !at.isValid() || !isMonth(at.column()))
        return false;
    // The month passed on is 1-based: the column FirstMonth + 2 gives month 3.
    bulk::Paste(m_grid, m_item, at.row(), monthOf(at.column()), text);
    // A pasted block can reach any month of the starting row and the rows below it, so the whole
    // area is repainted.
    emit dataChanged(index(at.row(), FirstMonth), index(rowCount() - 1, LastMonth));
    return true;
}

void BulkGridModel::setNote(int row, const QString &note)
{
    // A row outside the units is ignored. No signal is sent, since no column shows the note.
    if (row >= 0 && row < m_grid.units.size())
        m_grid.units[row].note = note;
}

int BulkGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_grid.units.size());
}

int BulkGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BulkGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_grid.units.size())
        return {};
    const bulk::Unit &unit = m_grid.units[index.row()];
    const int column = index.column();
    // Alignment is answered before the role filter so that month cells right-align in every role
    // that asks for it.
    if (role == Qt::TextAlignmentRole && isMonth(column))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (column) {
    case UnitName: return unit.name;
    case Owners: return unit.owners;
    case Zip: return unit.zip;
    case City: return unit.city;
    case Address: return unit.address;
    default: break;
    }
    // Every column not handled by the switch above is treated as a month column.
    const Decimal amount = m_grid.amount(index.row(), m_item, monthOf(column));
    // The edit role gives a bare number the editor can hand back to TypedAmount; display goes
    // through ForintText.
    return role == Qt::EditRole ? amount.toString() : ForintText(amount);
}

bool BulkGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Reuses flags(), so setData refuses exactly the cells the view would not open for editing.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const std::optional<Decimal> amount = bulk::TypedAmount(value.toString());
    // Text that TypedAmount cannot read is rejected, and the cell keeps its old amount.
    if (!amount)
        return false;
    m_grid.setAmount(index.row(), m_item, monthOf(index.column()), *amount);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags BulkGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && m_item >= 0 && isMonth(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant BulkGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case UnitName: return QStringLiteral("Albetét");
    case Owners: return QStringLiteral("Tulajdonos");
    case Zip: return QStringLiteral("Irsz");
    case City: return QStringLiteral("Város");
    case Address: return QStringLiteral("Cím");
    default: break;
    }
    // Month captions need a valid d0 in the calendar; until then the month headers stay empty.
    return m_grid.calendar.d0.isValid() ? bulk::MonthCaption(m_grid.calendar, monthOf(section)) : QString();
}
