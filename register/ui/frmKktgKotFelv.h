#pragma once

#include "core/ui/WindowContext.h"
#include "register/ObligationPeriods.h"

#include <QDateEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

// "Közös költségek karbantartása": one unit's obligation periods with their item amounts;
// a new period, changed amounts, deleting the running period, and the bulk deletion.
class TfrmKktgKotFelv : public QWidget {
    Q_OBJECT
public:
    explicit TfrmKktgKotFelv(const WindowContext &context, QWidget *parent = nullptr);

    QTableView *dbgAlbetetek;
    QTableView *dbgKotelez;
    QTableView *dbgTetelek;
    QStandardItemModel *units;
    QStandardItemModel *periods;
    QStandardItemModel *items;
    QDateEdit *datErvKezd;
    QPushButton *btnUjFelvitel, *btnModosit, *btnTorol, *btnBezar, *btnTomegesTorles;

    void selectUnit(int row);
    void selectPeriod(int row);
    void btnUjFelvitelClick();
    void btnModositClick();
    void btnTorolClick();
    void btnTomegesTorlesClick();

    // Rereads the units and the selected unit's periods.
    Q_INVOKABLE void RefreshData();

    const QList<obligations::Period> &unitPeriods() const { return m_periods; }
    const QList<obligations::ItemAmount> &itemList() const { return m_items; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    const WindowContext m_context;
    qint64 currentUnit() const;
    qint64 currentPeriod() const;
    void loadUnits(qint64 select);
    void loadPeriods();
    void showItems();
    void itemEdited(QStandardItem *item);
    void afterChange();

    QList<obligations::UnitEntry> m_units;
    QList<obligations::Period> m_periods;
    QList<obligations::ItemAmount> m_items;
    bool m_filling = false;
    bool m_hasUnits = false;
};
