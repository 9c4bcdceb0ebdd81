#include "register/ui/frmKktgTetelek.h"

#include "core/db/DataModule.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/ShadingDelegate.h"
#include "core/ui/WindowParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmKktgTetelek::TfrmKktgTetelek(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmKktgTetelek"));
    setWindowTitle(QStringLiteral("Közös költség tétetek karbantartása"));
    setAttribute(Qt::WA_DeleteOnClose);

    rows = new QStandardItemModel(this);
    suiDBGrid1 = MakeRowGrid(this, "suiDBGrid1", rows);
    suiDBGrid1->setItemDelegate(new ShadingDelegate(GridShading::kListStep, suiDBGrid1));
    lblOsszesen = new QLabel(this);
    lblOsszesen->setObjectName(QStringLiteral("lblOsszesen"));

    btnUjTetel = MakeButton(this, "btnUjTetel", "Új tétel");
    btnModTetel = MakeButton(this, "btnModTetel", "Módosítás");
    btnTetelTorol = MakeButton(this, "btnTetelTorol", "Törlés");
    btnKilep = MakeButton(this, "btnKilep", "Kilép");
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnUjTetel, btnModTetel, btnTetelTorol})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnKilep);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(suiDBGrid1);
    layout->addWidget(lblOsszesen);
    FitWindow(this, QSize(660, 400));

    connect(btnUjTetel, &QPushButton::clicked, this, &TfrmKktgTetelek::btnUjTetelClick);
    connect(btnModTetel, &QPushButton::clicked, this, &TfrmKktgTetelek::btnModTetelClick);
    connect(btnTetelTorol, &QPushButton::clicked, this, &TfrmKktgTetelek::btnTetelTorolClick);
    connect(btnKilep, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmKktgTetelek::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring the window from minimised keeps what it shows; only opening it reloads.
    if (!event->spontaneous())
        refresh();
}

void TfrmKktgTetelek::refresh(qint64 select)
{
    if (select < 0 && currentRow() >= 0 && currentRow() < m_items.size())
        select = m_items[currentRow()].id;
    if (!RunGuarded([&] {
        m_items = LiveCostItems(EstateConnection());
    }))
        m_items.clear();
    rows->clear();
    rows->setHorizontalHeaderLabels({QStringLiteral("Összetevő megnevezése")});
    int at = m_items.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_items.size(); ++i) {
        rows->appendRow(new QStandardItem(m_items[i].name));
        if (m_items[i].id == select)
            at = i;
    }
    suiDBGrid1->setColumnWidth(0, 600);
    if (at >= 0)
        suiDBGrid1->selectRow(at);
    lblOsszesen->setText(QStringLiteral(" Összesen: %1 tétel").arg(m_items.size()));
    btnModTetel->setEnabled(!m_items.isEmpty());
    btnTetelTorol->setEnabled(!m_items.isEmpty());
}

bool TfrmKktgTetelek::askName(QString &name)
{
    if (!InputQuery(QStringLiteral("Adatbevitel"), QStringLiteral("Megnevezés:"), name, QStringLiteral("Mégse")))
        return false;
    if (name.size() > kCostItemNameLength) {
        ShowError(QStringLiteral("A megnevezés legfeljebb %1 karakter lehet!").arg(kCostItemNameLength));
        return false;
    }
    return true;
}

void TfrmKktgTetelek::btnUjTetelClick()
{
    QString name;
    if (!askName(name))
        return;
    RunGuarded([&] {
        refresh(AddCostItem(EstateConnection(), name));
    });
}

void TfrmKktgTetelek::btnModTetelClick()
{
    const int row = currentRow();
    if (row < 0 || row >= m_items.size())
        return;
    QString name = m_items[row].name;
    if (!askName(name))
        return;
    RunGuarded([&] {
        RenameCostItem(EstateConnection(), m_items[row].id, name);
    });
    refresh(m_items[row].id);
}

void TfrmKktgTetelek::btnTetelTorolClick()
{
    const int row = currentRow();
    if (row < 0 || row >= m_items.size())
        return;
    try {
        if (const auto refusal = CostItemDeleteRefusal(EstateConnection(), m_items[row].id)) {
            ShowWarning(*refusal);
            return;
        }
        if (!AskYesNo(QStringLiteral("Biztosan töröli a tételt?")))
            return;
        DeleteCostItem(EstateConnection(), m_items[row].id);
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    refresh();
}
