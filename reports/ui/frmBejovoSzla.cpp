/*
 * A dialog for entering, changing, cancelling and printing invoices of one kind: B/T/J, or C/R/X
 * when the hidden type box holds "C". The constructor builds the header form, the line editor, the
 * line grid and the totals, then wires the signals. The first showing loads the payment methods
 * and kinds and opens the qryPartner dataset; a hide that Qt did not cause spontaneously closes it
 * again. The editor derives net, VAT and gross from the chosen rate. Lines live in m_lines, and
 * refreshGrid redraws the grid and totals from them. post, storno and print act on the whole
 * invoice, and search reloads a stored one through loadInvoice.
 */
#include "reports/ui/frmBejovoSzla.h"

#include "core/platform/Clock.h"
#include "core/db/SharedDatasets.h"
#include "core/platform/MessageBoxes.h"
#include "core/text/NumberText.h"
#include "core/books/VatCodes.h"
#include "core/text/DateText.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/PickDialog.h"
#include "core/ui/ReportPrinter.h"
#include "core/ui/WindowParts.h"
#include "register/ui/PartnerPicker.h"
#include "bank/PaymentMethods.h"
#include "reports/InvoicePrint.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace invoices;

namespace {

// Text that fails to parse after CleanNumberText gives a default Decimal instead of an error, so
// an empty or garbled box counts as that default.
Decimal Num(const QLineEdit *edit) { return Decimal::parse(CleanNumberText(edit->text())).value_or(Decimal()); }

// Headers of the line grid in the order refreshGrid fills its cells. Both buildLineGrid and
// refreshGrid index 0..11, so the array must keep exactly twelve entries.
const char *const kColumns[] = {"Megnevezés", "Menny.", "Menny.egys", "KSH", "ÁFA", "Netto alapár",
                                "Netto érték", "Áfa érték", "Brutto", "ÁFA%", "Nem elsz.", "Jogcím"};

} // namespace

TfrmBejovoSzla::TfrmBejovoSzla(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmBejovoSzla"));
    setWindowTitle(QStringLiteral("Bejövő számlák rögzítése"));
    auto *layout = new QVBoxLayout(this);
    buildInvoiceForm(layout);
    buildLineEditor(layout);
    buildLineGrid(layout);
    buildTotalsAndButtons(layout);
    FitWindow(this, QSize(1180, 680));
    // Connecting last is needed because the handlers use every widget pointer that the build steps
    // set.
    connectControls();
}

// The invoice's kind, number, dates and partner.
void TfrmBejovoSzla::buildInvoiceForm(QVBoxLayout *layout)
{
    auto *form = new QGridLayout;
    layout->addLayout(form);

    // The hidden one-letter type box. Its text chooses the kind list when the dialog is shown,
    // typeChanged rewrites it, and post, storno and search read it.
    txtSzlatip = MakeEdit(this, "txtSzlatip");
    txtSzlatip->hide();
    cbxSzlatip = new QComboBox(this);
    cbxSzlatip->setObjectName(QStringLiteral("cbxSzlatip"));
    // An empty invoice number marks a new invoice. post relies on this to choose between
    // PostInvoice and UpdateInvoice.
    txtSzlsz = MakeEdit(this, "txtSzlsz", true);
    btnSzlszSearch = MakeButton(this, "btnSzlszSearch", "...");
    txtEszlsz = MakeEdit(this, "txtEszlsz");
    dateSzla = MakeDateBox(this, "dateSzla");
    dateTelj = MakeDateBox(this, "dateTelj");
    dateFizhat = MakeDateBox(this, "dateFizhat");
    cbxFizmod = new QComboBox(this);
    cbxFizmod->setObjectName(QStringLiteral("cbxFizmod"));
    txtCustID = MakeEdit(this, "txtCustID");
    btnCustID = MakeButton(this, "btnCustID", "...");
    txtShortName = MakeEdit(this, "txtShortName", true);
    txtZip = MakeEdit(this, "txtZip", true);
    txtCity = MakeEdit(this, "txtCity", true);
    txtAddress = MakeEdit(this, "txtAddress", true);
    txtAdoszam = MakeEdit(this, "txtAdoszam", true);
    txtBank = MakeEdit(this, "txtBank");
    txtBankszla = MakeEdit(this, "txtBankszla");
    lblStSzoveg = new QLabel(this);
    lblStSzoveg->setObjectName(QStringLiteral("lblStSzoveg"));

    int row = 0;
    // put does not advance `row`, so two calls share a grid row; the following addWidget(row++) or
    // ++row moves on. For example, row 0 holds Számlatípus in columns 0–1, Partnerkód in 2–3 and
    // the partner button in 4.
    auto put = [&](const char *caption, QWidget *w, int col = 0) {
        form->addWidget(new QLabel(QString::fromUtf8(caption), this), row, col);
        form->addWidget(w, row, col + 1);
    };
    put("Számlatípus:", cbxSzlatip);
    put("Partnerkód:", txtCustID, 2);
    form->addWidget(btnCustID, row++, 4);
    put("Számlaszám:", txtSzlsz);
    put("Cégnév:", txtShortName, 2);
    form->addWidget(btnSzlszSearch, row++, 4);
    put("Eredeti számla száma:", txtEszlsz);
    put("Irsz:", txtZip, 2);
    ++row;
    put("Rögzítés dátuma:", dateSzla);
    put("Város:", txtCity, 2);
    ++row;
    put("Teljesítés dátuma:", dateTelj);
    put("Cím:", txtAddress, 2);
    ++row;
    put("Fizetési határidő:", dateFizhat);
    put("Adószám:", txtAdoszam, 2);
    ++row;
    put("Fizetési mód", cbxFizmod);
    put("Bank:", txtBank, 2);
    ++row;
    put("Bankszámlaszám:", txtBankszla, 2);
    form->addWidget(lblStSzoveg, row++, 0, 1, 2);
}

// The editor of one invoice line with its buttons.
void TfrmBejovoSzla::buildLineEditor(QVBoxLayout *layout)
{
    auto *editor = new QGridLayout;
    layout->addLayout(editor);
    txtNev = MakeEdit(this, "txtNev");
    txtMenny = MakeEdit(this, "txtMenny");
    txtMe = MakeEdit(this, "txtMe");
    txtKSH = MakeEdit(this, "txtKSH");
    cbxAfa = new QComboBox(this);
    cbxAfa->setObjectName(QStringLiteral("cbxAfa"));
    txtAfaSzaz = MakeEdit(this, "txtAfaSzaz", true);
    txtNettoar = MakeEdit(this, "txtNettoar");
    txtAfa = MakeEdit(this, "txtAfa");
    txtBrutto = MakeEdit(this, "txtBrutto");
    txtNettoErtek = MakeEdit(this, "txtNettoErtek", true);
    txtAfaErtek = MakeEdit(this, "txtAfaErtek", true);
    txtBruttoErtek = MakeEdit(this, "txtBruttoErtek", true);
    const std::pair<const char *, QWidget *> cells[] = {
        {"Megnevezés:", txtNev}, {"Menny:", txtMenny}, {"Me.egys.", txtMe}, {"SZJ szám", txtKSH},
        {"ÁFA típus", cbxAfa}, {"AFA %", txtAfaSzaz}, {"Netto alapár:", txtNettoar}, {"Áfa:", txtAfa},
        {"Bruttó alapár:", txtBrutto}, {"Netto érték:", txtNettoErtek}, {"Áfa érték:", txtAfaErtek},
        {"Brutto érték:", txtBruttoErtek}};
    // Six cells per band, with each label above its box. Cell i goes to label row (i/6)*2, widget
    // row (i/6)*2+1 and column i%6, so i=7 (Áfa) lands in column 1, rows 2 and 3. The buttons then
    // take row 4.
    for (int i = 0; i < int(std::size(cells)); ++i) {
        editor->addWidget(new QLabel(QString::fromUtf8(cells[i].first), this), (i / 6) * 2, i % 6);
        editor->addWidget(cells[i].second, (i / 6) * 2 + 1, i % 6);
    }
    btnUjSor = MakeButton(this, "btnUjSor", "Új sor");
    btnProdPost = MakeButton(this, "btnProdPost", "Módosít");
    btnDelete = MakeButton(this, "btnDelete", "Töröl");
    btnUrit = MakeButton(this, "btnUrit", "");
    btnUrit->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    editor->addWidget(btnUjSor, 4, 0);
    editor->addWidget(btnProdPost, 4, 1);
    editor->addWidget(btnDelete, 4, 2);
    editor->addWidget(btnUrit, 4, 3);
}

// The grid of the invoice's lines.
void TfrmBejovoSzla::buildLineGrid(QVBoxLayout *layout)
{
    // Starts with one empty row, and refreshGrid never goes below one. Editing is off, so lines
    // change only through the editor and its buttons.
    StringGrid1 = new QTableWidget(1, 12, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->hide();
    for (int c = 0; c < 12; ++c) {
        StringGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(kColumns[c])));
        StringGrid1->setColumnWidth(c, c == 0 ? 100 : c == 11 ? 400 : 64);
    }
    layout->addWidget(StringGrid1);
}

// The invoice's totals and the buttons that act on the whole invoice.
void TfrmBejovoSzla::buildTotalsAndButtons(QVBoxLayout *layout)
{
    auto *totals = new QHBoxLayout;
    layout->addLayout(totals);
    txtSzlanetto = MakeEdit(this, "txtSzlanetto", true);
    txtSzlaafa = MakeEdit(this, "txtSzlaafa", true);
    txtSzlaBrutto = MakeEdit(this, "txtSzlaBrutto", true);
    for (auto [caption, edit] : {std::pair{"Nettó:", txtSzlanetto}, {"ÁFA:", txtSzlaafa}, {"Bruttó:", txtSzlaBrutto}}) {
        totals->addWidget(new QLabel(QString::fromUtf8(caption), this));
        totals->addWidget(edit);
    }
    btnSzlaPost = MakeButton(this, "btnSzlaPost", "Számla rögzítése");
    btnSzlaCancel = MakeButton(this, "btnSzlaCancel", "Mégse");
    btnSzlaPrint = MakeButton(this, "btnSzlaPrint", "Nyomtat");
    btnStorno = MakeButton(this, "btnStorno", "Sztornó");
    btnClose = MakeButton(this, "btnClose", "Bezár");
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    for (QPushButton *b : {btnSzlaPost, btnSzlaCancel, btnSzlaPrint, btnStorno, btnClose})
        buttons->addWidget(b);
}

// The boxes and buttons.
void TfrmBejovoSzla::connectControls()
{
    // QComboBox::activated fires only on a user's choice, not on setCurrentIndex. That is why
    // showEvent and fillVatCodes call typeChanged and vatCodeChanged themselves after setting the
    // box.
    connect(cbxSzlatip, &QComboBox::activated, this, &TfrmBejovoSzla::typeChanged);
    connect(cbxAfa, &QComboBox::activated, this, &TfrmBejovoSzla::vatCodeChanged);
    // Finishing the net price keeps the net fixed, and finishing the gross keeps the gross fixed.
    // A new quantity only recomputes the line values.
    connect(txtNettoar, &QLineEdit::editingFinished, this, &TfrmBejovoSzla::netEntered);
    connect(txtBrutto, &QLineEdit::editingFinished, this, &TfrmBejovoSzla::grossEntered);
    connect(txtMenny, &QLineEdit::editingFinished, this, &TfrmBejovoSzla::showLineValues);
    connect(txtCustID, &QLineEdit::editingFinished, this, &TfrmBejovoSzla::partnerEntered);
    connect(btnCustID, &QPushButton::clicked, this, &TfrmBejovoSzla::pickPartner);
    connect(btnSzlszSearch, &QPushButton::clicked, this, &TfrmBejovoSzla::search);
    connect(btnUjSor, &QPushButton::clicked, this, [this] { postLine(true); });
    connect(btnProdPost, &QPushButton::clicked, this, [this] { postLine(false); });
    connect(btnDelete, &QPushButton::clicked, this, &TfrmBejovoSzla::deleteLine);
    connect(btnUrit, &QPushButton::clicked, this, &TfrmBejovoSzla::clearEditor);
    connect(StringGrid1, &QTableWidget::cellClicked, this, &TfrmBejovoSzla::rowClicked);
    // dateChanged also fires on setDate from reset and loadInvoice. For cash payment the deadline
    // follows the fulfilment day. The VAT codes are reloaded because their validity depends on
    // that day.
    connect(dateTelj, &QDateEdit::dateChanged, this, [this](const QDate &day) {
        if (cbxFizmod->currentData().toLongLong() == kCashPayment)
            dateFizhat->setDate(day);
        fillVatCodes(day);
    });
    connect(btnSzlaPost, &QPushButton::clicked, this, &TfrmBejovoSzla::post);
    connect(btnSzlaCancel, &QPushButton::clicked, this, &TfrmBejovoSzla::reset);
    connect(btnSzlaPrint, &QPushButton::clicked, this, [this] { print(txtSzlsz->text()); });
    connect(btnStorno, &QPushButton::clicked, this, &TfrmBejovoSzla::storno);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
}

// m_shown makes this setup run once per showing. hideEvent clears it, so the next show reloads the
// lists and resets the form through typeChanged.
void TfrmBejovoSzla::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_context.datasets().OpenTables(QStringLiteral("qryPartner"));
    cbxFizmod->clear();
    for (const PaymentMethod &method : AllPaymentMethods(m_context.estate()))
        cbxFizmod->addItem(method.name, method.id);
    // No payment method is chosen at first, so header() leaves paymentMethodId unset until the
    // user picks one.
    cbxFizmod->setCurrentIndex(-1);
    // Only the exact letter C selects the outgoing kinds; any other text, including an empty one,
    // gives the incoming list.
    const QStringList items = txtSzlatip->text() == QLatin1String("C")
        ? QStringList{QStringLiteral("C - Egyéb kimenő számla"), QStringLiteral("R - Telefondíj továbbszámlázása"),
                      QStringLiteral("X - Díjbekérő")}
        : QStringList{QStringLiteral("B - Bejövő számla"), QStringLiteral("T - Telefonszámla"), QStringLiteral("J - Jutalékszámla")};
    cbxSzlatip->clear();
    cbxSzlatip->addItems(items);
    cbxSzlatip->setCurrentIndex(0);
    // Called directly because setCurrentIndex does not emit activated.
    typeChanged();
}

void TfrmBejovoSzla::hideEvent(QHideEvent *event)
{
    // Minimising hides the window as well: it keeps what it holds and shows.
    if (!event->spontaneous()) {
        // The m_shown check keeps CloseTables paired with the OpenTables done in showEvent.
        if (m_shown)
            m_context.datasets().CloseTables(QStringLiteral("qryPartner"));
        m_shown = false;
    }
    QDialog::hideEvent(event);
}

void TfrmBejovoSzla::typeChanged()
{
    // Items read "L - name". The first character becomes the type letter, and mid(4, 40) drops the
    // "L - " prefix for the title, so "B - Bejövő számla" gives "B" and "Bejövő számla". reset
    // then discards what was entered under the previous kind.
    const QString item = cbxSzlatip->currentText();
    txtSzlatip->setText(item.left(1));
    m_type = LoadInvoiceType(m_context.estate(), txtSzlatip->text());
    setWindowTitle(item.mid(4, 40));
    reset();
}

void TfrmBejovoSzla::fillVatCodes(const QDate &day)
{
    // The code chosen before is kept when it is still valid on `day`; otherwise the first code is
    // taken. Each item carries its id as data and its rate at UserRole + 1. An empty list leaves
    // no current item, which vatCodeChanged turns into a rate of 0.
    const QVariant chosen = cbxAfa->currentData();
    cbxAfa->clear();
    for (const VatCode &code : VatCodesValidOn(m_context.estate(), day)) {
        cbxAfa->addItem(code.name, code.id);
        cbxAfa->setItemData(cbxAfa->count() - 1, code.ratePercent, Qt::UserRole + 1);
    }
    const int index = cbxAfa->findData(chosen);
    cbxAfa->setCurrentIndex(index >= 0 ? index : 0);
    vatCodeChanged();
}

// The rate comes from the rate box, not the combo. A line opened by rowClicked therefore keeps its
// stored rate until another code is chosen.
Decimal TfrmBejovoSzla::rate() const { return Num(txtAfaSzaz); }

void TfrmBejovoSzla::reset()
{
    lblStSzoveg->clear();
    for (QLineEdit *e : {txtEszlsz, txtCustID, txtShortName, txtZip, txtCity, txtAddress, txtAdoszam, txtBank, txtBankszla, txtSzlsz})
        e->clear();
    m_lines.clear();
    // All three dates start at today. fillVatCodes is still called directly below, so the codes
    // are refreshed even when the date did not change and dateChanged stayed silent.
    const QDate today = Now().date();
    dateSzla->setDate(today);
    dateFizhat->setDate(today);
    dateTelj->setDate(today);
    btnSzlaPost->setEnabled(true);
    // Printing and storno stay off until loadInvoice shows a stored invoice.
    btnSzlaPrint->setEnabled(false);
    btnStorno->setEnabled(false);
    if (cbxFizmod->currentData().toLongLong() == kCashPayment)
        dateFizhat->setDate(today);
    fillVatCodes(today);
    clearEditor();
    refreshGrid();
}

void TfrmBejovoSzla::clearEditor()
{
    txtNev->clear();
    txtKSH->clear();
    // Editor defaults are quantity 1 and unit "db". Through vatCodeChanged the gross of 0 then
    // also rewrites the cleared net price.
    txtMenny->setText(QStringLiteral("1"));
    txtMe->setText(QStringLiteral("db"));
    txtNettoar->clear();
    for (QLineEdit *e : {txtAfa, txtBrutto, txtNettoErtek, txtAfaErtek, txtBruttoErtek})
        e->setText(QStringLiteral("0"));
    vatCodeChanged();
}

void TfrmBejovoSzla::vatCodeChanged()
{
    // Changing the code keeps the gross unit price, and grossEntered recomputes net and VAT from
    // it.
    txtAfaSzaz->setText(cbxAfa->currentIndex() >= 0 ? cbxAfa->currentData(Qt::UserRole + 1).toString() : QStringLiteral("0"));
    grossEntered();
}

void TfrmBejovoSzla::netEntered()
{
    const UnitAmounts u = FromNetPrice(Num(txtNettoar), rate());
    txtAfa->setText(u.vat.toString(2));
    txtBrutto->setText(u.gross.toString(2));
    showLineValues();
}

void TfrmBejovoSzla::grossEntered()
{
    const UnitAmounts u = FromGrossPrice(Num(txtBrutto), rate());
    txtAfa->setText(u.vat.toString(2));
    txtNettoar->setText(u.net.toString(2));
    showLineValues();
}

void TfrmBejovoSzla::showLineValues()
{
    // Line values are built from the quantity and the gross unit price, not the net.
    const UnitAmounts v = LineValues(Num(txtMenny), Num(txtBrutto), rate());
    txtBruttoErtek->setText(v.gross.toString(2));
    txtAfaErtek->setText(v.vat.toString(2));
    txtNettoErtek->setText(v.net.toString(2));
}

void TfrmBejovoSzla::postLine(bool append)
{
    // CheckLine sees only the quantity; any text it returns blocks the post.
    const QString problem = CheckLine(Num(txtMenny));
    if (!problem.isEmpty()) {
        ShowPlainMessage(problem);
        txtMenny->setFocus();
        return;
    }
    InvoiceLine line;
    line.text = txtNev->text();
    line.quantity = Num(txtMenny);
    line.unit = txtMe->text();
    line.ksh = txtKSH->text();
    line.vatId = cbxAfa->currentData().toLongLong();
    line.ratePercent = rate();
    line.net = Num(txtNettoar);
    line.vat = Num(txtAfa);
    line.gross = Num(txtBrutto);
    const int selected = StringGrid1->currentRow();
    // Appending stops silently at m_type.maxLines, which refreshGrid also enforces by disabling
    // the button. Modifying needs a valid selected row, or nothing happens. The line stores unit
    // prices, not line values.
    if (append) {
        if (m_lines.size() >= m_type.maxLines)
            return;
        m_lines.append(line);
    } else if (selected >= 0 && selected < m_lines.size()) {
        m_lines[selected] = line;
    } else {
        return;
    }
    refreshGrid();
    clearEditor();
}

void TfrmBejovoSzla::deleteLine()
{
    const int selected = StringGrid1->currentRow();
    // Both an invalid selection and a "no" answer leave the lines untouched.
    if (selected < 0 || selected >= m_lines.size() || !AskYesNo(QStringLiteral("Töröljem a sort?")))
        return;
    m_lines.removeAt(selected);
    refreshGrid();
    clearEditor();
}

void TfrmBejovoSzla::rowClicked()
{
    const int selected = StringGrid1->currentRow();
    if (selected < 0 || selected >= m_lines.size())
        return;
    const InvoiceLine &line = m_lines[selected];
    txtNev->setText(line.text);
    txtMenny->setText(line.quantity.toString());
    txtMe->setText(line.unit);
    txtKSH->setText(line.ksh);
    // The combo moves only when the line's VAT id is in the current list; otherwise it keeps the
    // previous code while the rate box shows the line's rate. Setting the index emits no
    // activated, so the stored rate survives.
    const int index = cbxAfa->findData(line.vatId);
    if (index >= 0)
        cbxAfa->setCurrentIndex(index);
    txtAfaSzaz->setText(line.ratePercent.toString());
    txtNettoar->setText(line.net.toString(2));
    txtAfa->setText(line.vat.toString(2));
    txtBrutto->setText(line.gross.toString(2));
    // Net and VAT shown are re-derived from the stored gross at the stored rate, so they replace
    // the stored net and VAT whenever the two differ.
    grossEntered();
}

void TfrmBejovoSzla::refreshGrid()
{
    // At least one row is kept. clearContents then drops the old items before the current lines
    // are written.
    StringGrid1->setRowCount(std::max<int>(1, m_lines.size()));
    StringGrid1->clearContents();
    for (int r = 0; r < m_lines.size(); ++r) {
        const InvoiceLine &l = m_lines[r];
        const QString cells[] = {l.text, l.quantity.toString(), l.unit, l.ksh, QString::number(l.vatId), l.net.toString(),
                                 l.net.toString(), l.vat.toString(), l.gross.toString(), l.ratePercent.toString(),
                                 QString(), QString()};
        for (int c = 0; c < 12; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Columns 1, 4 and 5–9 are right-aligned as numbers.
            const bool number = c == 1 || c == 4 || (c >= 5 && c <= 9);
            item->setTextAlignment(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
            StringGrid1->setItem(r, c, item);
        }
    }
    const UnitAmounts totals = InvoiceTotals(m_lines);
    txtSzlanetto->setText(totals.net.toString(2));
    txtSzlaafa->setText(totals.vat.toString(2));
    txtSzlaBrutto->setText(totals.gross.toString(2));
    // The append button is available only while the line limit of the current kind is not reached.
    btnUjSor->setEnabled(m_lines.size() < m_type.maxLines);
}

void TfrmBejovoSzla::partnerEntered()
{
    // An empty code returns without clearing the partner boxes.
    if (txtCustID->text().isEmpty())
        return;
    SharedDatasets &ds = m_context.datasets();
    // A negative result means no partner row matched. Text that is not a number converts to 0. The
    // partner's fields are then read from the row the locate made current, which needs qryPartner
    // opened by showEvent.
    if (ds.locate(QStringLiteral("qryPartner"), QStringLiteral("partner_id"), txtCustID->text().toLongLong()) < 0) {
        ShowPlainMessage(QStringLiteral("Hibás partnerkód !"));
        txtCustID->setFocus();
        return;
    }
    auto value = [&](const char *field) { return ds.currentValue(QStringLiteral("qryPartner"), QString::fromLatin1(field)).toString(); };
    txtShortName->setText(value("partner_nev").toUpper());
    txtZip->setText(value("partner_cimek_irsz"));
    txtCity->setText(value("partner_cimek_varos"));
    txtAddress->setText(value("partner_cimek_cim"));
    txtAdoszam->setText(value("partner_adoszam"));
}

void TfrmBejovoSzla::pickPartner()
{
    if (const std::optional<PickedPartner> partner = ShowPartnerPicker(m_context, this)) {
        // Writing the id and reusing partnerEntered fills the partner boxes the same way as typing
        // the code.
        txtCustID->setText(QString::number(partner->id));
        partnerEntered();
    }
}

InvoiceHeader TfrmBejovoSzla::header() const
{
    InvoiceHeader h;
    h.number = txtSzlsz->text();
    h.type = txtSzlatip->text();
    h.issuerNumber = txtEszlsz->text();
    h.recorded = dateSzla->date();
    h.fulfilled = dateTelj->date();
    h.deadline = dateFizhat->date();
    bool ok = false;
    // The partner is set only when the code parses as a number, and the payment method only when
    // one is chosen. Otherwise both stay unset in the header.
    const qint64 partner = txtCustID->text().toLongLong(&ok);
    if (ok)
        h.partnerId = partner;
    if (cbxFizmod->currentIndex() >= 0)
        h.paymentMethodId = cbxFizmod->currentData().toLongLong();
    return h;
}

void TfrmBejovoSzla::post()
{
    const InvoiceHeader h = header();
    // The third argument is true only for kind B.
    const QString problem = CheckInvoice(h, m_lines, m_type.tipus == QLatin1String("B"));
    if (!problem.isEmpty()) {
        ShowPlainMessage(problem);
        return;
    }
    const bool posted = RunGuarded<InvoiceError>([&] {
        // An empty number posts a new invoice and shows the number it receives. A kind C invoice
        // is printed at once, before reset clears the box. Otherwise the stored invoice is
        // updated.
        if (h.number.isEmpty()) {
            const QString number = PostInvoice(m_context.estate(), h, m_lines, InvoiceUserId());
            txtSzlsz->setText(number);
            if (h.type == QLatin1String("C"))
                print(number);
        } else {
            UpdateInvoice(m_context.estate(), h, m_lines, InvoiceUserId());
        }
    });
    // The form is cleared only when RunGuarded returns true; otherwise the entries stay for
    // correction.
    if (posted)
        reset();
}

void TfrmBejovoSzla::storno()
{
    const QString number = txtSzlsz->text();
    if (number.isEmpty())
        return;
    const bool cancelled = RunGuarded<InvoiceError>([&] {
        // The cancellation is dated today. Its number replaces the shown one and, for kind C, is
        // printed.
        const QString stornoNumber = StornoInvoice(m_context.estate(), number, Now().date(), InvoiceUserId());
        txtSzlsz->setText(stornoNumber);
        if (txtSzlatip->text() == QLatin1String("C"))
            print(stornoNumber);
    });
    if (cancelled)
        reset();
}

void TfrmBejovoSzla::print(const QString &number)
{
    if (number.isEmpty())
        return;
    try {
        // The buyer lines come from the dialog's partner boxes, not from the stored invoice, so
        // they print whatever those boxes hold. Only InvoiceError is caught and shown.
        const report::Document doc = BuildInvoicePrint(
            m_context.estate(), number, m_context.estateValues(),
            BuyerLines(txtShortName->text(), txtZip->text(), txtCity->text(), txtAddress->text(), txtAdoszam->text()));
        PreviewReport(doc, this);
    } catch (const InvoiceError &e) {
        ShowPlainMessage(e.message());
    }
}

void TfrmBejovoSzla::loadInvoice(const QString &number)
{
    const StoredInvoice invoice = LoadInvoice(m_context.estate(), number);
    // reset comes first, so fields the invoice does not set are back at their defaults. It also
    // clears txtSzlsz, which is then refilled, making a later post an update.
    reset();
    txtSzlsz->setText(number);
    txtCustID->setText(invoice.header.partnerId ? QString::number(*invoice.header.partnerId) : QString());
    // Storno is offered only while the invoice has no storno number of its own.
    btnStorno->setEnabled(invoice.stornoNumber.isEmpty());
    lblStSzoveg->setText(StornoRemark(invoice));
    partnerEntered();
    txtEszlsz->setText(invoice.header.issuerNumber);
    dateSzla->setDate(invoice.header.recorded);
    dateTelj->setDate(invoice.header.fulfilled);
    // The deadline is set after the fulfilment date, so the cash-payment rule in the dateChanged
    // handler cannot overwrite the stored deadline.
    dateFizhat->setDate(invoice.header.deadline);
    // A payment method missing from the list gives -1, which leaves no method chosen.
    cbxFizmod->setCurrentIndex(invoice.header.paymentMethodId ? cbxFizmod->findData(*invoice.header.paymentMethodId) : -1);
    m_lines = invoice.lines;
    refreshGrid();
    btnSzlaPrint->setEnabled(true);
}

void TfrmBejovoSzla::search()
{
    QList<InvoiceListRow> invoices;
    // Only invoices of the current kind are listed; a failed read ends the search.
    if (!RunGuarded([&] { invoices = InvoicesOfType(m_context.estate(), txtSzlatip->text()); }))
        return;
    const QList<PickColumn> columns = {
        {QStringLiteral("Ikatószám"), 104},         {QStringLiteral("Számlaszám"), 100},
        {QStringLiteral("Számla dátuma"), 85},      {QStringLiteral("Teljesítés dátuma"), 91},
        {QStringLiteral("Fizetési határidő"), 87},  {QStringLiteral("Partner név"), 160},
        {QStringLiteral("Fizetés mód"), 69},        {QStringLiteral("Nettó érték"), 68, true},
        {QStringLiteral("ÁFA érték"), 67, true},    {QStringLiteral("Bruttó érték"), 77, true},
        {QStringLiteral("Sztornó ikt.szám"), 92},   {QStringLiteral("Sztornó dátum"), 82}};
    QList<QStringList> rows;
    // Each row's cells follow the order of `columns`, and the rows keep the order of `invoices`.
    // The index PickFromList returns therefore selects the same entry in `invoices`.
    for (const InvoiceListRow &r : invoices)
        rows.append({r.number, r.issuerNumber, DateText(r.recorded), DateText(r.fulfilled), DateText(r.deadline),
                     r.partnerName, r.paymentMethodName, r.totals.net.toString(2), r.totals.vat.toString(2),
                     r.totals.gross.toString(2), r.stornoNumber, DateText(r.stornoDate)});
    const std::optional<int> chosen =
        PickFromList(this, QStringLiteral("frmEszlakeres"), QStringLiteral("Számlák keresése"), columns, rows);
    if (!chosen)
        return;
    RunGuarded<InvoiceError>([&] { loadInvoice(invoices[*chosen].number); });
}
