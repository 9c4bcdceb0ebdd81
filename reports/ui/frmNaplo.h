#pragma once

#include <QWidget>

class QDateEdit;
class QPushButton;
class TfrmBrowse;

// "Napló": the cash-flow journal of every money account for a period, shown in the
// window's own list window. Freed on close.
class TfrmNaplo : public QWidget {
    Q_OBJECT
public:
    explicit TfrmNaplo(QWidget *parent = nullptr);

    QDateEdit *datFolyotol;
    QDateEdit *datFolyoig;
    QPushButton *btnLegyujt;
    QPushButton *btnClose;
    TfrmBrowse *browse;

    void FormShow();
    void btnLegyujtClick();
};
