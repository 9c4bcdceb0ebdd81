/*
 * Splits common-cost items across allocation ratios. On first show it loads the live cost items
 * and ratio totals into m_prices, along with the running allocation. It then builds one radio
 * button per item, plus a price field and an amount field for each ratio. Choosing an item fills
 * the fields from m_prices. Editing a price or an amount writes it back, refreshes the derived
 * field and updates the totals. The view button lists per-unit shares in a browse window. The
 * record button stores the allocation from the start date and notifies other windows of the
 * change.
 */
#include "register/ui/frmKKtgLeosztas.h"

#include "core/platform/Clock.h"
#include "core/db/EstateSettings.h"
#include "core/books/DueDates.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "register/AllocationRecording.h"
#include "register/AllocationTexts.h"
#include "register/ObligationEvents.h"
#include "register/ui/AmountField.h"
#include "register/ui/frmKktgLeosztBrowse.h"
#include "core/ui/WindowParts.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmKKtgLeosztas::TfrmKKtgLeosztas(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmKKtgLeosztas"));
    setWindowTitle(QStringLiteral("Közös költség leosztás"));
    setAttribute(Qt::WA_DeleteOnClose);

    gbTetel = new QGroupBox(QStringLiteral("Közös költség tétel:"), this);
    gbTetel->setObjectName(QStringLiteral("gbTetel"));
    rgTetel = new QButtonGroup(this);
    rgTetel->setObjectName(QStringLiteral("rgTetel"));
    // This layout is what buildRows later fetches through gbTetel->layout() to add the radio
    // buttons.
    new QVBoxLayout(gbTetel);

    gbArany = new QGroupBox(QStringLiteral("Leosztási arány összesen x egységár"), this);
    gbArany->setObjectName(QStringLiteral("gbArany"));
    m_ratioGrid = new QGridLayout(gbArany);
    gbOsszesen = new QGroupBox(QStringLiteral("Összesen"), this);
    gbOsszesen->setObjectName(QStringLiteral("gbOsszesen"));
    m_amountGrid = new QGridLayout(gbOsszesen);

    auto label = [this](const char *name, const QString &text = {}) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblTetelOsszesen = label("lblTetelOsszesen");
    lblTetelOsszeg = label("lblTetelOsszeg");
    lblOsszesKktg = label("lblOsszesKktg", QStringLiteral("Összes közös költség:"));
    lblOsszesKktgOsszeg = label("lblOsszesKktgOsszeg");
    for (QLabel *sum : {lblTetelOsszeg, lblOsszesKktgOsszeg})
        sum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    datErvKezd = MakeDateBox(this, "datErvKezd");

    btnRogzit = MakeButton(this, "btnRogzit", "Leosztás rögzítése");
    btnMegtekint = MakeButton(this, "btnMegtekint", "Leosztás megtekintése");
    btnBezar = MakeButton(this, "btnBezar", "Bezár");

    // Created once with this window as parent, so it is freed along with the window.
    frmKktgLeosztBrowse = new TfrmKktgLeosztBrowse(m_context, this);

    auto *groups = new QHBoxLayout;
    groups->addWidget(gbTetel);
    groups->addWidget(gbArany, 1);
    groups->addWidget(gbOsszesen);
    auto *sums = new QGridLayout;
    sums->addWidget(lblTetelOsszesen, 0, 0);
    sums->addWidget(lblTetelOsszeg, 0, 1);
    sums->addWidget(lblOsszesKktg, 1, 0);
    sums->addWidget(lblOsszesKktgOsszeg, 1, 1);
    sums->setColumnStretch(2, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Érvényesség kezdete:"), this));
    bottom->addWidget(datErvKezd);
    bottom->addStretch();
    bottom->addWidget(btnRogzit);
    bottom->addWidget(btnMegtekint);
    bottom->addWidget(btnBezar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(sums);
    layout->addLayout(bottom);
    FitWindow(this, QSize(900, 420));

    // Each button's id is its item index, set in buildRows, so selectItem receives an index into
    // m_prices.items().
    connect(rgTetel, &QButtonGroup::idClicked, this, &TfrmKKtgLeosztas::selectItem);
    connect(btnRogzit, &QPushButton::clicked, this, &TfrmKKtgLeosztas::btnRogzitClick);
    connect(btnMegtekint, &QPushButton::clicked, this, &TfrmKKtgLeosztas::btnMegtekintClick);
    connect(btnBezar, &QPushButton::clicked, this, &QWidget::close);
}

// Loading runs only once. Showing the window again would otherwise add a second set of radio
// buttons and fields.
void TfrmKKtgLeosztas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

void TfrmKKtgLeosztas::load()
{
    const QDate today = Now().date();
    // The default start is the 1st of the current month. It is replaced below when the running
    // allocation has a valid start.
    datErvKezd->setDate(QDate(today.year(), today.month(), 1));
    RunningAllocation running;
    // buildRows runs even if this step fails. It then uses whatever m_prices holds, which may
    // already be set when only LoadRunningAllocation threw.
    RunGuarded([&] {
        m_prices = AllocationPrices(LiveCostItems(m_context.estate()), LoadRatioTotals(m_context.estate()));
        running = LoadRunningAllocation(m_context.estate(), m_prices);
    });
    buildRows();
    if (running.start.isValid())
        datErvKezd->setDate(running.start);
    // Warns when some stored rows of the running allocation could not be matched and were skipped.
    if (running.skippedRows)
        ShowWarning(kStoredAllocationRowGone);
    // Selects the first item, or -1 when there are no items, which disables every field.
    selectItem(m_prices.items().isEmpty() ? -1 : 0);
}

// Widget lists are indexed by ratio: row r of both grids, and lblArany[r], edtEgysegar[r] and
// edtOsszeg[r], all belong to m_prices.ratios()[r]. The stretch row after the last ratio keeps the
// rows at the top.
void TfrmKKtgLeosztas::buildRows()
{
    for (int i = 0; i < m_prices.items().size(); ++i) {
        auto *radio = new QRadioButton(m_prices.items()[i].name, gbTetel);
        radio->setObjectName(QStringLiteral("rbTetel%1").arg(i));
        gbTetel->layout()->addWidget(radio);
        rgTetel->addButton(radio, i);
        tetelek << radio;
    }
    static_cast<QVBoxLayout *>(gbTetel->layout())->addStretch();

    for (int r = 0; r < m_prices.ratios().size(); ++r) {
        const RatioTotal &ratio = m_prices.ratios()[r];
        auto *caption = new QLabel(allocation::RatioCaption(ratio), gbArany);
        caption->setObjectName(QStringLiteral("lblArany%1").arg(r));
        // The unit is captured by value, so each price field keeps formatting with its own ratio's
        // unit.
        auto *price = new AmountField([unit = ratio.unit](const Decimal &v) { return allocation::PriceText(v, unit); }, gbArany);
        price->setObjectName(QStringLiteral("edtEgysegar%1").arg(r));
        price->setAlignment(Qt::AlignRight);
        m_ratioGrid->addWidget(caption, r, 0);
        m_ratioGrid->addWidget(new QLabel(QStringLiteral("x"), gbArany), r, 1);
        m_ratioGrid->addWidget(price, r, 2);
        auto *amount = new AmountField(&allocation::AmountText, gbOsszesen);
        amount->setObjectName(QStringLiteral("edtOsszeg%1").arg(r));
        amount->setAlignment(Qt::AlignRight);
        m_amountGrid->addWidget(amount, r, 0);
        lblArany << caption;
        edtEgysegar << price;
        edtOsszeg << amount;
        // r is captured by value, so each field's edits go to its own ratio of the selected item.
        connect(price, &AmountField::edited, this, [this, r](const Decimal &v) { priceEdited(r, v); });
        connect(amount, &AmountField::edited, this, [this, r](const Decimal &v) { amountEdited(r, v); });
    }
    m_ratioGrid->setRowStretch(int(m_prices.ratios().size()), 1);
    m_amountGrid->setRowStretch(int(m_prices.ratios().size()), 1);
}

// m_item is set even for -1. A radio button is checked only when the index is in range.
void TfrmKKtgLeosztas::selectItem(int item)
{
    m_item = item;
    if (item >= 0 && item < tetelek.size())
        tetelek[item]->setChecked(true);
    showItem();
}

// With no item chosen, every field is disabled and reset to an empty Decimal.
void TfrmKKtgLeosztas::showItem()
{
    for (int r = 0; r < edtEgysegar.size(); ++r) {
        const bool shown = m_item >= 0;
        edtEgysegar[r]->setEnabled(shown);
        edtOsszeg[r]->setEnabled(shown);
        edtEgysegar[r]->setValue(shown ? m_prices.price(m_item, r) : Decimal());
        edtOsszeg[r]->setValue(shown ? m_prices.amount(m_item, r) : Decimal());
    }
    showTotals();
}

// The overall total is always shown. The item line is blank when no item is chosen.
void TfrmKKtgLeosztas::showTotals()
{
    const bool shown = m_item >= 0;
    lblTetelOsszesen->setText(shown ? m_prices.items()[m_item].name + QStringLiteral(" összesen:") : QString());
    lblTetelOsszeg->setText(shown ? allocation::TotalText(m_prices.itemAmount(m_item)) : QString());
    lblOsszesKktgOsszeg->setText(allocation::TotalText(m_prices.overallAmount()));
}

// Stores the price, then shows the amount m_prices derives from it. Edits are ignored when no item
// is chosen.
void TfrmKKtgLeosztas::priceEdited(int ratio, const Decimal &price)
{
    if (m_item < 0)
        return;
    m_prices.setPrice(m_item, ratio, price);
    edtOsszeg[ratio]->setValue(m_prices.amount(m_item, ratio));
    showTotals();
}

// Stores the amount and refreshes both fields from m_prices. The amount field then shows what the
// model holds after setAmount, not the text as typed.
void TfrmKKtgLeosztas::amountEdited(int ratio, const Decimal &amount)
{
    if (m_item < 0)
        return;
    m_prices.setAmount(m_item, ratio, amount);
    edtEgysegar[ratio]->setValue(m_prices.price(m_item, ratio));
    edtOsszeg[ratio]->setValue(m_prices.amount(m_item, ratio));
    showTotals();
}

// Shares are computed from the in-memory prices, so edits that haven't been recorded are included.
void TfrmKKtgLeosztas::btnMegtekintClick()
{
    RunGuarded([&] {
        const QList<UnitShare> shares = ComputeUnitShares(m_context.estate(), m_prices);
        frmKktgLeosztBrowse->ShowList(QStringLiteral("Közös költségek leosztása"),
                                      QStringLiteral("Érvényesség kezdete: ") + allocation::DateText(datErvKezd->date()),
                                      m_prices.items(), shares);
    });
}

// A start of today needs a yes before recording. If RunGuarded returns false, nothing further
// happens here. A refusal is shown as an error and stops before the success message and the
// notification.
void TfrmKKtgLeosztas::btnRogzitClick()
{
    const QDate start = datErvKezd->date();
    if (start == Now().date() && !AskYesNo(allocation::kTodayQuestion))
        return;
    QDate firstCharge;
    RecordedAllocation recorded;
    if (!RunGuarded([&] {
        firstCharge = FirstChargeDate(DueDateRulesOf(m_context.settings()), start);
        recorded = RecordAllocation(m_context.estate(), m_prices, start);
    }))
        return;
    if (recorded.refusal) {
        ShowError(*recorded.refusal);
        return;
    }
    ShowInfo(allocation::DoneMessage(start, firstCharge));
    ObligationEvents::notifyChanged();
}
