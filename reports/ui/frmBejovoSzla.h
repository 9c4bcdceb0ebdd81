/*
 * Declares a dialog that enters, updates, stornoes and prints one invoice at a time. The four
 * build steps fill one vertical layout, and connectControls wires the controls afterwards. The
 * invoice's lines are kept in m_lines, which lines() exposes without copying. header() returns an
 * invoices::InvoiceHeader by value from a const call. showEvent and hideEvent are overridden so
 * the dialog reacts to becoming visible and hidden; m_shown starts false.
 */
#pragma once

#include "core/ui/WindowContext.h"
#include "reports/Invoices.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

// Entry, update, storno and print of invoices of one direction: incoming ("B", "T", "J")
// or outgoing ("C", "R", "X"), by the letter in the hidden txtSzlatip set before showing.
class TfrmBejovoSzla : public QDialog {
    Q_OBJECT
public:
    TfrmBejovoSzla(const WindowContext &context, QWidget *parent = nullptr);

    // Loads a stored invoice as the search does on "OK".
    void loadInvoice(const QString &number);
    // Returns a reference to the member list, so it reflects later edits and is valid only while
    // the dialog exists.
    const QList<invoices::InvoiceLine> &lines() const { return m_lines; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildInvoiceForm(QVBoxLayout *layout);
    void buildLineEditor(QVBoxLayout *layout);
    void buildLineGrid(QVBoxLayout *layout);
    void buildTotalsAndButtons(QVBoxLayout *layout);
    void connectControls();
    void typeChanged();
    void reset();
    void clearEditor();
    void vatCodeChanged();
    void netEntered();
    void grossEntered();
    void showLineValues();
    void postLine(bool append);
    void deleteLine();
    void rowClicked();
    void refreshGrid();
    void partnerEntered();
    void pickPartner();
    void search();
    void post();
    void storno();
    void print(const QString &number);
    void fillVatCodes(const QDate &day);
    invoices::InvoiceHeader header() const;
    Decimal rate() const;

    QLineEdit *txtSzlatip, *txtSzlsz, *txtEszlsz, *txtCustID, *txtShortName, *txtZip, *txtCity, *txtAddress,
        *txtAdoszam, *txtBank, *txtBankszla;
    QLineEdit *txtNev, *txtMenny, *txtMe, *txtKSH, *txtAfaSzaz, *txtNettoar, *txtAfa, *txtBrutto, *txtNettoErtek,
        *txtAfaErtek, *txtBruttoErtek, *txtSzlanetto, *txtSzlaafa, *txtSzlaBrutto;
    QComboBox *cbxSzlatip, *cbxFizmod, *cbxAfa;
    QDateEdit *dateSzla, *dateTelj, *dateFizhat;
    QLabel *lblStSzoveg;
    QTableWidget *StringGrid1;
    QPushButton *btnUjSor, *btnProdPost, *btnDelete, *btnUrit, *btnSzlaPost, *btnSzlaCancel, *btnSzlaPrint, *btnStorno,
        *btnClose, *btnSzlszSearch, *btnCustID;
    // Held by value and const, so the dialog keeps its own copy of the context passed to the
    // constructor for its whole life.
    const WindowContext m_context;
    QList<invoices::InvoiceLine> m_lines;
    invoices::InvoiceType m_type;
    bool m_shown = false;
};
