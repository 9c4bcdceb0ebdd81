#pragma once

#include "core/ui/ListMaintenanceWindow.h"
#include "core/ui/WindowContext.h"
#include "register/ConsumptionCharges.h"

class TfrmUjFogyasztasTetel;

// The catalogue of the charge items of one family: 3 consumption-based, 4 legal, chosen
// by SetType (the main menu calls it before every showing of the one reused window).
// Freed on close.
class TfrmFogyasztasTetelek : public ListMaintenanceWindow {
    Q_OBJECT
public:
    explicit TfrmFogyasztasTetelek(const WindowContext &context, QWidget *parent = nullptr);

    Q_INVOKABLE void SetType(int type);
    int type() const { return m_type; }

    QTableView *dbgTetelek;
    QLabel *lblOsszesen;
    QPushButton *btnUj, *btnModositas, *btnTorles, *btnKilep;
    TfrmUjFogyasztasTetel *frmUjFogyasztasTetel;

    const QList<charges::ChargeItem> &items() const { return m_items; }
    void selectRow(int row);

    void btnUjClick();
    void btnModositasClick();
    void btnTorlesClick();

protected:
    void opened() override { refresh(); }
    void addClicked() override { btnUjClick(); }
    void changeClicked() override { btnModositasClick(); }
    void removeClicked() override { btnTorlesClick(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const WindowContext m_context;
    // Rereads the family's items and shows them, on the item `select` (or the same row).
    void refresh(qint64 select = -1);

    int m_type = charges::kConsumptionType;
    QList<charges::ChargeItem> m_items;
};
