/*
 * Maintains the allocation-ratio catalogue over the shared dataset tblKktgLeosztArany, copied into
 * the base window's item model with each row's id and note stored on its first cell. opened takes
 * one hold on the table and refreshes; closing saves a pending note and releases the hold, which
 * the destructor repeats. The note box under the list edits the note of the ratio in m_noteRatio
 * and is written back when it loses focus or the window closes. New and change run the
 * TfrmUjLeosztArany dialog in loops so that "save and next" goes straight on to the next ratio.
 */
#include "register/ui/frmLeosztArany.h"

#include "core/db/SharedDatasets.h"
#include "core/lists/GridShading.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/SavingDialog.h"
#include "core/ui/WindowParts.h"
#include "register/AllocationRatios.h"
#include "register/ui/frmUjLeosztArany.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

const QString kTable = QStringLiteral("tblKktgLeosztArany");
const QSize kWindowSize(680, 420);
// Roles on each row's first cell: the ratio id and its note text.
constexpr int kIdRole = Qt::UserRole;
constexpr int kNoteRole = Qt::UserRole + 1;

struct Column {
    const char *field;
    const char *caption;
    int width;
    bool centred;
};

// Dataset field, caption, width and centring per grid column, in display order; refresh uses the
// array index as the column number.
const Column kColumns[] = {
    {"kktg_leoszt_arany_nev", "Megnevezés", 225, false},
    {"kktg_leoszt_arany_default", "Alapérték", 100, true},
    {"kktg_leoszt_arany_me", "Mértékegység", 100, false},
    {"kktg_leoszt_arany_default_ossz", "Összérték", 100, true},
    {"kktg_leoszt_arany_albetet", "Albetétenként", 102, false},
};

} // namespace

TfrmLeosztArany::TfrmLeosztArany(const WindowContext &context, QWidget *parent)
    : ListMaintenanceWindow({.objectName = "frmLeosztArany",
                             .title = QStringLiteral("Közös költség leosztási arányok"),
                             .size = kWindowSize,
                             .shadingStep = GridShading::kListStep,
                             .countName = "lblOsszesen",
                             .change = {"btnModositas", "Módosítás"},
                             .remove = {"btnTorles", "Törlés"},
                             .exit = {"btnKilep", "Kilép"}},
                            parent),
      m_context(context)
{
    suiDBGrid1 = grid();
    lblOsszesen = countLine();
    btnUjTetel = addButton();
    btnModositas = changeButton();
    btnTorles = removeButton();
    btnKilep = exitButton();
    // Filtered for the Insert, Enter and Delete shortcuts handled in eventFilter.
    suiDBGrid1->installEventFilter(this);

    suiDBMemo1 = new QPlainTextEdit(this);
    suiDBMemo1->setObjectName(QStringLiteral("suiDBMemo1"));
    suiDBMemo1->setMaximumHeight(70);
    suiDBMemo1->installEventFilter(this);
    // The note goes under the grid, and the grid takes all spare height.
    auto *column = qobject_cast<QBoxLayout *>(layout());
    column->setStretchFactor(suiDBGrid1, 1);
    column->addWidget(new QLabel(QStringLiteral("Megjegyzés:"), this));
    column->addWidget(suiDBMemo1);
    // Measured again with the note under the list.
    FitWindow(this, kWindowSize);
    // One dialog, parented here and reused for every new and change.
    frmUjLeosztArany = new TfrmUjLeosztArany(this);
}

TfrmLeosztArany::~TfrmLeosztArany()
{
    release();
}

void TfrmLeosztArany::release()
{
    // Also on destruction: a window freed after the data module has nothing left to release.
    if (m_holdsTable && m_context.hasDataModule())
        m_context.datasets().CloseTables(kTable);
    m_holdsTable = false;
}

qint64 TfrmLeosztArany::currentId() const
{
    const int row = currentRow();
    // The id comes from the first cell's id role, -1 when no row is current.
    return row < 0 ? -1 : rows->item(row, 0)->data(kIdRole).toLongLong();
}

void TfrmLeosztArany::selectRow(int row)
{
    // An out-of-range row leaves the selection alone but still reloads the note box.
    if (row >= 0 && row < rows->rowCount())
        suiDBGrid1->selectRow(row);
    showNote();
}

void TfrmLeosztArany::refresh(qint64 select)
{
    // Captured before the model is cleared, as the fallback position.
    const int previousRow = currentRow();
    if (select < 0)
        select = currentId();
    // A failed rerun still rebuilds the grid from whatever the dataset model holds.
    RunGuarded([&] {
        m_context.datasets().refresh(kTable);
    });
    const QSqlQueryModel *model = m_context.datasets().dataset(kTable).model.get();
    rows->clear();
    QStringList captions;
    for (const Column &c : kColumns)
        captions << QString::fromUtf8(c.caption);
    rows->setHorizontalHeaderLabels(captions);
    int selectRowIndex = -1;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QSqlRecord record = model->record(r);
        QList<QStandardItem *> cells;
        for (const Column &c : kColumns) {
            auto *item = new QStandardItem(record.value(QString::fromLatin1(c.field)).toString());
            if (c.centred)
                item->setTextAlignment(Qt::AlignCenter);
            cells << item;
        }
        const qint64 id = record.value(QStringLiteral("kktg_leoszt_arany_id")).toLongLong();
        cells.first()->setData(id, kIdRole);
        cells.first()->setData(record.value(QStringLiteral("kktg_leoszt_arany_megjegyzes")).toString(), kNoteRole);
        rows->appendRow(cells);
        if (id == select)
            selectRowIndex = r;
    }
    for (int c = 0; c < int(std::size(kColumns)); ++c)
        suiDBGrid1->setColumnWidth(c, kColumns[c].width);
    if (selectRowIndex < 0)
        selectRowIndex = std::min(std::max(previousRow, 0), rows->rowCount() - 1);
    listShown(selectRowIndex, QStringLiteral(" Összesen: %1 tétel").arg(rows->rowCount()));
    showNote();
}

void TfrmLeosztArany::showNote()
{
    const int row = currentRow();
    // Records which ratio the note box holds, so saveNote writes to that ratio.
    m_noteRatio = currentId();
    suiDBMemo1->setPlainText(row < 0 ? QString() : rows->item(row, 0)->data(kNoteRole).toString());
}

void TfrmLeosztArany::saveNote()
{
    // Finds the row by id; a ratio no longer listed, or an unchanged note, writes nothing.
    if (m_noteRatio < 0)
        return;
    for (int r = 0; r < rows->rowCount(); ++r) {
        QStandardItem *item = rows->item(r, 0);
        if (item->data(kIdRole).toLongLong() != m_noteRatio)
            continue;
        if (item->data(kNoteRole).toString() == suiDBMemo1->toPlainText())
            return;
        RunGuarded([&] {
            ratios::SaveRatioNote(m_context.estate(), m_noteRatio, suiDBMemo1->toPlainText());
        });
        // Rereads so the row's stored note matches what was saved; refresh then reloads the note
        // box.
        refresh();
        return;
    }
}

void TfrmLeosztArany::opened()
{
    RunGuarded([&] {
        // The table is opened and held only once, however often the window opens.
        if (!m_holdsTable) {
            m_context.datasets().OpenTables(kTable);
            m_holdsTable = true;
        }
        refresh();
    });
}

void TfrmLeosztArany::closeEvent(QCloseEvent *event)
{
    // The note is saved before the table is released, while the dataset is still held.
    saveNote();
    release();
    QWidget::closeEvent(event);
}

bool TfrmLeosztArany::eventFilter(QObject *watched, QEvent *event)
{
    // Focus-out saves the note but is not consumed, so the box still loses focus normally.
    if (watched == suiDBMemo1 && event->type() == QEvent::FocusOut)
        saveNote();
    if (watched == suiDBGrid1 && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        // Grid shortcuts are consumed so the grid does not act on them itself.
        case Qt::Key_Insert: btnUjTetelClick(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: btnModositasClick(); return true;
        case Qt::Key_Delete: btnTorlesClick(); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmLeosztArany::btnUjTetelClick()
{
    // Each pass clears the dialog for a new ratio; "save" refreshes onto the new id and stops,
    // "save and next" refreshes and opens a fresh entry, anything else stops.
    for (;;) {
        frmUjLeosztArany->prepareNew();
        frmUjLeosztArany->btnRogzitNext->setEnabled(true);
        qint64 id = -1;
        const int result = ExecSaving(*frmUjLeosztArany, [&](int) {
            id = ratios::InsertRatio(m_context.estate(), frmUjLeosztArany->ratio());
            return true;
        });
        if (result != TfrmUjLeosztArany::kResultSave && result != TfrmUjLeosztArany::kResultSaveNext)
            return;
        refresh(id);
        if (result != TfrmUjLeosztArany::kResultSaveNext)
            return;
    }
}

void TfrmLeosztArany::btnModositasClick()
{
    // After a "save and next", refresh keeps the changed ratio current, so the next row is one
    // below it; e.g. in three rows, row 1 leads to row 2, where the next button is disabled.
    for (int row = currentRow(); row >= 0;) {
        bool next = false;
        if (!RunGuarded([&] { next = changeCurrent(row); }) || !next)
            return;
        row = currentRow() + 1;
        // A current row of -1 gives 0 here and ends the loop, as does running past the last row.
        if (row <= 0 || row >= rows->rowCount())
            return;
        selectRow(row);
    }
}

bool TfrmLeosztArany::changeCurrent(int row)
{
    // The ratio is reread from the estate by id rather than taken from the grid; a missing one
    // ends the loop.
    const std::optional<AllocationRatio> stored = ratios::LoadRatio(m_context.estate(), currentId());
    if (!stored)
        return false;
    frmUjLeosztArany->prepareChange(*stored);
    frmUjLeosztArany->btnRogzitNext->setEnabled(row < rows->rowCount() - 1);
    const int result = ExecSaving(*frmUjLeosztArany, [&](int) {
        ratios::UpdateRatio(m_context.estate(), frmUjLeosztArany->ratio());
        return true;
    });
    if (result != TfrmUjLeosztArany::kResultSave && result != TfrmUjLeosztArany::kResultSaveNext)
        return false;
    refresh(stored->id);
    return result == TfrmUjLeosztArany::kResultSaveNext;
}

void TfrmLeosztArany::btnTorlesClick()
{
    const qint64 id = currentId();
    if (currentRow() < 0)
        return;
    // Built-in ratios are refused with a warning before any question.
    if (ratios::IsBuiltIn(id)) {
        ShowWarning(ratios::kBuiltIn);
        return;
    }
    if (!AskYesNo(ratios::kDeleteQuestion))
        return;
    RunGuarded([&] {
        ratios::DeleteRatio(m_context.estate(), id);
    });
    // Rereads even if the deletion failed.
    refresh();
}
