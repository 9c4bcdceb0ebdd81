#pragma once

#include "core/ui/WindowContext.h"

#include <QWidget>

class QDateEdit;
class QLineEdit;
class QPushButton;
class TfrmBrowse;

// "Szállítói partner folyószámla": the current account of one partner, or of all partners
// when none is chosen, for a period, shown in the window's own list window. Freed on close.
class TfrmFolyoszla : public QWidget {
    Q_OBJECT
public:
    TfrmFolyoszla(const WindowContext &context, QWidget *parent = nullptr);

    // List kind 1 switches the run on; the menu always sets it.
    Q_INVOKABLE void SetType(int type);
    bool runEnabled() const { return m_run; }

    QLineEdit *txtPartnerNev;
    QLineEdit *txtPartnerid; // hidden
    QDateEdit *datFolyotol;
    QDateEdit *datFolyoig;
    QPushButton *btnLegyujt;
    QPushButton *btnClose;
    TfrmBrowse *browse;

    void FormShow();
    void txtPartnerNevButtonClick();
    void btnLegyujtClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    const WindowContext m_context;
    bool m_run = false;
    bool m_partnersOpen = false;
};
