#pragma once

#include "bank/ItemSplit.h"
#include "bank/ui/SplitItemPanel.h"
#include "core/ui/WindowContext.h"
#include "bank/ui/frmBankTetelBont.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <functional>

// "Bank tételsor csoportos bontása": the item's amount distributed over the owners, each
// with the unit owned on the split date. Amounts are typed, pasted from the clipboard or
// changed row by row; what is not distributed stays on the item.
class TfrmBankTetelCsoportBont : public QDialog {
    Q_OBJECT
public:
    TfrmBankTetelCsoportBont(const WindowContext &context, QWidget *parent = nullptr);

    // The item to split as the statement window's editor holds it, and the titles to offer;
    // the owner rows are listed for the item's date.
    void setItem(const StatementItem &item, const QList<SplitTitle> &titles);
    const QList<itemsplit::SplitRow> &rows() const { return m_rows; }
    itemsplit::Totals totals() const;

    SplitItemPanel *original; // "Tételsor eredeti adatai"
    // "Adatok bontása"
    QDateEdit *datBontSorDatum;
    QComboBox *cbxBontSorJogcim;
    QLineEdit *txtBontSorMegjegyzes, *txtBontSorSzoveg;
    QPushButton *suiButton2, *btnExcel, *btnLeosztas, *btnExit;
    QTableView *dbgBontas;
    QStandardItemModel *mtBanktetbont;
    QLineEdit *txtRogzitOsszesen, *txtKulonbseg;

    // Opens a finished spreadsheet with the desktop's program; false when it cannot.
    std::function<bool(const QString &fileName)> openDocument;
    QString exportFolder; // empty: the user's spreadsheet folder

    void btnLeosztasClick();
    void suiButton2Click();
    void btnSorMasolClick();
    void Paste();
    void CopyList();
    // Copies the list and opens it as a spreadsheet; the file written, or "" when none.
    QString btnExcelClick();

private:
    void refreshRows();
    void showRow(int index);
    void updateTotals();
    void amountEdited(QStandardItem *cell);
    int currentRow() const;

    const WindowContext m_context;
    StatementItem m_item;
    QList<itemsplit::SplitRow> m_rows;
    bool m_refreshing = false;
};
