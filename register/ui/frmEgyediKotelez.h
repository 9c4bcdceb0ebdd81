#pragma once

#include "core/ui/WindowContext.h"
#include "register/ui/UnitField.h"

#include <QWidget>

class QDateEdit;
class QLineEdit;
class QPushButton;

// "Egyedi kötelezettségek felvitele": an individual charge of one unit, due on a date.
// Freed on close; holds a use of qryAlbetetek while shown.
class TfrmEgyediKotelez : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEgyediKotelez(const WindowContext &context, QWidget *parent = nullptr);

    UnitField *albetet; // its box is txtAlbetet
    QDateEdit *datTol;
    QLineEdit *txtJogcim, *txtOsszeg;
    QPushButton *btnRogzit, *btnTorles, *btnBezar;

    void btnRogzitClick();
    // Empties unit, name and amount; the date stays.
    void btnTorlesClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    const WindowContext m_context;
    UnitsDatasetUse m_units;
};
