/*
 * Itemised statistics window whose mode SetType sets to itemised items or bank transfers. In
 * transfer mode the title changes on first show, and the period defaults to the previous calendar
 * month. The constructor makes its browse window 200 pixels taller than its own default. Legyűjt
 * runs the itemised statistics for the period at the estate's claim level into the browse window's
 * temporary table and shows them through ShowStatisticsList. On an exception it refreshes the
 * browse columns and shows the error instead.
 */
#include "reports/ui/frmTetJogcimStat.h"

#include "core/platform/Clock.h"
#include "core/db/EstateSettings.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/WindowParts.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "reports/Statistics.h"
#include "reports/ui/StatisticsList.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TfrmTetJogcimStat::TfrmTetJogcimStat(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmTetJogcimStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tételes statisztika jogcímenként"));
    DateEdit1 = MakeDateBox(this, "DateEdit1");
    DateEdit2 = MakeDateBox(this, "DateEdit2");
    btnStatKeszit = MakeButton(this, "btnStatKeszit", "Legyűjt");
    btnClose = MakeButton(this, "btnClose", "Bezár");
    browse = new TfrmBrowse(m_context, this);
    // The items need a taller list than most.
    FitWindow(browse, QSize(browse->width(), browse->height() + 200));

    auto *layout = new QGridLayout(this);
    layout->addWidget(MakeLabel(this, "Időszak:"), 0, 0);
    layout->addWidget(DateEdit1, 1, 0);
    layout->addWidget(MakeLabel(this, "-"), 1, 1);
    layout->addWidget(DateEdit2, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnStatKeszit);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons, 2, 0, 1, 4);
    layout->setColumnStretch(3, 1);
    FitWindow(this, QSize(360, 130));

    connect(btnStatKeszit, &QPushButton::clicked, this, &TfrmTetJogcimStat::btnStatKeszitClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    CallOnFirstShow(this, [this] { FormShow(); });
}

void TfrmTetJogcimStat::SetType(int type)
{
    // Any value other than kTransfers falls back to kItemised, so m_mode always holds one of the
    // two.
    m_mode = type == kTransfers ? kTransfers : kItemised;
}

void TfrmTetJogcimStat::FormShow()
{
    // The title is changed only here and never set back, so SetType must come before the first
    // show for the window to carry the transfers title.
    if (m_mode == kTransfers)
        setWindowTitle(QStringLiteral("Banki átvezetések"));
    // The first of this month less one month is the start, and the day before the first of this
    // month is the end.
    const QDate firstOfMonth = Now().date().addDays(1 - Now().date().day());
    DateEdit1->setDate(firstOfMonth.addMonths(-1));
    DateEdit2->setDate(firstOfMonth.addDays(-1));
}

void TfrmTetJogcimStat::btnStatKeszitClick()
{
    reports::StatisticsRun run;
    try {
        run = reports::RunItemisedStatistics(m_context.estate(), m_mode == kTransfers,
                                             m_context.settings().claimLevel, DateEdit1->date(),
                                             DateEdit2->date(), browse->Utils->mtTemp);
    } catch (const std::exception &e) {
        // The run may already have changed mtTemp, so the browse window refreshes its columns
        // before the error is shown.
        browse->ColumnsChanged();
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    // The run returns a value every time it does not throw, so the list is shown after each such
    // run.
    ShowStatisticsList(browse, run, DateEdit1->date(), DateEdit2->date());
}
