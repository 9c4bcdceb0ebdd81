#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// "Bontás módosítása": one owner row of the group split, its unit and amount changed.
class TfrmAlbetetBontas : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAlbetetBontas(QWidget *parent = nullptr);

    QLabel *lblTulajdonos, *lblDatum, *lblJogcim, *lblTranzakcio, *lblMegjegyzes;
    QLineEdit *txtAlbetetNev, *txtAlbetetid, *txtOsszeg;
    QPushButton *btnAlbetet, *btnAlbetetTorol, *btnRogzit, *btnMegse;

private:
    void pickUnit();
};
