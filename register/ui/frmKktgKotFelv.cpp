/*
 * Maintains one unit's common-cost obligation periods in three linked grids: the units, the
 * selected unit's periods, and the selected period's item amounts. Selection cascades downward:
 * loadUnits fills the units and calls loadPeriods, which selects the last period and calls
 * showItems, which fills the amounts and the start date. m_filling is raised while a model is
 * rebuilt, so the currentRowChanged and itemChanged handlers do not run the loaders again midway.
 * Typed amounts live only in m_items until the new-period or change button writes them, and those
 * buttons and deletion end in afterChange once past their checks.
 */
#include "register/ui/frmKktgKotFelv.h"

#include "core/platform/Clock.h"
#include "core/text/DateText.h"
#include "core/text/NumberText.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/FormTag.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/MainMenu.h"
#include "core/ui/ShadingDelegate.h"
#include "core/ui/WindowParts.h"
#include "core/ui/frmMain.h"
#include "register/ui/ObligationWindows.h"
#include "register/ui/frmEgyediKotTorles.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace obligations;

namespace {

// The bulk deletion window; in its period mode (Tag 1) it deletes periods from a date on.
const QString kBulkDeletionClass = QStringLiteral("TfrmEgyediKotTorles");
constexpr int kPeriodMode = 1;

// A grid that selects one whole row at a time, with no row numbers and list shading; callers
// choose the edit triggers.
QTableView *Grid(QWidget *parent, const char *name, QStandardItemModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->setItemDelegate(new ShadingDelegate(GridShading::kListStep, grid));
    return grid;
}

QStandardItem *ReadOnly(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

// Right-aligned money cell; showItems makes the item amounts editable only while there are units.
QStandardItem *Amount(const Decimal &amount, bool editable)
{
    auto *item = new QStandardItem(MoneyText(amount));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setEditable(editable);
    return item;
}

} // namespace

TfrmKktgKotFelv::TfrmKktgKotFelv(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(obligation_windows::kPeriodsForm);
    setWindowTitle(QStringLiteral("Közös költségek karbantartása"));
    setAttribute(Qt::WA_DeleteOnClose);

    units = new QStandardItemModel(this);
    periods = new QStandardItemModel(this);
    items = new QStandardItemModel(this);
    dbgAlbetetek = Grid(this, "dbgAlbetetek", units);
    dbgAlbetetek->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgKotelez = Grid(this, "dbgKotelez", periods);
    dbgKotelez->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Units and periods are only browsed; the item grid selects single cells so one amount can be
    // typed in place.
    dbgTetelek = Grid(this, "dbgTetelek", items);
    dbgTetelek->setSelectionBehavior(QAbstractItemView::SelectItems);

    datErvKezd = MakeDateBox(this, "datErvKezd");
    // Today until showItems replaces it with the selected period's start.
    datErvKezd->setDate(Now().date());

    btnBezar = MakeButton(this, "btnBezar", "Ablak bezárása");
    btnTomegesTorles = MakeButton(this, "btnTomegesTorles", "Tömeges törlés");
    btnUjFelvitel = MakeButton(this, "btnUjFelvitel", "Új felvitel");
    btnModosit = MakeButton(this, "btnModosit", "Módosít");
    btnTorol = MakeButton(this, "btnTorol", "Töröl");
    // The bulk deletion button works only when that window class is registered.
    btnTomegesTorles->setEnabled(FormRegistry::Has(kBulkDeletionClass));

    auto *top = new QHBoxLayout;
    top->addWidget(btnBezar);
    top->addWidget(btnTomegesTorles);
    top->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Érvényesség kezdete:"), this));
    right->addWidget(datErvKezd);
    right->addWidget(new QLabel(QStringLiteral("Kötelezettségek:"), this));
    right->addWidget(dbgTetelek);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnUjFelvitel, btnModosit, btnTorol})
        buttons->addWidget(b);
    right->addLayout(buttons);
    auto *body = new QHBoxLayout;
    body->addWidget(dbgAlbetetek, 2);
    body->addWidget(dbgKotelez, 3);
    body->addLayout(right, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body);
    FitWindow(this, QSize(1000, 520));

    connect(btnBezar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnTomegesTorles, &QPushButton::clicked, this, &TfrmKktgKotFelv::btnTomegesTorlesClick);
    connect(btnUjFelvitel, &QPushButton::clicked, this, &TfrmKktgKotFelv::btnUjFelvitelClick);
    connect(btnModosit, &QPushButton::clicked, this, &TfrmKktgKotFelv::btnModositClick);
    connect(btnTorol, &QPushButton::clicked, this, &TfrmKktgKotFelv::btnTorolClick);
    connect(items, &QStandardItemModel::itemChanged, this, &TfrmKktgKotFelv::itemEdited);
    // Programmatic selection during a rebuild is ignored here; the loaders chain to each other
    // themselves.
    connect(dbgAlbetetek->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_filling)
            loadPeriods();
    });
    connect(dbgKotelez->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_filling)
            showItems();
    });
}

void TfrmKktgKotFelv::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring the window from minimised keeps what it shows; only opening it reloads.
    if (event->spontaneous())
        return;
    // Keeps the unit that was current; on first opening no row is current, so -1 falls back to the
    // first unit.
    loadUnits(currentUnit());
    if (!m_hasUnits)
        ShowWarning(kNoUnits);
}

void TfrmKktgKotFelv::RefreshData()
{
    loadUnits(currentUnit());
}

qint64 TfrmKktgKotFelv::currentUnit() const
{
    const int row = dbgAlbetetek->currentIndex().row();
    // -1 when no row is current or the row lies outside m_units, e.g. during a rebuild.
    return row >= 0 && row < m_units.size() ? m_units[row].id : -1;
}

qint64 TfrmKktgKotFelv::currentPeriod() const
{
    const int row = dbgKotelez->currentIndex().row();
    return row >= 0 && row < m_periods.size() ? m_periods[row].id : -1;
}

void TfrmKktgKotFelv::selectUnit(int row)
{
    dbgAlbetetek->setCurrentIndex(units->index(row, 0));
}

void TfrmKktgKotFelv::selectPeriod(int row)
{
    dbgKotelez->setCurrentIndex(periods->index(row, 0));
}

void TfrmKktgKotFelv::loadUnits(qint64 select)
{
    // A failed read leaves an empty list rather than a stale one.
    if (!RunGuarded([&] {
        m_units = LiveUnits(m_context.estate());
    }))
        m_units.clear();
    m_filling = true;
    units->clear();
    units->setHorizontalHeaderLabels({QStringLiteral("Albetét megnevezése")});
    // Falls back to the first row; a unit whose id matches select wins, e.g. select 17 found at
    // row 3 gives row 3.
    int at = m_units.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_units.size(); ++i) {
        units->appendRow(ReadOnly(m_units[i].name));
        if (m_units[i].id == select)
            at = i;
    }
    dbgAlbetetek->horizontalHeader()->setStretchLastSection(true);
    // This selection change is swallowed by m_filling; loadPeriods is called explicitly below
    // instead.
    if (at >= 0)
        dbgAlbetetek->setCurrentIndex(units->index(at, 0));
    m_filling = false;
    // m_hasUnits also gates changing, deleting and editing amounts in showItems.
    m_hasUnits = !m_units.isEmpty();
    btnUjFelvitel->setEnabled(m_hasUnits);
    loadPeriods();
}

// The selected unit's periods, the last one selected.
void TfrmKktgKotFelv::loadPeriods()
{
    // Cleared first, so a failed read below leaves no periods; unit ids are only taken when above
    // 0.
    m_periods.clear();
    const qint64 unit = currentUnit();
    if (unit > 0) {
        RunGuarded([&] {
            m_periods = UnitPeriods(m_context.estate(), unit);
        });
    }
    m_filling = true;
    periods->clear();
    periods->setHorizontalHeaderLabels({QStringLiteral("Érv. kezd"), QStringLiteral("Érv. vége"), QStringLiteral("Összeg")});
    for (const Period &period : m_periods)
        periods->appendRow({ReadOnly(DateText(period.from)), ReadOnly(DateText(period.to)),
                            Amount(period.total, false)});
    // The last period is selected, e.g. with four periods row 3.
    if (!m_periods.isEmpty())
        dbgKotelez->setCurrentIndex(periods->index(int(m_periods.size()) - 1, 0));
    m_filling = false;
    showItems();
}

// The selected period's amounts in the item list and its start in the date field.
void TfrmKktgKotFelv::showItems()
{
    // With no period selected, PeriodItems is still called, with -1.
    const int row = dbgKotelez->currentIndex().row();
    const bool selected = row >= 0 && row < m_periods.size();
    if (!RunGuarded([&] {
        m_items = PeriodItems(m_context.estate(), selected ? m_periods[row].id : -1);
    }))
        m_items.clear();
    if (selected)
        datErvKezd->setDate(m_periods[row].from);
    m_filling = true;
    items->clear();
    items->setHorizontalHeaderLabels({QStringLiteral("Megnevezés"), QStringLiteral("Összeg")});
    for (const ItemAmount &item : m_items)
        items->appendRow({ReadOnly(item.name), Amount(item.amount, m_hasUnits)});
    dbgTetelek->setColumnWidth(0, 180);
    m_filling = false;
    // Changing needs any period; deleting needs the selected period to be open.
    btnModosit->setEnabled(m_hasUnits && !m_periods.isEmpty());
    btnTorol->setEnabled(m_hasUnits && selected && m_periods[row].isOpen());
}

// A typed amount is kept when it is one; otherwise the cell shows the amount it had.
void TfrmKktgKotFelv::itemEdited(QStandardItem *item)
{
    // Only amount cells of loaded lines count; changes made while filling are skipped.
    if (m_filling || item->column() != 1 || item->row() >= m_items.size())
        return;
    ItemAmount &line = m_items[item->row()];
    // An unparsable entry leaves the stored amount untouched.
    if (const auto amount = ParseItemAmount(item->text()))
        line.amount = *amount;
    // setText raises itemChanged again; m_filling stops that from coming back here, and the cell
    // shows the amount in money format.
    m_filling = true;
    item->setText(MoneyText(line.amount));
    m_filling = false;
}

void TfrmKktgKotFelv::afterChange()
{
    // Reloading the periods also reloads the item amounts, dropping any typed amounts not written.
    loadPeriods();
    obligation_windows::RefreshOpenForm(obligation_windows::kBulkForm);
}

void TfrmKktgKotFelv::btnUjFelvitelClick()
{
    const qint64 unit = currentUnit();
    if (unit < 0)
        return;
    const QDate start = datErvKezd->date();
    // Checked against the loaded periods; on refusal showItems rereads the selected period,
    // resetting the date and typed amounts.
    if (const auto refusal = CheckNewPeriod(m_periods, start)) {
        ShowPlainMessage(*refusal);
        showItems();
        return;
    }
    RunGuarded<Refused>([&] { StartNewPeriod(m_context.estate(), unit, start, m_items); });
    // Runs even when the write was refused, so the grids show what the database now holds.
    afterChange();
}

void TfrmKktgKotFelv::btnModositClick()
{
    const qint64 period = currentPeriod();
    if (period < 0)
        return;
    RunGuarded<Refused>([&] { ChangePeriodAmounts(m_context.estate(), period, m_items); });
    afterChange();
}

void TfrmKktgKotFelv::btnTorolClick()
{
    const qint64 unit = currentUnit();
    const qint64 period = currentPeriod();
    // The check runs on the loaded periods, with -1 when no period is selected.
    if (const auto refusal = CheckDeletePeriod(m_periods, period)) {
        ShowError(*refusal);
        return;
    }
    if (!AskYesNo(kDeleteQuestion))
        return;
    RunGuarded([&] {
        DeleteOpenPeriod(m_context.estate(), unit, period);
    });
    // Reloads whether or not the deletion succeeded.
    afterChange();
}

void TfrmKktgKotFelv::btnTomegesTorlesClick()
{
    // The bulk deletion starts from the date in the start field; the periods are reread after it.
    ShowPeriodDeletion(m_context, this, datErvKezd->date());
    loadPeriods();
}
