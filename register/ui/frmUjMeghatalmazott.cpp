#include "register/ui/frmUjMeghatalmazott.h"

#include "core/DataModule.h"
#include "core/MessageBoxes.h"
#include "core/ui/WindowParts.h"
#include "register/Ownership.h"
#include "register/Proxies.h"
#include "register/ui/PartnerPicker.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmUjMeghatalmazott::TfrmUjMeghatalmazott(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUjMeghatalmazott"));
    setWindowTitle(proxies::kDialogCaption);

    txtPartnernev = new QLineEdit(this);
    txtPartnernev->setObjectName(QStringLiteral("txtPartnernev"));
    txtPartnernev->setReadOnly(true);
    btnPartner = MakeButton(this, "btnPartner", "...");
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
    form->addRow(QStringLiteral("Meghatalmazott:"), partnerRow);
    form->addRow(QStringLiteral("Érvényesség kezdete:"), datErvKezd);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnKivalaszt);
    buttons->addWidget(btnKeresCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(btnPartner, &QPushButton::clicked, this, &TfrmUjMeghatalmazott::btnPartnerClick);
    connect(btnKivalaszt, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnKeresCancel, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        done(2);
    });
    FitWindow(this, sizeHint());
}

void TfrmUjMeghatalmazott::setEntry(qint64 partnerId, const QString &partnerName, const QDate &start)
{
    m_cancelled = false;
    m_partnerId = partnerId;
    txtPartnernev->setText(partnerName);
    datErvKezd->setDate(start);
}

void TfrmUjMeghatalmazott::btnPartnerClick()
{
    dmPartner->OpenTables(QStringLiteral("qryPartner"));
    try {
        if (ShowPartnerPicker(this, PartnerPickerFilter::Owners) == 1) {
            SharedDatasets &datasets = dmPartner->datasets();
            m_partnerId = datasets.currentValue(QStringLiteral("qryPartner"), QStringLiteral("partner_id")).toLongLong();
            txtPartnernev->setText(datasets.currentValue(QStringLiteral("qryPartner"), QStringLiteral("partner_nev")).toString());
        }
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    dmPartner->CloseTables(QStringLiteral("qryPartner"));
}

void TfrmUjMeghatalmazott::done(int result)
{
    if (!m_cancelled && result != 2 && m_partnerId <= 0) {
        ShowPlainMessage(ownership::kChoosePartner);
        return;
    }
    m_cancelled = false;
    QDialog::done(result);
}
