/*
 * Window for entering a bank statement, plus a dialog that searches stored statements. m_items
 * holds the statement's items and m_lines the raw lines of an import. Both grids are rebuilt from
 * these lists. The editor is filled from the current item and written back by the append and
 * overwrite buttons. A statement comes from typing or picking a number, which loads a stored one
 * and remembers its basis, or from importing a file. Posting sends the header and the items, and
 * sends the basis only while the account and number still match the loaded ones. FormShow opens
 * the shared datasets on first show, and a non-spontaneous hide closes them again.
 */
#include "bank/ui/frmBankrogzit.h"

#include "core/text/NumberText.h"

#include "bank/BankAccountLookup.h"
#include "bank/Matching.h"
#include "bank/MoneyAccounts.h"
#include "bank/StatementFileImport.h"
#include "bank/StatementPosting.h"
#include "bank/StatementStore.h"
#include "bank/ui/StatementBoxes.h"
#include "core/platform/Clock.h"
#include "core/db/Db.h"
#include "core/db/EstateList.h"
#include "core/db/EstateSettings.h"
#include "core/db/SharedDatasets.h"
#include "core/platform/MessageBoxes.h"
#include "bank/ui/frmBankTetelBont.h"
#include "bank/ui/frmBankTetelCsoportBont.h"
#include "core/text/DateText.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/ShadingDelegate.h"
#include "core/ui/WindowParts.h"
#include <QGroupBox>
#include "register/TitleChoices.h"
#include "register/Ownership.h"
#include "register/ui/PartnerPicker.h"
#include "register/ui/frmJogcim.h"
#include "register/ui/UnitPicker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <algorithm>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

QDate Today() { return Now().date(); }
// Takes the first day of this month and steps back one day. From any day of a month with 31 days
// before it, that gives day 31 of the previous month.
QDate LastDayOfPreviousMonth() { const QDate first(Today().year(), Today().month(), 1); return first.addDays(-1); }

QString Money(const Decimal &value) { return MoneyText(value); }
// An amount a box shows.
Decimal ShownMoney(const QLineEdit *box) { return Decimal::parse(CleanNumberText(box->text())).value_or(Decimal()); }

} // namespace

TfrmBankKeres::TfrmBankKeres(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmBankKeres"));
    setWindowTitle(QStringLiteral("Bankkivonatok"));
    auto *layout = new QVBoxLayout(this);
    // The three columns stay parallel to m_rows by index, which chosen() relies on.
    rows = new QStandardItemModel(0, 3, this);
    rows->setHorizontalHeaderLabels({QStringLiteral("Kivonat szám"), QStringLiteral("Kivonat dátum"), QStringLiteral("Bizonylat egyenleg")});
    DBGrid1 = MakeRowGrid(this, "DBGrid1", rows);
    DBGrid1->setItemDelegate(new ShadingDelegate(4, DBGrid1));
    DBGrid1->setColumnWidth(0, 179);
    DBGrid1->setColumnWidth(1, 148);
    DBGrid1->setColumnWidth(2, 161);
    layout->addWidget(DBGrid1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Keresés"), this));
    txtKeres = MakeEdit(this, "txtKeres");
    bottom->addWidget(txtKeres);
    btnKeresOK = MakeButton(this, "btnKeresOK", "OK");
    // Enter in the search box accepts the dialog.
    btnKeresOK->setDefault(true);
    btnKeresCancel = MakeButton(this, "btnKeresCancel", "Mégse");
    bottom->addWidget(btnKeresOK);
    bottom->addWidget(btnKeresCancel);
    layout->addLayout(bottom);
    // OK ends with 1 and Mégse with 2. The caller reads chosen() only on 1.
    connect(btnKeresOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnKeresCancel, &QPushButton::clicked, this, [this] { done(2); });
    // The search matches case-sensitively in the column whose header was clicked last.
    AttachTypeAhead(txtKeres, DBGrid1, [this] { return m_searchColumn; }, Qt::CaseSensitive);
    FitWindow(this, QSize(540, 420));
    // A header click also sorts by that column: column 1 by date, column 2 by balance, any other
    // by number. The search text is cleared and the rows rebuilt.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_searchColumn = column;
        txtKeres->clear();
        // A stable sort keeps rows with equal keys in their previous order.
        std::stable_sort(m_rows.begin(), m_rows.end(), [column](const StoredStatementRow &a, const StoredStatementRow &b) {
            if (column == 1)
                return a.statementDate < b.statementDate;
            if (column == 2)
                return a.balance < b.balance;
            return a.number < b.number;
        });
        // The model is rebuilt in the new order, so model row i again shows m_rows[i].
        const QList<StoredStatementRow> sorted = m_rows;
        m_rows.clear();
        rows->setRowCount(0);
        for (const StoredStatementRow &row : sorted) {
            m_rows << row;
            rows->appendRow({new QStandardItem(row.number), new QStandardItem(DateText(row.statementDate)),
                             new QStandardItem(Money(row.balance))});
        }
        if (!m_rows.isEmpty())
            DBGrid1->selectRow(0);
    });
}

void TfrmBankKeres::load(qint64 accountId)
{
    m_rows.clear();
    rows->setRowCount(0);
    // Replaces the list with the stored statements of the given account and selects the first row,
    // if there is one.
    for (const StoredStatementRow &row : ListStoredStatements(m_context.estate(), accountId)) {
        m_rows << row;
        rows->appendRow({new QStandardItem(row.number), new QStandardItem(DateText(row.statementDate)),
                         new QStandardItem(Money(row.balance))});
    }
    if (!m_rows.isEmpty())
        DBGrid1->selectRow(0);
}

std::optional<StoredStatementRow> TfrmBankKeres::chosen() const
{
    // Returns nothing when no row is current, for example on an empty list.
    const int row = DBGrid1->currentIndex().row();
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rows[row];
}

TfrmBankrogzit::TfrmBankrogzit(const WindowContext &context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmBankrogzit"));
    setWindowTitle(QStringLiteral("Bankkivonat rögzítése"));
    // Closing frees the window: the next opening starts from an empty statement in whatever
    // condominium is open then.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buildHeader());
    layout->addLayout(buildStatementButtons());
    layout->addWidget(buildItemGrid(), 1);
    // The raw-line column is built first because buildEditor places it beside the editor.
    QVBoxLayout *rawLines = buildStatementLines();
    layout->addLayout(buildEditor(rawLines));
    layout->addLayout(buildItemButtons());
    buildMenus();

    // The recording date is today, the statement date the last day of the previous month, and the
    // item date follows the statement date.
    dateRogzit->setDate(Today());
    dateKivonat->setDate(LastDayOfPreviousMonth());
    dateUtal->setDate(dateKivonat->date());

    connectControls();
    connectGrids();
    FitWindow(this, QSize(1340, 700));
    // Restoring the window from minimised keeps the statement being edited.
    CallOnFirstShow(this, [this] { FormShow(); });
}

// The account, the statement's number and its dates.
QGridLayout *TfrmBankrogzit::buildHeader()
{
    auto *header = new QGridLayout;
    cbxBank = new QComboBox(this);
    cbxBank->setObjectName(QStringLiteral("cbxBank"));
    txtBankBsz = MakeEdit(this, "txtBankBsz");
    dateRogzit = MakeDateBox(this, "dateRogzit");
    // Read-only: only a new statement (today) or a loaded stored statement's recording date sets
    // it.
    dateRogzit->setReadOnly(true);
    dateKivonat = MakeDateBox(this, "dateKivonat");
    header->addWidget(new QLabel(QStringLiteral("Bank:"), this), 0, 0);
    header->addWidget(cbxBank, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Bankbizonylat száma:"), this), 0, 2);
    header->addWidget(txtBankBsz, 0, 3);
    btnBankBszKeres = MakeButton(this, "btnBankBszKeres", "...");
    header->addWidget(btnBankBszKeres, 0, 4);
    // One search dialog, reused; load refills it on each use.
    frmBankKeres = new TfrmBankKeres(m_context, this);
    header->addWidget(new QLabel(QStringLiteral("Rögzítés dátuma:"), this), 0, 5);
    header->addWidget(dateRogzit, 0, 6);
    header->addWidget(new QLabel(QStringLiteral("Kivonat dátuma:"), this), 0, 7);
    header->addWidget(dateKivonat, 0, 8);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 1);
    return header;
}

// The buttons that act on the whole statement.
QHBoxLayout *TfrmBankrogzit::buildStatementButtons()
{
    auto *buttons = new QHBoxLayout;
    btnExcelImport = MakeButton(this, "btnExcelImport", "Kivonat importálása");
    btnRogzit = MakeButton(this, "btnRogzit", "Kivonat rögzítése");
    btnCancel = MakeButton(this, "btnCancel", "Új kivonat");
    btnTorol = MakeButton(this, "btnTorol", "Kivonat törlése");
    btnClose = MakeButton(this, "btnClose", "Ablak bezárása");
    for (QPushButton *button : {btnExcelImport, btnRogzit, btnCancel, btnTorol, btnClose})
        buttons->addWidget(button);
    return buttons;
}

// The grid of the statement's items.
QTableView *TfrmBankrogzit::buildItemGrid()
{
    // Seven columns, in the order refreshItems fills them.
    itemRows = new QStandardItemModel(0, 7, this);
    itemRows->setHorizontalHeaderLabels({QStringLiteral("Dátum"), QStringLiteral("Partner"), QStringLiteral("Összeg"),
                                         QStringLiteral("Jogcím"), QStringLiteral("Albetét"), QStringLiteral("Tranzakció"),
                                         QStringLiteral("Bankszámla")});
    dbgTetelek = MakeRowGrid(this, "dbgTetelek", itemRows);
    {
        const int widths[] = {90, 234, 67, 186, 171, 209, 210};
        for (int c = 0; c < 7; ++c)
            dbgTetelek->setColumnWidth(c, widths[c]);
    }
    return dbgTetelek;
}

// The raw lines of an import with the current line's remark, shown beside the editor.
QVBoxLayout *TfrmBankrogzit::buildStatementLines()
{
    // Five columns, in the order refreshLines fills them.
    lineRows = new QStandardItemModel(0, 5, this);
    lineRows->setHorizontalHeaderLabels({QStringLiteral("Dátum"), QStringLiteral("Összeg"), QStringLiteral("Tranzakció"),
                                         QStringLiteral("Banki partner"), QStringLiteral("Szlsz")});
    dbgKivonatTetelek = MakeRowGrid(this, "dbgKivonatTetelek", lineRows);
    {
        const int widths[] = {90, 80, 150, 170, 190};
        for (int c = 0; c < 5; ++c)
            dbgKivonatTetelek->setColumnWidth(c, widths[c]);
    }
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    // Shows the current raw line's remark; the line grid's current-row signal sets it.
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaximumHeight(50);
    auto *rawLines = new QVBoxLayout;
    rawLines->addWidget(dbgKivonatTetelek, 1);
    rawLines->addWidget(new QLabel(QStringLiteral("Közlemény:"), this));
    rawLines->addWidget(DBMemo1);
    return rawLines;
}

// The item editor beside the raw lines.
QHBoxLayout *TfrmBankrogzit::buildEditor(QVBoxLayout *rawLines)
{
    // The item editor, in two columns so that the item grid keeps its rows.
    auto *editorPanel = new QGroupBox(QStringLiteral("Tételsorok szerkesztése"), this);
    auto *editor = new QGridLayout(editorPanel);
    dateUtal = MakeDateBox(this, "dateUtal");
    txtPartnernev = MakeEdit(this, "txtPartnernev", true);
    // The hidden id boxes carry the partner and unit ids. itemOfEditor turns an empty box into -1.
    txtPartnerid = MakeEdit(this, "txtPartnerid");
    txtPartnerid->hide();
    btnPartner = MakeButton(this, "btnPartner", "...");
    txtOsszeg = MakeEdit(this, "txtOsszeg");
    // The direction buttons in their "Típus" frame.
    auto *directionBox = new QGroupBox(QStringLiteral("Típus"), this);
    directionBox->setObjectName(QStringLiteral("rgUtalTipusBox"));
    rbBeerkezett = new QRadioButton(QStringLiteral("Beérkezett"), directionBox);
    rbElutalt = new QRadioButton(QStringLiteral("Elutalt"), directionBox);
    auto *directionButtons = new QHBoxLayout(directionBox);
    directionButtons->setContentsMargins(4, 0, 4, 0);
    directionButtons->addWidget(rbBeerkezett);
    directionButtons->addWidget(rbElutalt);
    rgUtalTipus = new QButtonGroup(this);
    rgUtalTipus->setObjectName(QStringLiteral("rgUtalTipus"));
    // Button id 0 is incoming and 1 is outgoing. itemOfEditor maps id 0 to sign 1 and every other
    // id, including -1 when none is checked, to -1.
    rgUtalTipus->addButton(rbBeerkezett, 0);
    rgUtalTipus->addButton(rbElutalt, 1);
    cbxJogcim = new QComboBox(this);
    cbxJogcim->setObjectName(QStringLiteral("cbxJogcim"));
    btnJogcimAdd = MakeButton(this, "btnJogcimAdd", "+");
    btnJogcimAdd->setToolTip(QStringLiteral("Új jogcím felvitele"));
    txtAlbetetNev = MakeEdit(this, "txtAlbetetNev", true);
    txtAlbetetid = MakeEdit(this, "txtAlbetetid");
    txtAlbetetid->hide();
    btnAlbetet = MakeButton(this, "btnAlbetet", "...");
    suiButton1 = MakeButton(this, "suiButton1", "X");
    suiButton1->setToolTip(QStringLiteral("Új jogcím felvitele"));
    mmoTetelMegjegyzes = new QPlainTextEdit(this);
    mmoTetelMegjegyzes->setObjectName(QStringLiteral("mmoTetelMegjegyzes"));
    mmoTetelMegjegyzes->setMaximumHeight(50);
    txtEllenBankszla = MakeEdit(this, "txtEllenBankszla");
    SetAccountMask(txtEllenBankszla);
    txtTetelSzoveg = MakeEdit(this, "txtTetelSzoveg");
    txtBankiPartner = MakeEdit(this, "txtBankiPartner");
    Label19 = new QLabel(QStringLiteral("(Az importálás során beolvasott mező értéke)"), this);
    Label19->setObjectName(QStringLiteral("Label19"));
    // Hidden until updateLabel19 finds the bank partner box equal to the current raw line's bank
    // partner.
    Label19->hide();
    int row = 0;
    int column = 0;
    // Puts a caption and up to three widgets on one grid row, starting at the given column, then
    // moves to the next row.
    const auto add = [&](const char *caption, QWidget *a, QWidget *b = nullptr, QWidget *c = nullptr) {
        editor->addWidget(new QLabel(QString::fromUtf8(caption), this), row, column);
        editor->addWidget(a, row, column + 1);
        if (b)
            editor->addWidget(b, row, column + 2);
        if (c)
            editor->addWidget(c, row, column + 3);
        ++row;
    };
    add("Dátum:", dateUtal);
    add("Partner:", txtPartnernev, btnPartner);
    add("Összeg:", txtOsszeg, directionBox);
    add("Jogcím:", cbxJogcim, btnJogcimAdd);
    add("Albetét:", txtAlbetetNev, btnAlbetet, suiButton1);
    // The right column starts again at row 0 from column 4, so the captions sit in column 4 and
    // the boxes in column 5.
    row = 0;
    column = 4;
    add("Megjegyzés:", mmoTetelMegjegyzes);
    add("Bankszlsz:", txtEllenBankszla);
    add("Tranzakció:", txtTetelSzoveg);
    add("Banki partner:", txtBankiPartner);
    // After the four right-hand boxes, row is 4, so the note sits below the bank partner box.
    editor->addWidget(Label19, row, 5);
    editor->setColumnStretch(1, 1);
    editor->setColumnStretch(5, 1);
    auto *lower = new QHBoxLayout;
    lower->addWidget(editorPanel, 3);
    lower->addLayout(rawLines, 2);
    return lower;
}

// The buttons that act on one item, and the balances.
QHBoxLayout *TfrmBankrogzit::buildItemButtons()
{
    auto *itemButtons = new QHBoxLayout;
    btnUjSor = MakeButton(this, "btnUjSor", "Rögzítés új tételként");
    btnProdMod = MakeButton(this, "btnProdMod", "Aktuális sor felülírása");
    btnUrit = MakeButton(this, "btnUrit", "Mezők kiűrítése");
    btnDelete = MakeButton(this, "btnDelete", "Tételsor törlése");
    btnTetelSorBont = MakeButton(this, "btnTetelSorBont", "Tételsor bontása");
    btnSablonRogzit = MakeButton(this, "btnSablonRogzit", "Műveletek");
    for (QPushButton *button : {btnUjSor, btnProdMod, btnUrit, btnDelete, btnTetelSorBont, btnSablonRogzit})
        itemButtons->addWidget(button);
    // The balances share the item buttons' row, to the right of a stretch.
    auto *totals = itemButtons;
    totals->addStretch();
    txtNyito = MakeEdit(this, "txtNyito", true);
    txtUtal = MakeEdit(this, "txtUtal", true);
    txtZaro = MakeEdit(this, "txtZaro", true);
    totals->addWidget(new QLabel(QStringLiteral("Nyitó egyenleg:"), this));
    totals->addWidget(txtNyito);
    totals->addWidget(new QLabel(QStringLiteral("Kivonat egyenlege:"), this));
    totals->addWidget(txtUtal);
    totals->addWidget(new QLabel(QStringLiteral("Záró egyenleg:"), this));
    totals->addWidget(txtZaro);
    return totals;
}

// The splitting and the rule-learning menus with the splitting windows.
void TfrmBankrogzit::buildMenus()
{
    ppmnuBontas = new QMenu(this);
    ppmnuBontas->setObjectName(QStringLiteral("ppmnuBontas"));
    QAction *single = ppmnuBontas->addAction(QStringLiteral("Egyedi bontás"));
    single->setObjectName(QStringLiteral("MenuItem1"));
    connect(single, &QAction::triggered, this, &TfrmBankrogzit::mnuEgyediTetelBontasClick);
    QAction *group = ppmnuBontas->addAction(QStringLiteral("Csoportos bontás"));
    group->setObjectName(QStringLiteral("MenuItem2"));
    connect(group, &QAction::triggered, this, &TfrmBankrogzit::mnuCsoportosBontasClick);
    // Both split dialogs are created once and reused; each setItem call resets them for the item
    // handed over.
    frmBankTetelBont = new TfrmBankTetelBont(m_context, this);
    frmBankTetelCsoportBont = new TfrmBankTetelCsoportBont(m_context, this);

    ppmnuMuveletek = new QMenu(this);
    ppmnuMuveletek->setObjectName(QStringLiteral("ppmnuMuveletek"));
    // Each learning action passes its RuleKind, as an int, to LearnRule. The object names only
    // label the actions.
    const struct {
        const char *name;
        RuleKind kind;
    } learners[] = {{"mnuSablonBankszla", RuleKind::BankAccount},
                    {"Rgztspartnerhezmegjegyzsszerint1", RuleKind::Remark},
                    {"Partnersjogcmhozzrendelseapartnermezhz1", RuleKind::PartnerText},
                    {"mnuSablonTrakcio", RuleKind::Transaction}};
    for (const auto &learner : learners) {
        QAction *action = ppmnuMuveletek->addAction(LearnMenuCaption(learner.kind));
        action->setObjectName(QString::fromLatin1(learner.name));
        const int kind = static_cast<int>(learner.kind);
        connect(action, &QAction::triggered, this, [this, kind] { LearnRule(kind); });
    }
}

// The boxes and buttons.
void TfrmBankrogzit::connectControls()
{
    // Leaving the number box loads the stored statement with that number, items included.
    connect(txtBankBsz, &QLineEdit::editingFinished, this, &TfrmBankrogzit::txtBankBszExit);
    connect(btnBankBszKeres, &QPushButton::clicked, this, &TfrmBankrogzit::txtBankBszButtonClick);
    // A day is picked in the calendar by a click or, with the keyboard, by Enter.
    connect(dateKivonat->calendarWidget(), &QCalendarWidget::clicked, this, &TfrmBankrogzit::dateKivonatAcceptDate);
    connect(dateKivonat->calendarWidget(), &QCalendarWidget::activated, this, &TfrmBankrogzit::dateKivonatAcceptDate);
    // activated fires only when the user picks an account. The setCurrentIndex calls in
    // loadAccounts and in the import do not reach cbxBankCloseUp.
    connect(cbxBank, QOverload<int>::of(&QComboBox::activated), this, [this] { cbxBankCloseUp(); });
    // Leaving the box only recomputes the balances; the item date follows a day picked in the calendar.
    connect(dateKivonat, &QDateEdit::editingFinished, this, [this] { UpdateBalances(); });
    connect(btnExcelImport, &QPushButton::clicked, this, &TfrmBankrogzit::btnExcelImportClick);
    connect(btnRogzit, &QPushButton::clicked, this, &TfrmBankrogzit::btnRogzitClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmBankrogzit::btnCancelClick);
    connect(btnTorol, &QPushButton::clicked, this, &TfrmBankrogzit::btnTorolClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // Both buttons share btnUjsorClick: true appends the editor as a new item, false overwrites
    // the current item.
    connect(btnUjSor, &QPushButton::clicked, this, [this] { btnUjsorClick(true); });
    connect(btnProdMod, &QPushButton::clicked, this, [this] { btnUjsorClick(false); });
    connect(btnUrit, &QPushButton::clicked, this, &TfrmBankrogzit::btnUritClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmBankrogzit::btnDeleteClick);
    connect(btnSablonRogzit, &QPushButton::clicked, this, [this] {
        ppmnuMuveletek->popup(btnSablonRogzit->mapToGlobal(QPoint(0, 30)));
    });
    connect(btnTetelSorBont, &QPushButton::clicked, this, [this] {
        // The split menu opens only when the statement has items; both splits also need a current
        // item.
        if (!m_items.isEmpty())
            ppmnuBontas->popup(btnTetelSorBont->mapToGlobal(QPoint(0, 30)));
    });
    connect(btnPartner, &QPushButton::clicked, this, &TfrmBankrogzit::pickPartner);
    connect(btnJogcimAdd, &QPushButton::clicked, this, &TfrmBankrogzit::btnJogcimAddClick);
    // eventFilter catches F2 in the partner name box.
    txtPartnernev->installEventFilter(this);
    connect(btnAlbetet, &QPushButton::clicked, this, &TfrmBankrogzit::pickUnit);
    connect(suiButton1, &QPushButton::clicked, this, [this] {
        txtAlbetetNev->clear();
        // The X button removes the unit: -1 in the id box is read back as no unit.
        txtAlbetetid->setText(QStringLiteral("-1"));
    });
    connect(txtBankiPartner, &QLineEdit::textChanged, this, &TfrmBankrogzit::updateLabel19);
}

// The two grids follow each other and fill the editor.
void TfrmBankrogzit::connectGrids()
{
    // Moving to an item, or clicking one (the current one too), shows it in the editor.
    const auto itemChosen = [this](const QModelIndex &index) {
        // Rows outside m_items are ignored. For an item built from a raw line, the line is
        // selected first: that fills the remark box, and it makes ShowItemInEditor read the bank
        // partner of that line.
        if (index.row() < 0 || index.row() >= m_items.size())
            return;
        if (const auto line = m_items[index.row()].lineId) {
            // Every line with a matching id is selected in turn, so the last match stays current.
            for (int i = 0; i < m_lines.size(); ++i)
                if (m_lines[i].id == *line)
                    dbgKivonatTetelek->selectRow(i);
        }
        ShowItemInEditor();
    };
    connect(dbgTetelek->selectionModel(), &QItemSelectionModel::currentRowChanged, this, itemChosen);
    connect(dbgTetelek, &QTableView::clicked, this, itemChosen);
    // Follows the current raw line: the remark box shows its remark, or nothing when no row is
    // valid, and the note is rechecked.
    connect(dbgKivonatTetelek->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &index) {
        DBMemo1->setPlainText(index.row() >= 0 && index.row() < m_lines.size() ? m_lines[index.row()].remark : QString());
        updateLabel19();
    });
    // Clicking a raw line selects the items built from it; with more than one, the last stays
    // selected.
    connect(dbgKivonatTetelek, &QTableView::clicked, this, [this](const QModelIndex &index) {
        for (int i = 0; i < m_items.size(); ++i)
            if (m_items[i].lineId == m_lines.value(index.row()).id)
                dbgTetelek->selectRow(i);
    });
}

// -1 when the account list is empty or nothing is chosen.
qint64 TfrmBankrogzit::accountId() const { return cbxBank->currentIndex() < 0 ? -1 : cbxBank->currentData().toLongLong(); }

int TfrmBankrogzit::currentItem() const
{
    // -1 when nothing is current or the row is past the end of m_items.
    const int row = dbgTetelek->currentIndex().row();
    return row >= 0 && row < m_items.size() ? row : -1;
}

int TfrmBankrogzit::currentLine() const
{
    // -1 when nothing is current or the row is past the end of m_lines.
    const int row = dbgKivonatTetelek->currentIndex().row();
    return row >= 0 && row < m_lines.size() ? row : -1;
}

void TfrmBankrogzit::FormShow()
{
    // m_opened records that the datasets are open, so hideEvent closes them just once.
    m_opened = true;
    m_context.datasets().OpenTables(QStringLiteral("qryPartner,qryAlbetetek"));
    loadAccounts();
    loadTitles();
    txtBankBsz->clear();
    // The item date starts from the statement date before the balances are computed.
    dateUtal->setDate(dateKivonat->date());
    UpdateBalances();
}

void TfrmBankrogzit::hideEvent(QHideEvent *event)
{
    // Minimising hides the window as well; only closing it lets go of what the opening took.
    if (!event->spontaneous() && m_opened) {
        m_opened = false;
        m_context.datasets().CloseTables(QStringLiteral("qryPartner,qryAlbetetek"));
        RunGuarded([&] {
            UpdateCommonHazakWithBalanceOfCurrentEstate(m_context.estate(), m_context.common(),
                                                        m_context.estateValues().id);
        });
    }
    QWidget::hideEvent(event);
}

void TfrmBankrogzit::loadAccounts()
{
    cbxBank->clear();
    for (const MoneyAccount &account : ListBankAccounts(m_context.estate()))
        cbxBank->addItem(account.name, account.id);
    // Selects the first account. With no account the index is -1, and accountId() gives -1.
    cbxBank->setCurrentIndex(cbxBank->count() > 0 ? 0 : -1);
}

void TfrmBankrogzit::loadTitles()
{
    cbxJogcim->clear();
    // The first entry is empty, with data -1. btnUjsorClick refuses an item while this entry is
    // chosen, since it accepts only ids above 0.
    cbxJogcim->addItem(QString(), -1);
    for (const TitleChoice &title : RuleTitleChoices(m_context.estate(), m_context.settings().claimLevel))
        cbxJogcim->addItem(title.name, title.id);
}

// Rebuilds the grid from m_items. Selecting the row current fires currentRowChanged, which fills
// the editor; an index out of range selects nothing.
void TfrmBankrogzit::refreshItems(int current)
{
    itemRows->setRowCount(0);
    for (const StatementItem &item : m_items) {
        QList<QStandardItem *> cells;
        for (const QString &text : {DateText(item.date), item.partnerName, Money(item.amount), item.titleName,
                                    item.unitName, item.text, item.counterAccount})
            cells << new QStandardItem(text);
        cells[2]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        itemRows->appendRow(cells);
    }
    if (current >= 0 && current < m_items.size())
        dbgTetelek->selectRow(current);
}

void TfrmBankrogzit::refreshLines()
{
    lineRows->setRowCount(0);
    for (const StatementLine &line : m_lines) {
        QList<QStandardItem *> cells;
        for (const QString &text : {DateText(line.date), Money(line.signedAmount), line.transactionText,
                                    line.bankPartner, line.counterAccount})
            cells << new QStandardItem(text);
        cells[1]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lineRows->appendRow(cells);
    }
    // The first line is selected, so the remark box shows its remark.
    if (!m_lines.isEmpty())
        dbgKivonatTetelek->selectRow(0);
}

void TfrmBankrogzit::UpdateStatementTotal()
{
    // The closing balance adds the item total to the opening balance the box shows. For example,
    // opening 100000 and total -25000 give 75000.
    const Decimal total = StatementTotal(m_items);
    txtUtal->setText(Money(total));
    txtZaro->setText(Money(ShownMoney(txtNyito) + total));
}

void TfrmBankrogzit::UpdateBalances()
{
    // The opening balance is taken from the store for the account, number and statement date, or
    // zero with no account. The closing balance adds the statement total shown.
    // UpdateStatementTotal and UpdateBalances read each other's boxes, so each must run after
    // whatever changed its own inputs.
    const Decimal opening = accountId() < 0 ? Decimal()
                                            : StatementOpeningBalance(m_context.estate(), accountId(), txtBankBsz->text(), dateKivonat->date());
    txtNyito->setText(Money(opening));
    txtZaro->setText(Money(opening + ShownMoney(txtUtal)));
}

void TfrmBankrogzit::txtBankBszExit()
{
    loadStored(true);
}

void TfrmBankrogzit::loadStored(bool withItems)
{
    // Does nothing while the number box is empty.
    if (txtBankBsz->text().isEmpty())
        return;
    const auto stored = LoadStoredStatement(m_context.estate(), accountId(), txtBankBsz->text());
    // Records the account and number as they were at load time, with the stored statement's id and
    // stamp, or an empty basis when nothing is stored. basis() uses this only while both still
    // match.
    m_basis = LoadedBasis{accountId(), txtBankBsz->text(), stored ? StatementBasis{stored->id, stored->stamp} : StatementBasis{}};
    if (stored) {
        // A stored statement cannot be imported over from here. btnCancelClick enables the import
        // button again.
        btnExcelImport->setEnabled(false);
        dateRogzit->setDate(stored->recordedOn);
        dateKivonat->setDate(stored->statementDate);
        UpdateBalances();
        // With withItems false, the stored items are dropped from the window, though the stored
        // statement keeps them. When nothing is stored, m_items stays as it was.
        m_items = withItems ? stored->items : QList<StatementItem>();
        if (!m_items.isEmpty())
            (m_items.last().sign <= 0 ? rbElutalt : rbBeerkezett)->setChecked(true);
        refreshItems(0);
        UpdateStatementTotal();
    }
    dateKivonat->setFocus();
}

void TfrmBankrogzit::txtBankBszButtonClick()
{
    frmBankKeres->load(accountId());
    if (frmBankKeres->exec() != 1)
        return;
    if (const auto row = frmBankKeres->chosen()) {
        // The chosen number goes through the same path as typing it and leaving the box.
        txtBankBsz->setText(row->number);
        txtBankBszExit();
    }
}

void TfrmBankrogzit::dateKivonatAcceptDate(const QDate &date)
{
    // The picked day becomes the item date. A warning follows unless it is the last day of its
    // month, for example on day 28 of a 29-day month.
    dateUtal->setDate(date);
    if (date.day() != date.daysInMonth())
        ShowWarning(QStringLiteral("A kivonat dátumát ajánlatos a hónap utolsó napjára állítani!"));
}

void TfrmBankrogzit::ShowItemInEditor()
{
    const int row = currentItem();
    if (row < 0)
        return;
    const StatementItem &item = m_items[row];
    dateUtal->setDate(item.date);
    txtPartnerid->setText(QString::number(item.partnerId));
    txtPartnernev->setText(item.partnerName);
    txtOsszeg->setText(Money(item.amount));
    const int title = cbxJogcim->findData(item.titleId);
    cbxJogcim->setCurrentIndex(title >= 0 ? title : 0);
    (item.sign == 1 ? rbBeerkezett : rbElutalt)->setChecked(true);
    mmoTetelMegjegyzes->setPlainText(item.remark);
    txtTetelSzoveg->setText(item.text);
    ShowAccount(txtEllenBankszla, item.counterAccount);
    txtAlbetetid->setText(QString::number(item.unitId));
    txtAlbetetNev->setText(item.unitName);
    const int line = currentLine();
    // The bank partner box comes from the current raw line, not from the item, so it is empty when
    // no line is current.
    txtBankiPartner->setText(line >= 0 ? m_lines[line].bankPartner : QString());
}

void TfrmBankrogzit::updateLabel19()
{
    const int line = currentLine();
    // The note shows only while a raw line is current and the box still holds that line's bank
    // partner unchanged.
    Label19->setVisible(line >= 0 && txtBankiPartner->text() == m_lines[line].bankPartner);
}

StatementItem TfrmBankrogzit::itemOfEditor() const
{
    StatementItem item;
    item.date = dateUtal->date();
    item.partnerId = txtPartnerid->text().isEmpty() ? -1 : txtPartnerid->text().toLongLong();
    item.partnerName = txtPartnernev->text();
    // Spaces are removed and a comma becomes a point before parsing. The absolute value is kept,
    // so "-1 234,50" gives 1234.50, and text that does not parse gives 0. The direction is carried
    // only by sign.
    item.amount = Decimal::parse(txtOsszeg->text().remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.')))
                      .value_or(Decimal())
                      .abs();
    item.titleId = cbxJogcim->currentData().toLongLong();
    item.titleName = cbxJogcim->currentText();
    item.sign = rgUtalTipus->checkedId() == 0 ? 1 : -1;
    item.signedAmount = item.amount * Decimal::fromInt(item.sign);
    item.remark = mmoTetelMegjegyzes->toPlainText();
    item.text = txtTetelSzoveg->text();
    item.unitId = txtAlbetetid->text().isEmpty() ? -1 : txtAlbetetid->text().toLongLong();
    item.unitName = txtAlbetetNev->text();
    // lineId is left unset; an overwrite copies it from the item being replaced.
    item.counterAccount = AccountOf(txtEllenBankszla);
    return item;
}

void TfrmBankrogzit::btnUjsorClick(bool append)
{
    // The empty title entry (-1) and any id of 0 or below are refused.
    if (cbxJogcim->currentData().toLongLong() <= 0) {
        ShowError(QStringLiteral("A jogcím beállítás nem lehet üres!"));
        return;
    }
    int row = currentItem();
    // Overwriting needs a current item; appending works with none.
    if (!append && row < 0)
        return;
    StatementItem item = itemOfEditor();
    if (append) {
        m_items << item;
        row = m_items.size() - 1;
    } else {
        // An overwritten item keeps its link to the raw line it came from.
        item.lineId = m_items[row].lineId;
        m_items[row] = item;
    }
    refreshItems(row);
    UpdateStatementTotal();
    // The editor is cleared and then refilled from the row just written, which refreshItems made
    // current.
    btnUritClick();
    ShowItemInEditor();
    dateUtal->setFocus();
}

QList<std::pair<qint64, QString>> TfrmBankrogzit::titles() const
{
    QList<std::pair<qint64, QString>> list;
    // Only titles with an id above 0 are handed over, so the empty -1 entry is left out.
    for (int i = 0; i < cbxJogcim->count(); ++i)
        if (cbxJogcim->itemData(i).toLongLong() > 0)
            list.append({cbxJogcim->itemData(i).toLongLong(), cbxJogcim->itemText(i)});
    return list;
}

// Both splits start from the item editor, not from the grid's row, and replace the current item.
void TfrmBankrogzit::mnuEgyediTetelBontasClick()
{
    const int row = currentItem();
    if (row < 0)
        return;
    // The split starts from the editor's contents, not the stored item. ApplySingleSplit puts the
    // rows in place of the current item, and the last row is selected afterwards.
    frmBankTetelBont->setItem(itemOfEditor(), titles());
    if (frmBankTetelBont->exec() != 1)
        return;
    itemsplit::ApplySingleSplit(m_items, row, frmBankTetelBont->rows());
    refreshItems(int(m_items.size()) - 1);
    UpdateStatementTotal();
}

void TfrmBankrogzit::mnuCsoportosBontasClick()
{
    const int row = currentItem();
    if (row < 0)
        return;
    // A copy of what the dialog was given. Edits made to the editor while the dialog was open
    // cannot change it.
    const StatementItem handed = itemOfEditor();
    frmBankTetelCsoportBont->setItem(handed, titles());
    if (frmBankTetelCsoportBont->exec() != 1)
        return;
    // The remainder is measured against the amount the split window was given.
    m_items[row].amount = handed.amount;
    itemsplit::ApplyGroupSplit(m_items, row, frmBankTetelCsoportBont->rows());
    refreshItems(int(m_items.size()) - 1);
    UpdateStatementTotal();
}

// Clears the editor's partner, amount, texts, account and unit. The date, title and direction stay
// for the next item, and the amount shows 0.
void TfrmBankrogzit::btnUritClick()
{
    txtPartnerid->clear();
    txtPartnernev->clear();
    txtOsszeg->setText(QStringLiteral("0"));
    txtTetelSzoveg->clear();
    txtBankiPartner->clear();
    mmoTetelMegjegyzes->clear();
    ShowAccount(txtEllenBankszla, QString());
    txtAlbetetid->clear();
    txtAlbetetNev->clear();
}

void TfrmBankrogzit::btnDeleteClick()
{
    const int row = currentItem();
    if (row >= 0 && AskYesNo(QStringLiteral("Töröljem a sort?"))) {
        m_items.removeAt(row);
        // After a deletion the same index, or the new last row, is selected. When the list becomes
        // empty this gives -1, and nothing is selected.
        refreshItems(qMin(row, m_items.size() - 1));
    }
    // The total is recomputed even when nothing was deleted.
    UpdateStatementTotal();
}

void TfrmBankrogzit::btnCancelClick()
{
    // Starts a new statement: it resets the dates and balances and empties the items, the lines
    // and the editor. Dropping m_basis means a later post or delete does not use the earlier
    // loaded statement.
    btnExcelImport->setEnabled(true);
    dateRogzit->setDate(Today());
    dateKivonat->setDate(LastDayOfPreviousMonth());
    dateUtal->setDate(dateKivonat->date());
    txtNyito->setText(Money(Decimal()));
    txtUtal->setText(Money(Decimal()));
    txtZaro->setText(Money(Decimal()));
    btnUritClick();
    m_items.clear();
    m_lines.clear();
    refreshItems(-1);
    refreshLines();
    DBMemo1->clear();
    txtBankiPartner->clear();
    txtBankBsz->clear();
    m_basis.reset();
    txtBankBsz->setFocus();
    UpdateStatementTotal();
}

void TfrmBankrogzit::cbxBankCloseUp()
{
    // The question comes only when items exist. Declining keeps them under the newly chosen
    // account.
    if (!m_items.isEmpty() && AskYesNo(QStringLiteral("Új kivonatot kezdünk? A nem mentett tételei törlődni fognak!")))
        btnCancelClick();
    UpdateBalances();
}

void TfrmBankrogzit::btnTorolClick()
{
    // Deletion needs a number and an empty item list, so the items must be removed first.
    if (txtBankBsz->text().isEmpty())
        return;
    if (!m_items.isEmpty()) {
        ShowError(QStringLiteral("A bankkivonat nem üres!"));
        return;
    }
    if (const auto loaded = basis()) {
        // With the basis of a loaded statement, the delete goes through DeleteLoadedStatement,
        // which returns a non-empty message on conflict; then the window keeps its state. Without
        // a basis, DeleteStoredStatement deletes by account and number.
        const QString conflict = DeleteLoadedStatement(m_context.estate(), accountId(), txtBankBsz->text(), *loaded);
        if (!conflict.isEmpty()) {
            ShowError(conflict);
            return;
        }
    } else {
        DeleteStoredStatement(m_context.estate(), accountId(), txtBankBsz->text());
    }
    btnCancelClick();
}

std::optional<StatementBasis> TfrmBankrogzit::basis() const
{
    // The basis counts only while the account and number are still those recorded by loadStored.
    if (m_basis && m_basis->accountId == accountId() && m_basis->number == txtBankBsz->text())
        return m_basis->basis;
    return std::nullopt;
}

void TfrmBankrogzit::btnRogzitClick()
{
    StatementHeader header;
    header.accountId = accountId();
    header.bankNumber = txtBankBsz->text();
    header.recordedOn = dateRogzit->date();
    header.statementDate = dateKivonat->date();
    StatementPostingResult outcome;
    // The basis is passed only when it still matches. Success starts a new statement.
    if (PostStatement(m_context.estate(), header, m_items, &outcome, basis())) {
        btnCancelClick();
        return;
    }
    // On failure, the faulty item is selected and shown in the editor, and focus goes to the field
    // PostStatement names.
    if (outcome.faultyItem >= 0 && outcome.faultyItem < m_items.size()) {
        dbgTetelek->selectRow(outcome.faultyItem);
        ShowItemInEditor();
    }
    switch (outcome.focus) {
    case StatementPostingResult::ItemDate: dateUtal->setFocus(); break;
    case StatementPostingResult::Number: txtBankBsz->setFocus(); break;
    case StatementPostingResult::Unit: txtAlbetetNev->setFocus(); break;
    case StatementPostingResult::Title: cbxJogcim->setFocus(); break;
    case StatementPostingResult::None: break;
    }
}

bool TfrmBankrogzit::overwriteStored()
{
    // True when no statement with this account and number is stored, so the import goes on.
    if (!FindStoredStatement(m_context.estate(), accountId(), txtBankBsz->text()))
        return true;
    if (!AskYesNo(QStringLiteral("Ez a bankkivonat már rögzítve lett felülírjuk?"))) {
        // Declining starts a new statement and stops the import.
        btnCancelClick();
        return false;
    }
    // The stored statement stays in the database until the imported one is posted over it:
    // posting replaces it in one transaction, and closing the window keeps it as it was.
    loadStored(false);
    return true;
}

void TfrmBankrogzit::btnExcelImportClick()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                      QStringLiteral("XML fájlok (*.xml);;CSV fájlok (*.csv);;Electra fájlok (*.stm)"));
    if (!path.isEmpty())
        ImportStatementFile(path);
}

void TfrmBankrogzit::ImportStatementFile(const QString &path)
{
    const QSqlDatabase estate = m_context.estate();
    // Recognising looks up bank accounts by account number in the open condominium.
    const RecognisedStatementFile file =
        RecogniseStatementFile(path, [&](const QString &number) { return FindBankAccountByNumber(estate, number); });
    if (!file.xmlHeaderFault.isEmpty())
        ShowError(file.xmlHeaderFault);
    if (!file.xmlFailure.isEmpty())
        ShowPlainMessage(file.xmlFailure);
    if (!file.textFailure.isEmpty())
        ShowPlainMessage(file.textFailure);
    // Only an unrecognised format stops here. The earlier messages are shown and the import goes
    // on.
    if (file.format == RecognisedStatementFile::Format::Unrecognised) {
        ShowError(UnrecognisedStatementFileMessage());
        return;
    }
    if (file.format == RecognisedStatementFile::Format::Xml) {
        // An XML header can set the account, the number and the statement date. This account
        // choice does not fire activated, so there is no new-statement question. overwriteStored
        // then checks the values set here.
        if (file.xmlHeader.accountId) {
            const int index = cbxBank->findData(*file.xmlHeader.accountId);
            if (index >= 0)
                cbxBank->setCurrentIndex(index);
        }
        if (!file.xmlHeader.bankNumber.isEmpty())
            txtBankBsz->setText(file.xmlHeader.bankNumber);
        if (file.xmlHeader.statementDate.isValid())
            dateKivonat->setDate(file.xmlHeader.statementDate);
    }
    // Whatever stops the reading is told in the plain box.
    RunGuarded<std::exception>([&] {
        if (!overwriteStored())
            return;
        // The raw lines are replaced by what this file gives, also when its reading stops:
        // the grid then shows the lines read before the error, and no item is built.
        m_lines.clear();
        refreshLines();
        // Line dates are read against the statement date now in the box, which an XML header may
        // have set.
        const StatementReading reading = ReadRecognisedStatement(file, dateKivonat->date());
        m_lines = reading.lines;
        refreshLines();
        for (const QString &message : reading.messages)
            ShowPlainMessage(message);
        if (!reading.stoppedBy.isEmpty()) {
            ShowPlainMessage(reading.stoppedBy);
            return;
        }
        // The built items are added after those already in m_items. A stored statement's items
        // were dropped by overwriteStored; when nothing was stored, earlier items stay.
        m_items << BuildItems(estate, m_lines);
        refreshItems(0);
        // Zeroing the statement total first makes UpdateBalances set the closing balance to the
        // opening balance; UpdateStatementTotal then adds the real total.
        txtUtal->setText(Money(Decimal()));
        UpdateBalances();
        UpdateStatementTotal();
    });
}

void TfrmBankrogzit::pickPartner()
{
    if (const std::optional<PickedPartner> partner = ShowPartnerPicker(m_context, this)) {
        txtPartnernev->setText(partner->name);
        txtPartnerid->setText(QString::number(partner->id));
        // The title follows the partner's own title, or the empty entry when it has none or it is
        // not offered.
        const int index = cbxJogcim->findData(partner->titleId.value_or(-1));
        cbxJogcim->setCurrentIndex(index >= 0 ? index : 0);
        // For partner type 1 the unit is looked up through ownership; for any other type the unit
        // is cleared to -1.
        if (partner->typeId == 1) {
            fillOwnerUnit(partner->id);
        } else {
            txtAlbetetNev->clear();
            txtAlbetetid->setText(QStringLiteral("-1"));
        }
    }
}

void TfrmBankrogzit::fillOwnerUnit(qint64 partnerId)
{
    // The owned unit is looked up on the item date, or on the statement date when the item date is
    // invalid.
    const QDate date = dateUtal->date().isValid() ? dateUtal->date() : dateKivonat->date();
    if (const std::optional<ownership::OwnedUnit> unit = ownership::UnitOfPartnerOn(m_context.estate(), partnerId, date)) {
        txtAlbetetid->setText(QString::number(unit->id));
        txtAlbetetNev->setText(unit->name);
    } else {
        // With no unit owned on that date, the unit boxes and the remark are cleared.
        txtAlbetetid->clear();
        txtAlbetetNev->clear();
        mmoTetelMegjegyzes->clear();
    }
}

bool TfrmBankrogzit::eventFilter(QObject *watched, QEvent *event)
{
    // F2, on key release in the partner name box, opens the partner picker and consumes the event.
    if (watched == txtPartnernev && event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        pickPartner();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmBankrogzit::btnJogcimAddClick()
{
    // A title window that is already open cannot become modal: it goes first.
    for (QWidget *open : QApplication::topLevelWidgets())
        if (open->objectName() == QLatin1String("frmJogcim"))
            open->deleteLater();
    TfrmJogcim titles(m_context, this);
    titles.setAttribute(Qt::WA_DeleteOnClose, false); // it lives on the stack here
    titles.exec();
    // The chosen title is remembered by id. It is chosen again after reloading if it still exists;
    // otherwise the empty entry is chosen.
    const QVariant chosen = cbxJogcim->currentData();
    loadTitles();
    const int index = cbxJogcim->findData(chosen);
    cbxJogcim->setCurrentIndex(index >= 0 ? index : 0);
}

void TfrmBankrogzit::pickUnit()
{
    // Sets the unit only when the picker returns one; cancelling leaves the boxes unchanged.
    if (const std::optional<PickedUnit> unit = ShowUnitPicker(m_context, this)) {
        txtAlbetetNev->setText(unit->name);
        txtAlbetetid->setText(QString::number(unit->id));
    }
}

void TfrmBankrogzit::LearnRule(int kind)
{
    const auto ruleKind = static_cast<RuleKind>(kind);
    LearnRequest request;
    request.kind = ruleKind;
    // Empty partner id becomes -1, and a title id of 0 or below becomes -1.
    request.partnerId = txtPartnerid->text().isEmpty() ? -1 : txtPartnerid->text().toLongLong();
    request.partnerName = txtPartnernev->text();
    request.titleId = cbxJogcim->currentData().toLongLong() > 0 ? cbxJogcim->currentData().toLongLong() : -1;
    request.titleText = cbxJogcim->currentText();
    request.directionIndex = rgUtalTipus->checkedId();
    // The default text depends on the kind: the counter account, the current raw line's remark,
    // the bank partner box or the transaction text.
    switch (ruleKind) {
    case RuleKind::BankAccount: request.defaultText = AccountOf(txtEllenBankszla); break;
    case RuleKind::Remark: request.defaultText = currentLine() >= 0 ? m_lines[currentLine()].remark : QString(); break;
    case RuleKind::PartnerText: request.defaultText = txtBankiPartner->text(); break;
    case RuleKind::Transaction: request.defaultText = txtTetelSzoveg->text(); break;
    }
    ::LearnRule(m_context.estate(), request);
}
