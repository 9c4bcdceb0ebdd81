#pragma once

#include "core/ui/WindowContext.h"

#include <QWidget>

class QDateEdit;
class QPushButton;
class TfrmBrowse;

// "Napló": the cash-flow journal of every money account for a period, shown in the
// window's own list window. Freed on close.
class TfrmNaplo : public QWidget {
    Q_OBJECT
public:
    TfrmNaplo(const WindowContext &context, QWidget *parent = nullptr);

    QDateEdit *datFolyotol;
    QDateEdit *datFolyoig;
    QPushButton *btnLegyujt;
    QPushButton *btnClose;
    TfrmBrowse *browse;

    void FormShow();
    void btnLegyujtClick();

private:
    const WindowContext m_context;
};
