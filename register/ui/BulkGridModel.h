#pragma once

#include "register/BulkMaintenance.h"

#include <QAbstractTableModel>

// The bulk maintenance grid: unit, owners, the thirteen months of the chosen item (or their
// sums, read-only) and the hidden address columns.
class BulkGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { UnitName, Owners, FirstMonth, LastMonth = FirstMonth + bulk::kMonths - 1, Zip, City, Address, ColumnCount };

    explicit BulkGridModel(QObject *parent = nullptr);

    void setGrid(bulk::Grid grid);
    const bulk::Grid &grid() const { return m_grid; }
    // The item whose months show: an index of the grid's items, or -1 for "Összesen".
    void setItem(int item);
    int item() const { return m_item; }

    static bool isMonth(int column) { return column >= FirstMonth && column <= LastMonth; }
    static int monthOf(int column) { return column - FirstMonth + 1; }

    // Pastes a clipboard text at a cell of the chosen item (nothing for "Összesen" or outside the months).
    bool paste(const QModelIndex &at, const QString &text);
    void setNote(int row, const QString &note);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bulk::Grid m_grid;
    int m_item = -1;
};
