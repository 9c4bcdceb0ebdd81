/*
 * Builds a fixed-width picker that lists condominiums from ListEstates. Each entry shows its name
 * and carries its database name as item data, and chosenSection reads that data back. OK accepts
 * and Mégse rejects.
 */
#include "core/ui/frmHazKivalaszt.h"

#include "core/ui/WindowParts.h"
#include "core/db/EstateList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmHazKivalaszt::TfrmHazKivalaszt(const WindowContext &context, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHazKivalaszt"));
    setWindowTitle(QStringLiteral("Ház kiválasztása"));
    setFixedWidth(406);
    cbxHaz = new QComboBox(this);
    cbxHaz->setObjectName(QStringLiteral("cbxHaz"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Mégse"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Ház kiválasztása:"), this));
    layout->addWidget(cbxHaz);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Without a data module the list stays empty, so chosenSection returns an empty string.
    if (context.hasDataModule()) {
        for (const EstateListEntry &estate : ListEstates(context.common()))
            cbxHaz->addItem(estate.name, estate.database);
    }
    // The window is fitted only after the items are added, so the size hint includes the filled
    // list.
    FitWindow(this, sizeHint());
}
