#pragma once

#include "bank/CashJournal.h"
#include "core/report/ReportModel.h"
#include "core/ui/WindowContext.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QWidget>

// "Pénztárnapló": the valid voucher lines of a cash account in a period, with the balances
// around them, printed as the cash report "Pénztárjelentés".
class TfrmPenztarnaplo : public QWidget {
    Q_OBJECT
public:
    TfrmPenztarnaplo(const WindowContext &context, QWidget *parent = nullptr);

    QComboBox *cbxPenztar;
    QDateEdit *dateTol, *dateIg;
    QButtonGroup *rgTipus;
    QRadioButton *rbOsszes, *rbKiadasi, *rbBevetel;
    QPushButton *btnLegyujt, *btnPrint, *btnClose;
    QTableView *DBGrid1;
    QStandardItemModel *rows;
    QStatusBar *StatusBar1;
    QList<QLabel *> panels; // "Nyitó", "Bevétel", "Kiadás", "Egyenleg", "Záró", "Tételszám"

    const CashJournal &journal() const { return m_journal; }

    void btnLegyujtClick();
    void btnPrintClick();
    // The cash report of the last collection.
    report::Document reportDocument() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showTotals();
    qint64 accountId() const;

    const WindowContext m_context;
    CashJournal m_journal;
    bool m_shown = false;
};
