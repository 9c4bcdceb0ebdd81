#pragma once

#include "core/ui/WindowContext.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QPushButton;
class TfrmBrowse;

// "Statisztikák": the lists of a period by the mode its menu item sets: 1 statistics by
// ledger title, 2 transaction fees, 3 late interest, 4 legal and 5 consumption-based
// charges, shown in the window's own list window. One window serves every mode; freed on
// close.
class TfrmStatisztikak : public QWidget {
    Q_OBJECT
public:
    TfrmStatisztikak(const WindowContext &context, QWidget *parent = nullptr);

    Q_INVOKABLE void SetType(int type);
    int mode() const { return m_mode; }

    QDateEdit *DateEdit1;
    QDateEdit *DateEdit2;
    QComboBox *cbxJogcimSzint;
    QPushButton *btnStatKeszit;
    QPushButton *btnClose;
    TfrmBrowse *browse;

    void FormShow();
    void btnStatKeszitClick();

private:
    const WindowContext m_context;
    int m_mode = 0;
};
