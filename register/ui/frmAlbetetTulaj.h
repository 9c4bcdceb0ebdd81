#pragma once

#include "register/Ownership.h"

#include <QDateEdit>
#include <QDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

class TfrmUjTulaj;

// "Albetét tulajdonosok": the ownership links of the unit handed over in the property
// TfrmAlbetetek::kUnitIdProperty. "Bezár" checks that the ownership shares add up to 100 per cent.
class TfrmAlbetetTulaj : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAlbetetTulaj(QWidget *parent = nullptr);

    QTableView *dbgAlbetetTulaj;
    QStandardItemModel *rows;
    QPushButton *btnUjTulaj, *btnTulajMod, *btnErvvege, *btnTetelTorol, *btnClose;
    QWidget *pnlErv;
    QDateEdit *dateRogzit;
    QPushButton *btnErvOK, *btnErvMegse;
    TfrmUjTulaj *dialog;

    void refresh();
    void btnUjTulajClick();
    void btnTulajModClick();
    void btnErvvegeClick();
    void btnErvOKClick();
    void btnTetelTorolClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    qint64 unitId() const;
    const ownership::OwnerLink *current() const;
    void updateButtons();
    QList<ownership::OwnerLink> m_links;
};
