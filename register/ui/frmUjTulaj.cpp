#include "register/ui/frmUjTulaj.h"

#include "core/DataModule.h"
#include "core/MessageBoxes.h"
#include "core/ui/WindowParts.h"
#include "register/ui/PartnerPicker.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace ownership;

namespace {

QString ShareText(const Decimal &share)
{
    return share.toString(2).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" %");
}

Decimal ShareOf(const QLineEdit *field)
{
    QString text = field->text().trimmed();
    text.remove(QLatin1Char('%')).replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(text.trimmed()).value_or(Decimal());
}

} // namespace

TfrmUjTulaj::TfrmUjTulaj(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUjTulaj"));
    setWindowTitle(kDialogCaption);

    txtPartnernev = new QLineEdit(this);
    txtPartnernev->setObjectName(QStringLiteral("txtPartnernev"));
    txtPartnernev->setReadOnly(true);
    btnPartner = MakeButton(this, "btnPartner", "...");
    txtTulHanyad = new QLineEdit(this);
    txtTulHanyad->setObjectName(QStringLiteral("txtTulHanyad"));
    txtKktgFizhanyad = new QLineEdit(this);
    txtKktgFizhanyad->setObjectName(QStringLiteral("txtKktgFizhanyad"));
    lblTulHanyad = new QLabel(QStringLiteral("Tuladoni hányad:"), this);
    lblKktgFizhanyad = new QLabel(QStringLiteral("Kktg fiz. hányad:"), this);
    rgTulajStatusz = new QButtonGroup(this);
    rgTulajStatusz->setObjectName(QStringLiteral("rgTulajStatusz"));
    auto *statusBox = new QVBoxLayout;
    const char *captions[] = {"Tulajdonos és kktg fizető", "Csak kktg fizető", "Csak tulajdonos"};
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(captions[i]), this);
        rgTulajStatusz->addButton(radio, i);
        statusBox->addWidget(radio);
    }
    rgTulajStatusz->button(0)->setChecked(true);
    datErvKezd = new QDateEdit(this);
    datErvKezd->setObjectName(QStringLiteral("datErvKezd"));
    datErvKezd->setCalendarPopup(true);
    datErvKezd->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    btnKivalaszt = MakeButton(this, "btnKivalaszt", "Rögzít");
    btnKivalaszt->setDefault(true);
    btnKeresCancel = MakeButton(this, "btnKeresCancel", "Mégse");

    auto *partnerRow = new QHBoxLayout;
    partnerRow->addWidget(txtPartnernev, 1);
    partnerRow->addWidget(btnPartner);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Tulajdonos:"), partnerRow);
    form->addRow(lblTulHanyad, txtTulHanyad);
    form->addRow(lblKktgFizhanyad, txtKktgFizhanyad);
    form->addRow(QStringLiteral("Partner státusza"), statusBox);
    form->addRow(QStringLiteral("Érvényesség kezdete:"), datErvKezd);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnKivalaszt);
    buttons->addWidget(btnKeresCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(btnPartner, &QPushButton::clicked, this, &TfrmUjTulaj::btnPartnerClick);
    connect(btnKivalaszt, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnKeresCancel, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        done(2);
    });
    connect(rgTulajStatusz, &QButtonGroup::idClicked, this, &TfrmUjTulaj::statusChanged);
    FitWindow(this, sizeHint());
}

void TfrmUjTulaj::setPartner(qint64 id, const QString &name)
{
    m_partnerId = id;
    txtPartnernev->setText(name);
}

void TfrmUjTulaj::setEntry(const OwnerEntry &entry, const QString &partnerName)
{
    m_cancelled = false;
    setPartner(entry.partnerId, partnerName);
    txtTulHanyad->setText(ShareText(entry.ownerShare));
    txtKktgFizhanyad->setText(ShareText(entry.payingShare));
    rgTulajStatusz->button(static_cast<int>(entry.status))->setChecked(true);
    datErvKezd->setDate(entry.start);
    statusChanged();
}

OwnerEntry TfrmUjTulaj::entry() const
{
    return {m_partnerId, static_cast<OwnerStatus>(rgTulajStatusz->checkedId()), ShareOf(txtTulHanyad),
            ShareOf(txtKktgFizhanyad), datErvKezd->date()};
}

void TfrmUjTulaj::statusChanged()
{
    const auto status = static_cast<OwnerStatus>(rgTulajStatusz->checkedId());
    const bool owner = status != OwnerStatus::PayerOnly, payer = status != OwnerStatus::OwnerOnly;
    txtTulHanyad->setVisible(owner);
    lblTulHanyad->setVisible(owner);
    txtKktgFizhanyad->setVisible(payer);
    lblKktgFizhanyad->setVisible(payer);
}

void TfrmUjTulaj::btnPartnerClick()
{
    dmPartner->OpenTables(QStringLiteral("qryPartner"));
    try {
        if (ShowPartnerPicker(this, PartnerPickerFilter::Owners) == 1) {
            SharedDatasets &datasets = dmPartner->datasets();
            setPartner(datasets.currentValue(QStringLiteral("qryPartner"), QStringLiteral("partner_id")).toLongLong(),
                       datasets.currentValue(QStringLiteral("qryPartner"), QStringLiteral("partner_nev")).toString());
        }
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    dmPartner->CloseTables(QStringLiteral("qryPartner"));
}

void TfrmUjTulaj::done(int result)
{
    if (!m_cancelled && result != 2) {
        const QStringList messages = CheckOwnerEntry(entry());
        for (const QString &message : messages)
            ShowPlainMessage(message);
        if (!messages.isEmpty())
            return;
    }
    m_cancelled = false;
    QDialog::done(result);
}
