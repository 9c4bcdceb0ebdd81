#pragma once

#include "core/lists/ListTable.h"

#include <QAbstractTableModel>

// A list table as the grid sees it: the fields in column order, rows in the table's
// current order, bold "fsBold" rows, numbers right-aligned, the last sorted title bold.
class ListTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListTableModel(ListTable *table, QObject *parent = nullptr);

    ListTable *table() const { return m_table; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // After the table's columns or rows changed.
    void Refresh();
    // A click on a column title (ListTable::TitleClick); the grid keeps its column widths.
    void TitleClick(int column);

    // The text a grid cell shows: a number with its stored decimals (at least the column's).
    static QString CellText(const ListTable &table, int row, int column);

private:
    ListTable *m_table;
};
