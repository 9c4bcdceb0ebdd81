/*
 * Maintains the money accounts in a list window built on ListMaintenanceWindow, with
 * TfrmUjPenzeszkoz as the one record dialog for both new and changed accounts. The base window's
 * add, change and remove hooks run btnUjTetelClick, btnModTetelClick and btnTetelTorolClick, and
 * these call refresh after a write so the grid shows the stored rows. The record dialog's two
 * Rögzít buttons pass 1 and 4 to CloseSaved. The callers treat 4 as save-and-continue and open the
 * dialog again, either for another new account or for the next row. Closing the window shows the
 * warning text from CashDeskWarning when that text is not empty.
 */
#include "bank/ui/frmPenzeszkozok.h"
#include "core/text/NumberText.h"

#include "core/platform/ParameterFile.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/SavingDialog.h"
#include "core/ui/WindowParts.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kAccountsShadingStep = 4;

} // namespace

TfrmUjPenzeszkoz::TfrmUjPenzeszkoz(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUjPenzeszkoz"));
    txtNev = MakeEdit(this, "txtNev");
    SetMaxCharacters(txtNev, 32);
    txtSzla = MakeEdit(this, "txtSzla");
    SetMaxCharacters(txtSzla, 32);
    txtAzon = MakeEdit(this, "txtAzon");
    SetMaxCharacters(txtAzon, 12);
    txtNyitoEgy = MakeEdit(this, "txtNyitoEgy");
    cbxTipus = new QComboBox(this);
    cbxTipus->setObjectName(QStringLiteral("cbxTipus"));
    // The kind box is display only: setInput puts exactly one item in it, and input() does not
    // read it.
    cbxTipus->setEnabled(false);
    btnOK = MakeButton(this, "btnOK", "Rögzít");
    btnOK->setDefault(true);
    btnOKNext = MakeButton(this, "btnOKNext", "Rögzít");
    btnCancel = MakeButton(this, "btnCancel", "Mégse");
    btnPrev = MakeButton(this, "btnPrev", "<");
    btnNext = MakeButton(this, "btnNext", ">");
    // The stepping buttons are hidden and have no connections here.
    btnPrev->hide();
    btnNext->hide();

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Megnevezés:"), txtNev);
    form->addRow(QStringLiteral("Számlaszám:"), txtSzla);
    form->addRow(QStringLiteral("Azonosító:"), txtAzon);
    form->addRow(QStringLiteral("Tipus:"), cbxTipus);
    form->addRow(QStringLiteral("Nyitó egyenleg:"), txtNyitoEgy);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnPrev, btnNext})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton *b : {btnOK, btnOKNext, btnCancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // The first Rögzít closes with 1 and the second with 4, the value the add and change loops
    // test to keep going.
    connect(btnOK, &QPushButton::clicked, this, [this] { save(1); });
    connect(btnOKNext, &QPushButton::clicked, this, [this] { save(4); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmUjPenzeszkoz::setMode(int tag)
{
    setProperty("Tag", tag);
    setWindowTitle(tag == 1 ? QStringLiteral("Pénzeszköz létrehozása") : QStringLiteral("Pénzeszköz módosítása"));
}

void TfrmUjPenzeszkoz::setInput(const MoneyAccountInput &input, const QString &kindName)
{
    txtNev->setText(input.name);
    txtSzla->setText(input.number);
    txtAzon->setText(input.shortId);
    txtNyitoEgy->setText(input.openingText);
    // The previous kind item is removed, so the box never shows more than the one kind passed in.
    cbxTipus->clear();
    cbxTipus->addItem(kindName);
}

MoneyAccountInput TfrmUjPenzeszkoz::input() const
{
    // Only the four text boxes make up the input; the kind is not part of it.
    return {txtNev->text(), txtSzla->text(), txtAzon->text(), txtNyitoEgy->text()};
}

// Validates before closing; a fault keeps the dialog open, shows its message and focuses its box.
void TfrmUjPenzeszkoz::save(int result)
{
    const auto fault = CheckMoneyAccount(input());
    if (fault) {
        ShowError(fault->message);
        // The fault's field picks the box: "name" gives txtNev, "number" gives txtSzla, and any
        // other field gives the opening balance box.
        QLineEdit *field = fault->field == QLatin1String("name") ? txtNev : fault->field == QLatin1String("number") ? txtSzla : txtNyitoEgy;
        field->setFocus();
        return;
    }
    CloseSaved(*this, result);
}

TfrmPenzeszkozok::TfrmPenzeszkozok(const WindowContext &context, QWidget *parent)
    : ListMaintenanceWindow({.objectName = "frmPenzeszkozok",
                             .title = QStringLiteral("Pénzeszközök karbantartása"),
                             .size = QSize(760, 420),
                             .shadingStep = kAccountsShadingStep,
                             .pickerButtons = true,
                             .enterChanges = true,
                             .insertDeletesKeys = true},
                            parent),
      m_context(context)
{
    // These names point at widgets owned by the base window.
    suiDBGrid1 = grid();
    Panel2 = countLine();
    btnUjTetel = addButton();
    btnModTetel = changeButton();
    btnTetelTorol = removeButton();
    suiButton1 = exitButton();
    btnKeresOK = pickerOkButton();
    btnKeresCancel = pickerCancelButton();
    // One record dialog, parented to the window, serves both add and change.
    dialog = new TfrmUjPenzeszkoz(this);
}

void TfrmPenzeszkozok::refresh(qint64 select)
{
    // With no id given, the account in the current row stays selected; if it is gone, for example
    // after a delete, the first row is shown instead.
    if (select < 0 && currentRow() >= 0 && currentRow() < m_accounts.size())
        select = m_accounts[currentRow()].id;
    if (!RunGuarded([&] {
        m_accounts = ListMoneyAccounts(m_context.estate(), m_context.params().commonDbName);
    }))
        m_accounts.clear();
    rows->clear();
    rows->setHorizontalHeaderLabels({QStringLiteral("Megnevezés"), QStringLiteral("Számlaszám"), QStringLiteral("Típus"),
                                     QStringLiteral("Kód"), QStringLiteral("Nyitó egyenleg")});
    // at is -1 only for an empty list; otherwise it is the matching row or 0.
    int at = m_accounts.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_accounts.size(); ++i) {
        const MoneyAccount &a = m_accounts[i];
        auto *opening = new QStandardItem(MoneyText(a.opening));
        opening->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rows->appendRow({new QStandardItem(a.name), new QStandardItem(a.number), new QStandardItem(a.kindName),
                         new QStandardItem(a.shortId), opening});
        if (a.id == select)
            at = i;
    }
    SetColumnWidths(suiDBGrid1, {160, 200, 70, 50, 110});
    FitWindowToGrid(this, suiDBGrid1, 760);
    listShown(at, QStringLiteral(" Összesen: %1 tétel").arg(m_accounts.size()));
}

void TfrmPenzeszkozok::btnUjTetelClick()
{
    // result starts at 4 so the loop runs at least once; each pass proposes a fresh id from
    // NextAccountId and an opening balance text of "0".
    int result = 4;
    while (result == 4) {
        dialog->setMode(1);
        QString kind = QStringLiteral("Bank");
        const QString proposed = NextAccountId(m_context.estate());
        dialog->setInput({QString(), QString(), proposed, QStringLiteral("0")}, kind);
        dialog->btnOKNext->setEnabled(true);
        qint64 id = -1;
        // The callback inserts with the proposed id and keeps the returned id so that refresh
        // selects the new account.
        result = ExecSaving(*dialog, [&](int) {
            id = InsertMoneyAccount(m_context.estate(), dialog->input(), proposed);
            return true;
        });
        // Any result other than 1 or 4 leaves without a refresh, so a cancelled dialog changes
        // nothing in the grid.
        if (result != 1 && result != 4)
            return;
        refresh(id);
    }
}

void TfrmPenzeszkozok::btnModTetelClick()
{
    int result = 4;
    while (result == 4) {
        // The row is read again on each pass, because the previous pass's refresh moved the cursor
        // to the next account.
        const int row = currentRow();
        if (row < 0 || row >= m_accounts.size())
            return;
        const MoneyAccount account = m_accounts[row];
        dialog->setMode(0);
        dialog->setInput({account.name, account.number, account.shortId, account.opening.toString()}, account.kindName);
        // Save-and-continue is offered only when a row follows the edited one.
        dialog->btnOKNext->setEnabled(row < m_accounts.size() - 1);
        result = ExecSaving(*dialog, [&](int) {
            UpdateMoneyAccount(m_context.estate(), account.id, dialog->input());
            return true;
        });
        if (result != 1 && result != 4)
            return;
        // The argument is read before refresh reloads m_accounts, so row + 1 indexes the old list;
        // btnOKNext, the source of 4, was enabled only when that row existed. With 4 the next
        // account is selected for the next pass, and with 1 the edited account stays selected.
        refresh(result == 4 ? m_accounts[row + 1].id : account.id);
    }
}

void TfrmPenzeszkozok::btnTetelTorolClick()
{
    const int row = currentRow();
    if (row < 0 || row >= m_accounts.size())
        return;
    const qint64 id = m_accounts[row].id;
    bool leftAlone = false;
    // The in-use check and the question run inside RunGuarded, so a failing check or delete is
    // reported there.
    RunGuarded([&] {
        if (MoneyAccountInUse(m_context.estate(), id)) {
            ShowError(QStringLiteral("A pénzeszköz nem törölhető, mivel már van rá hivatkozás!"));
            leftAlone = true;
            return;
        }
        leftAlone = !AskYesNo(QStringLiteral("Biztosan törölni kívánja a pénzeszközt?"));
        if (!leftAlone)
            DeleteMoneyAccount(m_context.estate(), id);
    });
    // refresh is skipped only when the account was in use or the user answered no; a failed delete
    // still reloads the list.
    if (!leftAlone)
        refresh();
}

void TfrmPenzeszkozok::closeEvent(QCloseEvent *event)
{
    // The warning is advice only: a failing check is swallowed and the event is never ignored, so
    // the window always closes.
    try {
        const QString warning = CashDeskWarning(m_context.estate());
        if (!warning.isEmpty())
            ShowWarning(warning);
    } catch (const std::exception &) {
        // Closing goes on whatever the check says.
    }
    QWidget::closeEvent(event);
}
