/*
 * A dialog for one partner's name, phone, e-mail, tax number, bank title and type. Prepare must
 * run before Fill or Clear: it gives each lookup box a leading blank entry holding 0, then the
 * choices with their ids, and Select relies on that blank entry. Fill or Clear sets the fields,
 * and data() reads them back as a PartnerData. "Rögzít" refuses a partner tagged 1, runs
 * CheckPartner and focuses the failing field, and otherwise closes the dialog through CloseSaved.
 */
#include "register/ui/frmPartnerAdatok.h"

#include "core/platform/MessageBoxes.h"
#include "core/ui/FormTag.h"
#include "core/ui/SavingDialog.h"
#include "core/ui/WindowParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A lookup box holds a blank entry (no choice, 0) and then the choices with their ids.
void Select(QComboBox *box, qint64 id)
{
    // findData gives -1 for an id the box lacks, so std::max falls back to the blank entry. For
    // example, an id of 7 that is not listed selects index 0, and Chosen then reports 0.
    box->setCurrentIndex(std::max(0, box->findData(id)));
}

qint64 Chosen(const QComboBox *box)
{
    // The blank entry holds 0. An empty box has no current data, which also converts to 0.
    return box->currentData().toLongLong();
}

} // namespace

TfrmPartnerAdatok::TfrmPartnerAdatok(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPartnerAdatok"));
    setWindowTitle(QStringLiteral("Partner adatok"));
    // The tag starts at 0, so a dialog is saved unless a caller sets the tag to 1 before showing
    // it.
    SetFormTag(this, 0);

    // The edits take longer texts than the columns hold, so the checks can name the limit.
    txtPartnerNev = MakeEdit(this, "txtPartnerNev");
    txtPartnerKod = MakeEdit(this, "txtPartnerKod");
    txtPartnerEmail = MakeEdit(this, "txtPartnerEmail");
    txtPartnerAdoszam = MakeEdit(this, "txtPartnerAdoszam");
    lblPartnerKod = MakeLabel(this, "Telefonszám:", "lblPartnerKod");
    lblPartnerEmail = MakeLabel(this, "Email cím:", "lblPartnerEmail");
    lblPartnerAdoszam = MakeLabel(this, "Adószám:", "lblPartnerAdoszam");
    cbxPartnerJogcim = new QComboBox(this);
    cbxPartnerJogcim->setObjectName(QStringLiteral("cbxPartnerJogcim"));
    cbxPartnerTip = new QComboBox(this);
    cbxPartnerTip->setObjectName(QStringLiteral("cbxPartnerTip"));
    cbxPartnerTip->setToolTip(QStringLiteral("Kötelező megadni"));
    btnRogzit = MakeButton(this, "btnRogzit", "Rögzít");
    btnRogzit->setDefault(true);
    btnMegse = MakeButton(this, "btnMegse", "Mégse");

    auto *form = new QFormLayout;
    form->addRow(MakeLabel(this, "Név:", "lblPartnerNev"), txtPartnerNev);
    form->addRow(lblPartnerKod, txtPartnerKod);
    form->addRow(lblPartnerEmail, txtPartnerEmail);
    form->addRow(lblPartnerAdoszam, txtPartnerAdoszam);
    form->addRow(MakeLabel(this, "Banki jogcíme:", "lblPartnerJogcim"), cbxPartnerJogcim);
    form->addRow(MakeLabel(this, "Partner típus:", "lblPartnerTip"), cbxPartnerTip);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRogzit);
    buttons->addWidget(btnMegse);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    FitWindow(this, QSize(420, 310));

    connect(btnRogzit, &QPushButton::clicked, this, &TfrmPartnerAdatok::btnRogzitClick);
    // A result of 2 keeps a cancel apart from the saved result 1.
    connect(btnMegse, &QPushButton::clicked, this, [this] { done(2); });
}

void TfrmPartnerAdatok::Prepare(const QList<TitleChoice> &titles, const QList<PartnerType> &types, bool basicPartnerHandling)
{
    cbxPartnerJogcim->clear();
    // The blank entry at index 0 is what Clear and Select's fallback land on.
    cbxPartnerJogcim->addItem(QString(), qint64(0));
    for (const TitleChoice &title : titles)
        cbxPartnerJogcim->addItem(title.name, title.id);
    cbxPartnerTip->clear();
    cbxPartnerTip->addItem(QString(), qint64(0));
    for (const PartnerType &type : types)
        cbxPartnerTip->addItem(type.name, qint64(type.id));
    for (QWidget *w : std::initializer_list<QWidget *>{txtPartnerKod, txtPartnerEmail, txtPartnerAdoszam, lblPartnerKod,
                                                        lblPartnerEmail, lblPartnerAdoszam})
        w->setVisible(!basicPartnerHandling);
    resize(width(), basicPartnerHandling ? 240 : 310);
}

void TfrmPartnerAdatok::Clear()
{
    for (QLineEdit *e : {txtPartnerNev, txtPartnerKod, txtPartnerEmail, txtPartnerAdoszam})
        e->clear();
    cbxPartnerJogcim->setCurrentIndex(0);
    cbxPartnerTip->setCurrentIndex(0);
}

void TfrmPartnerAdatok::Fill(const PartnerData &data, const QString &titleName)
{
    txtPartnerNev->setText(data.name);
    txtPartnerKod->setText(data.phone);
    txtPartnerEmail->setText(data.email);
    txtPartnerAdoszam->setText(data.taxNumber);
    // A title id above 0 that is missing from the list is added under its name, or "#<id>" when no
    // name is given. For example, title 12 absent from the list is added as "#12", so Select finds
    // it and data() returns 12 rather than 0.
    if (data.titleId > 0 && cbxPartnerJogcim->findData(data.titleId) < 0)
        cbxPartnerJogcim->addItem(titleName.isEmpty() ? QStringLiteral("#%1").arg(data.titleId) : titleName, data.titleId);
    Select(cbxPartnerJogcim, data.titleId);
    Select(cbxPartnerTip, data.typeId);
}

PartnerData TfrmPartnerAdatok::data() const
{
    PartnerData d;
    d.name = txtPartnerNev->text();
    d.phone = txtPartnerKod->text();
    d.email = txtPartnerEmail->text();
    d.taxNumber = txtPartnerAdoszam->text();
    d.titleId = Chosen(cbxPartnerJogcim);
    // Type ids fit in an int, because they came from PartnerType ids that were widened in Prepare.
    d.typeId = int(Chosen(cbxPartnerTip));
    return d;
}

void TfrmPartnerAdatok::btnRogzitClick()
{
    // A built-in partner only gets the warning, and the dialog stays open.
    if (FormTag(this) == 1) {
        ShowWarning(QStringLiteral("Ez egy beépített partner, nem módosítható!"));
        return;
    }
    if (const auto failure = CheckPartner(data())) {
        ShowError(failure->message);
        // The array is indexed by the failing field's enum value, so its order must follow that
        // enumeration.
        QWidget *fields[] = {txtPartnerNev, txtPartnerKod, txtPartnerEmail, txtPartnerAdoszam, cbxPartnerTip, cbxPartnerJogcim};
        fields[int(failure->field)]->setFocus();
        return;
    }
    CloseSaved(*this, 1);
}
