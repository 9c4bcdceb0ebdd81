#pragma once

#include "core/estate/EstateManagement.h"

#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

class QGroupBox;

// "Ház adatok": the data of one condominium.
class TfrmHazAdatok : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHazAdatok(QWidget *parent = nullptr);

    void setData(const EstateData &data);
    EstateData data() const;

    QLineEdit *txtNev, *txtIrsz, *txtVaros, *txtCim, *txtAdoszam, *txtHrsz;
    QGroupBox *rgpHazTip;
    QRadioButton *rbTarsashaz, *rbLakasszovetkezet;
    QPushButton *btnRogzit, *btnMegse;

    // Checks the fields; on the first fault shows the warning and focuses the field.
    void btnRogzitClick();
};
