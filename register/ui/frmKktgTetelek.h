#pragma once

#include "register/CostItems.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

// "Közös költség tétetek karbantartása": the common-cost items.
class TfrmKktgTetelek : public QWidget {
    Q_OBJECT
public:
    explicit TfrmKktgTetelek(QWidget *parent = nullptr);

    QTableView *suiDBGrid1;
    QStandardItemModel *rows;
    QLabel *lblOsszesen;
    QPushButton *btnUjTetel, *btnModTetel, *btnTetelTorol, *btnKilep;

    void refresh(qint64 select = -1);
    void btnUjTetelClick();
    void btnModTetelClick();
    void btnTetelTorolClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool askName(QString &name);
    int currentRow() const { return suiDBGrid1->currentIndex().row(); }
    QList<CostItem> m_items;
};
