#pragma once

#include "core/ui/ListMaintenanceWindow.h"
#include "core/ui/WindowContext.h"
#include "register/CostItems.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

#include <functional>

// "Közös költség tétetek karbantartása": the common-cost items.
class TfrmKktgTetelek : public ListMaintenanceWindow {
    Q_OBJECT
public:
    explicit TfrmKktgTetelek(const WindowContext &context, QWidget *parent = nullptr);

    QTableView *suiDBGrid1;
    QLabel *lblOsszesen;
    QPushButton *btnUjTetel, *btnModTetel, *btnTetelTorol, *btnKilep;

    void refresh(qint64 select = -1);
    void btnUjTetelClick();
    void btnModTetelClick();
    void btnTetelTorolClick();

protected:
    void opened() override { refresh(); }
    void addClicked() override { btnUjTetelClick(); }
    void changeClicked() override { btnModTetelClick(); }
    void removeClicked() override { btnTetelTorolClick(); }

private:
    const WindowContext m_context;
    // Asks for a name until write (handed the name) runs to its end; false on "Mégse".
    bool askName(QString &name, const std::function<void(const QString &)> &write);
    QList<CostItem> m_items;
};
