/*
 * Deletes charges or obligation periods in bulk, for one unit or for every unit, in the mode kept
 * in its tag. Each programmatic show sets the title and the visible date boxes from that mode, in
 * charge mode resets the range to the current month, resets the unit field, centres the window and
 * takes a use of the units dataset, which the matching hide gives back. A deletion checks the
 * range, asks for confirmation, runs the matching charges function, reports how many records went
 * and has the open bulk form reload. ShowPeriodDeletion is the way into period mode, showing the
 * window modally.
 */
#include "register/ui/frmEgyediKotTorles.h"

#include "core/platform/Clock.h"
#include "core/db/SharedDatasets.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/FormTag.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/MainMenu.h"
#include "core/ui/frmMain.h"
#include "register/SingleCharges.h"
#include "register/ui/ObligationWindows.h"
#include "core/ui/WindowParts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmEgyediKotTorles::TfrmEgyediKotTorles(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmEgyediKotTorles"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Charge mode by default; ShowPeriodDeletion switches the tag before the window is shown, and
    // showEvent reads it again on every show.
    SetFormTag(this, kChargeMode);

    albetet = new UnitField(m_context, this);
    albetet->clear(kAllUnits);
    datTol = MakeDateBox(this, "datTol");
    datIg = MakeDateBox(this, "datIg");
    lblIg = new QLabel(QStringLiteral("-ig"), this);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Albetét:"), this), 0, 0);
    grid->addWidget(albetet, 0, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Dátum:"), this), 1, 0);
    grid->addWidget(datTol, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("-tól"), this), 1, 2);
    grid->addWidget(datIg, 1, 3);
    grid->addWidget(lblIg, 1, 4);

    btnTorles = MakeButton(this, "btnTorles", "Törlés végrehajtása");
    btnBezar = MakeButton(this, "btnBezar", "Bezár");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnTorles);
    buttons->addStretch();
    buttons->addWidget(btnBezar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    FitWindow(this, QSize(480, 140));

    connect(btnTorles, &QPushButton::clicked, this, &TfrmEgyediKotTorles::btnTorlesClick);
    connect(btnBezar, &QPushButton::clicked, this, &QWidget::close);
}

bool TfrmEgyediKotTorles::periodMode() const
{
    return FormTag(this) == kPeriodMode;
}

void TfrmEgyediKotTorles::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    setWindowTitle(periodMode() ? QStringLiteral("Közös költség törlése") : QStringLiteral("Egyedi kötelezettségek törlése"));
    datIg->setVisible(!periodMode());
    lblIg->setVisible(!periodMode());
    // The range covers the whole current month: any day of a 30-day month gives the 1st to the
    // 30th.
    if (!periodMode()) {
        const QDate today = Now().date();
        datTol->setDate(QDate(today.year(), today.month(), 1));
        datIg->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
    }
    albetet->clear(kAllUnits);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    RunGuarded([&] {
        m_units.acquire(m_context);
    });
}

void TfrmEgyediKotTorles::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_units.release();
}

void TfrmEgyediKotTorles::btnTorlesClick()
{
    const bool periods = periodMode();
    // Only charge mode has an end date; equal start and end dates are accepted.
    if (!periods && datIg->date() < datTol->date()) {
        ShowError(charges::kBadRange);
        return;
    }
    const int answer = ShowMessageDialog(periods ? charges::kAskPeriods : charges::kAskCharges, mkConfirmation,
                                         {DlgButton::OK, DlgButton::Cancel}, {QStringLiteral("Igen"), QStringLiteral("Mégsem")});
    if (answer == static_cast<int>(DlgButton::OK)) {
        charges::UnitScope unit;
        // A negative id, as with the every-unit choice, leaves the scope default-constructed.
        if (albetet->unitId() >= 0)
            unit = albetet->unitId();
        const QSqlDatabase estate = m_context.estate();
        RunGuarded([&] {
            if (periods)
                ShowInfo(charges::PeriodsDeletedMessage(charges::DeleteObligationPeriods(estate, datTol->date(), unit)));
            else
                ShowInfo(charges::ChargesDeletedMessage(charges::DeleteCharges(estate, datTol->date(), datIg->date(), unit)));
        });
        albetet->clear(kAllUnits);
        obligation_windows::RefreshOpenForm(obligation_windows::kBulkForm);
    }
    // Period mode closes after the button even when the question was answered "Mégsem".
    if (periods)
        close();
}

void ShowPeriodDeletion(const WindowContext &context, QWidget *caller, const QDate &from)
{
    // The open window is renamed before it is closed, so the name lookup cannot find it again
    // while its deferred deletion is pending.
    if (QWidget *open = TfrmMain::FindForm(QStringLiteral("frmEgyediKotTorles"))) {
        open->setObjectName(QString());
        open->close();
    }
    auto *window = new TfrmEgyediKotTorles(context, caller);
    SetFormTag(window, TfrmEgyediKotTorles::kPeriodMode);
    window->datTol->setDate(from);
    // Closing deletes the window through WA_DeleteOnClose, which nulls the guard; deleting a null
    // pointer does nothing, so the window is freed here only if it is still alive.
    QPointer<QWidget> guard(window);
    ShowModal(window);
    delete guard.data();
}
