/*
 * Maintains the common-cost items on top of ListMaintenanceWindow, which supplies the grid, count
 * line and buttons and routes opening and button clicks here. refresh rereads the live items from
 * the estate and keeps an item selected by its id. Adding and renaming both go through askName,
 * whose check limits the stored length of the name before the write runs.
 */
#include "register/ui/frmKktgTetelek.h"

#include "core/platform/MessageBoxes.h"
#include "core/text/StorableText.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/SavingDialog.h"
#include "core/ui/ShadingDelegate.h"
#include "core/ui/WindowParts.h"

TfrmKktgTetelek::TfrmKktgTetelek(const WindowContext &context, QWidget *parent)
    : ListMaintenanceWindow({.objectName = "frmKktgTetelek",
                             .title = QStringLiteral("Közös költség tétetek karbantartása"),
                             .size = QSize(660, 400),
                             .shadingStep = GridShading::kListStep,
                             .countName = "lblOsszesen",
                             .exit = {"btnKilep", "Kilép"},
                             .doubleClickChanges = false},
                            parent)
    , m_context(context)
{
    suiDBGrid1 = grid();
    lblOsszesen = countLine();
    btnUjTetel = addButton();
    btnModTetel = changeButton();
    btnTetelTorol = removeButton();
    btnKilep = exitButton();
}

void TfrmKktgTetelek::refresh(qint64 select)
{
    // Without an explicit id, the item on the current row stays selected, e.g. row 2 holding id 40
    // keeps id 40 after the reread.
    if (select < 0 && currentRow() >= 0 && currentRow() < m_items.size())
        select = m_items[currentRow()].id;
    if (!RunGuarded([&] {
        m_items = LiveCostItems(m_context.estate());
    }))
        m_items.clear();
    rows->clear();
    rows->setHorizontalHeaderLabels({QStringLiteral("Összetevő megnevezése")});
    // When the id is not found, or nothing was selected, the first row is selected; an empty list
    // selects none.
    int at = m_items.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_items.size(); ++i) {
        rows->appendRow(new QStandardItem(m_items[i].name));
        if (m_items[i].id == select)
            at = i;
    }
    suiDBGrid1->setColumnWidth(0, 600);
    listShown(at, QStringLiteral(" Összesen: %1 tétel").arg(m_items.size()));
}

bool TfrmKktgTetelek::askName(QString &name, const std::function<void(const QString &)> &write)
{
    return InputSaving(QStringLiteral("Adatbevitel"), QStringLiteral("Megnevezés:"), name,
                       [&](const QString &typed) {
                           // The length is measured after ToStorableText converts the name, so the
                           // limit applies to the stored form, not to what was typed.
                           if (ToStorableText(typed).text.size() > kCostItemNameLength) {
                               ShowError(QStringLiteral("A megnevezés legfeljebb %1 karakter lehet!").arg(kCostItemNameLength));
                               return false;
                           }
                           write(typed);
                           return true;
                       },
                       QStringLiteral("Mégse"));
}

void TfrmKktgTetelek::btnUjTetelClick()
{
    QString name;
    // AddCostItem's returned id goes to refresh so the new item is selected; cancelling refreshes
    // nothing.
    askName(name, [&](const QString &typed) { refresh(AddCostItem(m_context.estate(), typed)); });
}

void TfrmKktgTetelek::btnModTetelClick()
{
    const int row = currentRow();
    if (row < 0 || row >= m_items.size())
        return;
    const qint64 id = m_items[row].id;
    QString name = m_items[row].name;
    // The list is reread only when the rename was saved, keeping the renamed item selected.
    if (askName(name, [&](const QString &typed) { RenameCostItem(m_context.estate(), id, typed); }))
        refresh(id);
}

void TfrmKktgTetelek::btnTetelTorolClick()
{
    const int row = currentRow();
    if (row < 0 || row >= m_items.size())
        return;
    bool declined = false;
    // The refusal check, confirmation and deletion share one guard; only a refusal or a "no" skips
    // the reread, so a failed deletion still refreshes.
    RunGuarded([&] {
        if (const auto refusal = CostItemDeleteRefusal(m_context.estate(), m_items[row].id)) {
            ShowWarning(*refusal);
            declined = true;
            return;
        }
        if (!AskYesNo(QStringLiteral("Biztosan töröli a tételt?"))) {
            declined = true;
            return;
        }
        DeleteCostItem(m_context.estate(), m_items[row].id);
    });
    if (declined)
        return;
    // The deleted item's id is no longer found, so the selection falls back to the first row.
    refresh();
}
