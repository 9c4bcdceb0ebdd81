/*
 * Edits an estate's due-date settings and its late-interest rate periods. Each non-spontaneous
 * show copies the settings into the controls and loads the periods into a table model. Edits made
 * in a table cell are parsed and stored through UpdateRatePeriod, and the table is then reloaded.
 * New periods are entered in pnlUj. A close is refused while CheckDueDateSettings reports a fault.
 * On hide, the controls are written back into the settings and saved.
 */
#include "register/ui/frmKamat.h"

#include "core/platform/Clock.h"
#include "core/db/EstateSettings.h"
#include "core/text/DateText.h"
#include "core/books/DueDateSettings.h"
#include "core/platform/MessageBoxes.h"
#include "core/text/NumberText.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/WindowParts.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QVBoxLayout>

namespace {

// Year, month and day separated by dots, with a trailing dot. It is used both for display and as
// the first format ParseDate tries.
const QString kDateFormat = QStringLiteral("yyyy.MM.dd.");

// Tries the display format first, then ISO. Returns an invalid QDate when neither matches.
QDate ParseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, kDateFormat);
    if (!date.isValid())
        date = QDate::fromString(trimmed, Qt::ISODate);
    return date;
}

} // namespace

TfrmKamat::TfrmKamat(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmKamat"));
    setWindowTitle(QStringLiteral("Határidők és késedelmi kamatok"));
    setAttribute(Qt::WA_DeleteOnClose);

    editCEDay = new QSpinBox(this);
    editCEDay->setObjectName(QStringLiteral("editCEDay"));
    editCEDay->setRange(1, 31);
    editCEMoratorium = new QSpinBox(this);
    editCEMoratorium->setObjectName(QStringLiteral("editCEMoratorium"));
    editCEMoratorium->setRange(-100000, 100000);
    cbxLastDay = new QCheckBox(QStringLiteral("Az aktuális hónap utolsó napja"), this);
    cbxFitToWorkdays = new QCheckBox(QStringLiteral("Határidők munkanapokhoz igazítása"), this);
    cbxLateInterest = new QCheckBox(QStringLiteral("Késedelmi kamatok terhelése"), this);
    // A checked "last day" box disables the day spin box, which then has no effect on the settings
    // shown.
    connect(cbxLastDay, &QCheckBox::toggled, editCEDay, [this](bool on) { editCEDay->setEnabled(!on); });

    rates = new QStandardItemModel(this);
    dbgKamat = new QTableView(this);
    dbgKamat->setObjectName(QStringLiteral("dbgKamat"));
    dbgKamat->setModel(rates);
    dbgKamat->verticalHeader()->hide();
    // itemChanged also fires while the model is being filled. rateEdited ignores it while
    // m_loading is set.
    connect(rates, &QStandardItemModel::itemChanged, this, &TfrmKamat::rateEdited);

    btnUj = MakeButton(this, "btnUj", "Új");
    btnTorol = MakeButton(this, "btnTorol", "Töröl");
    btnBezar = MakeButton(this, "btnBezar", "Bezár");

    pnlUj = new QWidget(this);
    pnlUj->setObjectName(QStringLiteral("pnlUj"));
    DateEdit1 = new QDateEdit(pnlUj);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setDisplayFormat(kDateFormat);
    CurrencyEdit1 = MakeEdit(pnlUj, "CurrencyEdit1");
    btnOK = MakeButton(pnlUj, "btnOK", "OK");
    btnMegse = MakeButton(pnlUj, "btnMegse", "Mégse");
    auto *panel = new QFormLayout(pnlUj);
    panel->addRow(QStringLiteral("Érv.kezdete:"), DateEdit1);
    panel->addRow(QStringLiteral("Kamat:"), CurrencyEdit1);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addWidget(btnOK);
    panelButtons->addWidget(btnMegse);
    panel->addRow(panelButtons);

    auto *settings = new QFormLayout;
    settings->addRow(QStringLiteral("Közös ktg terhelés napja:"), editCEDay);
    settings->addRow(cbxLastDay);
    settings->addRow(cbxFitToWorkdays);
    settings->addRow(QStringLiteral("Fizetési határidő (nap):"), editCEMoratorium);
    settings->addRow(cbxLateInterest);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnUj);
    buttons->addWidget(btnTorol);
    buttons->addStretch();
    buttons->addWidget(btnBezar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(settings);
    layout->addWidget(dbgKamat);
    layout->addWidget(pnlUj);
    layout->addLayout(buttons);
    dbgKamat->horizontalHeader()->setStretchLastSection(true);
    FitWindow(this, QSize(460, 520));

    connect(btnUj, &QPushButton::clicked, this, &TfrmKamat::btnUjClick);
    connect(btnTorol, &QPushButton::clicked, this, &TfrmKamat::btnTorolClick);
    connect(btnBezar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnOK, &QPushButton::clicked, this, &TfrmKamat::btnOKClick);
    // Cancel only hides the panel; nothing is stored.
    connect(btnMegse, &QPushButton::clicked, pnlUj, &QWidget::hide);
}

void TfrmKamat::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show, such as restoring from minimised, keeps unsaved edits.
    if (event->spontaneous())
        return;
    const EstateSettings &s = m_context.settings();
    editCEDay->setValue(s.commonExpenseDay);
    cbxLastDay->setChecked(s.commonExpenseOnLastDay);
    editCEDay->setEnabled(!s.commonExpenseOnLastDay);
    cbxFitToWorkdays->setChecked(s.fitToWorkdays);
    editCEMoratorium->setValue(s.commonExpenseMoratorium);
    cbxLateInterest->setChecked(s.calculateLateInterest);
    pnlUj->hide();
    reloadRates();
}

// If loading fails, the table shows headers only. Table row i always matches m_periods[i], which
// rateEdited and btnTorolClick rely on.
void TfrmKamat::reloadRates()
{
    if (!RunGuarded([&] {
        m_periods = ListRatePeriods(m_context.estate());
    }))
        m_periods.clear();
    m_loading = true;
    rates->clear();
    rates->setHorizontalHeaderLabels({QStringLiteral("Érv.kezdete"), QStringLiteral("Érv.vége"), QStringLiteral("Kamat")});
    for (const RatePeriod &p : m_periods) {
        rates->appendRow({new QStandardItem(DateText(p.from)), new QStandardItem(DateText(p.to)),
                          new QStandardItem(ShareText(p.rate))});
    }
    m_loading = false;
}

void TfrmKamat::rateEdited(QStandardItem *item)
{
    // Ignores changes made while the table is being filled and rows with no matching period.
    if (m_loading || item->row() >= m_periods.size())
        return;
    RatePeriod period = m_periods[item->row()];
    const QString text = item->text();
    bool valid = true;
    if (item->column() == 0) {
        period.from = ParseDate(text);
        valid = period.from.isValid();
    } else if (item->column() == 1) {
        // An empty end cell means an open-ended period, stored as an invalid QDate.
        period.to = text.trimmed().isEmpty() ? QDate() : ParseDate(text);
        valid = text.trimmed().isEmpty() || period.to.isValid();
    } else {
        const auto rate = Decimal::parse(CleanNumberText(text));
        valid = rate.has_value();
        if (rate)
            period.rate = *rate;
    }
    // An invalid value is reported and not stored.
    RunGuarded([&] {
        if (!valid)
            ShowError(QStringLiteral("Hibás érték: %1").arg(text));
        else
            UpdateRatePeriod(m_context.estate(), period);
    });
    // The reload is queued because clear() inside this handler would destroy the item whose change
    // is still being delivered. The reload also puts back the stored text in a rejected cell.
    QMetaObject::invokeMethod(this, &TfrmKamat::reloadRates, Qt::QueuedConnection);
}

// Prefills the new-period panel with today and a zero rate.
void TfrmKamat::btnUjClick()
{
    DateEdit1->setDate(Now().date());
    CurrencyEdit1->setText(QStringLiteral("0,00 %"));
    pnlUj->show();
}

// AddRatePeriod receives the rate as raw text. On refusal the panel stays open, with focus on the
// date.
void TfrmKamat::btnOKClick()
{
    std::optional<QString> refused;
    if (!RunGuarded([&] { refused = AddRatePeriod(m_context.estate(), DateEdit1->date(), CurrencyEdit1->text()); }))
        return;
    if (refused) {
        ShowPlainMessage(*refused);
        DateEdit1->setFocus();
        return;
    }
    reloadRates();
    pnlUj->hide();
}

// With no current row, currentIndex().row() is -1, so nothing happens. The table is reloaded even
// if the delete failed.
void TfrmKamat::btnTorolClick()
{
    const int row = dbgKamat->currentIndex().row();
    if (row < 0 || row >= m_periods.size())
        return;
    RunGuarded([&] {
        DeleteRatePeriod(m_context.estate(), m_periods[row].id);
    });
    reloadRates();
}

// Every way of closing runs the checks, so a wrong due day is never stored.
void TfrmKamat::closeEvent(QCloseEvent *event)
{
    // Checks the due day against the loaded periods. On a fault the close is ignored and the
    // window stays open with its edits.
    const auto fault = CheckDueDateSettings(editCEDay->value(), m_periods);
    if (fault) {
        ShowError(*fault);
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Copies the controls into the shared settings and saves them. This is skipped for a spontaneous
// hide, such as minimising, and when the context has no data module.
void TfrmKamat::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous() || !m_context.hasDataModule())
        return;
    EstateSettings &s = m_context.settings();
    s.commonExpenseDay = editCEDay->value();
    s.commonExpenseOnLastDay = cbxLastDay->isChecked();
    s.fitToWorkdays = cbxFitToWorkdays->isChecked();
    s.commonExpenseMoratorium = editCEMoratorium->value();
    s.calculateLateInterest = cbxLateInterest->isChecked();
    RunGuarded([&] {
        SaveDueDateSettings(m_context.estate(), s);
    });
}
