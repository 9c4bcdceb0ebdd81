/*
 * Declares the cash voucher window: its controls are public members, and each handler, such as
 * btnRogzitClick or txtSzlszExit, is a plain public method. The voucher's lines live in m_lines
 * and are exposed read-only through lines(). kind() reads the hidden edit txtSzlatip on every
 * call, so it reports whatever kind was written there last. The search dialog frmPtBszkeres is
 * held by pointer and declared through an elaborated type name, so this header needs no include of
 * it.
 */
#pragma once

#include "bank/CashVouchers.h"
#include "core/report/ReportModel.h"
#include "core/ui/WindowContext.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

#include <optional>

class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;

// "Pénztárbizonylat": issues, loads and cancels the cash vouchers of a cash account. The
// kind ("K" expense, "L" income) comes in the hidden edit txtSzlatip before it is shown.
class TfrmPtBizonylat : public QWidget {
    Q_OBJECT
public:
    TfrmPtBizonylat(const WindowContext &context, QWidget *parent = nullptr);

    QLabel *pnlTopFejlec;
    QComboBox *cbxPenztar, *cbxJogcim;
    QLineEdit *txtSzlsz, *txtPtPartner, *txtPartnernev, *txtAlbetetNev, *txtOsszeg;
    QLineEdit *txtSzlatip, *txtFejid, *txtPtPartnerid, *txtPartnerid, *txtAlbetetid;
    QLineEdit *txtNyito, *txtMindossz, *txtZaro;
    QDateEdit *dateBizDate, *dateTetelDate;
    QPlainTextEdit *mmoTetelMegjegyzes;
    QPushButton *btnRogzit, *btnStorno, *btnSzlaCancel, *btnSzlaPrint, *btnClose;
    QPushButton *btnUjSor, *btnProdMod, *btnTetelUrit, *btnTetelTorol;
    QPushButton *btnPtPartner, *btnPartnernev, *btnAlbetetNev, *btnSzlszKeres;
    // Declared inline by the elaborated specifier, so only the pointer type is known here.
    class TfrmPtBszkeres *frmPtBszkeres;
    QWidget *suiPanel1;
    QTableView *dbgPtTetel;
    QStandardItemModel *mtPenzTet;

    // Reads the edit each time rather than caching, so a kind set after construction is seen at
    // once.
    QString kind() const { return txtSzlatip->text(); }
    // Returns a reference to the member list, so a holder sees later edits and must not keep it
    // beyond the window's lifetime.
    const QList<CashVoucherLine> &lines() const { return m_lines; }

    void btnRogzitClick();
    void btnStornoClick();
    void btnSzlaCancelClick();
    void btnUjsorClick(bool overwrite);
    void btnTetelUritClick();
    void btnTetelTorolClick();
    void txtSzlszExit();
    void txtSzlszButtonClick();
    void btnSzlaPrintClick();
    // The printed voucher of a stored voucher (nothing when it is gone).
    std::optional<report::Document> voucherDocument(qint64 id) const;
    void txtPtPartnerButtonClick(bool cashierBox);
    void txtAlbetetNevButtonClick();
    void UpdateBalances();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QGroupBox *buildHeader();
    QVBoxLayout *buildHeaderButtons();
    void buildLinePanel();
    void buildLineGrid();
    QHBoxLayout *buildFooter();
    void connectControls();
    void fillGrid();
    void lineToEditor(int row);
    void applyLineDefaults(qint64 partnerId, qint64 titleId, int partnerType);
    void setLocked(bool locked);
    void showTitle(bool cancelled);
    void printVoucher(qint64 id);
    qint64 accountId() const;

    // A copy taken at construction; later changes to the caller's context object are not followed.
    const WindowContext m_context;
    QList<CashVoucherLine> m_lines;
    Cashier m_cashier;
    bool m_cancelled = false;
    std::optional<qint64> m_ref;
    QString m_loadedNumber;
    qint64 m_pickedId = -1; // chosen in the search dialog
    bool m_shown = false;
};
