/*
 * Declares the money account record dialog and the list window that drives it; the list window
 * plugs its refresh and click handlers into the hooks of ListMaintenanceWindow, and it reuses one
 * dialog instance for every add and change.
 */
#pragma once

#include "bank/MoneyAccounts.h"
#include "core/ui/ListMaintenanceWindow.h"
#include "core/ui/WindowContext.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

// "Pénzeszköz létrehozása" / "Pénzeszköz módosítása": the data of one money account.
class TfrmUjPenzeszkoz : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUjPenzeszkoz(QWidget *parent = nullptr);

    void setMode(int tag); // 1 new, 0 change
    void setInput(const MoneyAccountInput &input, const QString &kindName);
    MoneyAccountInput input() const;

    QLineEdit *txtNev, *txtSzla, *txtAzon, *txtNyitoEgy;
    QComboBox *cbxTipus;
    QPushButton *btnOK, *btnOKNext, *btnCancel, *btnPrev, *btnNext;

private:
    void save(int result);
};

// "Pénzeszközök karbantartása": the money accounts of the open condominium.
class TfrmPenzeszkozok : public ListMaintenanceWindow {
    Q_OBJECT
public:
    TfrmPenzeszkozok(const WindowContext &context, QWidget *parent = nullptr);

    QTableView *suiDBGrid1;
    QLabel *Panel2;
    QPushButton *btnUjTetel, *btnModTetel, *btnTetelTorol, *suiButton1, *btnKeresOK, *btnKeresCancel;
    TfrmUjPenzeszkoz *dialog;

    // select is the id of the account to put the cursor on; -1 keeps the current account when it
    // still exists.
    void refresh(qint64 select = -1);
    const QList<MoneyAccount> &accounts() const { return m_accounts; }

    void btnUjTetelClick();
    void btnModTetelClick();
    void btnTetelTorolClick();

protected:
    // Each opening of the window loads the list again.
    void opened() override { refresh(); }
    void addClicked() override { btnUjTetelClick(); }
    void changeClicked() override { btnModTetelClick(); }
    void removeClicked() override { btnTetelTorolClick(); }
    void closeEvent(QCloseEvent *event) override;

private:
    const WindowContext m_context;
    // Backs the grid row for row, so currentRow() indexes it directly.
    QList<MoneyAccount> m_accounts;
};
