#pragma once

#include "core/ui/WindowContext.h"

#include <QWidget>

class QDateEdit;
class QPushButton;
class TfrmBrowse;

// "Tételes statisztika jogcímenként": every money-movement item of a period under its
// ledger title (mode 0), or the bank transfers between the money accounts (mode 1), shown
// in the window's own list window. One window serves both; freed on close.
class TfrmTetJogcimStat : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemised = 0;
    static constexpr int kTransfers = 1;

    TfrmTetJogcimStat(const WindowContext &context, QWidget *parent = nullptr);

    Q_INVOKABLE void SetType(int type);
    int mode() const { return m_mode; }

    QDateEdit *DateEdit1;
    QDateEdit *DateEdit2;
    QPushButton *btnStatKeszit;
    QPushButton *btnClose;
    TfrmBrowse *browse;

    void FormShow();
    void btnStatKeszitClick();

private:
    const WindowContext m_context;
    int m_mode = kItemised;
};
