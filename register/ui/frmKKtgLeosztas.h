#pragma once

#include "core/ui/WindowContext.h"
#include "register/Allocation.h"

#include <QList>
#include <QWidget>

class AmountField;
class QButtonGroup;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TfrmKktgLeosztBrowse;

// "Közös költség leosztás": the unit prices of every common-cost item per allocation ratio,
// the resulting amounts and totals, the per-unit list and the recording of the allocation
// from a start day. Opens with the running allocation's prices; freed on close.
class TfrmKKtgLeosztas : public QWidget {
    Q_OBJECT
public:
    explicit TfrmKKtgLeosztas(const WindowContext &context, QWidget *parent = nullptr);

    QGroupBox *gbTetel;                 // "Közös költség tétel:"
    QButtonGroup *rgTetel;
    QList<QRadioButton *> tetelek;      // one per live item
    QGroupBox *gbArany;                 // "Leosztási arány összesen x egységár"
    QList<QLabel *> lblArany;           // one per ratio
    QList<AmountField *> edtEgysegar;   // unit prices of the selected item
    QGroupBox *gbOsszesen;              // "Összesen"
    QList<AmountField *> edtOsszeg;     // amounts of the selected item
    QLabel *lblTetelOsszesen;           // "<item> összesen:"
    QLabel *lblTetelOsszeg;
    QLabel *lblOsszesKktg;              // "Összes közös költség:"
    QLabel *lblOsszesKktgOsszeg;
    QDateEdit *datErvKezd;
    QPushButton *btnRogzit, *btnMegtekint, *btnBezar;
    TfrmKktgLeosztBrowse *frmKktgLeosztBrowse;

    const AllocationPrices &prices() const { return m_prices; }
    int selectedItem() const { return m_item; }
    void selectItem(int item);

    void btnRogzitClick();
    void btnMegtekintClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    const WindowContext m_context;
    void load();
    void buildRows();
    void showItem();
    void showTotals();
    void priceEdited(int ratio, const Decimal &price);
    void amountEdited(int ratio, const Decimal &amount);

    QGridLayout *m_ratioGrid;
    QGridLayout *m_amountGrid;
    AllocationPrices m_prices;
    int m_item = -1;
    bool m_loaded = false;
};
