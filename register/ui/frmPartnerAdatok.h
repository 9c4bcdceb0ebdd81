#pragma once

#include "register/TitleChoices.h"
#include "register/Partners.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// "Partner adatok": the fields of one partner. Tag 1 marks a built-in partner, which is
// shown but not saved. "Rögzít" closes with 1 once the checks pass and the write handed to
// ExecSaving (SavingDialog.h) has written the partner. "Mégse" closes with 2.
class TfrmPartnerAdatok : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPartnerAdatok(QWidget *parent = nullptr);

    QLineEdit *txtPartnerNev, *txtPartnerKod, *txtPartnerEmail, *txtPartnerAdoszam;
    QLabel *lblPartnerKod, *lblPartnerEmail, *lblPartnerAdoszam;
    QComboBox *cbxPartnerJogcim, *cbxPartnerTip;
    QPushButton *btnRogzit, *btnMegse;

    // Fills the lookup boxes and applies the basic partner handling (phone, e-mail and tax
    // number hidden).
    void Prepare(const QList<TitleChoice> &titles, const QList<PartnerType> &types, bool basicPartnerHandling);
    // Shows a partner's values; a title that the list lacks is added so it is kept.
    void Fill(const PartnerData &data, const QString &titleName = {});
    void Clear();
    PartnerData data() const;

    void btnRogzitClick();
};
