#pragma once

#include "bank/ItemSplit.h"
#include "bank/ui/SplitItemPanel.h"
#include "core/ui/WindowContext.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>

#include <utility>

class QGroupBox;
class QHBoxLayout;

// A ledger title offered in the split windows: id and name.
using SplitTitle = std::pair<qint64, QString>;

// "Bank tételsor bontása": one statement item divided into freely typed rows, each with its
// own date, partner, unit, title, amount, direction and texts. Accepted only when the rows
// add up to the item exactly.
class TfrmBankTetelBont : public QDialog {
    Q_OBJECT
public:
    TfrmBankTetelBont(const WindowContext &context, QWidget *parent = nullptr);

    // The item to split as the statement window's editor holds it, and the titles to offer;
    // the rows are emptied.
    void setItem(const StatementItem &item, const QList<SplitTitle> &titles);
    const QList<itemsplit::SplitRow> &rows() const { return m_rows; }

    SplitItemPanel *original; // "Tételsor eredeti adatai"
    // "Adatok bontása"
    QDateEdit *datBontSorDatum;
    QLineEdit *txtBontSorPartnernev, *txtBontSorPartnerid, *txtBontSorAlbetetNev, *txtBontSorAlbetetid;
    QPushButton *btnBontSorPartner, *btnBontSorAlbetet;
    QComboBox *cbxBontSorJogcim;
    QLineEdit *txtBontSorOsszeg, *txtBontSorBankszlsz, *txtBontSorMegjegyzes, *txtBontSorSzoveg;
    QButtonGroup *rgBontSorTipus;
    QRadioButton *rbBontSorBeerkezett, *rbBontSorElutalt;
    QPushButton *btnUjSor, *btnProdMod, *btnUrit, *btnDelete, *btnSablonRogzit, *btnRogzit, *btnMegse;
    QTableView *dbgBontas;
    QStandardItemModel *mtBanktetbont;
    QLineEdit *txtRogzitOsszesen, *txtKulonbseg;

    void btnUjSorClick(bool append);
    void btnUritClick();
    void btnDeleteClick();
    void btnSablonRogzitClick();
    void btnRogzitClick();
    void btnSorMasolClick();

private:
    QGroupBox *buildEditor();
    QHBoxLayout *buildRowButtons();
    void buildSplitGrid();
    QHBoxLayout *buildFooter();
    void connectControls();
    itemsplit::SplitRow rowOfEditor() const;
    void rowToEditor(int row);
    void refreshRows(int current);
    void updateTotals();
    void pickPartner();
    void pickUnit();
    int currentRow() const;

    const WindowContext m_context;
    StatementItem m_item;
    QList<itemsplit::SplitRow> m_rows;
};
