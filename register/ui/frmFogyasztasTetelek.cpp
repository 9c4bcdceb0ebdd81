/*
 * Keeps the catalogue of one family's charge items on top of ListMaintenanceWindow, which supplies
 * the grid, count line and buttons. SetType picks the family; refresh rereads the items into
 * m_items and the row model, keeping the selected item by id. New and change both run the one
 * reused TfrmUjFogyasztasTetel through ExecSaving, and a "save and next" result loops to a blank
 * item or to the next row. Insert, Enter and Delete on the grid act like the buttons.
 */
#include "register/ui/frmFogyasztasTetelek.h"

#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/SavingDialog.h"
#include "core/ui/ShadingDelegate.h"
#include "register/ui/frmUjFogyasztasTetel.h"
#include "core/ui/WindowParts.h"

#include <QKeyEvent>

#include <algorithm>

TfrmFogyasztasTetelek::TfrmFogyasztasTetelek(const WindowContext &context, QWidget *parent)
    : ListMaintenanceWindow({.objectName = "frmFogyasztasTetelek",
                             .title = charges::FamilyOf(charges::kConsumptionType).catalogueCaption,
                             .size = QSize(560, 400),
                             .shadingStep = GridShading::kListStep,
                             .gridName = "dbgTetelek",
                             .countName = "lblOsszesen",
                             .add = {"btnUj", "Új tétel"},
                             .change = {"btnModositas", "Módosítás"},
                             .remove = {"btnTorles", "Törlés"},
                             .exit = {"btnKilep", "Kilép"}},
                            parent)
    , m_context(context)
{
    dbgTetelek = grid();
    // Filtered so the keys below reach the buttons' actions.
    dbgTetelek->installEventFilter(this);
    lblOsszesen = countLine();
    btnUj = addButton();
    btnModositas = changeButton();
    btnTorles = removeButton();
    btnKilep = exitButton();
    // One dialog per window, prepared again for every new item or change.
    frmUjFogyasztasTetel = new TfrmUjFogyasztasTetel(m_context, this);
}

void TfrmFogyasztasTetelek::SetType(int type)
{
    m_type = charges::FamilyOf(type).type;
    setWindowTitle(charges::FamilyOf(m_type).catalogueCaption);
    // A hidden window is refreshed by opened() when it is shown.
    if (isVisible())
        refresh();
}

void TfrmFogyasztasTetelek::selectRow(int row)
{
    if (row >= 0 && row < rows->rowCount())
        dbgTetelek->selectRow(row);
}

void TfrmFogyasztasTetelek::refresh(qint64 select)
{
    const int previousRow = currentRow();
    // Without an id to select, the current row's item stays selected after the reread.
    if (select < 0 && previousRow >= 0)
        select = m_items[previousRow].id;
    // A failed read leaves an empty list.
    if (!RunGuarded([&] {
        m_items = charges::LiveChargeItems(m_context.estate(), m_type);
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
    listShown(at, QStringLiteral(" Összesen: %1 tétel").arg(m_items.size()));
}

bool TfrmFogyasztasTetelek::eventFilter(QObject *watched, QEvent *event)
{
    // Insert always adds; Enter and Delete act only when their buttons are enabled, and all three
    // keys are consumed either way.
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
        qint64 id = -1;
        // The new item's id is kept, so refresh can select it.
        const int result = ExecSaving(*frmUjFogyasztasTetel, [&](int) {
            id = charges::AddChargeItem(m_context.estate(), m_type, frmUjFogyasztasTetel->item());
            return true;
        });
        // Any other result, such as cancelling, ends without rereading.
        if (result != TfrmUjFogyasztasTetel::kResultSave && result != TfrmUjFogyasztasTetel::kResultSaveNext)
            return;
        refresh(id);
        if (result != TfrmUjFogyasztasTetel::kResultSaveNext)
            return;
    }
}

void TfrmFogyasztasTetelek::btnModositasClick()
{
    for (int row = currentRow(); row >= 0;) {
        frmUjFogyasztasTetel->prepareChange(m_type, m_items[row]);
        // "Next" is disabled on the last row.
        frmUjFogyasztasTetel->btnRogzitNext->setEnabled(row < m_items.size() - 1);
        // The id is taken before saving, so refresh finds the item even if its row moved.
        const qint64 id = m_items[row].id;
        const int result = ExecSaving(*frmUjFogyasztasTetel, [&](int) {
            charges::UpdateChargeItem(m_context.estate(), frmUjFogyasztasTetel->item());
            return true;
        });
        if (result != TfrmUjFogyasztasTetel::kResultSave && result != TfrmUjFogyasztasTetel::kResultSaveNext)
            return;
        refresh(id);
        if (result != TfrmUjFogyasztasTetel::kResultSaveNext)
            return;
        // The row after the saved item's new place; when the item is no longer listed, currentRow
        // is -1 and the loop ends.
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
    // Even when the delete fails, the list is reread and shows what is stored.
    RunGuarded([&] {
        charges::DeleteChargeItem(m_context.estate(), m_items[row].id);
    });
    refresh();
}
