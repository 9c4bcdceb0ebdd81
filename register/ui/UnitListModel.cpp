/*
 * Presents a UnitList as a flat table whose columns map, through m_columns, to the list's grid
 * fields. setList and sortBy wrap every change in a model reset so attached views reload all rows.
 * setBoldColumn only re-announces the font role, which data() answers by comparing grid columns.
 */
#include "register/ui/UnitListModel.h"

#include <QFont>

UnitListModel::UnitListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void UnitListModel::setList(const UnitList &list)
{
    beginResetModel();
    m_list = list;
    // The column-to-field map is rebuilt from the new list, so fieldOf and columnOf follow it from
    // here on.
    m_columns = m_list.gridFields();
    endResetModel();
}

void UnitListModel::sortBy(int field, int thenBy)
{
    beginResetModel();
    // Rows change order in place, so the reset tells views that every index they hold is stale.
    m_list.sortBy(field, thenBy);
    endResetModel();
}

void UnitListModel::setBoldColumn(int column)
{
    m_boldColumn = column;
    // With no rows, index(0, 0) and index(-1, …) would not form a valid range, so nothing is
    // emitted.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::FontRole});
}

int UnitListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_list.rows.size());
}

int UnitListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant UnitListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int field = fieldOf(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return m_list.rows.at(index.row()).texts.at(field);
    case Qt::TextAlignmentRole:
        // Only number fields get an explicit alignment; other fields fall back to the view's
        // default.
        return m_list.fields.at(field).isNumber() ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::FontRole:
        // The bold test uses the grid column, not the list field behind it.
        if (index.column() == m_boldColumn) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant UnitListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles keep the base behaviour.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_list.fields.at(fieldOf(section)).caption;
}
