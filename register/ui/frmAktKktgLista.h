#pragma once

#include "core/ui/WindowContext.h"

#include <QWidget>

class QDateEdit;
class QPushButton;
class TfrmKktgLeosztBrowse;

// "Aktuális közös költségek megtekintése": lists every live unit's monthly amounts per item
// in the obligation periods valid on a chosen day. Freed on close.
class TfrmAktKktgLista : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAktKktgLista(const WindowContext &context, QWidget *parent = nullptr);

    QDateEdit *datErv;
    QPushButton *btnMegtekint, *btnBezar;
    TfrmKktgLeosztBrowse *frmKktgLeosztBrowse;

    void btnMegtekintClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    const WindowContext m_context;
};
