/*
 * Extends the unit-link dialog with an owner's two shares and status. setEntry loads an
 * OwnerEntry, showing each share as percent text with a decimal comma, and entry() parses that
 * text back. The radio buttons' ids are cast to and from OwnerStatus, and statusChanged hides the
 * share a status does not use. problems() passes the entry read from the fields to
 * CheckOwnerEntry.
 */
#include "register/ui/frmUjTulaj.h"

#include "core/ui/WindowParts.h"

#include <QRadioButton>
#include <QVBoxLayout>

using namespace ownership;

namespace {

QString ShareText(const Decimal &share)
{
    // A share printed by toString(2) as 12.50 is shown as "12,50 %".
    return share.toString(2).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" %");
}

Decimal ShareOf(const QLineEdit *field)
{
    QString text = field->text().trimmed();
    // "12,50 %" is trimmed, loses its percent sign and gets a dot, giving "12.50 " and then
    // "12.50" after the second trim.
    text.remove(QLatin1Char('%')).replace(QLatin1Char(','), QLatin1Char('.'));
    // Text that does not parse gives a default Decimal, not an error; CheckOwnerEntry judges the
    // value.
    return Decimal::parse(text.trimmed()).value_or(Decimal());
}

} // namespace

TfrmUjTulaj::TfrmUjTulaj(const WindowContext &context, QWidget *parent)
    : TfrmUnitLinkDialog(context, parent, "frmUjTulaj", kDialogCaption, QStringLiteral("Tulajdonos:"))
{
    txtTulHanyad = MakeEdit(this, "txtTulHanyad");
    txtKktgFizhanyad = MakeEdit(this, "txtKktgFizhanyad");
    lblTulHanyad = MakeLabel(this, "Tuladoni hányad:");
    lblKktgFizhanyad = MakeLabel(this, "Kktg fiz. hányad:");
    rgTulajStatusz = new QButtonGroup(this);
    rgTulajStatusz->setObjectName(QStringLiteral("rgTulajStatusz"));
    auto *statusBox = new QVBoxLayout;
    const char *captions[] = {"Tulajdonos és kktg fizető", "Csak kktg fizető", "Csak tulajdonos"};
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(captions[i]), this);
        // Ids 0 to 2 are the values entry() and statusChanged cast to OwnerStatus.
        rgTulajStatusz->addButton(radio, i);
        statusBox->addWidget(radio);
    }
    rgTulajStatusz->button(0)->setChecked(true);
    addFormRow(lblTulHanyad, txtTulHanyad);
    addFormRow(lblKktgFizhanyad, txtKktgFizhanyad);
    addFormRow(QStringLiteral("Partner státusza"), statusBox);

    connect(rgTulajStatusz, &QButtonGroup::idClicked, this, &TfrmUjTulaj::statusChanged);
    FitWindow(this, sizeHint());
}

void TfrmUjTulaj::setEntry(const OwnerEntry &entry, const QString &partnerName)
{
    restart();
    setPartner(entry.partnerId, partnerName);
    txtTulHanyad->setText(ShareText(entry.ownerShare));
    txtKktgFizhanyad->setText(ShareText(entry.payingShare));
    // The status's integer value picks the radio button, so it must be one of the ids 0 to 2.
    rgTulajStatusz->button(static_cast<int>(entry.status))->setChecked(true);
    datErvKezd->setDate(entry.start);
    // Called directly, since setChecked does not emit idClicked.
    statusChanged();
}

OwnerEntry TfrmUjTulaj::entry() const
{
    return {partnerId(), static_cast<OwnerStatus>(rgTulajStatusz->checkedId()), ShareOf(txtTulHanyad),
            ShareOf(txtKktgFizhanyad), datErvKezd->date()};
}

void TfrmUjTulaj::statusChanged()
{
    const auto status = static_cast<OwnerStatus>(rgTulajStatusz->checkedId());
    // PayerOnly hides the owner's share, OwnerOnly hides the paying share, and the remaining
    // status shows both.
    const bool owner = status != OwnerStatus::PayerOnly, payer = status != OwnerStatus::OwnerOnly;
    txtTulHanyad->setVisible(owner);
    lblTulHanyad->setVisible(owner);
    txtKktgFizhanyad->setVisible(payer);
    lblKktgFizhanyad->setVisible(payer);
}

QStringList TfrmUjTulaj::problems() const
{
    return CheckOwnerEntry(entry());
}
