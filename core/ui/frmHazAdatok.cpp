/*
 * Edits one condominium's data record in a dialog. Six length-limited line edits and a two-choice
 * radio group are filled from an EstateData by setData, and read back into a new EstateData by
 * data. "Rögzít" checks the current values with CheckEstateData. With no fault it closes through
 * CloseSaved with Accepted; otherwise it shows the fault's message and moves focus to the edit
 * named by the fault. "Mégse" only rejects.
 */
#include "core/ui/frmHazAdatok.h"

#include "core/ui/SavingDialog.h"
#include "core/ui/WindowParts.h"

#include "core/platform/MessageBoxes.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmHazAdatok::TfrmHazAdatok(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHazAdatok"));
    setWindowTitle(QStringLiteral("Ház adatok"));
    // Each edit is created under this dialog by MakeEdit and capped by SetMaxCharacters, so
    // txtIrsz, for example, accepts at most 12 characters.
    auto edit = [this](const char *name, int maxLength) {
        QLineEdit *e = MakeEdit(this, name);
        SetMaxCharacters(e, maxLength);
        return e;
    };
    txtNev = edit("txtNev", 80);
    txtIrsz = edit("txtIrsz", 12);
    txtVaros = edit("txtVaros", 64);
    txtCim = edit("txtCim", 80);
    txtAdoszam = edit("txtAdoszam", 18);
    txtHrsz = edit("txtHrsz", 32);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Név:"), txtNev);
    form->addRow(QStringLiteral("Irsz:"), txtIrsz);
    form->addRow(QStringLiteral("Város:"), txtVaros);
    form->addRow(QStringLiteral("Cím:"), txtCim);
    form->addRow(QStringLiteral("Adószám:"), txtAdoszam);
    form->addRow(QStringLiteral("HRSZ:"), txtHrsz);

    rgpHazTip = new QGroupBox(QStringLiteral("Ház típus:"), this);
    rgpHazTip->setObjectName(QStringLiteral("rgpHazTip"));
    rbTarsashaz = new QRadioButton(QStringLiteral("Társasház"), rgpHazTip);
    rbLakasszovetkezet = new QRadioButton(QStringLiteral("Lakásszövetkezet"), rgpHazTip);
    // Társasház starts checked, so a dialog used without setData yields housingCooperative false.
    rbTarsashaz->setChecked(true);
    auto *kinds = new QVBoxLayout(rgpHazTip);
    kinds->addWidget(rbTarsashaz);
    kinds->addWidget(rbLakasszovetkezet);

    btnRogzit = MakeButton(this, "btnRogzit", "Rögzít");
    btnRogzit->setDefault(true);
    btnMegse = MakeButton(this, "btnMegse", "Mégse");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRogzit);
    buttons->addWidget(btnMegse);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(rgpHazTip);
    layout->addLayout(buttons);
    FitWindow(this, QSize(480, sizeHint().height()));
    connect(btnRogzit, &QPushButton::clicked, this, &TfrmHazAdatok::btnRogzitClick);
    connect(btnMegse, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmHazAdatok::setData(const EstateData &d)
{
    txtNev->setText(d.name);
    txtIrsz->setText(d.zip);
    txtVaros->setText(d.city);
    txtCim->setText(d.address);
    txtAdoszam->setText(d.taxNumber);
    txtHrsz->setText(d.parcel);
    // Both buttons are set explicitly so the group shows exactly the stored kind: with
    // housingCooperative true, Lakásszövetkezet ends checked and Társasház unchecked.
    rbLakasszovetkezet->setChecked(d.housingCooperative);
    rbTarsashaz->setChecked(!d.housingCooperative);
}

EstateData TfrmHazAdatok::data() const
{
    EstateData d;
    d.name = txtNev->text();
    d.zip = txtIrsz->text();
    d.city = txtVaros->text();
    d.address = txtCim->text();
    d.taxNumber = txtAdoszam->text();
    d.parcel = txtHrsz->text();
    // Only the second button is read: the two buttons share one group box and are exclusive, so
    // Társasház checked means false.
    d.housingCooperative = rbLakasszovetkezet->isChecked();
    return d;
}

void TfrmHazAdatok::btnRogzitClick()
{
    // An empty result means the data passed every check.
    const auto fault = CheckEstateData(data());
    if (!fault) {
        CloseSaved(*this, QDialog::Accepted);
        return;
    }
    ShowWarning(fault->message);
    // Maps the fault's field key to its edit. An unknown or empty key makes value() return null,
    // and then no field gets focus.
    const QMap<QString, QLineEdit *> fields = {{QStringLiteral("name"), txtNev},        {QStringLiteral("zip"), txtIrsz},
                                               {QStringLiteral("city"), txtVaros},      {QStringLiteral("address"), txtCim},
                                               {QStringLiteral("taxNumber"), txtAdoszam}, {QStringLiteral("parcel"), txtHrsz}};
    if (QLineEdit *field = fields.value(fault->field))
        field->setFocus();
}
