/*
 * Invoice statistics window with period boxes, an incoming or outgoing choice and an optional
 * payment-method filter. On first show it fills the payment-method box from the estate's live
 * payment methods, keeping each method's id as the item's data, and defaults the period to the
 * current calendar month. Legyűjt builds a query from the boxes, refuses a ticked filter with no
 * method chosen, and loads the rows guarded. It then sets up the columns and fills the browse
 * table for the chosen direction, and shows the list titled with the period, direction and
 * filtered method.
 */
#include "reports/ui/frmSzlaStat.h"

#include "bank/PaymentMethods.h"
#include "core/platform/Clock.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/WindowParts.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "reports/InvoiceStatistics.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmSzlaStat::TfrmSzlaStat(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmSzlaStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Számla statisztikák"));

    DateEdit1 = MakeDateBox(this, "DateEdit1");
    DateEdit2 = MakeDateBox(this, "DateEdit2");
    auto *types = new QGroupBox(this);
    types->setObjectName(QStringLiteral("gbSzlaTip"));
    rgSzlaTip = new QButtonGroup(this);
    rgSzlaTip->setObjectName(QStringLiteral("rgSzlaTip"));
    rbBejovo = new QRadioButton(QStringLiteral("Bejövő számlák"), types);
    rbKimeno = new QRadioButton(QStringLiteral("Kimenő számlák"), types);
    // Ids 0 and 1 give the two directions; checking rbBejovo makes incoming the default choice.
    rgSzlaTip->addButton(rbBejovo, 0);
    rgSzlaTip->addButton(rbKimeno, 1);
    rbBejovo->setChecked(true);
    auto *typeLayout = new QVBoxLayout(types);
    typeLayout->addWidget(rbBejovo);
    typeLayout->addWidget(rbKimeno);
    cbxFizmodszur = new QCheckBox(QStringLiteral("Szűrés fizetési módra"), this);
    cbxFizmodszur->setObjectName(QStringLiteral("cbxFizmodszur"));
    cbxFizmod = new QComboBox(this);
    cbxFizmod->setObjectName(QStringLiteral("cbxFizmod"));
    btnStatKeszit = MakeButton(this, "btnStatKeszit", "Legyűjt");
    btnClose = MakeButton(this, "btnClose", "Bezár");
    browse = new TfrmBrowse(m_context, this);

    auto *layout = new QVBoxLayout(this);
    auto *period = new QHBoxLayout;
    period->addWidget(MakeLabel(this, "Időszak:"));
    period->addWidget(DateEdit1);
    period->addWidget(MakeLabel(this, "-"));
    period->addWidget(DateEdit2);
    period->addStretch();
    layout->addLayout(period);
    auto *type = new QHBoxLayout;
    type->addWidget(MakeLabel(this, "Számla típus:"));
    type->addWidget(types);
    type->addStretch();
    layout->addLayout(type);
    auto *method = new QHBoxLayout;
    method->addWidget(cbxFizmodszur);
    method->addWidget(cbxFizmod, 1);
    layout->addLayout(method);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnStatKeszit);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    FitWindow(this, QSize(420, 240));

    connect(btnStatKeszit, &QPushButton::clicked, this, &TfrmSzlaStat::btnStatKeszitClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    CallOnFirstShow(this, [this] { FormShow(); });
}

void TfrmSzlaStat::FormShow()
{
    cbxFizmod->clear();
    // The load runs guarded, so a failure leaves the box empty while the dates below are still
    // set.
    RunGuarded([&] {
        for (const PaymentMethod &m : LivePaymentMethods(m_context.estate()))
            cbxFizmod->addItem(m.name, m.id);
        // An empty box gets index -1, which btnStatKeszitClick treats as no method chosen.
        cbxFizmod->setCurrentIndex(cbxFizmod->count() > 0 ? 0 : -1);
    });
    const QDate today = Now().date();
    // The period runs from the 1st to the month's own last day; in a 30-day month that is the 1st
    // to the 30th.
    DateEdit1->setDate(QDate(today.year(), today.month(), 1));
    DateEdit2->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
}

void TfrmSzlaStat::btnStatKeszitClick()
{
    invoicestats::StatQuery query;
    query.from = DateEdit1->date();
    query.to = DateEdit2->date();
    // Anything but an explicitly checked outgoing button counts as incoming.
    query.incoming = !rbKimeno->isChecked();
    std::optional<QString> methodName;
    if (cbxFizmodszur->isChecked()) {
        // The filter can be ticked while the method box is empty, for instance when the estate has
        // no live payment methods or their load failed.
        if (cbxFizmod->currentIndex() < 0) {
            ShowPlainMessage(QStringLiteral("Nincs fizetési mód kiválasztva !"));
            return;
        }
        // The item data is the method id stored in FormShow; the displayed name is kept only for
        // the list titles.
        query.paymentMethodId = cbxFizmod->currentData().toLongLong();
        methodName = cbxFizmod->currentText();
    }
    QList<invoicestats::StatRow> rows;
    if (!RunGuarded([&] { rows = invoicestats::LoadInvoiceStatistics(m_context.estate(), query); }))
        return;
    TfrmFrmUtils *utils = browse->Utils;
    // The same incoming flag goes to the column setup and to the fill, so the two agree on the
    // layout.
    utils->SetupBrowse(invoicestats::InvoiceStatColumns(query.incoming));
    invoicestats::FillInvoiceStatistics(utils->mtTemp, rows, query.incoming);
    const invoicestats::StatTitles titles = invoicestats::InvoiceStatTitles(
        DateEdit1->text(), DateEdit2->text(), query.incoming ? rbBejovo->text() : rbKimeno->text(), methodName);
    browse->ShowTitledList(titles.title, titles.lines, titles.excelHeader);
}
