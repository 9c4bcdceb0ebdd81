/*
 * Builds a compact unit chooser: a read-only line edit beside a "..." button. The button opens the
 * unit picker over the field's window; on a choice, the field stores the unit's id, shows its name
 * and emits picked. UnitsDatasetUse holds one open of the shared qryAlbetetek. acquire opens it at
 * most once and keeps the context, and release closes it through that kept context.
 */
#include "register/ui/UnitField.h"

#include "core/db/SharedDatasets.h"
#include "core/ui/WindowParts.h"
#include "register/ui/UnitPicker.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {
const QString kUnits = QStringLiteral("qryAlbetetek");
}

UnitField::UnitField(const WindowContext &context, QWidget *parent)
    : QWidget(parent), m_context(context)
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
    // -1 is the "none" value that unitId reports.
    m_unitId = -1;
    txtAlbetet->setText(text);
}

void UnitField::pick()
{
    const std::optional<PickedUnit> unit = ShowUnitPicker(m_context, window());
    if (!unit)
        return;
    // setUnit itself emits nothing; only a choice made in the picker fires picked.
    setUnit(unit->id, unit->name);
    emit picked();
}

void UnitsDatasetUse::acquire(const WindowContext &context)
{
    // A second acquire while the use is held does nothing, so the dataset is opened once per
    // holder.
    if (m_held)
        return;
    context.datasets().OpenTables(kUnits);
    m_held = context;
}

void UnitsDatasetUse::release()
{
    // The close runs only while the context still has its data module. The use is dropped either
    // way, so a later acquire opens the dataset again.
    if (m_held && m_held->hasDataModule())
        m_held->datasets().CloseTables(kUnits);
    m_held.reset();
}
