/*
 * Builds the journal window's date row and buttons, defaults the period to the previous calendar
 * month on first show, and on Legyűjt loads the journal accounts for the chosen dates and lists
 * them in the window's own browse window. The load runs guarded, so a failed load returns before
 * the list is touched. Only after a successful load are the browse columns set up, the temporary
 * table filled and the titled list shown.
 */
#include "reports/ui/frmNaplo.h"

#include "core/ui/GuardedAction.h"
#include "core/ui/WindowParts.h"
#include "core/platform/Clock.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "reports/MoneyJournal.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TfrmNaplo::TfrmNaplo(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmNaplo"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Napló"));
    datFolyotol = MakeDateBox(this, "datFolyotol");
    datFolyoig = MakeDateBox(this, "datFolyoig");
    btnLegyujt = MakeButton(this, "btnLegyujt", "Legyűjt");
    btnClose = MakeButton(this, "btnClose", "Bezár");
    browse = new TfrmBrowse(m_context, this);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Időszak:"), this));
    layout->addWidget(datFolyotol);
    layout->addWidget(new QLabel(QStringLiteral("-"), this));
    layout->addWidget(datFolyoig);
    layout->addStretch();
    layout->addWidget(btnLegyujt);
    layout->addWidget(btnClose);

    connect(btnLegyujt, &QPushButton::clicked, this, &TfrmNaplo::btnLegyujtClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    CallOnFirstShow(this, [this] { FormShow(); });
}

void TfrmNaplo::FormShow()
{
    // Going back day() - 1 days gives the first of the current month; on the 17th, 1 - 17 = -16
    // days lands on the 1st, so the period becomes the whole of the previous month.
    const QDate firstOfMonth = Now().date().addDays(1 - Now().date().day());
    datFolyotol->setDate(firstOfMonth.addMonths(-1));
    datFolyoig->setDate(firstOfMonth.addDays(-1));
}

void TfrmNaplo::btnLegyujtClick()
{
    QList<journal::JournalAccount> accounts;
    if (!RunGuarded([&] {
        accounts = journal::LoadJournal(m_context.estate(), datFolyotol->date(),
                                        datFolyoig->date());
    }))
        return;
    // The columns must be set up on the browse window's table before FillJournal writes the
    // accounts into mtTemp.
    TfrmFrmUtils *utils = browse->Utils;
    utils->SetupBrowse(journal::JournalColumns());
    journal::FillJournal(utils->mtTemp, accounts);
    const QString title = QStringLiteral("Napló");
    // The period line is built from the date boxes' displayed text, so it follows their display
    // format rather than a fixed one.
    const QString period = journal::PeriodLine(datFolyotol->text(), datFolyoig->text());
    browse->ShowTitledList(title, {period});
}
