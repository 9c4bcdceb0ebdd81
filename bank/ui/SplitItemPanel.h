#pragma once

#include "bank/Statement.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

// "Tételsor eredeti adatai": the statement item being split, as both split windows show it,
// read-only (only its copy button works).
class SplitItemPanel : public QGroupBox {
public:
    explicit SplitItemPanel(QWidget *parent);

    // Fills the boxes from the item as the statement window's editor holds it.
    void showItem(const StatementItem &item);

    QDateEdit *dateBontUtal;
    QLineEdit *txtBontPartnerNev, *txtBontPartnerid, *txtBontAlbetetnev, *txtBontAlbetetid, *txtBontOsszeg;
    QButtonGroup *rgBontUtalTipus;
    QLineEdit *txtBontJogcimNev, *txtBontJogcimID, *txtBontTetelSzoveg, *txtBontMegjegyzes, *txtBontEllenBankszla;
    QPushButton *btnSorMasol;
};
