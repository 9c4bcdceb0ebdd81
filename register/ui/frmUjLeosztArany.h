#pragma once

#include "register/AllocationRatios.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The data of one allocation ratio. Tag 1: a new ratio; 0: a change, where the name
// can be changed above ratio 3 only and the unit above 3 and for the share. The share's
// total follows its unit. Closes with 1 ("Rögzít"), 4 (the second "Rögzít": save and go
// on with the next ratio) or 2 ("Mégse", Esc).
class TfrmUjLeosztArany : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResultSave = 1;
    static constexpr int kResultSaveNext = 4;
    static constexpr int kResultCancel = 2;

    explicit TfrmUjLeosztArany(QWidget *parent = nullptr);

    QLineEdit *txtNev, *txtMe, *txtDefault, *txtDefaultSum;
    QCheckBox *chLeoszt;
    QPlainTextEdit *txtMemo;
    QLabel *lblMe1, *lblMe2; // the unit beside the two value fields
    QPushButton *btnRogzit, *btnRogzitNext, *btnMegse;

    // An empty dialog for a new ratio.
    void prepareNew();
    // The dialog for changing a stored ratio.
    void prepareChange(const AllocationRatio &ratio);
    AllocationRatio ratio() const;

    void btnRogzitClick();
    void btnRogzitNextClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void txtMeChange();
    void saveWith(int result);

    qint64 m_id = -1;
};
