/*
 * Declares the due-date and late-interest window: spin boxes and check boxes for the due-date
 * settings, a rate grid over a standard item model, and an entry panel with a date and an amount
 * field and OK and cancel buttons for a new rate. The rate periods sit in m_periods next to the
 * model, and rateEdited takes the changed item.
 */
#pragma once

#include "core/ui/WindowContext.h"
#include "register/LateInterest.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

// "Határidők és késedelmi kamatok": the due-date settings and the late-interest rates.
class TfrmKamat : public QWidget {
    Q_OBJECT
public:
    TfrmKamat(const WindowContext &context, QWidget *parent = nullptr);

    QSpinBox *editCEDay, *editCEMoratorium;
    QCheckBox *cbxLastDay, *cbxFitToWorkdays, *cbxLateInterest;
    QTableView *dbgKamat;
    QStandardItemModel *rates;
    QPushButton *btnUj, *btnTorol, *btnBezar;
    QWidget *pnlUj;
    QDateEdit *DateEdit1;
    QLineEdit *CurrencyEdit1;
    QPushButton *btnOK, *btnMegse;

    void btnUjClick();
    void btnOKClick();
    void btnTorolClick();
    void reloadRates();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void rateEdited(QStandardItem *item);

    // Declared as a const value, so the window holds its own copy of the context for its whole
    // life.
    const WindowContext m_context;
    QList<RatePeriod> m_periods;
    bool m_loading = false;
};
