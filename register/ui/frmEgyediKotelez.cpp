/*
 * Enters one individual charge for a unit: due date, name and amount. The amount box accepts only
 * whole forint text and is rewritten with thousands separators when editing finishes. Each
 * programmatic show sets the due date to today and takes a use of the units dataset, which the
 * matching hide gives back. Rögzít builds the charge, shows the first fault the check finds or
 * stores the charge, and only after a successful store clears the fields through btnTorlesClick.
 */
#include "register/ui/frmEgyediKotelez.h"

#include "core/platform/Clock.h"
#include "core/db/SharedDatasets.h"
#include "core/text/NumberText.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "register/SingleCharges.h"
#include "core/ui/WindowParts.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmEgyediKotelez::TfrmEgyediKotelez(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmEgyediKotelez"));
    setWindowTitle(QStringLiteral("Egyedi kötelezettségek felvitele"));
    setAttribute(Qt::WA_DeleteOnClose);

    albetet = new UnitField(m_context, this);
    datTol = MakeDateBox(this, "datTol");
    txtJogcim = MakeEdit(this, "txtJogcim");
    // The name box takes at most as many characters as a charge name may hold.
    SetMaxCharacters(txtJogcim, charges::kNameLength);
    txtOsszeg = MakeEdit(this, "txtOsszeg");
    txtOsszeg->setAlignment(Qt::AlignRight);
    // Whole forints: a sign, digits and blanks, optionally " Ft".
    txtOsszeg->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9 ]*( ?Ft)?")), txtOsszeg));
    SetMaxCharacters(txtOsszeg, 20);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Albetét:"), albetet);
    form->addRow(QStringLiteral("Esedékesség:"), datTol);
    form->addRow(QStringLiteral("Kötelezettség megnevezése:"), txtJogcim);
    form->addRow(QStringLiteral("Összeg:"), txtOsszeg);

    btnRogzit = MakeButton(this, "btnRogzit", "Rögzít");
    btnTorles = MakeButton(this, "btnTorles", "Törlés");
    btnBezar = MakeButton(this, "btnBezar", "Bezár");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnRogzit);
    buttons->addWidget(btnTorles);
    buttons->addStretch();
    buttons->addWidget(btnBezar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    FitWindow(this, QSize(520, 200));

    connect(btnRogzit, &QPushButton::clicked, this, &TfrmEgyediKotelez::btnRogzitClick);
    connect(btnTorles, &QPushButton::clicked, this, &TfrmEgyediKotelez::btnTorlesClick);
    connect(btnBezar, &QPushButton::clicked, this, &QWidget::close);
    connect(txtOsszeg, &QLineEdit::editingFinished, this, [this] {
        // Shown as whole forints with thousands separators: "-12 500 Ft".
        if (const auto amount = charges::ChargeAmount(txtOsszeg->text()); amount && !txtOsszeg->text().isEmpty())
            txtOsszeg->setText(WholeAmountText(*amount) + QStringLiteral(" Ft"));
    });
}

void TfrmEgyediKotelez::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // Every programmatic show starts the due date at today.
    datTol->setDate(Now().date());
    RunGuarded([&] {
        m_units.acquire(m_context);
    });
}

void TfrmEgyediKotelez::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_units.release();
}

void TfrmEgyediKotelez::btnRogzitClick()
{
    charges::IndividualCharge charge;
    charge.unitId = albetet->unitId();
    charge.date = datTol->date();
    charge.name = txtJogcim->text();
    charge.amountText = txtOsszeg->text();
    if (const auto fault = charges::CheckIndividualCharge(charge)) {
        ShowPlainMessage(*fault);
        return;
    }
    // A failed store leaves the fields as typed, so the entry can be corrected and saved again.
    if (!RunGuarded([&] {
        charges::AddIndividualCharge(m_context.estate(), charge);
    }))
        return;
    // Clears the unit, name and amount for the next charge but keeps the due date.
    btnTorlesClick();
}

void TfrmEgyediKotelez::btnTorlesClick()
{
    albetet->clear();
    txtJogcim->clear();
    txtOsszeg->clear();
}
