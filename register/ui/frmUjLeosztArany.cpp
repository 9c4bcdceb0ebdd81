/*
 * Builds the dialog for one allocation ratio: name, unit, default value, a read-only default
 * total, the per-unit check box and a note. prepareNew empties everything and sets tag 1 with id
 * -1. prepareChange loads a stored ratio with tag 0 and lets ratios::NameEditable and UnitEditable
 * decide, by id, whether name and unit may change. Editing the unit copies it to both labels and
 * has ratios::TotalForUnit recompute the total. Both save buttons run ratios::CheckRatio on
 * ratio() and close through CloseSaved only when no fault is found.
 */
#include "register/ui/frmUjLeosztArany.h"

#include "core/ui/WindowParts.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/FormTag.h"
#include "core/ui/SavingDialog.h"
#include "core/ui/WindowParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmUjLeosztArany::TfrmUjLeosztArany(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUjLeosztArany"));
    setWindowTitle(QStringLiteral("Leosztási arány létrehozása"));
    // Tag 1 from the start makes a dialog shown without a prepare call count as a new ratio.
    SetFormTag(this, 1);
    auto edit = [this](const char *name, int maxLength) {
        QLineEdit *e = MakeEdit(this, name);
        SetMaxCharacters(e, maxLength);
        return e;
    };
    txtNev = edit("txtNev", ratios::kNameLength);
    txtMe = edit("txtMe", ratios::kUnitLength);
    txtDefault = edit("txtDefault", ratios::kDefaultLength);
    txtDefaultSum = edit("txtDefaultSum", ratios::kDefaultLength);
    // The total cannot be typed; only prepareChange and txtMeChange set it.
    txtDefaultSum->setEnabled(false);
    chLeoszt = new QCheckBox(QStringLiteral("Albetétenkénti leosztás"), this);
    chLeoszt->setObjectName(QStringLiteral("chLeoszt"));
    txtMemo = new QPlainTextEdit(this);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    lblMe1 = new QLabel(this);
    lblMe1->setObjectName(QStringLiteral("lblMe1"));
    lblMe2 = new QLabel(this);
    lblMe2->setObjectName(QStringLiteral("lblMe2"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Megnevezés:"), this), 0, 0);
    grid->addWidget(txtNev, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Mértékegység:"), this), 1, 0);
    grid->addWidget(txtMe, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Alapértelmezett érték:"), this), 2, 0);
    grid->addWidget(txtDefault, 2, 1);
    grid->addWidget(lblMe1, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Alapértelmezett összérték:"), this), 3, 0);
    grid->addWidget(txtDefaultSum, 3, 1);
    grid->addWidget(lblMe2, 3, 2);
    grid->addWidget(chLeoszt, 4, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Megjegyzés:"), this), 5, 0);
    grid->addWidget(txtMemo, 5, 1, 1, 2);

    btnRogzit = MakeButton(this, "btnRogzit", "Rögzít");
    btnRogzit->setDefault(true);
    btnRogzitNext = MakeButton(this, "btnRogzitNext", "Rögzít");
    btnRogzitNext->setToolTip(QStringLiteral("Rögzít, és a következő tétel"));
    btnMegse = MakeButton(this, "btnMegse", "Mégse");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnRogzit);
    buttons->addStretch();
    buttons->addWidget(btnMegse);
    buttons->addWidget(btnRogzitNext);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(txtMe, &QLineEdit::textChanged, this, &TfrmUjLeosztArany::txtMeChange);
    connect(btnRogzit, &QPushButton::clicked, this, &TfrmUjLeosztArany::btnRogzitClick);
    connect(btnRogzitNext, &QPushButton::clicked, this, &TfrmUjLeosztArany::btnRogzitNextClick);
    connect(btnMegse, &QPushButton::clicked, this, &TfrmUjLeosztArany::reject);
    FitWindow(this, sizeHint());
}

void TfrmUjLeosztArany::prepareNew()
{
    SetFormTag(this, 1);
    // The id is set before the unit is cleared, because clearing fires txtMeChange, which passes
    // the id to TotalForUnit.
    m_id = -1;
    for (QLineEdit *e : {txtNev, txtMe, txtDefault, txtDefaultSum})
        e->clear();
    txtMemo->clear();
    chLeoszt->setChecked(false);
    // Re-enabled because an earlier prepareChange may have disabled them.
    txtNev->setEnabled(true);
    txtMe->setEnabled(true);
}

void TfrmUjLeosztArany::prepareChange(const AllocationRatio &ratio)
{
    SetFormTag(this, 0);
    m_id = ratio.id;
    txtNev->setText(ratio.name);
    txtDefault->setText(ratio.defaultValue);
    // The total is set before the unit, so a txtMeChange fired by the unit's setText gets the
    // stored total as its third argument.
    txtDefaultSum->setText(ratio.defaultTotal);
    txtMe->setText(ratio.unit);
    txtMemo->setPlainText(ratio.note);
    chLeoszt->setChecked(ratio.perUnit);
    // Which fields may change is decided by the ratio's id alone.
    txtNev->setEnabled(ratios::NameEditable(m_id));
    txtMe->setEnabled(ratios::UnitEditable(m_id));
}

AllocationRatio TfrmUjLeosztArany::ratio() const
{
    AllocationRatio r;
    r.id = m_id;
    r.name = txtNev->text();
    r.unit = txtMe->text();
    r.perUnit = chLeoszt->isChecked();
    r.defaultValue = txtDefault->text();
    r.defaultTotal = txtDefaultSum->text();
    r.note = txtMemo->toPlainText();
    return r;
}

void TfrmUjLeosztArany::txtMeChange()
{
    lblMe1->setText(txtMe->text());
    lblMe2->setText(txtMe->text());
    // The new total depends on the id, the new unit and the total currently shown.
    txtDefaultSum->setText(ratios::TotalForUnit(m_id, txtMe->text(), txtDefaultSum->text()));
}

void TfrmUjLeosztArany::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // The title is chosen at show time, so it follows whichever prepare call ran last.
    setWindowTitle(FormTag(this) == 1 ? QStringLiteral("Leosztási arány létrehozása") : QStringLiteral("Leosztási arány módosítása"));
    txtNev->setFocus();
}

void TfrmUjLeosztArany::saveWith(int result)
{
    const auto fault = ratios::CheckRatio(ratio());
    if (!fault) {
        CloseSaved(*this, result);
        return;
    }
    ShowError(fault->message);
    (fault->field == ratios::RatioFault::Name ? txtNev : txtMe)->setFocus();
}

void TfrmUjLeosztArany::btnRogzitClick()
{
    saveWith(kResultSave);
}

void TfrmUjLeosztArany::btnRogzitNextClick()
{
    saveWith(kResultSaveNext);
}

void TfrmUjLeosztArany::reject()
{
    // Escape reaches this override too, so it closes with 2 like "Mégse".
    done(kResultCancel);
}
