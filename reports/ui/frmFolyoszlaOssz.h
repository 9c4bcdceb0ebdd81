#pragma once

#include "core/ui/WindowContext.h"

#include <QWidget>

class QButtonGroup;
class QPushButton;
class TfrmBrowse;

// "Partner folyószámla összesítő": per partner with invoices, what is owed and receivable
// less the partner's payments, with the overdue parts and a grand total, in the window's
// own list window. Freed on close.
class TfrmFolyoszlaOssz : public QWidget {
    Q_OBJECT
public:
    TfrmFolyoszlaOssz(const WindowContext &context, QWidget *parent = nullptr);

    QButtonGroup *rgEgyenlegtip; // the items of partnersummary::BalanceFilterItems()
    QPushButton *btnLegyujt, *btnClose;
    TfrmBrowse *browse;

    void BuildList();

private:
    const WindowContext m_context;
};
