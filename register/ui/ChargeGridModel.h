#pragma once

#include "register/ChargeGrid.h"

#include <QAbstractTableModel>

// The entry grid of charges as the window's table shows it: "Albetét", "Tulajdonos", the
// hidden postcode, city and address, then one column per item of the family. Amounts
// show with " Ft" and are edited as plain numbers; the "Összesen" row is bold italic and
// read-only.
class ChargeGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, OwnersColumn, ZipColumn, CityColumn, AddressColumn, FirstItemColumn };

    explicit ChargeGridModel(ChargeGrid &grid, QObject *parent = nullptr);

    static int columnOfItem(int item) { return FirstItemColumn + item; }
    static int itemOfColumn(int column) { return column - FirstItemColumn; }

    // After the grid was reset.
    void reload();
    // After amounts changed behind the model (a paste).
    void amountsChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    ChargeGrid &m_grid;
};
