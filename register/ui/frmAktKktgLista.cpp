/*
 * Lets the user pick a validity day, then hands the live cost items and the obligations valid on
 * that day to an embedded TfrmKktgLeosztBrowse for display. The day is reset to today on each show
 * the program itself triggers. The data is loaded only when the button is pressed, inside
 * RunGuarded.
 */
#include "register/ui/frmAktKktgLista.h"

#include "core/platform/Clock.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "register/AllocationTexts.h"
#include "register/CurrentObligations.h"
#include "register/ui/frmKktgLeosztBrowse.h"
#include "core/ui/WindowParts.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmAktKktgLista::TfrmAktKktgLista(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmAktKktgLista"));
    setWindowTitle(QStringLiteral("Aktuális közös költségek megtekintése"));
    // The window frees itself on close, "Bezár" included, so no pointer to it may be kept
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    datErv = MakeDateBox(this, "datErv");
    btnMegtekint = MakeButton(this, "btnMegtekint", "Érvényes kktg megtekintése");
    btnBezar = MakeButton(this, "btnBezar", "Bezár");
    // The browse window is parented to this one and goes away with it.
    frmKktgLeosztBrowse = new TfrmKktgLeosztBrowse(m_context, this);

    auto *date = new QHBoxLayout;
    date->addWidget(new QLabel(QStringLiteral("Érvényesség dátuma:"), this));
    date->addWidget(datErv);
    date->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnMegtekint);
    buttons->addStretch();
    buttons->addWidget(btnBezar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(date);
    layout->addLayout(buttons);
    FitWindow(this, QSize(420, 120));

    connect(btnMegtekint, &QPushButton::clicked, this, &TfrmAktKktgLista::btnMegtekintClick);
    connect(btnBezar, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmAktKktgLista::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example a restore; it keeps the day
    // already chosen.
    if (!event->spontaneous())
        datErv->setDate(Now().date());
}

void TfrmAktKktgLista::btnMegtekintClick()
{
    RunGuarded([&] {
        // One connection serves both loads, so the items and their obligations come from the same
        // database.
        const QSqlDatabase estate = m_context.estate();
        const QList<CostItem> items = LiveCostItems(estate);
        const QDate day = datErv->date();
        frmKktgLeosztBrowse->ShowList(QStringLiteral("Közös költségek listája"),
                                      QStringLiteral("Érvényesség dátuma: ") + allocation::DateText(day), items,
                                      LoadObligationsOn(estate, items, day));
    });
}
