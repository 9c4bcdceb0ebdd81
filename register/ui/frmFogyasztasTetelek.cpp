#include "register/ui/frmFogyasztasTetelek.h"

#include "core/db/DataModule.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/ShadingDelegate.h"
#include "register/ui/frmUjFogyasztasTetel.h"
#include "core/ui/WindowParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

TfrmFogyasztasTetelek::TfrmFogyasztasTetelek(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmFogyasztasTetelek"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(charges::FamilyOf(m_type).catalogueCaption);

    rows = new QStandardItemModel(this);
    dbgTetelek = new QTableView(this);
    dbgTetelek->setObjectName(QStringLiteral("dbgTetelek"));
    dbgTetelek->setModel(rows);
    dbgTetelek->setItemDelegate(new ShadingDelegate(GridShading::kListStep, dbgTetelek));
    dbgTetelek->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgTetelek->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgTetelek->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgTetelek->verticalHeader()->hide();
    dbgTetelek->installEventFilter(this);
    lblOsszesen = new QLabel(this);
    lblOsszesen->setObjectName(QStringLiteral("lblOsszesen"));

    btnUj = MakeButton(this, "btnUj", "Új tétel");
    btnModositas = MakeButton(this, "btnModositas", "Módosítás");
    btnTorles = MakeButton(this, "btnTorles", "Törlés");
    btnKilep = MakeButton(this, "btnKilep", "Kilép");
    frmUjFogyasztasTetel = new TfrmUjFogyasztasTetel(this);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnUj, btnModositas, btnTorles})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnKilep);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(dbgTetelek, 1);
    layout->addWidget(lblOsszesen);
    FitWindow(this, QSize(560, 400));

    connect(btnUj, &QPushButton::clicked, this, &TfrmFogyasztasTetelek::btnUjClick);
    connect(btnModositas, &QPushButton::clicked, this, &TfrmFogyasztasTetelek::btnModositasClick);
    connect(btnTorles, &QPushButton::clicked, this, &TfrmFogyasztasTetelek::btnTorlesClick);
    connect(btnKilep, &QPushButton::clicked, this, &QWidget::close);
    connect(dbgTetelek, &QTableView::doubleClicked, this, &TfrmFogyasztasTetelek::btnModositasClick);
}

void TfrmFogyasztasTetelek::SetType(int type)
{
    m_type = charges::FamilyOf(type).type;
    setWindowTitle(charges::FamilyOf(m_type).catalogueCaption);
    if (isVisible())
        refresh();
}

void TfrmFogyasztasTetelek::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        refresh();
}

int TfrmFogyasztasTetelek::currentRow() const
{
    const int row = dbgTetelek->currentIndex().row();
    return row >= 0 && row < m_items.size() ? row : -1;
}

void TfrmFogyasztasTetelek::selectRow(int row)
{
    if (row >= 0 && row < rows->rowCount())
        dbgTetelek->selectRow(row);
}

void TfrmFogyasztasTetelek::refresh(qint64 select)
{
    const int previousRow = currentRow();
    if (select < 0 && previousRow >= 0)
        select = m_items[previousRow].id;
    if (!RunGuarded([&] {
        m_items = charges::LiveChargeItems(EstateConnection(), m_type);
    }))
        m_items.clear();
    rows->clear();
    rows->setHorizontalHeaderLabels({QStringLiteral("Megnevezés")});
    int at = -1;
    for (int i = 0; i < m_items.size(); ++i) {
        rows->appendRow(new QStandardItem(m_items[i].name));
        if (m_items[i].id == select)
            at = i;
    }
    dbgTetelek->setColumnWidth(0, 500);
    if (at < 0)
        at = std::min(std::max(previousRow, 0), int(m_items.size()) - 1);
    selectRow(at);
    lblOsszesen->setText(QStringLiteral(" Összesen: %1 tétel").arg(m_items.size()));
    btnModositas->setEnabled(!m_items.isEmpty());
    btnTorles->setEnabled(!m_items.isEmpty());
}

bool TfrmFogyasztasTetelek::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgTetelek && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Insert: btnUjClick(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (btnModositas->isEnabled())
                btnModositasClick();
            return true;
        case Qt::Key_Delete:
            if (btnTorles->isEnabled())
                btnTorlesClick();
            return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmFogyasztasTetelek::btnUjClick()
{
    for (;;) {
        frmUjFogyasztasTetel->prepareNew(m_type);
        frmUjFogyasztasTetel->btnRogzitNext->setEnabled(true);
        const int result = frmUjFogyasztasTetel->exec();
        if (result != TfrmUjFogyasztasTetel::kResultSave && result != TfrmUjFogyasztasTetel::kResultSaveNext)
            return;
        if (!RunGuarded([&] {
            refresh(charges::AddChargeItem(EstateConnection(), m_type, frmUjFogyasztasTetel->item()));
        }))
            return;
        if (result != TfrmUjFogyasztasTetel::kResultSaveNext)
            return;
    }
}

void TfrmFogyasztasTetelek::btnModositasClick()
{
    for (int row = currentRow(); row >= 0;) {
        frmUjFogyasztasTetel->prepareChange(m_type, m_items[row]);
        frmUjFogyasztasTetel->btnRogzitNext->setEnabled(row < m_items.size() - 1);
        const int result = frmUjFogyasztasTetel->exec();
        if (result != TfrmUjFogyasztasTetel::kResultSave && result != TfrmUjFogyasztasTetel::kResultSaveNext)
            return;
        const qint64 id = m_items[row].id;
        if (!RunGuarded([&] {
            charges::UpdateChargeItem(EstateConnection(), frmUjFogyasztasTetel->item());
        }))
            return;
        refresh(id);
        if (result != TfrmUjFogyasztasTetel::kResultSaveNext)
            return;
        row = currentRow() + 1;
        if (row <= 0 || row >= m_items.size())
            return;
        selectRow(row);
    }
}

void TfrmFogyasztasTetelek::btnTorlesClick()
{
    const int row = currentRow();
    if (row < 0 || !AskYesNo(charges::kItemDeleteQuestion))
        return;
    RunGuarded([&] {
        charges::DeleteChargeItem(EstateConnection(), m_items[row].id);
    });
    refresh();
}
