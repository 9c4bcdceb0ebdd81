#include "register/ui/UnitField.h"

#include "core/db/DataModule.h"
#include "core/ui/WindowParts.h"
#include "register/ui/UnitPicker.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {
const QString kUnits = QStringLiteral("qryAlbetetek");
}

UnitField::UnitField(QWidget *parent)
    : QWidget(parent)
{
    txtAlbetet = MakeEdit(this, "txtAlbetet", true);
    btnAlbetet = new QToolButton(this);
    btnAlbetet->setObjectName(QStringLiteral("btnAlbetet"));
    btnAlbetet->setText(QStringLiteral("..."));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtAlbetet, 1);
    layout->addWidget(btnAlbetet);
    connect(btnAlbetet, &QToolButton::clicked, this, &UnitField::pick);
}

void UnitField::setUnit(qint64 id, const QString &name)
{
    m_unitId = id;
    txtAlbetet->setText(name);
}

void UnitField::clear(const QString &text)
{
    m_unitId = -1;
    txtAlbetet->setText(text);
}

void UnitField::pick()
{
    const std::optional<PickedUnit> unit = ShowUnitPicker(window());
    if (!unit)
        return;
    setUnit(unit->id, unit->name);
    emit picked();
}

void UnitsDatasetUse::acquire()
{
    if (m_held || !dmPartner)
        return;
    dmPartner->OpenTables(kUnits);
    m_held = true;
}

void UnitsDatasetUse::release()
{
    if (m_held && dmPartner)
        dmPartner->CloseTables(kUnits);
    m_held = false;
}
