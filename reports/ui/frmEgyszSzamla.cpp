/*
 * Collects simplified incoming invoices as rows of an in-memory list, m_rows, and posts them
 * together in one call. The editor group fills one BatchRow at a time: btnUjSorClick validates it
 * and then appends or overwrites, and refreshGrid rebuilds the whole grid model and totals from
 * m_rows. Selecting a grid row copies it back into the editor through LoadRowToEditor. The partner
 * tables are opened on first show and closed on close, tracked by m_partnersOpen. Cancel and close
 * ask before discarding unposted rows.
 */
#include "reports/ui/frmEgyszSzamla.h"

#include "bank/PaymentMethods.h"
#include "core/platform/Clock.h"
#include "core/db/SharedDatasets.h"
#include "core/text/DateText.h"
#include "core/platform/MessageBoxes.h"
#include "core/books/VatCodes.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/WindowParts.h"
#include "register/ui/PartnerPicker.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace invoices;

namespace {

// Name of the shared dataset group opened in FormShow and closed in closeEvent.
const QString kPartners = QStringLiteral("qryPartner");

struct GridColumn {
    const char *field;
    const char *caption;
    int width;
};
// Entry order gives the model's column order and must match the item order built in refreshGrid,
// where index 4, the gross value, is right-aligned; width is in pixels.
const GridColumn kGridColumns[] = {{"ebsz", "Számlaszám", 178},          {"partner_nev", "Partner", 258},
                                   {"fizhat", "Fizetési hat.idő", 95},   {"fizmod_nev", "Fizetési mód", 64},
                                   {"brutto", "Bruttó érték", 86},       {"szoveg", "Szöveg", 438}};

} // namespace

TfrmEgyszSzamla::TfrmEgyszSzamla(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmEgyszSzamla"));
    // The window deletes itself after closing, so no caller may use its pointer past close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Egyszerűsített számlafelvitel"));

    btnRogzit = MakeButton(this, "btnRogzit", "Számlák rögzítése");
    btnCancel = MakeButton(this, "btnCancel", "Mégse");
    btnClose = MakeButton(this, "btnClose", "Ablak bezárása");

    auto *editor = new QGroupBox(QStringLiteral("Tételsorok szerkesztése"), this);
    txtPartnernev = MakeEdit(editor, "txtPartnernev");
    // The trailing icon on the partner name opens the partner picker through
    // txtPartnernevButtonClick.
    QAction *pick = txtPartnernev->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                             QLineEdit::TrailingPosition);
    // Hidden holder of the picked partner's id; btnUjSorClick treats empty or non-numeric text as
    // no partner.
    txtPartnerid = MakeEdit(editor, "txtPartnerid");
    txtPartnerid->hide();
    txtEbsz = MakeEdit(editor, "txtEbsz");
    cbxFizmod = new QComboBox(editor);
    cbxFizmod->setObjectName(QStringLiteral("cbxFizmod"));
    txtOsszeg = MakeNumberBox(editor, "txtOsszeg");
    datFizhat = MakeDateBox(editor, "datFizhat");
    cbxAfa = new QComboBox(editor);
    cbxAfa->setObjectName(QStringLiteral("cbxAfa"));
    txtSzoveg = MakeEdit(editor, "txtSzoveg");
    btnUjSor = MakeButton(editor, "btnUjSor", "Rögzítés új tételként");
    btnProdMod = MakeButton(editor, "btnProdMod", "Aktuális sor felülírása");
    btnUrit = MakeButton(editor, "btnUrit", "Mezők kiűrítése");
    btnDelete = MakeButton(editor, "btnDelete", "Tételsor törlése");

    auto *form = new QGridLayout(editor);
    const std::pair<const char *, QWidget *> cells[] = {
        {"Partner:", txtPartnernev},     {"Eredeti bsz:", txtEbsz},          {"Fizetés módja:", cbxFizmod},
        {"Bruttó összeg:", txtOsszeg},   {"Fizetési határidő:", datFizhat}, {"ÁFA %:", cbxAfa},
        {"Szöveg:", txtSzoveg}};
    int row = 0;
    for (const auto &[caption, widget] : cells) {
        form->addWidget(MakeLabel(editor, caption), row, 0);
        form->addWidget(widget, row++, 1);
    }
    auto *editorButtons = new QHBoxLayout;
    for (QPushButton *b : {btnUjSor, btnProdMod, btnUrit, btnDelete})
        editorButtons->addWidget(b);
    form->addLayout(editorButtons, row, 0, 1, 2);

    // One column per kGridColumns entry, with zero rows until refreshGrid adds them.
    m_model = new QStandardItemModel(0, int(std::size(kGridColumns)), this);
    for (int c = 0; c < int(std::size(kGridColumns)); ++c)
        m_model->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(kGridColumns[c].caption));
    suiDBGrid1 = MakeRowGrid(this, "suiDBGrid1", m_model);
    for (int c = 0; c < int(std::size(kGridColumns)); ++c)
        suiDBGrid1->setColumnWidth(c, kGridColumns[c].width);

    txtTetelszam = MakeEdit(this, "txtTetelszam", true);
    txtOsszesen = MakeEdit(this, "txtOsszesen", true);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    for (QPushButton *b : {btnRogzit, btnCancel, btnClose})
        top->addWidget(b);
    top->addStretch();
    layout->addLayout(top);
    layout->addWidget(editor);
    layout->addWidget(suiDBGrid1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(MakeLabel(this, "Tételszám:"));
    bottom->addWidget(txtTetelszam);
    bottom->addWidget(MakeLabel(this, "Bruttó érték:"));
    bottom->addWidget(txtOsszesen);
    layout->addLayout(bottom);
    FitWindow(this, QSize(1180, 640));

    connect(pick, &QAction::triggered, this, &TfrmEgyszSzamla::txtPartnernevButtonClick);
    // A name typed over the picked one no longer names that partner.
    connect(txtPartnernev, &QLineEdit::textEdited, txtPartnerid, &QLineEdit::clear);
    connect(btnUjSor, &QPushButton::clicked, this, [this] { btnUjSorClick(true); });
    connect(btnProdMod, &QPushButton::clicked, this, [this] { btnUjSorClick(false); });
    connect(btnUrit, &QPushButton::clicked, this, &TfrmEgyszSzamla::btnUritClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmEgyszSzamla::btnDeleteClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmEgyszSzamla::btnCancelClick);
    connect(btnRogzit, &QPushButton::clicked, this, &TfrmEgyszSzamla::btnRogzitClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmEgyszSzamla::btnCloseClick);
    // Both signals load the row: clicked covers a click on the row that is already current, where
    // currentRowChanged does not fire.
    connect(suiDBGrid1, &QTableView::clicked, this, &TfrmEgyszSzamla::LoadRowToEditor);
    connect(suiDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmEgyszSzamla::LoadRowToEditor);
    // FormShow runs on the first show only, not on later shows.
    CallOnFirstShow(this, [this] { FormShow(); });
}

// Closes the partner tables only if FormShow opened them, so a window that was never shown leaves
// them alone.
void TfrmEgyszSzamla::closeEvent(QCloseEvent *event)
{
    if (m_partnersOpen) {
        m_context.datasets().CloseTables(kPartners);
        m_partnersOpen = false;
    }
    QWidget::closeEvent(event);
}

void TfrmEgyszSzamla::FormShow()
{
    if (!m_partnersOpen) {
        m_context.datasets().OpenTables(kPartners);
        m_partnersOpen = true;
    }
    const QDate today = Now().date();
    // Loading runs guarded; if it fails, the combos may stay empty or partly filled and
    // m_defaultVat keeps its previous value.
    RunGuarded([&] {
        cbxFizmod->clear();
        for (const PaymentMethod &method : AllPaymentMethods(m_context.estate()))
            cbxFizmod->addItem(method.name, method.id);
        cbxAfa->clear();
        for (const VatCode &code : VatCodesValidOn(m_context.estate(), today))
            cbxAfa->addItem(code.name, code.id);
        m_defaultVat = DefaultBatchVatCode(m_context.estate(), today);
    });
    // With no default VAT code, the VAT combo is left with no selection.
    selectVatCode(m_defaultVat);
    // Preselects cash payment; if that id is not among the loaded methods, findData gives -1 and
    // nothing is selected.
    cbxFizmod->setCurrentIndex(cbxFizmod->findData(qint64(kCashPayment)));
    datFizhat->setDate(today);
    RecalcTotals();
    txtEbsz->setFocus();
}

void TfrmEgyszSzamla::selectVatCode(std::optional<qint64> id)
{
    // findData returns -1 for an id not in the list, so an unknown id clears the selection just as
    // nullopt does.
    cbxAfa->setCurrentIndex(id ? cbxAfa->findData(*id) : -1);
}

void TfrmEgyszSzamla::txtPartnernevButtonClick()
{
    // A cancelled picker leaves both the name and the hidden id unchanged.
    const std::optional<PickedPartner> partner = ShowPartnerPicker(m_context, this);
    if (!partner)
        return;
    txtPartnernev->setText(partner->name);
    txtPartnerid->setText(QString::number(partner->id));
}

int TfrmEgyszSzamla::currentRow() const
{
    const int row = suiDBGrid1->currentIndex().row();
    // Returns -1 when the grid has no current index (row -1) or when the model row has no matching
    // entry in m_rows.
    return row >= 0 && row < m_rows.size() ? row : -1;
}

// Validates the editor, builds a BatchRow from it, and appends it or overwrites the current row;
// with no current row, an overwrite request also appends. Example: with 3 rows and row 1 current,
// append stores the row at index 3 and selects it, while overwrite replaces index 1 and keeps it
// selected.
void TfrmEgyszSzamla::btnUjSorClick(bool append)
{
    bool ok = false;
    const qint64 partnerId = txtPartnerid->text().toLongLong(&ok);
    const std::optional<qint64> partner = ok ? std::optional<qint64>(partnerId) : std::nullopt;
    // An empty or unparsable amount is passed to the check as a default Decimal.
    const Decimal gross = NumberBoxValue(txtOsszeg).value_or(Decimal());
    const QString problem = CheckBatchRow(partner, gross, txtEbsz->text());
    // A non-empty problem text stops the entry and leaves the editor as typed, so the user can
    // correct it.
    if (!problem.isEmpty()) {
        ShowPlainMessage(problem);
        return;
    }
    BatchRow row;
    row.partnerId = partner;
    row.partnerName = txtPartnernev->text();
    row.text = txtSzoveg->text();
    // The entry date is always today, not a date taken from the form.
    row.entered = Now().date();
    row.deadline = datFizhat->date();
    row.gross = gross;
    row.issuerNumber = txtEbsz->text();
    // With no selection, the row's payment method and VAT fields keep their BatchRow defaults.
    if (cbxFizmod->currentIndex() >= 0) {
        row.paymentMethodId = cbxFizmod->currentData().toLongLong();
        row.paymentMethodName = cbxFizmod->currentText();
    }
    if (cbxAfa->currentIndex() >= 0) {
        row.vatId = cbxAfa->currentData().toLongLong();
        row.vatName = cbxAfa->currentText();
    }
    int current = currentRow();
    if (append || current < 0) {
        m_rows.append(row);
        current = int(m_rows.size()) - 1;
    } else {
        m_rows[current] = row;
    }
    refreshGrid(current);
    // Empties the editor for the next row; the selection that refreshGrid set did not refill it,
    // because its signals were blocked.
    btnUritClick();
    txtEbsz->setFocus();
}

// Payment method and deadline are not reset, so they carry over to the next row; the VAT code
// returns to the default only when there is one.
void TfrmEgyszSzamla::btnUritClick()
{
    txtEbsz->clear();
    txtPartnernev->clear();
    txtPartnerid->clear();
    txtOsszeg->setText(QStringLiteral("0"));
    txtSzoveg->clear();
    if (m_defaultVat)
        selectVatCode(m_defaultVat);
}

void TfrmEgyszSzamla::btnDeleteClick()
{
    const int current = currentRow();
    if (current < 0 || !AskYesNo(QStringLiteral("Töröljem a sort?")))
        return;
    m_rows.removeAt(current);
    // Keeps the selection at the same index or on the new last row. Deleting index 2 of 3 rows
    // selects index 1; deleting the only row passes min(0, -1) = -1 and leaves no selection.
    refreshGrid(std::min(current, int(m_rows.size()) - 1));
}

void TfrmEgyszSzamla::btnCancelClick()
{
    // An empty list is discarded without asking.
    if (!m_rows.isEmpty() && !AskYesNo(QStringLiteral("Rögzítetlen tételei vannak, biztosan törölni szeretné?")))
        return;
    m_rows.clear();
    refreshGrid(-1);
    btnUritClick();
}

void TfrmEgyszSzamla::btnCloseClick()
{
    if (!m_rows.isEmpty() && !AskYesNo(QStringLiteral("Rögzítetlen tételei vannak, biztosan ki szeretne lépni?")))
        return;
    close();
}

void TfrmEgyszSzamla::btnRogzitClick()
{
    // Posts every row with today's date; if the guarded call fails, the rows stay in the list for
    // another try.
    if (!RunGuarded<InvoiceError>([&] { PostBatch(m_context.estate(), m_rows, Now().date(), InvoiceUserId()); }))
        return;
    // The list is emptied first, so btnCancelClick skips its question and only clears the grid,
    // totals and editor.
    m_rows.clear();
    btnCancelClick();
}

void TfrmEgyszSzamla::LoadRowToEditor()
{
    const int current = currentRow();
    if (current < 0)
        return;
    const BatchRow &row = m_rows[current];
    // A vatId that tests false selects no VAT code.
    selectVatCode(row.vatId ? std::optional<qint64>(row.vatId) : std::nullopt);
    txtOsszeg->setText(row.gross.toString(2));
    txtEbsz->setText(row.issuerNumber);
    datFizhat->setDate(row.deadline);
    cbxFizmod->setCurrentIndex(row.paymentMethodId ? cbxFizmod->findData(*row.paymentMethodId) : -1);
    txtPartnernev->setText(row.partnerName);
    txtPartnerid->setText(row.partnerId ? QString::number(*row.partnerId) : QString());
    txtSzoveg->setText(row.text);
}

void TfrmEgyszSzamla::refreshGrid(int current)
{
    // Blocks currentRowChanged while rows are removed and re-added and the current index is set,
    // so LoadRowToEditor does not run during the rebuild.
    const QSignalBlocker block(suiDBGrid1->selectionModel());
    // The whole model is rebuilt from m_rows on every call, so grid row i always shows m_rows[i].
    m_model->removeRows(0, m_model->rowCount());
    for (const BatchRow &row : m_rows) {
        QList<QStandardItem *> items{new QStandardItem(row.issuerNumber), new QStandardItem(row.partnerName),
                                     new QStandardItem(DateText(row.deadline)), new QStandardItem(row.paymentMethodName),
                                     new QStandardItem(row.gross.toString()), new QStandardItem(row.text)};
        items[4]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_model->appendRow(items);
    }
    // A negative index leaves the grid with no current row.
    if (current >= 0)
        suiDBGrid1->setCurrentIndex(m_model->index(current, 0));
    RecalcTotals();
}

void TfrmEgyszSzamla::RecalcTotals()
{
    // Count and gross sum come from BatchTotal over m_rows; the gross is shown with two decimals.
    const BatchTotals totals = BatchTotal(m_rows);
    txtTetelszam->setText(QString::number(totals.count));
    txtOsszesen->setText(totals.gross.toString(2));
}
