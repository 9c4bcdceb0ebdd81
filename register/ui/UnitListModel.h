#pragma once

#include "register/UnitList.h"

#include <QAbstractTableModel>

// The units grid over a unit list: one column per grid field in grid order, numbers
// right-aligned, the sorted column in bold.
class UnitListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit UnitListModel(QObject *parent = nullptr);

    // Takes a freshly loaded or re-sorted list.
    void setList(const UnitList &list);
    const UnitList &list() const { return m_list; }
    UnitList &list() { return m_list; }

    // The list field behind a grid column.
    int fieldOf(int column) const { return m_columns.value(column, -1); }
    int columnOf(int field) const { return int(m_columns.indexOf(field)); }
    void setBoldColumn(int column);
    // Orders the rows (UnitList::sortBy).
    void sortBy(int field, int thenBy);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    UnitList m_list;
    QList<int> m_columns;
    int m_boldColumn = -1;
};
