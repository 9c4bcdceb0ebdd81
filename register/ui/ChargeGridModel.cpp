/*
 * Shows a ChargeGrid, held by reference and owned elsewhere, as a table of units followed by a
 * total row. Five fixed text columns come first, then one column per item of the grid. Because the
 * grid also changes outside the model, the owner calls reload after rows or items were rebuilt and
 * amountsChanged after amounts changed. Edits go through setData, which hands the typed text to
 * the grid and repaints the edited cell and its total.
 */
#include "register/ui/ChargeGridModel.h"
#include "core/text/NumberText.h"

#include <QFont>

// The referenced grid must outlive the model, because every query reads it directly.
ChargeGridModel::ChargeGridModel(ChargeGrid &grid, QObject *parent)
    : QAbstractTableModel(parent), m_grid(grid)
{
}

void ChargeGridModel::reload()
{
    // Nothing sits between the two calls because the data already changed in m_grid; the reset
    // only makes views ask for counts and cells again.
    beginResetModel();
    endResetModel();
}

void ChargeGridModel::amountsChanged()
{
    // With no units, or with no items (for example 0 items gives 5 columns, equal to
    // FirstItemColumn), there is no amount range to signal.
    if (rowCount() > 0 && columnCount() > FirstItemColumn)
        emit dataChanged(index(0, FirstItemColumn), index(rowCount() - 1, columnCount() - 1));
}

int ChargeGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.rowCount();
}

int ChargeGridModel::columnCount(const QModelIndex &parent) const
{
    // For example, 3 items give 8 columns: the 5 fixed columns plus 3.
    return parent.isValid() ? 0 : FirstItemColumn + int(m_grid.items().size());
}

QVariant ChargeGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    const bool total = m_grid.isTotalRow(row);
    // The font is set only for the total row; other rows keep the view's font.
    if (role == Qt::FontRole && total) {
        QFont font;
        font.setBold(true);
        font.setItalic(true);
        return font;
    }
    if (role == Qt::TextAlignmentRole && column >= FirstItemColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // Item columns answer through the grid for both unit rows and the total row, so the total
    // needs no separate branch here.
    if (column >= FirstItemColumn) {
        const Decimal amount = m_grid.amount(row, itemOfColumn(column));
        return role == Qt::EditRole ? amount.toString() : ForintText(amount);
    }
    // On the total row, every text column but the name is blank.
    if (total)
        return column == NameColumn ? ChargeGrid::kTotalCaption : QString();
    const charges::ChargeUnit &unit = m_grid.units().at(row);
    switch (column) {
    case NameColumn: return unit.name;
    case OwnersColumn: return unit.owners;
    case ZipColumn: return unit.zip;
    case CityColumn: return unit.city;
    case AddressColumn: return unit.address;
    default: return {};
    }
}

QVariant ChargeGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn: return QStringLiteral("Albetét");
    case OwnersColumn: return QStringLiteral("Tulajdonos");
    case ZipColumn: return QStringLiteral("Irányítószám");
    case CityColumn: return QStringLiteral("Város");
    case AddressColumn: return QStringLiteral("Cím");
    // QList::value returns a default item for an index out of range, so an unknown section gets an
    // empty caption.
    default: return m_grid.items().value(itemOfColumn(section)).name;
    }
}

Qt::ItemFlags ChargeGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only amount cells of unit rows are editable; the total row stays read-only.
    if (index.isValid() && index.column() >= FirstItemColumn && !m_grid.isTotalRow(index.row()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ChargeGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int item = itemOfColumn(index.column());
    // The raw text goes to the grid unparsed, and setData reports success whatever the grid makes
    // of it.
    m_grid.setText(index.row(), item, value.toString());
    emit dataChanged(index, index);
    // The edited amount changes the same column's total, so that one cell is repainted as well.
    const QModelIndex total = this->index(m_grid.totalRow(), index.column());
    emit dataChanged(total, total);
    return true;
}
