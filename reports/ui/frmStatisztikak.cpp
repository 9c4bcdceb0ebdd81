/*
 * One window serves every statistics mode, which SetType stores before the window is shown. On
 * first show it fills the breakdown-level box from that mode and the estate's claim level, and
 * defaults the period to the previous calendar month. Legyűjt runs the statistics of the mode into
 * the browse window's temporary table and, when the run returns a value, shows it through
 * ShowStatisticsList. An exception instead refreshes the browse columns and shows the error.
 */
#include "reports/ui/frmStatisztikak.h"

#include "core/platform/Clock.h"
#include "core/db/EstateSettings.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/WindowParts.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "reports/Statistics.h"
#include "reports/ui/StatisticsList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TfrmStatisztikak::TfrmStatisztikak(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmStatisztikak"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Statisztikák"));
    DateEdit1 = MakeDateBox(this, "DateEdit1");
    DateEdit2 = MakeDateBox(this, "DateEdit2");
    cbxJogcimSzint = new QComboBox(this);
    cbxJogcimSzint->setObjectName(QStringLiteral("cbxJogcimSzint"));
    btnStatKeszit = MakeButton(this, "btnStatKeszit", "Legyűjt");
    btnClose = MakeButton(this, "btnClose", "Bezár");
    browse = new TfrmBrowse(m_context, this);

    auto *layout = new QGridLayout(this);
    layout->addWidget(MakeLabel(this, "Időszak:"), 0, 0);
    layout->addWidget(MakeLabel(this, "Jogcím szint alábontás:"), 0, 3);
    layout->addWidget(DateEdit1, 1, 0);
    layout->addWidget(MakeLabel(this, "-"), 1, 1);
    layout->addWidget(DateEdit2, 1, 2);
    layout->addWidget(cbxJogcimSzint, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnStatKeszit);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons, 2, 0, 1, 5);
    layout->setColumnStretch(4, 1);
    FitWindow(this, QSize(480, 130));

    connect(btnStatKeszit, &QPushButton::clicked, this, &TfrmStatisztikak::btnStatKeszitClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    CallOnFirstShow(this, [this] { FormShow(); });
}

void TfrmStatisztikak::SetType(int type)
{
    // Only stored here: the level box is filled from the mode in FormShow alone, so a later change
    // does not refresh the levels already listed.
    m_mode = type;
}

void TfrmStatisztikak::FormShow()
{
    // Clearing first keeps the levels from doubling if FormShow runs again.
    cbxJogcimSzint->clear();
    cbxJogcimSzint->addItems(reports::BreakdownLevels(m_mode, m_context.settings().claimLevel));
    cbxJogcimSzint->setCurrentIndex(0);
    const QDate firstOfMonth = Now().date().addDays(1 - Now().date().day());
    DateEdit1->setDate(firstOfMonth.addMonths(-1));
    DateEdit2->setDate(firstOfMonth.addDays(-1));
}

void TfrmStatisztikak::btnStatKeszitClick()
{
    std::optional<reports::StatisticsRun> run;
    try {
        // The level passed is one-based: the first item of the box is level 1, the third item
        // level 3.
        run = reports::RunStatistics(m_context.estate(), m_context.settings(), m_mode,
                                     cbxJogcimSzint->currentIndex() + 1, DateEdit1->date(), DateEdit2->date(),
                                     browse->Utils->mtTemp);
    } catch (const std::exception &e) {
        // The run may already have changed mtTemp, so the browse window is told its columns
        // changed before the error is shown.
        browse->ColumnsChanged();
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    // When the run returns no value, nothing is shown and no message is given.
    if (run)
        ShowStatisticsList(browse, *run, DateEdit1->date(), DateEdit2->date());
}
