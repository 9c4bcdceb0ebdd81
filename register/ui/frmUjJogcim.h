#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

// "Új jogcím felvitele": the name of a new ledger title. The caller empties the edit
// before each use; "Rögzít" closes with Accepted once the caller's write (ExecSaving) ran.
class TfrmUjJogcim : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUjJogcim(QWidget *parent = nullptr);

    QLineEdit *txtUjJogcimNev;
    QPushButton *btnRogzit, *btnMegse;

protected:
    void showEvent(QShowEvent *event) override;
};
