#pragma once

#include "core/ui/WindowContext.h"
#include "reports/InvoiceBatch.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// "Egyszerűsített számlafelvitel": incoming invoices collected as rows of a list in memory
// and posted together, each as an invoice of type "B" with one line. Freed on close.
class TfrmEgyszSzamla : public QWidget {
    Q_OBJECT
public:
    TfrmEgyszSzamla(const WindowContext &context, QWidget *parent = nullptr);

    const QList<invoices::BatchRow> &rows() const { return m_rows; }

    QPushButton *btnRogzit, *btnCancel, *btnClose;
    QLineEdit *txtPartnernev, *txtPartnerid, *txtEbsz, *txtOsszeg, *txtSzoveg;
    QComboBox *cbxFizmod, *cbxAfa;
    QDateEdit *datFizhat;
    QPushButton *btnUjSor, *btnProdMod, *btnUrit, *btnDelete;
    QTableView *suiDBGrid1;
    QLineEdit *txtTetelszam, *txtOsszesen;

    void FormShow();
    void txtPartnernevButtonClick();
    // "Rögzítés új tételként" (append) and "Aktuális sor felülírása".
    void btnUjSorClick(bool append);
    void btnUritClick();
    void btnDeleteClick();
    void btnCancelClick();
    void btnCloseClick();
    void btnRogzitClick();
    void LoadRowToEditor();
    void RecalcTotals();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int currentRow() const;
    void refreshGrid(int current);
    void selectVatCode(std::optional<qint64> id);

    const WindowContext m_context;
    QList<invoices::BatchRow> m_rows;
    QStandardItemModel *m_model;
    std::optional<qint64> m_defaultVat;
    bool m_partnersOpen = false;
};
