/*
 * Builds and runs the dialog that splits one statement item into rows. setItem stores the item,
 * shows it in the SplitItemPanel and fills the title list. The user builds a row in the editor and
 * appends it or overwrites the selected one. m_rows is the single source from which refreshRows
 * rebuilds the grid and the totals, and selecting a grid row copies it back into the editor.
 * Rögzít closes with result 1 only when SingleAcceptMessage finds nothing to object to.
 */
#include "bank/ui/frmBankTetelBont.h"
#include "core/text/NumberText.h"

#include "core/text/DateText.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/WindowParts.h"
#include "register/ui/PartnerPicker.h"
#include "register/ui/UnitPicker.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

using namespace itemsplit;

namespace {

qint64 IdOf(const QLineEdit *box)
{
    // An empty box gives -1; any other text goes through toLongLong, so text that is not a number
    // gives 0.
    return box->text().isEmpty() ? -1 : box->text().toLongLong();
}

} // namespace

TfrmBankTetelBont::TfrmBankTetelBont(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmBankTetelBont"));
    setWindowTitle(kSingleCaption);

    original = new SplitItemPanel(this);
    // The panel's counter account box gets the same account mask as the editor's, so both show an
    // account alike.
    SetAccountMask(original->txtBontEllenBankszla);
    QGroupBox *editor = buildEditor();
    QHBoxLayout *rowButtons = buildRowButtons();
    buildSplitGrid();
    QHBoxLayout *footer = buildFooter();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(original);
    layout->addWidget(editor);
    layout->addLayout(rowButtons);
    // Stretch factor 1 gives the grid all the spare height.
    layout->addWidget(dbgBontas, 1);
    layout->addLayout(footer);

    // Connecting comes after every builder, since it uses widgets that each of them creates.
    connectControls();
    FitWindow(this, QSize(1000, 700));
}

// The editor of one split row.
QGroupBox *TfrmBankTetelBont::buildEditor()
{
    auto *editor = new QGroupBox(QStringLiteral("Adatok bontása"), this);
    datBontSorDatum = MakeDateBox(editor, "datBontSorDatum");
    txtBontSorPartnernev = MakeEdit(editor, "txtBontSorPartnernev", true);
    txtBontSorPartnerid = MakeEdit(editor, "txtBontSorPartnerid");
    btnBontSorPartner = MakeButton(editor, "btnBontSorPartner", "...");
    txtBontSorAlbetetNev = MakeEdit(editor, "txtBontSorAlbetetNev", true);
    txtBontSorAlbetetid = MakeEdit(editor, "txtBontSorAlbetetid");
    btnBontSorAlbetet = MakeButton(editor, "btnBontSorAlbetet", "...");
    for (QLineEdit *hidden : {txtBontSorPartnerid, txtBontSorAlbetetid})
        hidden->hide();
    cbxBontSorJogcim = new QComboBox(editor);
    cbxBontSorJogcim->setObjectName(QStringLiteral("cbxBontSorJogcim"));
    txtBontSorOsszeg = MakeNumberBox(editor, "txtBontSorOsszeg");
    txtBontSorBankszlsz = MakeEdit(editor, "txtBontSorBankszlsz");
    SetAccountMask(txtBontSorBankszlsz);
    txtBontSorMegjegyzes = MakeEdit(editor, "txtBontSorMegjegyzes");
    txtBontSorSzoveg = MakeEdit(editor, "txtBontSorSzoveg");
    auto *rowDirections = new QGroupBox(QStringLiteral("Típus"), editor);
    rbBontSorBeerkezett = new QRadioButton(QStringLiteral("Beérkezett"), rowDirections);
    rbBontSorElutalt = new QRadioButton(QStringLiteral("Elutalt"), rowDirections);
    rgBontSorTipus = new QButtonGroup(this);
    rgBontSorTipus->setObjectName(QStringLiteral("rgBontSorTipus"));
    rgBontSorTipus->addButton(rbBontSorBeerkezett, 0);
    rgBontSorTipus->addButton(rbBontSorElutalt, 1);
    auto *rowDirectionLayout = new QHBoxLayout(rowDirections);
    rowDirectionLayout->addWidget(rbBontSorBeerkezett);
    rowDirectionLayout->addWidget(rbBontSorElutalt);
    auto *form = new QGridLayout(editor);
    form->addWidget(MakeLabel(editor, "Dátum:"), 0, 0);
    form->addWidget(datBontSorDatum, 0, 1);
    form->addWidget(MakeLabel(editor, "Partner:"), 0, 2);
    form->addWidget(txtBontSorPartnernev, 0, 3);
    form->addWidget(btnBontSorPartner, 0, 4);
    form->addWidget(MakeLabel(editor, "Albetét:"), 0, 5);
    form->addWidget(txtBontSorAlbetetNev, 0, 6);
    form->addWidget(btnBontSorAlbetet, 0, 7);
    form->addWidget(MakeLabel(editor, "Jogcím:"), 1, 0);
    form->addWidget(cbxBontSorJogcim, 1, 1, 1, 3);
    form->addWidget(MakeLabel(editor, "Összeg:"), 1, 5);
    form->addWidget(txtBontSorOsszeg, 1, 6);
    form->addWidget(MakeLabel(editor, "Bankszlsz:"), 2, 0);
    form->addWidget(txtBontSorBankszlsz, 2, 1, 1, 3);
    form->addWidget(rowDirections, 2, 5, 1, 3);
    form->addWidget(MakeLabel(editor, "Megjegyzés:"), 3, 0);
    form->addWidget(txtBontSorMegjegyzes, 3, 1, 1, 3);
    form->addWidget(MakeLabel(editor, "Tranzakció:"), 3, 5);
    form->addWidget(txtBontSorSzoveg, 3, 6, 1, 2);
    return editor;
}

// The buttons that act on one split row; the save and cancel buttons stand in the footer.
QHBoxLayout *TfrmBankTetelBont::buildRowButtons()
{
    btnUjSor = MakeButton(this, "btnUjSor", "Rögzítés új tételként");
    btnProdMod = MakeButton(this, "btnProdMod", "Aktuális sor felülírása");
    btnUrit = MakeButton(this, "btnUrit", "Mezők kiűrítése");
    btnDelete = MakeButton(this, "btnDelete", "Tételsor törlése");
    btnSablonRogzit = MakeButton(this, "btnSablonRogzit", "Rögzítés partnerhez");
    btnRogzit = MakeButton(this, "btnRogzit", "Rögzít");
    btnMegse = MakeButton(this, "btnMegse", "Mégse");
    auto *rowButtons = new QHBoxLayout;
    for (QPushButton *button : {btnUjSor, btnProdMod, btnUrit, btnDelete, btnSablonRogzit})
        rowButtons->addWidget(button);
    return rowButtons;
}

// The grid of the split rows.
void TfrmBankTetelBont::buildSplitGrid()
{
    // The 13 columns follow the order of the cells refreshRows writes; columns 1, 3 and 5 hold the
    // ids.
    mtBanktetbont = new QStandardItemModel(0, 13, this);
    mtBanktetbont->setHorizontalHeaderLabels(
        {QStringLiteral("Dátum"), QStringLiteral("partnerid"), QStringLiteral("Partner"), QStringLiteral("albetetid"),
         QStringLiteral("Albetét"), QStringLiteral("jogcimid"), QStringLiteral("Jogcím"), QStringLiteral("Összeg"),
         QStringLiteral("Irány"), QStringLiteral("Érték"), QStringLiteral("Megjegyzés"), QStringLiteral("Tranzakció"),
         QStringLiteral("Bankszlsz")});
    dbgBontas = MakeRowGrid(this, "dbgBontas", mtBanktetbont);
    for (int idColumn : {1, 3, 5}) // the identifiers stay with the rows, out of sight
        dbgBontas->setColumnHidden(idColumn, true);
}

// The split total, the difference and the save and cancel buttons.
QHBoxLayout *TfrmBankTetelBont::buildFooter()
{
    txtRogzitOsszesen = MakeEdit(this, "txtRogzitOsszesen", true);
    txtKulonbseg = MakeEdit(this, "txtKulonbseg", true);
    auto *footer = new QHBoxLayout;
    footer->addWidget(MakeLabel(this, "Bontott érték összesen:"));
    footer->addWidget(txtRogzitOsszesen);
    footer->addWidget(MakeLabel(this, "Különbség:"));
    footer->addWidget(txtKulonbseg);
    footer->addStretch();
    footer->addWidget(btnRogzit);
    footer->addWidget(btnMegse);
    return footer;
}

// The buttons and the grid.
void TfrmBankTetelBont::connectControls()
{
    connect(btnUjSor, &QPushButton::clicked, this, [this] { btnUjSorClick(true); });
    connect(btnProdMod, &QPushButton::clicked, this, [this] { btnUjSorClick(false); });
    connect(btnUrit, &QPushButton::clicked, this, &TfrmBankTetelBont::btnUritClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmBankTetelBont::btnDeleteClick);
    connect(btnSablonRogzit, &QPushButton::clicked, this, &TfrmBankTetelBont::btnSablonRogzitClick);
    connect(btnRogzit, &QPushButton::clicked, this, &TfrmBankTetelBont::btnRogzitClick);
    connect(btnMegse, &QPushButton::clicked, this, [this] { done(2); });
    connect(original->btnSorMasol, &QPushButton::clicked, this, &TfrmBankTetelBont::btnSorMasolClick);
    connect(btnBontSorPartner, &QPushButton::clicked, this, &TfrmBankTetelBont::pickPartner);
    connect(btnBontSorAlbetet, &QPushButton::clicked, this, &TfrmBankTetelBont::pickUnit);
    // Moving the current grid row loads that row into the editor; refreshRows blocks this signal
    // while it rebuilds, so a rebuild never overwrites the editor.
    connect(dbgBontas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &index) { rowToEditor(index.row()); });
}

// Needed before the dialog is used: m_item feeds the totals, the copy button and the accept check.
// Any earlier rows are dropped.
void TfrmBankTetelBont::setItem(const StatementItem &item, const QList<SplitTitle> &titles)
{
    m_item = item;
    original->showItem(item);
    // The editor starts in the item's direction: sign 1 is received (button 0), any other sign is
    // sent (button 1).
    const int direction = item.sign == 1 ? 0 : 1;
    rgBontSorTipus->button(direction)->setChecked(true);
    cbxBontSorJogcim->clear();
    // The first entry is an empty title with data -1, the fallback for rows and partners whose
    // title is not in the list.
    cbxBontSorJogcim->addItem(QString(), -1);
    for (const SplitTitle &title : titles)
        cbxBontSorJogcim->addItem(title.second, title.first);
    datBontSorDatum->setDate(item.date);
    m_rows.clear();
    refreshRows(-1);
    // Clearing the editor last keeps the date and direction just set, since btnUritClick does not
    // touch them.
    btnUritClick();
}

int TfrmBankTetelBont::currentRow() const
{
    // -1 when no grid row is current or the index lies past m_rows, so callers need only test for
    // a negative value.
    const int row = dbgBontas->currentIndex().row();
    return row >= 0 && row < m_rows.size() ? row : -1;
}

SplitRow TfrmBankTetelBont::rowOfEditor() const
{
    SplitRow row;
    row.date = datBontSorDatum->date();
    row.partnerId = IdOf(txtBontSorPartnerid);
    row.partnerName = txtBontSorPartnernev->text();
    row.unitId = IdOf(txtBontSorAlbetetid);
    row.unitName = txtBontSorAlbetetNev->text();
    // titleId is -1 when the combo has no entry; only an id above 0 brings a name, so the empty
    // entry gives none.
    row.titleId = cbxBontSorJogcim->currentIndex() >= 0 ? cbxBontSorJogcim->currentData().toLongLong() : -1;
    row.titleName = row.titleId > 0 ? cbxBontSorJogcim->currentText() : QString();
    row.text = txtBontSorSzoveg->text();
    row.remark = txtBontSorMegjegyzes->text();
    // An unreadable amount gives a default Decimal instead of refusing the row.
    row.amount = NumberBoxValue(txtBontSorOsszeg).value_or(Decimal());
    row.counterAccount = AccountOf(txtBontSorBankszlsz);
    // Only Elutalt (id 1) gives -1; Beérkezett, or no button checked, gives 1. With an amount of
    // 1500 sent, signedAmount is -1500.
    row.sign = rgBontSorTipus->checkedId() == 1 ? -1 : 1;
    row.signedAmount = row.amount * Decimal(row.sign);
    return row;
}

void TfrmBankTetelBont::rowToEditor(int index)
{
    // Out-of-range indexes, such as -1 when the current row is cleared, leave the editor
    // untouched.
    if (index < 0 || index >= m_rows.size())
        return;
    const SplitRow &row = m_rows[index];
    datBontSorDatum->setDate(row.date);
    txtBontSorPartnerid->setText(QString::number(row.partnerId));
    txtBontSorPartnernev->setText(row.partnerName);
    const int title = cbxBontSorJogcim->findData(row.titleId);
    // A title missing from the combo falls back to the empty entry at index 0.
    cbxBontSorJogcim->setCurrentIndex(title >= 0 ? title : 0);
    txtBontSorSzoveg->setText(row.text);
    txtBontSorMegjegyzes->setText(row.remark);
    // The amount is written with two decimals.
    txtBontSorOsszeg->setText(row.amount.toString(2));
    ShowAccount(txtBontSorBankszlsz, row.counterAccount);
    txtBontSorAlbetetid->setText(QString::number(row.unitId));
    txtBontSorAlbetetNev->setText(row.unitName);
    // Any sign below 1 checks Elutalt.
    rgBontSorTipus->button(row.sign < 1 ? 1 : 0)->setChecked(true);
}

void TfrmBankTetelBont::refreshRows(int current)
{
    // Without the blocker, clearing and refilling the model and selecting a row would fire
    // currentRowChanged and reload the editor.
    const QSignalBlocker blocker(dbgBontas->selectionModel());
    // The grid is rebuilt from scratch on each call, so m_rows and the grid never drift apart.
    mtBanktetbont->setRowCount(0);
    for (const SplitRow &row : m_rows) {
        QList<QStandardItem *> cells;
        for (const QString &text :
             {DateText(row.date), QString::number(row.partnerId), row.partnerName, QString::number(row.unitId), row.unitName,
              QString::number(row.titleId), row.titleName, MoneyText(row.amount), QString::number(row.sign),
              MoneyText(row.signedAmount), row.remark, row.text, row.counterAccount})
            cells << new QStandardItem(text);
        mtBanktetbont->appendRow(cells);
    }
    // An index out of range leaves no row selected, e.g. the -1 from setItem or the -1 left after
    // deleting the only row.
    if (current >= 0 && current < m_rows.size())
        dbgBontas->selectRow(current);
    updateTotals();
}

void TfrmBankTetelBont::updateTotals()
{
    // The split total and the difference from the item's amount come from every row; they are
    // refreshed on each rebuild.
    const Totals totals = SingleTotals(m_item.amount, m_rows);
    txtRogzitOsszesen->setText(MoneyText(totals.split));
    txtKulonbseg->setText(MoneyText(totals.difference));
}

void TfrmBankTetelBont::btnUjSorClick(bool append)
{
    int index = currentRow();
    // Overwriting needs a selected row; without one the click does nothing.
    if (!append && index < 0)
        return;
    const SplitRow row = rowOfEditor();
    if (append) {
        m_rows << row;
        // The appended row becomes the selected one.
        index = int(m_rows.size()) - 1;
    } else {
        m_rows[index] = row;
    }
    refreshRows(index);
    // The editor is cleared after each store, so the next row starts from the fields btnUritClick
    // keeps.
    btnUritClick();
}

void TfrmBankTetelBont::btnUritClick()
{
    // Date, unit, title and direction are kept on purpose for the next row; the partner id is
    // emptied, so IdOf then reads -1. The amount is set to "0".
    txtBontSorPartnernev->clear();
    txtBontSorPartnerid->clear();
    txtBontSorSzoveg->clear();
    txtBontSorMegjegyzes->clear();
    txtBontSorOsszeg->setText(QStringLiteral("0"));
    txtBontSorBankszlsz->clear();
}

void TfrmBankTetelBont::btnDeleteClick()
{
    const int index = currentRow();
    // Without a current row no question is asked.
    if (index < 0 || !AskYesNo(kDeleteRowQuestion))
        return;
    m_rows.removeAt(index);
    // The selection moves to the row that took the deleted one's place, or to the new last row:
    // deleting index 2 of 3 rows gives min(2, 1) = 1.
    refreshRows(qMin(index, int(m_rows.size()) - 1));
}

// Copies the original item into the editor but not its amount, which keeps what was typed.
void TfrmBankTetelBont::btnSorMasolClick()
{
    datBontSorDatum->setDate(m_item.date);
    txtBontSorPartnernev->setText(m_item.partnerName);
    txtBontSorPartnerid->setText(QString::number(m_item.partnerId));
    const int title = cbxBontSorJogcim->findData(m_item.titleId);
    cbxBontSorJogcim->setCurrentIndex(title >= 0 ? title : 0);
    ShowAccount(txtBontSorBankszlsz, m_item.counterAccount);
    txtBontSorMegjegyzes->setText(m_item.remark);
    txtBontSorSzoveg->setText(m_item.text);
    txtBontSorAlbetetNev->setText(m_item.unitName);
    txtBontSorAlbetetid->setText(QString::number(m_item.unitId));
    rgBontSorTipus->button(m_item.sign == 1 ? 0 : 1)->setChecked(true);
}

void TfrmBankTetelBont::btnSablonRogzitClick()
{
    RunGuarded([&] {
        // TeachPartner gets the editor's row and the amount box's raw text; an empty answer shows
        // nothing.
        const QString message = TeachPartner(m_context.estate(), rowOfEditor(), txtBontSorOsszeg->text());
        if (!message.isEmpty())
            ShowPlainMessage(message);
    });
}

void TfrmBankTetelBont::btnRogzitClick()
{
    // An empty message means the rows are acceptable.
    const QString message = SingleAcceptMessage(m_item.amount, m_rows);
    if (!message.isEmpty()) {
        ShowPlainMessage(message);
        return;
    }
    done(1);
}

void TfrmBankTetelBont::pickPartner()
{
    if (const std::optional<PickedPartner> partner = ShowPartnerPicker(m_context, this)) {
        txtBontSorPartnernev->setText(partner->name);
        txtBontSorPartnerid->setText(QString::number(partner->id));
        // The partner's own title is selected when it is in the list; a partner without one, or
        // with an unlisted one, gets the empty entry.
        const int index = cbxBontSorJogcim->findData(partner->titleId.value_or(-1));
        cbxBontSorJogcim->setCurrentIndex(index >= 0 ? index : 0);
    }
}

void TfrmBankTetelBont::pickUnit()
{
    // A cancelled picker leaves the unit boxes as they were.
    if (const std::optional<PickedUnit> unit = ShowUnitPicker(m_context, this)) {
        txtBontSorAlbetetNev->setText(unit->name);
        txtBontSorAlbetetid->setText(QString::number(unit->id));
    }
}
