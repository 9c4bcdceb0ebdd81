#pragma once

#include "register/Proxies.h"

#include <QDateEdit>
#include <QDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

class TfrmUjMeghatalmazott;

// "Állandó meghatalmazottak": the standing proxies of the unit handed over in the property
// TfrmAlbetetek::kUnitIdProperty. "Bezár" checks that there is at most one proxy a day.
class TfrmAlbetetMeghatalmazott : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAlbetetMeghatalmazott(QWidget *parent = nullptr);

    QTableView *dbgMeghatalmazott;
    QStandardItemModel *rows;
    QPushButton *btnUjTulaj, *btnTulajMod, *btnErvvege, *btnTetelTorol, *btnClose;
    QWidget *pnlErv;
    QDateEdit *dateRogzit;
    QPushButton *btnErvOK, *btnErvMegse;
    TfrmUjMeghatalmazott *dialog;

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
    const proxies::Proxy *current() const;
    void updateButtons();
    QList<proxies::Proxy> m_proxies;
};
