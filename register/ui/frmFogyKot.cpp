/*
 * Runs the entry window for the charges of one family: a search box, a recording date, item check
 * boxes above a grid of units by items, and a note box for the current unit. The amounts, units
 * and notes live in m_grid, and the table shows them through ChargeGridModel, which is told of
 * changes through reload or amountsChanged. load reads the family's items and the units, hides the
 * address columns and every item column, and builds check boxes that show item columns again. A
 * unit's note is written back when the current row changes, when the note box loses focus, before
 * recording and on close.
 */
#include "register/ui/frmFogyKot.h"

#include "core/platform/Clock.h"
#include "core/platform/MessageBoxes.h"
#include "core/lists/SpreadsheetFiles.h"
#include "core/lists/XlsxTextSheet.h"
#include "core/ui/frmFrmUtils.h"
#include "core/ui/GuardedAction.h"
#include "register/Units.h"
#include "register/ui/ChargeGridModel.h"
#include "core/ui/WindowParts.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Where the check boxes of the items sit.
constexpr int kSwitchLeft = 16;
// Each check box sits 150 pixels right of the one before and is 145 wide, leaving a 5 pixel gap:
// item 0 at x 16, item 1 at x 166, item 2 at x 316.
constexpr int kSwitchStep = 150;

} // namespace

TfrmFogyKot::TfrmFogyKot(const WindowContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmFogyKot"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The title comes from the default family here; SetType sets it again for the family chosen.
    setWindowTitle(charges::FamilyOf(m_type).entryCaption);
    // By default the written file is handed to the desktop's application for it; a replacement
    // must return false when the file could not be opened.
    openDocument = [](const QString &fileName) { return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)); };

    txtKeres = MakeEdit(this, "txtKeres");
    DateEdit1 = MakeDateBox(this, "DateEdit1");
    btnRogzit = MakeButton(this, "btnRogzit", "Rögzít");
    btnListazas = MakeButton(this, "btnListazas", "Listázás");
    btnListazas->setEnabled(false);
    btnExcel = MakeButton(this, "btnExcel", "Excel");
    btnBezar = MakeButton(this, "btnBezar", "Bezár");
    m_switchBox = new QWidget(this);
    m_switchBox->setMinimumHeight(24);

    m_model = new ChargeGridModel(m_grid, this);
    dbgFogy = new QTableView(this);
    dbgFogy->setObjectName(QStringLiteral("dbgFogy"));
    dbgFogy->setModel(m_model);
    dbgFogy->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key starts editing the current cell, so amounts can be typed straight into the grid.
    dbgFogy->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    dbgFogy->verticalHeader()->hide();
    // The table's copy and paste go to this window, which copies the visible columns and pastes
    // amounts into item columns.
    AttachCopyPaste(dbgFogy, [this] { copyToClipboard(); }, [this] { pasteFromClipboard(); });
    txtMegjegyzes = new QPlainTextEdit(this);
    txtMegjegyzes->setObjectName(QStringLiteral("txtMegjegyzes"));
    txtMegjegyzes->setMaximumHeight(60);
    // Saving on focus out stores a typed note even when the user never moves to another row.
    CallOnFocusOut(txtMegjegyzes, [this] { saveNote(); });

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Keresés:"), this));
    top->addWidget(txtKeres);
    top->addWidget(new QLabel(QStringLiteral("Dátum:"), this));
    top->addWidget(DateEdit1);
    top->addStretch();
    for (QPushButton *b : {btnRogzit, btnListazas, btnExcel, btnBezar})
        top->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_switchBox);
    layout->addWidget(dbgFogy, 1);
    layout->addWidget(new QLabel(QStringLiteral("Megjegyzés:"), this));
    layout->addWidget(txtMegjegyzes);
    FitWindow(this, QSize(990, 600));

    connect(btnRogzit, &QPushButton::clicked, this, &TfrmFogyKot::btnRogzitClick);
    connect(btnExcel, &QPushButton::clicked, this, &TfrmFogyKot::btnExcelClick);
    connect(btnBezar, &QPushButton::clicked, this, &QWidget::close);
    // Not AttachTypeAhead: the search moves the current cell within its column, not a row selection.
    connect(txtKeres, &QLineEdit::textChanged, this, &TfrmFogyKot::search);
    // Qt replaces the selection model in setModel, so this connection has to follow the setModel
    // call above.
    connect(dbgFogy->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmFogyKot::currentRowChanged);
}

void TfrmFogyKot::SetType(int type)
{
    // The type is passed through FamilyOf, so m_type always holds the type the family reports.
    m_type = charges::FamilyOf(type).type;
    setWindowTitle(charges::FamilyOf(m_type).entryCaption);
    // Before the first showing nothing is read; showEvent loads then with the type set here.
    if (m_loaded)
        load();
}

void TfrmFogyKot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show, such as restoring from minimised, and any showing after the first keep
    // the grid and date as they are.
    if (event->spontaneous() || m_loaded)
        return;
    DateEdit1->setDate(Now().date());
    load();
}

void TfrmFogyKot::closeEvent(QCloseEvent *event)
{
    // Stores a note still being typed when the window closes.
    saveNote();
    QWidget::closeEvent(event);
}

void TfrmFogyKot::load()
{
    // Set first, so a later SetType reloads even when this read fails.
    m_loaded = true;
    QList<charges::ChargeItem> items;
    QList<charges::ChargeUnit> units;
    // When a read throws, the lists keep what was read before it: items may be filled while units
    // stay empty.
    RunGuarded([&] {
        items = charges::LiveChargeItems(m_context.estate(), m_type);
        units = charges::LoadChargeUnits(m_context.estate(), Now());
    });
    // Cleared before the grid changes, so the saveNote calls made while moving the current cell
    // below cannot write the old unit's note onto a unit of the new list.
    m_noteRow = -1;
    m_grid.reset(items, units);
    m_model->reload();
    for (int column : {ChargeGridModel::ZipColumn, ChargeGridModel::CityColumn, ChargeGridModel::AddressColumn})
        dbgFogy->setColumnHidden(column, true);
    // Every item column starts hidden; the check boxes, all unchecked, show them one by one, and
    // items past the switchable count stay hidden.
    for (int item = 0; item < items.size(); ++item)
        dbgFogy->setColumnHidden(ChargeGridModel::columnOfItem(item), true);

    m_widths.clear();
    // Widths are measured once per load from the header and every cell, hidden columns included,
    // so showing a column later needs no new measuring.
    for (int column = 0; column < m_model->columnCount(); ++column) {
        QStringList texts{m_model->headerData(column, Qt::Horizontal).toString()};
        for (int row = 0; row < m_model->rowCount(); ++row)
            texts << m_model->data(m_model->index(row, column)).toString();
        m_widths << ChargeColumnWidth(texts);
    }
    buildSwitches();
    fitWidths();
    // Starting on the first row's name column gives search a column to keep.
    if (m_model->rowCount() > 0)
        dbgFogy->setCurrentIndex(m_model->index(0, ChargeGridModel::NameColumn));
    // Called directly because setCurrentIndex emits nothing when there are no rows; with none, the
    // note box is emptied and made read-only.
    currentRowChanged();
}

void TfrmFogyKot::buildSwitches()
{
    // Boxes of the previous load are deleted, so a reload never leaves stale switches.
    qDeleteAll(itemSwitches);
    itemSwitches.clear();
    const QList<charges::ChargeItem> &items = m_grid.items();
    for (int item = 0; item < items.size() && item < ChargeGrid::kMaxSwitchableItems; ++item) {
        auto *box = new QCheckBox(items[item].name, m_switchBox);
        box->setObjectName(QStringLiteral("cbxTetel%1").arg(item + 1));
        box->setGeometry(kSwitchLeft + kSwitchStep * item, 2, kSwitchStep - 5, 20);
        box->show();
        // The item index is captured by value, so each box toggles its own column.
        connect(box, &QCheckBox::toggled, this, [this, item](bool on) { showItem(item, on); });
        itemSwitches << box;
    }
}

void TfrmFogyKot::showItem(int item, bool visible)
{
    // The grid is told too, so what it treats as visible follows the check boxes.
    m_grid.setVisible(item, visible);
    dbgFogy->setColumnHidden(ChargeGridModel::columnOfItem(item), !visible);
    fitWidths();
}

void TfrmFogyKot::fitWidths()
{
    for (int column = 0; column < m_widths.size(); ++column)
        dbgFogy->setColumnWidth(column, m_widths[column]);
    FitWindowToGrid(this, dbgFogy, 990);
}

void TfrmFogyKot::search(const QString &text)
{
    // A negative row means no unit matched; the current cell then stays where it is.
    const int row = m_grid.findUnit(text);
    if (row < 0)
        return;
    // The current column is kept, or column 0 when there is no current cell.
    const int column = std::max(dbgFogy->currentIndex().column(), 0);
    dbgFogy->setCurrentIndex(m_model->index(row, column));
}

void TfrmFogyKot::currentRowChanged()
{
    saveNote();
    const int row = dbgFogy->currentIndex().row();
    // The total row and any row past the unit list have no note.
    const bool unitRow = row >= 0 && !m_grid.isTotalRow(row) && row < m_grid.units().size();
    m_noteRow = unitRow ? row : -1;
    txtMegjegyzes->setPlainText(unitRow ? m_grid.units().at(row).note : QString());
    txtMegjegyzes->setReadOnly(!unitRow);
}

void TfrmFogyKot::saveNote()
{
    // The range check covers a row number left over from before a reload.
    if (m_noteRow < 0 || m_noteRow >= m_grid.units().size())
        return;
    const QString note = txtMegjegyzes->toPlainText();
    // An unchanged note is not written.
    if (note == m_grid.units().at(m_noteRow).note)
        return;
    // If SaveUnitNote throws, setNote is not reached, so the grid's note keeps the stored text.
    RunGuarded([&] {
        units::SaveUnitNote(m_context.estate(), m_grid.units().at(m_noteRow).id, note);
        m_grid.setNote(m_noteRow, note);
    });
}

void TfrmFogyKot::copyToClipboard()
{
    QGuiApplication::clipboard()->setText(m_grid.clipboardText(m_type, DateEdit1->date()));
}

void TfrmFogyKot::pasteFromClipboard()
{
    const QModelIndex current = dbgFogy->currentIndex();
    // Columns before FirstItemColumn hold unit data, not amounts, so a paste there does nothing.
    if (!current.isValid() || current.column() < ChargeGridModel::FirstItemColumn)
        return;
    // The model is refreshed only when the paste changed at least one cell.
    if (m_grid.paste(current.row(), ChargeGridModel::itemOfColumn(current.column()), QGuiApplication::clipboard()->text()) > 0)
        m_model->amountsChanged();
}

void TfrmFogyKot::btnRogzitClick()
{
    // The note is stored first, so it is kept even when there is nothing to record.
    saveNote();
    const QList<charges::ChargeCell> cells = m_grid.cellsToRecord();
    // With no cells, only a message is shown and nothing is written.
    if (cells.isEmpty()) {
        ShowInfo(charges::NothingToRecordMessage(m_type));
        return;
    }
    try {
        // A failure shows the exception's text in the family's message and skips the success
        // message.
        charges::RecordCharges(m_context.estate(), m_type, DateEdit1->date(), cells);
    } catch (const std::exception &e) {
        ShowError(charges::RecordFailedMessage(m_type, QString::fromUtf8(e.what())));
        return;
    }
    ShowInfo(charges::RecordedMessage(m_type));
}

QString TfrmFogyKot::btnExcelClick()
{
    // The same text as Ctrl+C; it also lands on the clipboard.
    const QString text = m_grid.clipboardText(m_type, DateEdit1->date());
    QGuiApplication::clipboard()->setText(text);

    TextSheetLayout layout;
    layout.sheetName = charges::FamilyOf(m_type).word + QStringLiteral(" kötelezettségek");
    layout.fontName = QStringLiteral("Calibri");
    layout.fontSize = 12;
    layout.fixedRows = 3;
    layout.rowHeight = 15;
    layout.emphasisRow = 3;
    layout.emphasisLastColumn = 22; // A3:V3
    layout.emphasisBold = true;
    layout.emphasisItalic = true;
    layout.sizedColumns = 8;
    layout.columnWidth = 15;

    // The file name starts with "jogi" for the legal type and "fogyasztasfuggo" for any other.
    const QString fileName = NewSpreadsheetFile(SpreadsheetFolder(exportFolder),
        (m_type == charges::kLegalType ? QStringLiteral("jogi") : QStringLiteral("fogyasztasfuggo")) + QStringLiteral("_kotelezettsegek"));

    QString error;
    // A failed write is logged and reported, and the empty result tells the caller no file was
    // made.
    if (!WriteTextSheetXlsx(text, layout, fileName, &error)) {
        qWarning("Spreadsheet export failed: %s", qPrintable(error));
        ShowError(TfrmFrmUtils::kExcelMissing);
        return {};
    }
    // The file name is returned even when it could not be opened, since the file was written.
    if (!openDocument || !openDocument(fileName))
        ShowError(SpreadsheetNotOpenedMessage(fileName));
    return fileName;
}
