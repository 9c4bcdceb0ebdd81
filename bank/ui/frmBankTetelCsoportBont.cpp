/*
 * Splits one statement item over the owners. setItem must run before exec: it stores the item,
 * fills the title list and loads one row per owner for the item's date, with the date signal
 * blocked. m_rows holds the data. The grid model is rebuilt from it by refreshRows or patched row
 * by row by showRow, and m_refreshing keeps those writes from coming back through amountEdited.
 * Amounts reach m_rows by typing in the grid, by pasting, or through the unit dialog. Each change
 * updates the footer totals. Accepting copies the shared editor fields into every row and then
 * checks the split against the item's amount.
 */
#include "bank/ui/frmBankTetelCsoportBont.h"

#include "bank/CashJournal.h"
#include "core/text/NumberText.h"
#include "bank/ui/frmAlbetetBontas.h"
#include "core/text/DateText.h"
#include "core/platform/MessageBoxes.h"
#include "core/lists/SpreadsheetFiles.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/ShadingDelegate.h"
#include "core/ui/WindowParts.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

using namespace itemsplit;

namespace {

// Column indexes of the grid model. Only kAmount is editable, and paste and amount edits act only
// on that column.
enum Column { kNumber = 0, kPartner = 1, kUnit = 2, kAmount = 3 };

QString AmountCell(const Decimal &amount)
{
    // A zero amount shows as an empty cell, so rows that got nothing stay blank instead of showing
    // a zero sum.
    return amount.isZero() ? QString() : WholeAmountText(amount) + QStringLiteral(" Ft");
}

} // namespace

TfrmBankTetelCsoportBont::TfrmBankTetelCsoportBont(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmBankTetelCsoportBont"));
    setWindowTitle(kGroupCaption);
    // The default opener hands the file to the desktop. The member is public and may be replaced;
    // btnExcelClick treats an empty function the same as a false result.
    openDocument = [](const QString &fileName) { return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)); };

    original = new SplitItemPanel(this);

    auto *editor = new QGroupBox(QStringLiteral("Adatok bontása"), this);
    datBontSorDatum = MakeDateBox(editor, "datBontSorDatum");
    cbxBontSorJogcim = new QComboBox(editor);
    cbxBontSorJogcim->setObjectName(QStringLiteral("cbxBontSorJogcim"));
    txtBontSorMegjegyzes = MakeEdit(editor, "txtBontSorMegjegyzes");
    txtBontSorSzoveg = MakeEdit(editor, "txtBontSorSzoveg");
    auto *form = new QGridLayout(editor);
    form->addWidget(MakeLabel(editor, "Dátum:"), 0, 0);
    form->addWidget(datBontSorDatum, 0, 1);
    form->addWidget(MakeLabel(editor, "Jogcím:"), 0, 2);
    form->addWidget(cbxBontSorJogcim, 0, 3);
    form->addWidget(MakeLabel(editor, "Megjegyzés:"), 1, 0);
    form->addWidget(txtBontSorMegjegyzes, 1, 1);
    form->addWidget(MakeLabel(editor, "Tranzakció:"), 1, 2);
    form->addWidget(txtBontSorSzoveg, 1, 3);

    suiButton2 = MakeButton(this, "suiButton2", "Módosítás");
    btnExcel = MakeButton(this, "btnExcel", "Excel");
    btnLeosztas = MakeButton(this, "btnLeosztas", "Rögzít");
    btnExit = MakeButton(this, "btnExit", "Kilép");

    // Four columns, in the order of the Column enum.
    mtBanktetbont = new QStandardItemModel(0, 4, this);
    mtBanktetbont->setHorizontalHeaderLabels(
        {QStringLiteral("#"), QStringLiteral("Partner (tulajdonos)"), QStringLiteral("Albetét"), QStringLiteral("Összeg")});
    dbgBontas = MakeRowGrid(this, "dbgBontas", mtBanktetbont);
    dbgBontas->setItemDelegate(new ShadingDelegate(GridShading::kListStep, dbgBontas));
    // Single cells are selectable, so an amount cell can be current, which Paste requires. Any key
    // press starts an edit, so amounts can be typed straight in.
    dbgBontas->setSelectionBehavior(QAbstractItemView::SelectItems);
    dbgBontas->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    dbgBontas->setColumnWidth(kNumber, 40);
    dbgBontas->setColumnWidth(kPartner, 280);
    dbgBontas->setColumnWidth(kUnit, 180);
    dbgBontas->setColumnWidth(kAmount, 120);
    // The grid's copy and paste keys go to CopyList and Paste.
    AttachCopyPaste(dbgBontas, [this] { CopyList(); }, [this] { Paste(); });

    txtRogzitOsszesen = MakeEdit(this, "txtRogzitOsszesen", true);
    txtKulonbseg = MakeEdit(this, "txtKulonbseg", true);
    auto *footer = new QHBoxLayout;
    footer->addWidget(MakeLabel(this, "Bontott érték összesen:"));
    footer->addWidget(txtRogzitOsszesen);
    footer->addWidget(MakeLabel(this, "Különbség:"));
    footer->addWidget(txtKulonbseg);
    footer->addStretch();
    for (QPushButton *button : {suiButton2, btnExcel, btnLeosztas, btnExit})
        footer->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(original);
    layout->addWidget(editor);
    layout->addWidget(dbgBontas, 1);
    layout->addLayout(footer);

    connect(original->btnSorMasol, &QPushButton::clicked, this, &TfrmBankTetelCsoportBont::btnSorMasolClick);
    connect(suiButton2, &QPushButton::clicked, this, &TfrmBankTetelCsoportBont::suiButton2Click);
    connect(btnExcel, &QPushButton::clicked, this, &TfrmBankTetelCsoportBont::btnExcelClick);
    connect(btnLeosztas, &QPushButton::clicked, this, &TfrmBankTetelCsoportBont::btnLeosztasClick);
    // Kilép ends the dialog with 2. The statement window goes on only on 1, so this counts as
    // cancel.
    connect(btnExit, &QPushButton::clicked, this, [this] { done(2); });
    // Every model change comes here, including the ones refreshRows and showRow make themselves.
    // That is why amountEdited checks m_refreshing.
    connect(mtBanktetbont, &QStandardItemModel::itemChanged, this, &TfrmBankTetelCsoportBont::amountEdited);
    // A new split date re-derives each row's unit for that day, run through RunGuarded. The grid
    // is then rebuilt whatever came of it.
    connect(datBontSorDatum, &QDateEdit::dateChanged, this, [this](const QDate &day) {
        RunGuarded([&] {
            RederiveUnits(m_context.estate(), day, m_rows);
        });
        refreshRows();
    });
    FitWindow(this, QSize(900, 640));
}

void TfrmBankTetelCsoportBont::setItem(const StatementItem &item, const QList<SplitTitle> &titles)
{
    m_item = item;
    original->showItem(item);
    cbxBontSorJogcim->clear();
    // The first entry is empty, with data -1. It is the fallback when the item's title is not
    // among the offered titles.
    cbxBontSorJogcim->addItem(QString(), -1);
    for (const SplitTitle &title : titles)
        cbxBontSorJogcim->addItem(title.second, title.first);
    const int title = cbxBontSorJogcim->findData(item.titleId);
    cbxBontSorJogcim->setCurrentIndex(title >= 0 ? title : 0);
    txtBontSorMegjegyzes->clear();
    txtBontSorSzoveg->setText(item.text);
    {
        // Blocked so that setting the item's date does not re-derive units on the previous item's
        // rows. The rows are loaded fresh for that date just below.
        const QSignalBlocker blocker(datBontSorDatum);
        datBontSorDatum->setDate(item.date);
    }
    // Cleared first, so that if the load inside RunGuarded fails, the list is empty instead of
    // holding the previous item's rows.
    m_rows.clear();
    RunGuarded([&] {
        // Only a sign of exactly 1 counts as incoming; every other value loads the rows as
        // outgoing (-1).
        m_rows = LoadOwnerRows(m_context.estate(), item.date, item.sign == 1 ? 1 : -1);
    });
    refreshRows();
    if (!m_rows.isEmpty())
        dbgBontas->setCurrentIndex(mtBanktetbont->index(0, kAmount));
}

int TfrmBankTetelCsoportBont::currentRow() const
{
    const int row = dbgBontas->currentIndex().row();
    // Returns -1 when nothing is current or when the model row has no matching entry in m_rows.
    return row >= 0 && row < m_rows.size() ? row : -1;
}

void TfrmBankTetelCsoportBont::refreshRows()
{
    m_refreshing = true;
    // The current cell is remembered by position and restored below only if its row still exists
    // after the rebuild.
    const QModelIndex current = dbgBontas->currentIndex();
    mtBanktetbont->setRowCount(0);
    for (const SplitRow &row : m_rows) {
        QList<QStandardItem *> cells = {new QStandardItem(QString::number(row.number)), new QStandardItem(row.partnerName),
                                        new QStandardItem(row.unitName), new QStandardItem(AmountCell(row.amount))};
        // The number, partner and unit cells are made read-only.
        for (int c = kNumber; c < kAmount; ++c)
            cells[c]->setFlags(cells[c]->flags() & ~Qt::ItemIsEditable);
        cells[kAmount]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        mtBanktetbont->appendRow(cells);
    }
    if (current.isValid() && current.row() < m_rows.size())
        dbgBontas->setCurrentIndex(mtBanktetbont->index(current.row(), current.column()));
    m_refreshing = false;
    updateTotals();
}

// Updates only the unit and amount cells of one row, so the current cell and the scroll position
// stay. The index must be valid in both the model and m_rows.
void TfrmBankTetelCsoportBont::showRow(int index)
{
    m_refreshing = true;
    mtBanktetbont->item(index, kUnit)->setText(m_rows[index].unitName);
    mtBanktetbont->item(index, kAmount)->setText(AmountCell(m_rows[index].amount));
    m_refreshing = false;
}

void TfrmBankTetelCsoportBont::amountEdited(QStandardItem *cell)
{
    // Guards against the change the refresh itself makes.
    if (m_refreshing || cell->column() != kAmount || cell->row() >= m_rows.size())
        return;
    SplitRow &row = m_rows[cell->row()];
    // The typed text is parsed, and the signed amount follows the row's sign. For example, 12000
    // on a row with sign -1 gives -12000. showRow then rewrites the cell in the AmountCell form,
    // so a zero becomes empty.
    row.amount = ReadWholeAmount(cell->text());
    row.signedAmount = row.amount * Decimal(row.sign);
    showRow(cell->row());
    updateTotals();
}

Totals TfrmBankTetelCsoportBont::totals() const
{
    // Split sum and difference come from GroupTotals, measured against the amount of the item
    // handed to setItem.
    return GroupTotals(m_item.amount, m_rows);
}

void TfrmBankTetelCsoportBont::updateTotals()
{
    const Totals sums = totals();
    txtRogzitOsszesen->setText(WholeAmountText(sums.split) + QStringLiteral(" Ft"));
    txtKulonbseg->setText(WholeAmountText(sums.difference) + QStringLiteral(" Ft"));
}

void TfrmBankTetelCsoportBont::btnSorMasolClick()
{
    // Copies the item's date, title, remark and text into the shared editor. No signal blocker is
    // used here, so a changed date also re-derives every row's unit.
    datBontSorDatum->setDate(m_item.date);
    const int title = cbxBontSorJogcim->findData(m_item.titleId);
    cbxBontSorJogcim->setCurrentIndex(title >= 0 ? title : 0);
    txtBontSorMegjegyzes->setText(m_item.remark);
    txtBontSorSzoveg->setText(m_item.text);
}

void TfrmBankTetelCsoportBont::Paste()
{
    const int row = currentRow();
    // Paste needs an amount cell in an existing row. PasteAmounts then fills m_rows from that row
    // on, and the grid is rebuilt from the list.
    if (row < 0 || dbgBontas->currentIndex().column() != kAmount)
        return;
    PasteAmounts(m_rows, row, QGuiApplication::clipboard()->text());
    refreshRows();
}

void TfrmBankTetelCsoportBont::CopyList()
{
    QGuiApplication::clipboard()->setText(GroupListText(datBontSorDatum->date(), m_rows));
}

QString TfrmBankTetelCsoportBont::btnExcelClick()
{
    // The file gets a new name in exportFolder, or in the user's spreadsheet folder when
    // exportFolder is empty.
    const QString fileName = NewSpreadsheetFile(SpreadsheetFolder(exportFolder), QStringLiteral("Csoportos_bontas"));
    QString error;
    // A write failure shows the error and returns "" because no file was made.
    if (!WriteGroupListXlsx(fileName, datBontSorDatum->date(), m_rows, &error)) {
        ShowError(error);
        return {};
    }
    // If the file cannot be opened, the user gets a message naming it, and the name is still
    // returned because the file exists. Only a file that was opened also puts the list on the
    // clipboard.
    if (!openDocument || !openDocument(fileName)) {
        ShowError(SpreadsheetNotOpenedMessage(fileName));
        return fileName;
    }
    CopyList();
    return fileName;
}

void TfrmBankTetelCsoportBont::suiButton2Click()
{
    const int index = currentRow();
    if (index < 0)
        return;
    SplitRow &row = m_rows[index];
    // The unit dialog opens filled with the current row and the shared editor's date, title,
    // transaction and remark. Nothing is written back unless it returns 1.
    TfrmAlbetetBontas dialog(m_context, this);
    dialog.lblTulajdonos->setText(row.partnerName);
    dialog.lblDatum->setText(DateText(datBontSorDatum->date()));
    dialog.lblJogcim->setText(cbxBontSorJogcim->currentText());
    dialog.lblTranzakcio->setText(txtBontSorSzoveg->text());
    dialog.lblMegjegyzes->setText(txtBontSorMegjegyzes->text());
    dialog.txtAlbetetNev->setText(row.unitName);
    dialog.txtAlbetetid->setText(QString::number(row.unitId));
    dialog.txtOsszeg->setText(row.amount.isZero() ? QString() : WholeAmountText(row.amount));
    if (dialog.exec() != 1)
        return;
    // An empty unit id box becomes -1. The amount is parsed again and the signed amount recomputed
    // from the row's sign.
    row.unitId = dialog.txtAlbetetid->text().isEmpty() ? -1 : dialog.txtAlbetetid->text().toLongLong();
    row.unitName = dialog.txtAlbetetNev->text();
    row.amount = ReadWholeAmount(dialog.txtOsszeg->text());
    row.signedAmount = row.amount * Decimal(row.sign);
    showRow(index);
    updateTotals();
}

void TfrmBankTetelCsoportBont::btnLeosztasClick()
{
    // The shared editor fields are written into every row before the check. If the check refuses,
    // the rows still carry these fields. The empty title entry (index 0) gives title id -1.
    GroupEditor editor;
    editor.date = datBontSorDatum->date();
    editor.titleId = cbxBontSorJogcim->currentIndex() > 0 ? cbxBontSorJogcim->currentData().toLongLong() : -1;
    editor.titleName = cbxBontSorJogcim->currentText();
    editor.text = txtBontSorSzoveg->text();
    editor.remark = txtBontSorMegjegyzes->text();
    editor.sign = m_item.sign == 1 ? 1 : -1;
    ApplyEditor(editor, m_rows);
    // Only Accept, or AskFar answered yes, ends the dialog with 1. The other outcomes keep it open
    // so the amounts can be corrected.
    switch (CheckGroupSplit(m_item.amount, m_rows).outcome) {
    case GroupCheck::ZeroItem: ShowWarning(kZeroItem); return;
    case GroupCheck::OverDistributed: ShowError(kOverDistributed); return;
    case GroupCheck::AskFar:
        if (!AskYesNo(kFarFromItem))
            return;
        break;
    case GroupCheck::Accept: break;
    }
    done(1);
}

