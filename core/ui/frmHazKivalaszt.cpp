#include "core/ui/frmHazKivalaszt.h"

#include "core/ui/WindowParts.h"
#include "core/DataModule.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

TfrmHazKivalaszt::TfrmHazKivalaszt(QWidget *parent)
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

    if (dmPartner) {
        QSqlQuery rows = db::Exec(dmPartner->connection(TdmPartner::dbCommon),
                                  QStringLiteral("SELECT haz_nev, haz_section_nev FROM hazak ORDER BY haz_nev"));
        while (rows.next())
            cbxHaz->addItem(rows.value(0).toString(), rows.value(1));
    }
    FitWindow(this, sizeHint());
}
