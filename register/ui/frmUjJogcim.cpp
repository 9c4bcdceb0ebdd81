/*
 * Lays out the dialog asking for a new ledger title's name. It has one edit, "Rögzít" as the
 * default button so Enter saves, and "Mégse" rejecting. "Rögzít" closes through CloseSaved with
 * Accepted, and the caller reads the name from txtUjJogcimNev.
 */
#include "register/ui/frmUjJogcim.h"

#include "core/ui/SavingDialog.h"
#include "core/ui/WindowParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmUjJogcim::TfrmUjJogcim(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUjJogcim"));
    setWindowTitle(QStringLiteral("Új jogcím felvitele"));
    txtUjJogcimNev = MakeEdit(this, "txtUjJogcimNev");
    txtUjJogcimNev->setMinimumWidth(300);
    btnRogzit = MakeButton(this, "btnRogzit", "Rögzít");
    btnRogzit->setDefault(true);
    btnMegse = MakeButton(this, "btnMegse", "Mégse");

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRogzit);
    buttons->addWidget(btnMegse);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Csoport név:"), this));
    layout->addWidget(txtUjJogcimNev);
    layout->addLayout(buttons);
    connect(btnRogzit, &QPushButton::clicked, this, [this] { CloseSaved(*this, QDialog::Accepted); });
    connect(btnMegse, &QPushButton::clicked, this, &QDialog::reject);
    FitWindow(this, sizeHint());
}

void TfrmUjJogcim::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is set only on a show started by the program, not when the window comes back after
    // being minimized, so the user's place is kept.
    if (!event->spontaneous())
        txtUjJogcimNev->setFocus();
}
