#pragma once

#include "core/ui/WindowContext.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// "Bontás módosítása": one owner row of the group split, its unit and amount changed.
class TfrmAlbetetBontas : public QDialog {
    Q_OBJECT
public:
    TfrmAlbetetBontas(const WindowContext &context, QWidget *parent = nullptr);

    QLabel *lblTulajdonos, *lblDatum, *lblJogcim, *lblTranzakcio, *lblMegjegyzes;
    QLineEdit *txtAlbetetNev, *txtAlbetetid, *txtOsszeg;
    QPushButton *btnAlbetet, *btnAlbetetTorol, *btnRogzit, *btnMegse;

private:
    void pickUnit();

    const WindowContext m_context;
};
