#pragma once

#include "core/ui/WindowContext.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;
class TfrmBrowse;

// "Számla statisztikák": the incoming or outgoing invoices recorded in a period, optionally
// of one payment method, with their totals, in the window's own list window. Freed on close.
class TfrmSzlaStat : public QWidget {
    Q_OBJECT
public:
    TfrmSzlaStat(const WindowContext &context, QWidget *parent = nullptr);

    QDateEdit *DateEdit1, *DateEdit2;
    QButtonGroup *rgSzlaTip; // 0 "Bejövő számlák", 1 "Kimenő számlák"
    QRadioButton *rbBejovo, *rbKimeno;
    QCheckBox *cbxFizmodszur;
    QComboBox *cbxFizmod;
    QPushButton *btnStatKeszit, *btnClose;
    TfrmBrowse *browse;

    void FormShow();
    void btnStatKeszitClick();

private:
    const WindowContext m_context;
};
