/*
 * Builds the dialog that edits one owner row of a group split. Five labels show the row's owner,
 * date, title, transaction and remark, and the user picks a unit and types an amount. Nothing is
 * checked or written here: Rögzít ends the dialog with result 1 and Mégse with 2, and the boxes
 * stay public for reading afterwards.
 */
#include "bank/ui/frmAlbetetBontas.h"

#include "core/ui/WindowParts.h"
#include "register/ui/UnitPicker.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmAlbetetBontas::TfrmAlbetetBontas(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmAlbetetBontas"));
    setWindowTitle(QStringLiteral("Bontás módosítása"));
    lblTulajdonos = MakeLabel(this, "", "lblTulajdonos");
    lblDatum = MakeLabel(this, "", "lblDatum");
    lblJogcim = MakeLabel(this, "", "lblJogcim");
    lblTranzakcio = MakeLabel(this, "", "lblTranzakcio");
    lblMegjegyzes = MakeLabel(this, "", "lblMegjegyzes");
    txtAlbetetNev = MakeEdit(this, "txtAlbetetNev", true);
    txtAlbetetid = MakeEdit(this, "txtAlbetetid");
    // The unit id stays hidden; only pickUnit and the clear button set it.
    txtAlbetetid->hide();
    btnAlbetet = MakeButton(this, "btnAlbetet", "...");
    btnAlbetetTorol = MakeButton(this, "btnAlbetetTorol", "X");
    btnAlbetetTorol->setToolTip(QStringLiteral("Új jogcím felvitele"));
    txtOsszeg = MakeEdit(this, "txtOsszeg");
    btnRogzit = MakeButton(this, "btnRogzit", "Rögzít");
    btnMegse = MakeButton(this, "btnMegse", "Mégse");

    auto *grid = new QGridLayout;
    int row = 0;
    // Each caption goes in column 0 and its value label spans columns 1 to 3, one row each, so row
    // is 5 when the unit row starts.
    const std::pair<const char *, QLabel *> shown[] = {{"Tulajdonos:", lblTulajdonos},
                                                       {"Dátum:", lblDatum},
                                                       {"Jogcím:", lblJogcim},
                                                       {"Tranzakció:", lblTranzakcio},
                                                       {"Megjegyzés:", lblMegjegyzes}};
    for (const auto &[caption, label] : shown) {
        grid->addWidget(MakeLabel(this, caption), row, 0);
        grid->addWidget(label, row++, 1, 1, 3);
    }
    grid->addWidget(MakeLabel(this, "Albetét:"), row, 0);
    grid->addWidget(txtAlbetetNev, row, 1);
    grid->addWidget(btnAlbetet, row, 2);
    grid->addWidget(btnAlbetetTorol, row++, 3);
    grid->addWidget(MakeLabel(this, "Összeg:"), row, 0);
    grid->addWidget(txtOsszeg, row, 1);
    grid->addWidget(MakeLabel(this, "Ft"), row, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRogzit);
    buttons->addWidget(btnMegse);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The results are 1 for save and 2 for cancel; closing with Escape goes through QDialog's
    // reject and gives 0, which is neither.
    connect(btnRogzit, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnMegse, &QPushButton::clicked, this, [this] { done(2); });
    connect(btnAlbetet, &QPushButton::clicked, this, &TfrmAlbetetBontas::pickUnit);
    // Clearing sets the id to -1 rather than emptying it, so a cleared unit reads as -1.
    connect(btnAlbetetTorol, &QPushButton::clicked, this, [this] {
        txtAlbetetNev->clear();
        txtAlbetetid->setText(QStringLiteral("-1"));
    });
    FitWindow(this, QSize(460, 280));
}

// A cancelled picker leaves both unit boxes as they were.
void TfrmAlbetetBontas::pickUnit()
{
    if (const std::optional<PickedUnit> unit = ShowUnitPicker(m_context, this)) {
        txtAlbetetNev->setText(unit->name);
        txtAlbetetid->setText(QString::number(unit->id));
    }
}
