/*
 * Shows the cash journal of one cash account. The user picks an account, a date range and a
 * voucher kind; btnLegyujtClick collects the lines with CollectCashJournal and lists them in a
 * grid. The opening, income, expense, balance, closing and line count go into six status bar
 * panels. m_journal holds the last collection and feeds the grid, the panels and the printed
 * report. The account list is filled on the first show only.
 */
#include "bank/ui/frmPenztarnaplo.h"
#include "core/text/NumberText.h"

#include "bank/MoneyAccounts.h"
#include "core/platform/Clock.h"
#include "core/db/EstateSettings.h"
#include "core/text/DateText.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/ReportPrinter.h"
#include "core/ui/ShadingDelegate.h"
#include "core/ui/WindowParts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace {

// Used only for the status panels: a whole-amount text followed by " Ft".
QString Money(const Decimal &value) { return WholeAmountText(value) + QStringLiteral(" Ft"); }

} // namespace

TfrmPenztarnaplo::TfrmPenztarnaplo(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmPenztarnaplo"));
    setWindowTitle(QStringLiteral("Pénztárnapló"));
    setAttribute(Qt::WA_DeleteOnClose);

    cbxPenztar = new QComboBox(this);
    cbxPenztar->setObjectName(QStringLiteral("cbxPenztar"));
    dateTol = MakeDateBox(this, "dateTol");
    dateIg = MakeDateBox(this, "dateIg");
    auto *kinds = new QGroupBox(QStringLiteral("Típus"), this);
    kinds->setObjectName(QStringLiteral("rgTipus"));
    rbOsszes = new QRadioButton(QStringLiteral("Összes bizonylat"), kinds);
    rbKiadasi = new QRadioButton(QStringLiteral("Kiadási bizonylat"), kinds);
    rbBevetel = new QRadioButton(QStringLiteral("Bevételi bizonylat"), kinds);
    rgTipus = new QButtonGroup(this);
    rgTipus->setObjectName(QStringLiteral("rgTipus"));
    // The button ids are what btnLegyujtClick maps: 1 is expense, 2 is income, and any other id is
    // all vouchers.
    rgTipus->addButton(rbOsszes, 0);
    rgTipus->addButton(rbKiadasi, 1);
    rgTipus->addButton(rbBevetel, 2);
    rbOsszes->setChecked(true);
    auto *kindLayout = new QHBoxLayout(kinds);
    for (QRadioButton *button : {rbOsszes, rbKiadasi, rbBevetel})
        kindLayout->addWidget(button);
    btnLegyujt = MakeButton(this, "btnLegyujt", "Legyűjt");
    btnPrint = MakeButton(this, "btnPrint", "Nyomtat");
    btnClose = MakeButton(this, "btnClose", "Bezár");

    auto *top = new QHBoxLayout;
    top->addWidget(MakeLabel(this, "Pénztár:"));
    top->addWidget(cbxPenztar, 1);
    top->addWidget(MakeLabel(this, "Időszak:"));
    top->addWidget(dateTol);
    top->addWidget(MakeLabel(this, "-tól"));
    top->addWidget(dateIg);
    top->addWidget(MakeLabel(this, "-ig"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(kinds);
    buttons->addStretch();
    for (QPushButton *button : {btnLegyujt, btnPrint, btnClose})
        buttons->addWidget(button);

    rows = new QStandardItemModel(0, 6, this);
    rows->setHorizontalHeaderLabels({QStringLiteral("Bsz"), QStringLiteral("Dátum"), QStringLiteral("Partner"),
                                     QStringLiteral("Jogcím"), QStringLiteral("Összeg"), QStringLiteral("Szöveg")});
    DBGrid1 = MakeRowGrid(this, "DBGrid1", rows);
    DBGrid1->setItemDelegate(new ShadingDelegate(GridShading::kListStep, DBGrid1));
    const int widths[] = {110, 80, 180, 180, 90, 220};
    for (int c = 0; c < 6; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // showTotals indexes panels[0] to panels[5] directly, so exactly six panels are needed, in the
    // order that the header comment of panels gives.
    for (int i = 0; i < 6; ++i) {
        auto *panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        StatusBar1->addWidget(panel, 1);
        panels << panel;
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(StatusBar1);

    connect(btnLegyujt, &QPushButton::clicked, this, &TfrmPenztarnaplo::btnLegyujtClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmPenztarnaplo::btnPrintClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    // The default period is the whole previous month: from the first day of last month to the day
    // before the first of this month. addMonths(-1) also rolls January back into the previous
    // year.
    const QDate thisMonth(Now().date().year(), Now().date().month(), 1);
    dateTol->setDate(thisMonth.addMonths(-1));
    dateIg->setDate(thisMonth.addDays(-1));
    // Before any collection, the panels show the values of a default-constructed journal.
    showTotals();
    FitWindow(this, QSize(960, 560));
}

qint64 TfrmPenztarnaplo::accountId() const
{
    // Returns -1 when no account is selected, and btnLegyujtClick then does nothing.
    return cbxPenztar->currentIndex() < 0 ? -1 : cbxPenztar->currentData().toLongLong();
}

void TfrmPenztarnaplo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The account box is filled once; later shows, such as restoring from minimised, keep its
    // items and selection.
    if (m_shown)
        return;
    m_shown = true;
    RunGuarded([&] {
        for (const MoneyAccount &account : ListCashAccounts(m_context.estate()))
            cbxPenztar->addItem(account.name, account.id);
    });
    // The first cash account is selected when there is one.
    cbxPenztar->setCurrentIndex(cbxPenztar->count() > 0 ? 0 : -1);
}

void TfrmPenztarnaplo::btnLegyujtClick()
{
    if (accountId() < 0)
        return;
    const CashJournalKind kind = rgTipus->checkedId() == 1   ? CashJournalKind::Expense
                                 : rgTipus->checkedId() == 2 ? CashJournalKind::Income
                                                             : CashJournalKind::All;
    // m_journal is assigned inside the guard, so a failed collection leaves the previous lines and
    // totals in place and returns before the grid is touched.
    if (!RunGuarded([&] {
        m_journal = CollectCashJournal(m_context.estate(), accountId(), dateTol->date(), dateIg->date(), kind);
    }))
        return;
    // setRowCount(0) keeps the header labels that clear() would drop.
    rows->setRowCount(0);
    for (const CashJournalLine &line : m_journal.lines) {
        QList<QStandardItem *> cells;
        for (const QString &text : {line.number, DateText(line.date), line.partnerName, line.titleName,
                                    MoneyText(line.amount), line.text})
            cells << new QStandardItem(text);
        cells[4]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rows->appendRow(cells);
    }
    // Selecting row 0 gives the grid a current row only when there are lines.
    if (!m_journal.lines.isEmpty())
        DBGrid1->selectRow(0);
    showTotals();
}

void TfrmPenztarnaplo::showTotals()
{
    panels[0]->setText(QStringLiteral("Nyitó: ") + Money(m_journal.opening));
    panels[1]->setText(QStringLiteral("Bevétel: ") + Money(m_journal.income));
    panels[2]->setText(QStringLiteral("Kiadás: ") + Money(m_journal.expense));
    // The balance is computed by the journal itself, not stored among its fields.
    panels[3]->setText(QStringLiteral("Egyenleg: ") + Money(m_journal.balance()));
    panels[4]->setText(QStringLiteral("Záró: ") + Money(m_journal.closing));
    panels[5]->setText(QStringLiteral("Tételszám: %1 db").arg(m_journal.lines.size()));
}

report::Document TfrmPenztarnaplo::reportDocument() const
{
    const CurrentEstateValues &estate = m_context.estateValues();
    CashReportHeading heading;
    heading.estateName = estate.name;
    heading.estateAddress = EstateAddressLine(estate.zip, estate.city, estate.address);
    // The period text comes from the date boxes as they are now, which can differ from the range
    // of the last collection if they were changed since.
    heading.periodText = QStringLiteral("Időszak: ") + DateText(dateTol->date()) + QLatin1Char('-') + DateText(dateIg->date());
    heading.printDate = Now().date();
    return BuildCashReport(m_journal, heading);
}

void TfrmPenztarnaplo::btnPrintClick()
{
    // Printing only opens a preview of the document built from m_journal.
    PreviewReport(reportDocument(), this);
}
