/*
 * Records, loads, cancels and prints cash vouchers. The window has a voucher header (cash account,
 * number, date, cashier), a line editor, a grid of lines and three balance boxes. m_lines is the
 * working list: fillGrid copies it into the grid, and btnRogzitClick sends it to
 * RecordCashVoucher. Hidden line edits carry the ids beside the visible names: txtFejid holds the
 * loaded or saved voucher id, txtPtPartnerid the cashier, and txtPartnerid and txtAlbetetid the
 * line's partner and unit. Loading a voucher by number through txtSzlszExit locks the editor, and
 * btnSzlaCancelClick brings back a fresh, unlocked voucher.
 */
#include "bank/ui/frmPtBizonylat.h"
#include "core/text/NumberText.h"

#include "bank/CashJournal.h"
#include "bank/CashVoucherPrint.h"
#include "bank/MoneyAccounts.h"
#include "bank/ui/frmPtBszkeres.h"

#include "core/platform/Clock.h"
#include "core/platform/CurrentUser.h"
#include "core/db/EstateList.h"
#include "core/db/EstateSettings.h"
#include "core/platform/MessageBoxes.h"
#include "core/text/DateText.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/ReportPrinter.h"
#include "core/ui/WindowParts.h"
#include "register/Ownership.h"
#include "register/TitleChoices.h"
#include "register/ui/PartnerPicker.h"
#include "register/ui/UnitPicker.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// "K" gives the expense voucher title; any other kind gives the income title.
QString KindTitle(const QString &kind)
{
    return kind == QLatin1String("K") ? QStringLiteral("Kiadási pénztárbizonylat")
                                      : QStringLiteral("Bevételi pénztárbizonylat");
}

} // namespace

TfrmPtBizonylat::TfrmPtBizonylat(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmPtBizonylat"));
    setWindowTitle(QStringLiteral("Pénztárbizonylat"));
    // Closing the window destroys it, which also ends the hide handling below for this instance.
    setAttribute(Qt::WA_DeleteOnClose);

    pnlTopFejlec = new QLabel(this);
    pnlTopFejlec->setObjectName(QStringLiteral("pnlTopFejlec"));
    pnlTopFejlec->setAutoFillBackground(true);
    QGroupBox *header = buildHeader();
    QVBoxLayout *headerButtons = buildHeaderButtons();
    buildLinePanel();
    buildLineGrid();
    QHBoxLayout *footer = buildFooter();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTopFejlec);
    auto *headerRow = new QHBoxLayout;
    headerRow->addWidget(header, 1);
    headerRow->addLayout(headerButtons);
    layout->addLayout(headerRow);
    layout->addWidget(suiPanel1);
    layout->addWidget(dbgPtTetel, 1);
    layout->addLayout(footer);
    FitWindow(this, QSize(900, 700));
    // connectControls has to run after every builder, because it connects the member widgets those
    // builders create.
    connectControls();
}

// The voucher's cash desk, number, date and cashier, with the hidden identifiers.
QGroupBox *TfrmPtBizonylat::buildHeader()
{
    auto *header = new QGroupBox(QStringLiteral("Bizonylat azonosítók"), this);
    cbxPenztar = new QComboBox(header);
    cbxPenztar->setObjectName(QStringLiteral("cbxPenztar"));
    txtSzlsz = MakeEdit(header, "txtSzlsz");
    btnSzlszKeres = MakeButton(header, "btnSzlszKeres", "...");
    // The search dialog is created once and reused by txtSzlszButtonClick on each search.
    frmPtBszkeres = new TfrmPtBszkeres(m_context, this);
    dateBizDate = MakeDateBox(header, "dateBizDate");
    txtPtPartner = MakeEdit(header, "txtPtPartner", true);
    btnPtPartner = MakeButton(header, "btnPtPartner", "...");
    // The id boxes are parented to the window but placed in no layout, and they are hidden below;
    // they only carry values between the pickers, the grid and recording.
    txtSzlatip = MakeEdit(this, "txtSzlatip");
    txtFejid = MakeEdit(this, "txtFejid");
    txtPtPartnerid = MakeEdit(this, "txtPtPartnerid");
    txtPartnerid = MakeEdit(this, "txtPartnerid");
    txtAlbetetid = MakeEdit(this, "txtAlbetetid");
    for (QLineEdit *hidden : {txtSzlatip, txtFejid, txtPtPartnerid, txtPartnerid, txtAlbetetid})
        hidden->hide();
    auto *cashierRow = new QHBoxLayout;
    cashierRow->addWidget(txtPtPartner);
    cashierRow->addWidget(btnPtPartner);
    auto *headerForm = new QFormLayout(header);
    headerForm->addRow(QStringLiteral("Pénztár:"), cbxPenztar);
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(txtSzlsz);
    numberRow->addWidget(btnSzlszKeres);
    headerForm->addRow(QStringLiteral("Pt. bizonylatszám:"), numberRow);
    headerForm->addRow(QStringLiteral("Dátum:"), dateBizDate);
    headerForm->addRow(QStringLiteral("Pénztáros:"), cashierRow);
    return header;
}

// The buttons that act on the whole voucher.
QVBoxLayout *TfrmPtBizonylat::buildHeaderButtons()
{
    btnRogzit = MakeButton(this, "btnRogzit", "Bizonylat rögzítése");
    btnStorno = MakeButton(this, "btnStorno", "Bizonylat sztornó");
    btnSzlaCancel = MakeButton(this, "btnSzlaCancel", "Új bizonylat");
    btnSzlaPrint = MakeButton(this, "btnSzlaPrint", "Bizonylat nyomtatása");
    btnClose = MakeButton(this, "btnClose", "Ablak bezárása");
    auto *headerButtons = new QVBoxLayout;
    for (QPushButton *b : {btnRogzit, btnStorno, btnSzlaCancel, btnSzlaPrint, btnClose})
        headerButtons->addWidget(b);
    return headerButtons;
}

// The editor of one voucher line with its buttons.
void TfrmPtBizonylat::buildLinePanel()
{
    auto *linePanel = new QGroupBox(QStringLiteral("Tételsorok szerkesztése"), this);
    suiPanel1 = linePanel;
    suiPanel1->setObjectName(QStringLiteral("suiPanel1"));
    dateTetelDate = MakeDateBox(linePanel, "dateTetelDate");
    txtPartnernev = MakeEdit(linePanel, "txtPartnernev", true);
    btnPartnernev = MakeButton(linePanel, "btnPartnernev", "...");
    txtAlbetetNev = MakeEdit(linePanel, "txtAlbetetNev", true);
    btnAlbetetNev = MakeButton(linePanel, "btnAlbetetNev", "...");
    cbxJogcim = new QComboBox(linePanel);
    cbxJogcim->setObjectName(QStringLiteral("cbxJogcim"));
    txtOsszeg = MakeEdit(linePanel, "txtOsszeg");
    mmoTetelMegjegyzes = new QPlainTextEdit(linePanel);
    mmoTetelMegjegyzes->setObjectName(QStringLiteral("mmoTetelMegjegyzes"));
    mmoTetelMegjegyzes->setMaximumHeight(60);
    auto *partnerRow = new QHBoxLayout;
    partnerRow->addWidget(txtPartnernev);
    partnerRow->addWidget(btnPartnernev);
    auto *unitRow = new QHBoxLayout;
    unitRow->addWidget(txtAlbetetNev);
    unitRow->addWidget(btnAlbetetNev);
    // Two columns, so that the grid below keeps its rows.
    auto *lineForm = new QGridLayout;
    lineForm->addWidget(MakeLabel(linePanel, "Dátum:"), 0, 0);
    lineForm->addWidget(dateTetelDate, 0, 1);
    lineForm->addWidget(MakeLabel(linePanel, "Jogcím:"), 0, 2);
    lineForm->addWidget(cbxJogcim, 0, 3);
    lineForm->addWidget(MakeLabel(linePanel, "Partner:"), 1, 0);
    lineForm->addLayout(partnerRow, 1, 1);
    lineForm->addWidget(MakeLabel(linePanel, "Összeg:"), 1, 2);
    lineForm->addWidget(txtOsszeg, 1, 3);
    lineForm->addWidget(MakeLabel(linePanel, "Albetét:"), 2, 0);
    lineForm->addLayout(unitRow, 2, 1);
    lineForm->addWidget(MakeLabel(linePanel, "Szöveg:"), 3, 0);
    lineForm->addWidget(mmoTetelMegjegyzes, 3, 1, 1, 3);
    lineForm->setColumnStretch(1, 1);
    lineForm->setColumnStretch(3, 1);
    btnUjSor = MakeButton(linePanel, "btnUjSor", "Rögzítés új tételként");
    btnProdMod = MakeButton(linePanel, "btnProdMod", "Aktuális sor felülírása");
    btnTetelUrit = MakeButton(linePanel, "btnTetelUrit", "Mezők kiűrítése");
    btnTetelTorol = MakeButton(linePanel, "btnTetelTorol", "Tételsor törlése");
    auto *lineButtons = new QVBoxLayout;
    for (QPushButton *b : {btnUjSor, btnProdMod, btnTetelUrit, btnTetelTorol})
        lineButtons->addWidget(b);
    lineButtons->addStretch();
    auto *lineLayout = new QHBoxLayout(linePanel);
    lineLayout->addLayout(lineForm, 1);
    lineLayout->addLayout(lineButtons);
}

// The grid of the voucher's lines.
void TfrmPtBizonylat::buildLineGrid()
{
    mtPenzTet = new QStandardItemModel(0, 6, this);
    mtPenzTet->setHorizontalHeaderLabels(
        {QStringLiteral("Dátum"), QStringLiteral("Partner név"), QStringLiteral("Albetét"), QStringLiteral("Jogcím"),
         QStringLiteral("Összeg"), QStringLiteral("Szöveg")});
    dbgPtTetel = MakeRowGrid(this, "dbgPtTetel", mtPenzTet);
    dbgPtTetel->horizontalHeader()->setStretchLastSection(true);
    SetColumnWidths(dbgPtTetel, {90, 200, 80, 200, 100});
}

// The balances.
QHBoxLayout *TfrmPtBizonylat::buildFooter()
{
    txtNyito = MakeEdit(this, "txtNyito", true);
    txtMindossz = MakeEdit(this, "txtMindossz", true);
    txtZaro = MakeEdit(this, "txtZaro", true);
    auto *footer = new QHBoxLayout;
    footer->addWidget(new QLabel(QStringLiteral("Nyitó egyenleg:"), this));
    footer->addWidget(txtNyito);
    footer->addWidget(new QLabel(QStringLiteral("Bizonylat egyenlege:"), this));
    footer->addWidget(txtMindossz);
    footer->addWidget(new QLabel(QStringLiteral("Záró egyenleg:"), this));
    footer->addWidget(txtZaro);
    return footer;
}

// The boxes, buttons and the grid.
void TfrmPtBizonylat::connectControls()
{
    connect(btnRogzit, &QPushButton::clicked, this, &TfrmPtBizonylat::btnRogzitClick);
    connect(btnStorno, &QPushButton::clicked, this, &TfrmPtBizonylat::btnStornoClick);
    connect(btnSzlaCancel, &QPushButton::clicked, this, &TfrmPtBizonylat::btnSzlaCancelClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnUjSor, &QPushButton::clicked, this, [this] { btnUjsorClick(false); });
    connect(btnProdMod, &QPushButton::clicked, this, [this] { btnUjsorClick(true); });
    connect(btnTetelUrit, &QPushButton::clicked, this, &TfrmPtBizonylat::btnTetelUritClick);
    connect(btnTetelTorol, &QPushButton::clicked, this, &TfrmPtBizonylat::btnTetelTorolClick);
    connect(btnPtPartner, &QPushButton::clicked, this, [this] { txtPtPartnerButtonClick(true); });
    connect(btnPartnernev, &QPushButton::clicked, this, [this] { txtPtPartnerButtonClick(false); });
    connect(btnAlbetetNev, &QPushButton::clicked, this, &TfrmPtBizonylat::txtAlbetetNevButtonClick);
    connect(txtSzlsz, &QLineEdit::editingFinished, this, &TfrmPtBizonylat::txtSzlszExit);
    connect(btnSzlszKeres, &QPushButton::clicked, this, &TfrmPtBizonylat::txtSzlszButtonClick);
    connect(btnSzlaPrint, &QPushButton::clicked, this, &TfrmPtBizonylat::btnSzlaPrintClick);
    // Every change of the voucher date is copied to the line date; txtSzlszExit blocks this while
    // it loads a voucher.
    connect(dateBizDate, &QDateEdit::dateChanged, dateTetelDate, &QDateEdit::setDate);
    // Switching the cash desk recomputes the opening and closing balances.
    connect(cbxPenztar, &QComboBox::currentIndexChanged, this, [this] { UpdateBalances(); });
    // activated fires only on a user's pick, so a title set from code leaves the line text alone.
    connect(cbxJogcim, &QComboBox::activated, this,
            [this] { mmoTetelMegjegyzes->setPlainText(cbxJogcim->currentText()); });
    // Both a click and a keyboard move of the current row load that line into the editor.
    connect(dbgPtTetel, &QTableView::clicked, this, [this](const QModelIndex &index) { lineToEditor(index.row()); });
    connect(dbgPtTetel->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { lineToEditor(current.row()); });
}

qint64 TfrmPtBizonylat::accountId() const
{
    // Returns -1 when no item is selected or the item carries no id.
    return cbxPenztar->currentData().isValid() ? cbxPenztar->currentData().toLongLong() : -1;
}

void TfrmPtBizonylat::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_ref.reset();
    m_cashier = {};
    // The default cashier is remembered in m_cashier, so that btnSzlaCancelClick can put it back
    // for each new voucher.
    if (const auto cashier = DefaultCashier(m_context.estate())) {
        m_cashier = *cashier;
        txtPtPartner->setText(cashier->name);
        txtPtPartnerid->setText(QString::number(cashier->id));
    }
    // The blocker lasts to the end of the method, so adding accounts fires no balance update; the
    // fillGrid inside btnSzlaCancelClick computes the balances once, for the first account.
    const QSignalBlocker blocker(cbxPenztar);
    for (const MoneyAccount &account : ListCashAccounts(m_context.estate()))
        cbxPenztar->addItem(account.name, account.id);
    for (const TitleChoice &title : RuleTitleChoices(m_context.estate(), m_context.settings().claimLevel))
        cbxJogcim->addItem(title.name, title.id);
    setWindowTitle(KindTitle(kind()) + QStringLiteral(" - ") + m_context.estateValues().name);
    // Starts the session with an empty, unlocked voucher dated by DefaultVoucherDate.
    btnSzlaCancelClick();
    txtPtPartner->setFocus();
}

void TfrmPtBizonylat::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Minimising hides the window as well; the balances are copied when it is closed.
    if (event->spontaneous())
        return;
    // Only a close or a hide from code copies the current estate's balances into the common
    // database.
    UpdateCommonHazakWithBalanceOfCurrentEstate(m_context.estate(), m_context.common(), m_context.estateValues().id);
}

void TfrmPtBizonylat::showTitle(bool cancelled)
{
    // setLocked and UpdateBalances read m_cancelled, so showTitle must run before them, as it does
    // in btnSzlaCancelClick and txtSzlszExit.
    m_cancelled = cancelled;
    QPalette palette = pnlTopFejlec->palette();
    // The voucher band's colours: light red with black text for a cancelled voucher.
    palette.setColor(QPalette::Window, cancelled ? QColor(0xFC, 0x67, 0x85) : QColor(0xC2, 0xC6, 0xDC));
    palette.setColor(QPalette::WindowText, cancelled ? QColor(Qt::black) : QColor(0x27, 0x43, 0x94));
    pnlTopFejlec->setPalette(palette);
    pnlTopFejlec->setText(KindTitle(kind()) + (cancelled ? QStringLiteral(" - SZTORNÓZOTT") : QString()));
}

// Unlocked shows Rögzít enabled and hides Sztornó. Locked and not cancelled hides Rögzít and shows
// Sztornó enabled. Locked and cancelled shows Rögzít disabled and hides Sztornó.
void TfrmPtBizonylat::setLocked(bool locked)
{
    for (QWidget *w : std::initializer_list<QWidget *>{suiPanel1, cbxPenztar, dateBizDate, txtPtPartner, btnPtPartner})
        w->setEnabled(!locked);
    btnRogzit->setVisible(!locked || m_cancelled);
    btnRogzit->setEnabled(!locked);
    btnStorno->setVisible(locked && !m_cancelled);
    btnStorno->setEnabled(locked && !m_cancelled);
}

void TfrmPtBizonylat::btnSzlaCancelClick()
{
    m_ref.reset();
    txtSzlsz->clear();
    // Without a remembered cashier, the cashier boxes keep whatever they hold.
    if (m_cashier.id > 0) {
        txtPtPartner->setText(m_cashier.name);
        txtPtPartnerid->setText(QString::number(m_cashier.id));
    }
    m_lines.clear();
    // txtFejid is cleared before fillGrid, so UpdateBalances treats the voucher as not loaded.
    txtFejid->clear();
    btnTetelUritClick();
    // No title until the user or the partner's default title picks one.
    cbxJogcim->setCurrentIndex(-1);
    btnSzlaPrint->setEnabled(false);
    showTitle(false);
    setLocked(false);
    const QDate date = DefaultVoucherDate(Now().date());
    dateBizDate->setDate(date);
    // Set directly as well, because dateChanged, and with it the copy to the line date, does not
    // fire when the date stays the same.
    dateTetelDate->setDate(date);
    fillGrid();
}

void TfrmPtBizonylat::fillGrid()
{
    mtPenzTet->setRowCount(0);
    for (const CashVoucherLine &line : m_lines) {
        QList<QStandardItem *> row;
        for (const QString &text : {DateText(line.date), line.partnerName, line.unitName,
                                    line.titleName, MoneyText(line.amount), line.text})
            row << new QStandardItem(text);
        row[4]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        mtPenzTet->appendRow(row);
    }
    SetColumnWidths(dbgPtTetel, {90, 200, 80, 200, 100});
    UpdateBalances();
}

void TfrmPtBizonylat::UpdateBalances()
{
    // With no cash account selected, the balance boxes keep their old text.
    if (accountId() < 0)
        return;
    const qint64 loaded = txtFejid->text().toLongLong();
    // The loaded voucher's id is passed to CashOpeningBalance; a new voucher passes -1.
    const Decimal opening = CashOpeningBalance(m_context.estate(), accountId(), loaded > 0 ? loaded : -1);
    const Decimal sum = VoucherSum(m_lines);
    txtNyito->setText(MoneyText(opening));
    txtMindossz->setText(MoneyText(sum));
    // The closing balance depends on the kind and on whether the loaded voucher is cancelled,
    // besides the opening and the line sum.
    txtZaro->setText(MoneyText(CashClosingBalance(opening, sum, kind(), m_cancelled)));
}

void TfrmPtBizonylat::btnTetelUritClick()
{
    txtOsszeg->clear();
    txtPartnernev->clear();
    txtPartnerid->clear();
    txtAlbetetNev->clear();
    txtAlbetetid->clear();
    mmoTetelMegjegyzes->clear();
}

void TfrmPtBizonylat::lineToEditor(int row)
{
    // Rows outside m_lines, such as the invalid index of an emptied grid, are ignored.
    if (row < 0 || row >= m_lines.size())
        return;
    const CashVoucherLine &line = m_lines[row];
    // A title id missing from the box gives index -1, which leaves the title box empty.
    cbxJogcim->setCurrentIndex(cbxJogcim->findData(line.titleId));
    txtOsszeg->setText(line.amount.toString());
    mmoTetelMegjegyzes->setPlainText(line.text);
    // A partner id of 0 or less leaves the id box empty; the unit id is written as it is, even -1.
    txtPartnerid->setText(line.partnerId > 0 ? QString::number(line.partnerId) : QString());
    txtPartnernev->setText(line.partnerName);
    txtAlbetetid->setText(QString::number(line.unitId));
    txtAlbetetNev->setText(line.unitName);
    dateTetelDate->setDate(line.date);
}

void TfrmPtBizonylat::btnUjsorClick(bool overwrite)
{
    const int current = dbgPtTetel->currentIndex().row();
    // A new line needs no current row, but overwriting does.
    if (overwrite && (current < 0 || current >= m_lines.size()))
        return;
    // When overwriting, the line starts from the stored one, so an empty partner box keeps the old
    // partner; an empty unit box, however, sets the unit to -1 and clears its name.
    CashVoucherLine line = overwrite ? m_lines[current] : CashVoucherLine();
    line.titleId = cbxJogcim->currentData().isValid() ? cbxJogcim->currentData().toLongLong() : 0;
    line.titleName = cbxJogcim->currentIndex() >= 0 ? cbxJogcim->currentText() : QString();
    // An amount that does not parse is stored as a default Decimal; RecordCashVoucher then gets to
    // reject it.
    line.amount = ParseVoucherAmount(txtOsszeg->text()).value_or(Decimal());
    if (!txtPartnernev->text().isEmpty()) {
        line.partnerId = txtPartnerid->text().toLongLong();
        line.partnerName = txtPartnernev->text();
    }
    if (!txtAlbetetNev->text().isEmpty()) {
        line.unitId = txtAlbetetid->text().toLongLong();
        line.unitName = txtAlbetetNev->text();
    } else {
        line.unitId = -1;
        line.unitName.clear();
    }
    line.text = mmoTetelMegjegyzes->toPlainText();
    line.date = dateTetelDate->date();
    if (overwrite)
        m_lines[current] = line;
    else
        m_lines << line;
    fillGrid();
    // After an overwrite the same row stays selected, and after an add the new last row is
    // selected.
    dbgPtTetel->selectRow(overwrite ? current : int(m_lines.size()) - 1);
}

void TfrmPtBizonylat::btnTetelTorolClick()
{
    const int current = dbgPtTetel->currentIndex().row();
    // The question is asked only for a valid current row.
    if (current < 0 || current >= m_lines.size() || !AskYesNo(cashtexts::kDeleteLineQuestion))
        return;
    m_lines.removeAt(current);
    fillGrid();
}

void TfrmPtBizonylat::applyLineDefaults(qint64 partnerId, qint64 titleId, int partnerType)
{
    const int title = cbxJogcim->findData(titleId);
    // A title id that is 0 or unknown gives index -1, an empty title box and an empty text.
    cbxJogcim->setCurrentIndex(title);
    mmoTetelMegjegyzes->setPlainText(title >= 0 ? cbxJogcim->currentText() : QString());
    // Only partner type 1 gets a proposed unit; for any other type the unit is cleared and its id
    // set to -1.
    if (partnerType != 1) {
        txtAlbetetNev->clear();
        txtAlbetetid->setText(QStringLiteral("-1"));
        return;
    }
    // Falls back to today when the voucher date is invalid.
    const QDate day = dateBizDate->date().isValid() ? dateBizDate->date() : Now().date();
    // The unit the owner holds on the voucher's day, proposed for the line.
    if (const auto unit = ownership::UnitOfPartnerOn(m_context.estate(), partnerId, day)) {
        txtAlbetetid->setText(QString::number(unit->id));
        txtAlbetetNev->setText(unit->name);
    } else {
        txtAlbetetid->clear();
        txtAlbetetNev->clear();
    }
}

void TfrmPtBizonylat::txtPtPartnerButtonClick(bool cashierBox)
{
    if (const std::optional<PickedPartner> partner = ShowPartnerPicker(m_context, this)) {
        if (cashierBox) {
            txtPtPartner->setText(partner->name);
            txtPtPartnerid->setText(QString::number(partner->id));
        }
        // Picking a cashier also fills the line partner when that box is empty; picking through
        // the line's own button fills only the line partner.
        if (!cashierBox || txtPartnernev->text().isEmpty()) {
            txtPartnernev->setText(partner->name);
            txtPartnerid->setText(QString::number(partner->id));
            // A partner without a default title passes 0.
            applyLineDefaults(partner->id, partner->titleId.value_or(0), partner->typeId);
        }
    }
}

void TfrmPtBizonylat::txtAlbetetNevButtonClick()
{
    if (const std::optional<PickedUnit> unit = ShowUnitPicker(m_context, this)) {
        txtAlbetetid->setText(QString::number(unit->id));
        txtAlbetetNev->setText(unit->name);
    }
}

void TfrmPtBizonylat::btnRogzitClick()
{
    CashVoucherInput input;
    input.accountId = accountId();
    input.kind = kind();
    input.date = dateBizDate->date();
    // An empty cashier name sends -1, whatever the hidden id box holds.
    input.cashierId = txtPtPartner->text().isEmpty() ? -1 : txtPtPartnerid->text().toLongLong();
    input.userId = CashDeskUserId();
    input.lines = m_lines;
    CashVoucherResult result;
    // A failed write (a text the database cannot keep, for one) is shown, and the voucher
    // stays in the window for another try.
    if (!RunGuarded([&] { result = RecordCashVoucher(m_context.estate(), input); }))
        return;
    // The typed cashier becomes the default for the next vouchers even when recording is refused,
    // unless the refusal points at the amount.
    if (input.cashierId > 0 && result.focus != CashVoucherResult::Amount)
        m_cashier = {input.cashierId, txtPtPartner->text()};
    if (!result.recorded) {
        ShowError(result.error);
        if (result.focus == CashVoucherResult::Amount)
            txtOsszeg->setFocus();
        else if (result.focus == CashVoucherResult::Cashier)
            txtPtPartner->setFocus();
        else if (result.focus == CashVoucherResult::Title)
            cbxJogcim->setFocus();
        // A fault in a given line selects that line in the grid.
        if (result.faultyLine >= 0)
            dbgPtTetel->selectRow(result.faultyLine);
        return;
    }
    // The new number and id are set before printing, and btnSzlaCancelClick clears them right
    // after.
    txtSzlsz->setText(result.number);
    txtFejid->setText(QString::number(result.id));
    if (result.feeCount > 0)
        ShowInfo(cashtexts::kFeesWritten);
    // printVoucher loads the voucher again by id, so the print shows what was stored.
    printVoucher(result.id);
    btnSzlaCancelClick();
}

void TfrmPtBizonylat::txtSzlszExit()
{
    const QString number = txtSzlsz->text();
    // Leaving the box with the number of the voucher already loaded does nothing.
    // btnSzlaCancelClick clears txtFejid, so the same number typed into a fresh voucher loads
    // again.
    if (number.isEmpty() || (!txtFejid->text().isEmpty() && number == m_loadedNumber))
        return;
    // A voucher chosen in the search dialog is loaded without the number check.
    const qint64 id = m_pickedId > 0 ? m_pickedId : FindCashVoucher(m_context.estate(), accountId(), kind(), number);
    // m_pickedId is used for one load only and is reset whether or not the load succeeds.
    m_pickedId = -1;
    // An id of 0 or less, meaning no voucher was found, is reported as an unknown number.
    const auto voucher = id > 0 ? LoadCashVoucher(m_context.estate(), id) : std::nullopt;
    if (!voucher) {
        ShowError(cashtexts::kUnknownNumber);
        txtSzlsz->setFocus();
        return;
    }
    // m_ref is kept so that btnStornoClick can refuse such a voucher before asking.
    m_ref = voucher->ref;
    m_loadedNumber = voucher->number;
    showTitle(voucher->cancelled);
    txtFejid->setText(QString::number(voucher->id));
    txtPtPartnerid->setText(QString::number(voucher->cashierId));
    txtPtPartner->setText(voucher->cashierName);
    {
        // The blocker keeps the loaded date from being copied into the line date box.
        const QSignalBlocker blocker(dateBizDate);
        dateBizDate->setDate(voucher->date);
    }
    m_lines = voucher->lines;
    btnSzlaPrint->setEnabled(true);
    // Locking comes after showTitle, so the buttons follow the loaded voucher's cancelled state.
    setLocked(true);
    fillGrid();
}

void TfrmPtBizonylat::btnStornoClick()
{
    const qint64 id = txtFejid->text().toLongLong();
    // Cancelling needs a saved voucher with at least one line.
    if (id <= 0 || m_lines.isEmpty())
        return;
    if (m_ref) {
        ShowWarning(cashtexts::kMirrorStorno);
        return;
    }
    if (!AskYesNo(cashtexts::kStornoQuestion))
        return;
    // A Mirror outcome from StornoCashVoucher warns and stops without printing or resetting.
    if (StornoCashVoucher(m_context.estate(), id) == StornoOutcome::Mirror) {
        ShowWarning(cashtexts::kMirrorStorno);
        return;
    }
    printVoucher(id); // with the cancelled title
    btnSzlaCancelClick();
}

void TfrmPtBizonylat::txtSzlszButtonClick()
{
    frmPtBszkeres->setSource(accountId(), kind());
    // Any result other than Accepted (1) leaves the window unchanged.
    if (frmPtBszkeres->exec() != 1)
        return;
    const auto row = frmPtBszkeres->chosen();
    if (!row)
        return;
    // The reset clears txtFejid, so the txtSzlszExit below does not skip the chosen number as
    // already loaded.
    btnSzlaCancelClick();
    txtSzlsz->setText(row->number);
    m_pickedId = row->id;
    txtPtPartner->setFocus();
    txtSzlszExit();
}

std::optional<report::Document> TfrmPtBizonylat::voucherDocument(qint64 id) const
{
    const auto voucher = LoadCashVoucher(m_context.estate(), id);
    // An id that loads nothing gives no document, and printVoucher then prints nothing.
    if (!voucher)
        return std::nullopt;
    const CurrentEstateValues &estate = m_context.estateValues();
    CashVoucherPrintHeading heading;
    heading.estateName = estate.name;
    heading.estateAddress = EstateAddressLine(estate.zip, estate.city, estate.address);
    // The cashier line on the print is the signed-in user's name, not the voucher's cashier.
    heading.cashierText = CurrentUserName();
    return BuildCashVoucherPrint(*voucher, heading);
}

void TfrmPtBizonylat::printVoucher(qint64 id)
{
    // Failures while loading or printing are reported through RunGuarded, and the caller goes on
    // regardless; btnRogzitClick and btnStornoClick reset the voucher afterwards.
    RunGuarded([&] {
        if (const auto doc = voucherDocument(id))
            PrintReportWithDialog(*doc, this);
    });
}

void TfrmPtBizonylat::btnSzlaPrintClick()
{
    const qint64 id = txtFejid->text().toLongLong();
    // Printing needs a loaded or saved voucher id.
    if (id > 0)
        printVoucher(id);
}
