/*
 * Declares two Qt windows for bank statements: a QDialog that lists one account's stored statement
 * rows and offers one as an optional choice, and a QWidget that keeps a statement's items and
 * lines in its own lists and exposes them read-only. The widget holds a pointer to the dialog and
 * to two further forms that are only named here. Private build helpers each return one part of the
 * layout, and overrides of eventFilter and hideEvent let the widget react to watched objects and
 * to being hidden. Each window stores its own copy of the WindowContext it was built with.
 */
#pragma once

#include "bank/Statement.h"
#include "bank/StatementStore.h"
#include "core/ui/WindowContext.h"

#include <QDialog>

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

// Forward declarations are enough because these layout types appear only as pointer return and
// parameter types of the build helpers.
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

// "Bankkivonatok": the stored statements of a bank account to choose from.
class TfrmBankKeres : public QDialog {
    Q_OBJECT
public:
    TfrmBankKeres(const WindowContext &context, QWidget *parent = nullptr);
    void load(qint64 accountId);
    // Returned by value as an optional, so callers must check it before use.
    std::optional<StoredStatementRow> chosen() const;

    QTableView *DBGrid1;
    QStandardItemModel *rows;
    QLineEdit *txtKeres;
    QPushButton *btnKeresOK, *btnKeresCancel;

private:
    const WindowContext m_context;
    QList<StoredStatementRow> m_rows;
    // Starts at column 0.
    int m_searchColumn = 0;
};

// "Bankkivonat rögzítése": a statement of a bank account with its items, loaded from the
// database, typed by hand or imported from the bank's file.
class TfrmBankrogzit : public QWidget {
    Q_OBJECT
public:
    TfrmBankrogzit(const WindowContext &context, QWidget *parent = nullptr);

    QComboBox *cbxBank, *cbxJogcim;
    QLineEdit *txtBankBsz, *txtNyito, *txtUtal, *txtZaro;
    QDateEdit *dateRogzit, *dateKivonat, *dateUtal;
    QPushButton *btnExcelImport, *btnRogzit, *btnCancel, *btnTorol, *btnClose;
    QTableView *dbgTetelek, *dbgKivonatTetelek;
    QStandardItemModel *itemRows, *lineRows;
    QPlainTextEdit *DBMemo1, *mmoTetelMegjegyzes;
    QLineEdit *txtPartnernev, *txtPartnerid, *txtOsszeg, *txtAlbetetNev, *txtAlbetetid, *txtEllenBankszla, *txtTetelSzoveg,
        *txtBankiPartner;
    QPushButton *btnPartner, *btnAlbetet, *suiButton1, *btnBankBszKeres, *btnJogcimAdd;
    TfrmBankKeres *frmBankKeres;
    QRadioButton *rbBeerkezett, *rbElutalt;
    QButtonGroup *rgUtalTipus;
    QLabel *Label19;
    QPushButton *btnUjSor, *btnProdMod, *btnUrit, *btnDelete, *btnTetelSorBont, *btnSablonRogzit;
    QMenu *ppmnuMuveletek, *ppmnuBontas;
    // These elaborated class names declare incomplete types, so this header needs no include for
    // them and can hold only pointers.
    class TfrmBankTetelBont *frmBankTetelBont;
    class TfrmBankTetelCsoportBont *frmBankTetelCsoportBont;

    // Both accessors return references into this widget's own lists, so they must not outlive the
    // widget.
    const QList<StatementItem> &items() const { return m_items; }
    const QList<StatementLine> &lines() const { return m_lines; }
    qint64 accountId() const;

    void txtBankBszExit();
    void txtBankBszButtonClick();
    void dateKivonatAcceptDate(const QDate &date);
    void ImportStatementFile(const QString &path);
    void btnExcelImportClick();
    void btnRogzitClick();
    void btnCancelClick();
    void btnTorolClick();
    void btnUjsorClick(bool append);
    void btnUritClick();
    void btnDeleteClick();
    void cbxBankCloseUp();
    void LearnRule(int kind);
    void btnJogcimAddClick();
    void mnuEgyediTetelBontasClick();
    void mnuCsoportosBontasClick();
    void ShowItemInEditor();
    void UpdateStatementTotal();
    void UpdateBalances();

protected:
    // Under QObject::eventFilter, returning true stops the event from reaching the watched object,
    // and returning false passes it on.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QGridLayout *buildHeader();
    QHBoxLayout *buildStatementButtons();
    QTableView *buildItemGrid();
    QVBoxLayout *buildStatementLines();
    QHBoxLayout *buildEditor(QVBoxLayout *rawLines);
    QHBoxLayout *buildItemButtons();
    void buildMenus();
    void connectControls();
    void connectGrids();
    void FormShow();
    void loadAccounts();
    void loadTitles();
    void refreshItems(int current);
    void refreshLines();
    void pickPartner();
    void pickUnit();
    void fillOwnerUnit(qint64 partnerId);
    void updateLabel19();
    int currentItem() const;
    int currentLine() const;
    bool overwriteStored();
    StatementItem itemOfEditor() const;
    QList<std::pair<qint64, QString>> titles() const;
    void loadStored(bool withItems);
    std::optional<StatementBasis> basis() const;

    const WindowContext m_context;
    QList<StatementItem> m_items;
    QList<StatementLine> m_lines;
    // Starts false.
    bool m_opened = false;
    // What the statement of this account and number looked like when the window read it.
    struct LoadedBasis {
        // Starts at -1 until a basis is assigned.
        qint64 accountId = -1;
        QString number;
        StatementBasis basis;
    };
    // Stays empty until a basis is stored, so readers must check it before use.
    std::optional<LoadedBasis> m_basis;
};
