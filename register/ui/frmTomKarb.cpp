/*
 * A window for bulk upkeep of cost-item amounts by unit and month, built on a BulkGridModel loaded
 * from the estate, a combo box that picks one cost item or the closing "Összesen" entry, and a
 * note editor for the unit of the current row. The first show and each RefreshData call go through
 * load, which keeps the current unit, column and chosen item across the reload. Notes are saved by
 * unit id whenever focus leaves the editor, the row changes, the grid reloads or the grid is
 * posted. Posting saves the whole grid and refreshes the open periods form. The Excel button
 * copies the shown item to the clipboard, writes an xlsx file and hands it to openDocument.
 */
#include "register/ui/frmTomKarb.h"

#include "core/platform/Clock.h"
#include "core/db/EstateSettings.h"
#include "core/platform/MessageBoxes.h"
#include "core/lists/SpreadsheetFiles.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/ShadingDelegate.h"
#include "core/ui/frmFrmUtils.h"
#include "register/Units.h"
#include "register/ui/ObligationWindows.h"
#include "core/ui/WindowParts.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The grid's rows darken by 1 more per column.
constexpr int kShadingStep = 1;
// The pixel width given to every month column on each load.
constexpr int kMonthWidth = 95;

} // namespace

TfrmTomKarb::TfrmTomKarb(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(obligation_windows::kBulkForm);
    setWindowTitle(QStringLiteral("Tömeges karbantartás"));
    // The window is deleted once closed, so "Bezár" also destroys it.
    setAttribute(Qt::WA_DeleteOnClose);
    // openDocument is a public hook. btnExcelClick also reports a failure when the hook is empty.
    openDocument = [](const QString &fileName) { return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)); };

    cbxTetel = new QComboBox(this);
    cbxTetel->setObjectName(QStringLiteral("cbxTetel"));
    model = new BulkGridModel(this);
    dbgFogy = new QTableView(this);
    dbgFogy->setObjectName(QStringLiteral("dbgFogy"));
    dbgFogy->setModel(model);
    dbgFogy->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgFogy->setItemDelegate(new ShadingDelegate(kShadingStep, dbgFogy));
    dbgFogy->verticalHeader()->hide();
    for (int column : {BulkGridModel::Zip, BulkGridModel::City, BulkGridModel::Address})
        dbgFogy->setColumnHidden(column, true);
    AttachCopyPaste(dbgFogy, [this] { copyToClipboard(); }, [this] { pasteFromClipboard(); });
    mmoMegjegyzes = new QPlainTextEdit(this);
    mmoMegjegyzes->setObjectName(QStringLiteral("mmoMegjegyzes"));
    mmoMegjegyzes->setMaximumHeight(70);
    // The note is also saved when the editor loses focus, not only when the row changes.
    CallOnFocusOut(mmoMegjegyzes, [this] { saveNote(); });

    btnRogzit = MakeButton(this, "btnRogzit", "Rögzít");
    btnExcel = MakeButton(this, "btnExcel", "Excel");
    btnListazas = MakeButton(this, "btnListazas", "Listázás");
    // "Listázás" stays disabled and has no handler connected in this constructor.
    btnListazas->setEnabled(false);
    btnBezar = MakeButton(this, "btnBezar", "Bezár");

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Közös költség tétel:"), this));
    top->addWidget(cbxTetel);
    top->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Megjegyzés:"), this));
    bottom->addWidget(mmoMegjegyzes, 1);
    for (QPushButton *b : {btnRogzit, btnExcel, btnListazas, btnBezar})
        bottom->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(dbgFogy, 1);
    layout->addLayout(bottom);
    FitWindow(this, QSize(1200, 640));

    // A change of entry tells the model which item to show. The "Összesen" entry gives -1 through
    // selectedItem.
    connect(cbxTetel, &QComboBox::currentIndexChanged, this, [this] { model->setItem(selectedItem()); });
    connect(dbgFogy->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showNote(); });
    connect(btnRogzit, &QPushButton::clicked, this, &TfrmTomKarb::btnRogzitClick);
    connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcelClick(); });
    connect(btnBezar, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmTomKarb::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show loads. Later shows keep the grid as it is until RefreshData.
    if (!m_loaded)
        load(false);
}

void TfrmTomKarb::RefreshData()
{
    load(true);
}

int TfrmTomKarb::selectedItem() const
{
    const int index = cbxTetel->currentIndex();
    // Both the trailing "Összesen" entry and an empty box give -1. For example, with three items,
    // index 3 gives -1.
    return index >= 0 && index < model->grid().items.size() ? index : -1;
}

void TfrmTomKarb::load(bool keepCalendar)
{
    // The pending note is saved before setGrid replaces the units, because afterwards it could no
    // longer be matched to its unit.
    saveNote();
    const QModelIndex current = dbgFogy->currentIndex();
    const qint64 unit = current.isValid() ? model->grid().units[current.row()].id : -1;
    QList<qint64> itemsBefore;
    for (const CostItem &item : model->grid().items)
        itemsBefore << item.id;
    // Records whether "Összesen" was chosen, so that it is chosen again after a refill.
    const bool allBefore = cbxTetel->count() > 0 && selectedItem() < 0;
    const qint64 itemBefore = selectedItem() >= 0 ? itemsBefore[selectedItem()] : -1;
    if (!RunGuarded([&] {
        const QDate today = Now().date();
        // A refresh after a successful first load keeps the calendar being worked on. Otherwise a
        // new calendar is made from the due-date rules and today's date.
        const bulk::Calendar calendar = keepCalendar && m_loaded
            ? model->grid().calendar
            : bulk::MakeCalendar(DueDateRulesOf(m_context.settings()), today);
        model->setGrid(bulk::LoadGrid(m_context.estate(), calendar, today));
        m_loaded = true;
    }))
        return;
    QList<qint64> itemsNow;
    for (const CostItem &item : model->grid().items)
        itemsNow << item.id;
    // The box is refilled only when the item ids changed or the box is empty. If the item ids
    // [5,7,9] become [5,9] and 9 was chosen, it is found again at index 1. An item that
    // disappeared gives -1, and qMax turns that into the first item.
    if (cbxTetel->count() == 0 || itemsNow != itemsBefore) {
        fillItems();
        const int again = int(itemsNow.indexOf(itemBefore));
        cbxTetel->setCurrentIndex(allBefore ? cbxTetel->count() - 1 : qMax(0, again));
    }
    // Called explicitly because fillItems blocks the box's signals, so the refill itself did not
    // update the model.
    model->setItem(selectedItem());
    for (int column = BulkGridModel::FirstMonth; column <= BulkGridModel::LastMonth; ++column)
        dbgFogy->setColumnWidth(column, kMonthWidth);
    dbgFogy->setColumnWidth(BulkGridModel::UnitName, 120);
    dbgFogy->setColumnWidth(BulkGridModel::Owners, 180);
    FitWindowToGrid(this, dbgFogy, 1200);
    // A unit that has gone, or no earlier selection, gives -1 from rowOf and falls back to row 0.
    // The column is kept, or the first month is used.
    const int row = qMax(0, model->grid().rowOf(unit));
    if (model->rowCount() > 0)
        dbgFogy->setCurrentIndex(model->index(row, current.isValid() ? current.column() : BulkGridModel::FirstMonth));
    showNote();
}

// The live items, then "Összesen"; the first item selected.
void TfrmTomKarb::fillItems()
{
    const QSignalBlocker blocker(cbxTetel);
    cbxTetel->clear();
    for (const CostItem &item : model->grid().items)
        cbxTetel->addItem(item.name);
    cbxTetel->addItem(bulk::kAllItems);
    cbxTetel->setCurrentIndex(0);
}

void TfrmTomKarb::showNote()
{
    // The note being left is saved first, while m_noteUnit still names its unit.
    saveNote();
    const int row = dbgFogy->currentIndex().row();
    const bool valid = row >= 0 && row < model->grid().units.size();
    // Without a valid row the editor is disabled and m_noteUnit becomes -1, so saveNote does
    // nothing until a row is chosen.
    m_noteUnit = valid ? model->grid().units[row].id : -1;
    mmoMegjegyzes->setPlainText(valid ? model->grid().units[row].note : QString());
    mmoMegjegyzes->setEnabled(valid);
}

void TfrmTomKarb::saveNote()
{
    // The unit is found by id rather than by row, so a reload that moves rows still saves to the
    // right unit. Nothing is written when the unit is absent or the text is unchanged.
    const int row = model->grid().rowOf(m_noteUnit);
    if (row < 0 || model->grid().units[row].note == mmoMegjegyzes->toPlainText())
        return;
    RunGuarded([&] {
        units::SaveUnitNote(m_context.estate(), m_noteUnit, mmoMegjegyzes->toPlainText());
        // The model is updated as well, so the next comparison finds the note unchanged and does
        // not save it twice.
        model->setNote(row, mmoMegjegyzes->toPlainText());
    });
}

void TfrmTomKarb::copyToClipboard()
{
    // Copies the grid for the item being shown, or for "Összesen" when selectedItem gives -1.
    QGuiApplication::clipboard()->setText(bulk::CopyText(model->grid(), selectedItem()));
    ShowInfo(bulk::kCopied);
}

void TfrmTomKarb::pasteFromClipboard()
{
    // The clipboard text is pasted starting at the current cell. The model parses it and spreads
    // it over the cells.
    model->paste(dbgFogy->currentIndex(), QGuiApplication::clipboard()->text());
}

void TfrmTomKarb::btnRogzitClick()
{
    saveNote();
    bool saved = false;
    RunGuarded([&] {
        try {
            bulk::SaveGrid(m_context.estate(), model->grid());
            saved = true;
        } catch (const obligations::Refused &refused) {
            ShowError(refused.message());
            RefreshData();
        }
    });
    if (!saved)
        return;
    // The periods form is refreshed only after a successful save.
    obligation_windows::RefreshOpenForm(obligation_windows::kPeriodsForm);
    ShowInfo(bulk::kSaved);
}

QString TfrmTomKarb::newExportFile() const
{
    // Each export gets a new file with the base name "Kktg_tetelek" in the folder that
    // SpreadsheetFolder derives from exportFolder.
    return NewSpreadsheetFile(SpreadsheetFolder(exportFolder), QStringLiteral("Kktg_tetelek"));
}

QString TfrmTomKarb::btnExcelClick()
{
    // The clipboard receives the same item as the sheet, so both show what the grid currently
    // shows.
    const int item = selectedItem();
    QGuiApplication::clipboard()->setText(bulk::CopyText(model->grid(), item));
    const QString fileName = newExportFile();
    QString error;
    if (!WriteGridXlsx(bulk::ExportSheet(model->grid(), item), fileName, &error)) {
        ShowError(error);
        // A failed write returns an empty name. When the file was written but could not be opened,
        // the name is still returned.
        return {};
    }
    if (!openDocument || !openDocument(fileName))
        ShowError(SpreadsheetNotOpenedMessage(fileName));
    return fileName;
}
