/*
 * Lists the live units of the open estate in a grid fed by UnitListModel, with check boxes that
 * show or hide groups of columns, a type-ahead search over the sorted column and a memo for the
 * current unit's note. The first programmatic show resets search and sort, loads the list, selects
 * the first row and takes a use of the shared units dataset. A hide or the destructor goes through
 * leave, which saves the note, updates the estate's common hazak data, gives that use back and
 * lowers the tag. Changes made through the unit dialog or the owners and proxies windows are
 * followed by reloadKeepingRow, which reloads the list and puts the selection back. The memo's
 * text is written back when the memo loses focus, before a refresh and on leave, always to the
 * unit recorded in m_noteUnit.
 */
#include "register/ui/frmAlbetetek.h"

#include "core/platform/Clock.h"
#include "core/db/EstateSettings.h"
#include "core/db/SharedDatasets.h"
#include "core/db/EstateList.h"
#include "core/lists/ListColumns.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/FormTag.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/SavingDialog.h"
#include "core/ui/MainMenu.h"
#include "core/ui/WindowParts.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "core/ui/frmMain.h"
#include "register/Units.h"
#include "register/ui/UnitGridDelegate.h"
#include "register/ui/UnitListModel.h"
#include "register/ui/frmAlbetetAdatok.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Name of the shared dataset opened on the first show, closed in leave and refreshed after every
// change to units.
const QString kUnitsDataset = QStringLiteral("qryAlbetetek");
// The field the list is sorted by after each first show, also used to read a unit's name.
const QString kNameField = QStringLiteral("albetet_nev");

} // namespace

TfrmAlbetetek::TfrmAlbetetek(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmAlbetetek"));
    setWindowTitle(QStringLiteral("Albetétek"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The tag starts at 0 here, and leave lowers it by one each time the window stops being shown.
    SetFormTag(this, 0);

    buildButtons();
    buildColumnBoxes();
    buildGrid();
    layOut();
    // Connected last, because the grid's selection model exists only after buildGrid has set the
    // model.
    connectControls();
}

// The buttons, the picker's OK and Cancel among them.
void TfrmAlbetetek::buildButtons()
{
    auto button = [this](const char *name, const char *caption) {
        QPushButton *b = MakeButton(this, name, caption);
        // No button becomes the dialog's default, so Enter in the search box presses none of them.
        b->setAutoDefault(false);
        return b;
    };
    btnUjAlbetet = button("btnUjAlbetet", "Új albetét");
    btnModAlbetet = button("btnModAlbetet", "Módosítás");
    btnAlbetetTulajok = button("btnAlbetetTulajok", "Tulajdonosok");
    suiButton1 = button("suiButton1", "Meghatalmazottak");
    btnAlbetetList = button("btnAlbetetList", "Listázás");
    btnTetelTorol = button("btnTetelTorol", "Törlés");
    btnKeresOK = button("btnKeresOK", "OK");
    btnKeresCancel = button("btnKeresCancel", "Mégse");
    btnClose = button("btnClose", "Bezár");
    // The picker's buttons show only when a caller makes them visible.
    btnKeresOK->hide();
    btnKeresCancel->hide();
}

// The boxes that choose the groups of columns.
void TfrmAlbetetek::buildColumnBoxes()
{
    auto box = [this](const char *name, const char *caption, bool checked) {
        auto *b = new QCheckBox(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(checked);
        // Each toggle reapplies column visibility and then refits the window to the new set of
        // visible columns.
        connect(b, &QCheckBox::toggled, this, [this] {
            applyColumns();
            FitWidth();
        });
        return b;
    };
    cbxCim = box("cbxCim", "Cím adatok", false);
    cbxTulajdonos = box("cbxTulajdonos", "Tulajdonos", true);
    cbxMeghatalmazott = box("cbxMeghatalmazott", "Meghatalmazott", false);
    cbxFizmod = box("cbxFizmod", "Fizetési mód", false);
    cbxTulajdonsagok = box("cbxTulajdonsagok", "Albetét tulajdonságok", true);
    cbxKktgTetelek = box("cbxKktgTetelek", "Közös költség tételek", false);
    cbxKktg = box("cbxKktg", "Közös költség", true);
}

// The search box, the grid of units with its note and the unit window.
void TfrmAlbetetek::buildGrid()
{
    txtKeres = MakeEdit(this, "txtKeres");
    suiDBMemo1 = new QPlainTextEdit(this);
    suiDBMemo1->setObjectName(QStringLiteral("suiDBMemo1"));
    suiDBMemo1->setMaximumHeight(60);
    // The filter saves the note when the memo loses focus.
    suiDBMemo1->installEventFilter(this);

    m_model = new UnitListModel(this);
    dbgAlbetet = new QTableView(this);
    dbgAlbetet->setObjectName(QStringLiteral("dbgAlbetet"));
    dbgAlbetet->setModel(m_model);
    m_delegate = new UnitGridDelegate(dbgAlbetet);
    dbgAlbetet->setItemDelegate(m_delegate);
    dbgAlbetet->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgAlbetet->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is read-only; Return and Enter open the unit dialog through the event filter
    // instead.
    dbgAlbetet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgAlbetet->verticalHeader()->hide();
    dbgAlbetet->horizontalHeader()->setSectionsClickable(true);
    dbgAlbetet->horizontalHeader()->setHighlightSections(false);
    // The filter turns Insert into a new unit and Return or Enter into a change of the current
    // unit.
    dbgAlbetet->installEventFilter(this);

    frmAlbetetAdatok = new TfrmAlbetetAdatok(m_context, this);
}

// Buttons, boxes and search over the grid and the note.
void TfrmAlbetetek::layOut()
{
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnUjAlbetet, btnModAlbetet, btnAlbetetTulajok, suiButton1, btnAlbetetList, btnTetelTorol})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton *b : {btnKeresOK, btnKeresCancel, btnClose})
        buttons->addWidget(b);
    auto *boxes = new QHBoxLayout;
    for (QCheckBox *b : {cbxCim, cbxTulajdonos, cbxMeghatalmazott, cbxFizmod, cbxTulajdonsagok, cbxKktgTetelek, cbxKktg})
        boxes->addWidget(b);
    boxes->addStretch();
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Keresés:"), this));
    search->addWidget(txtKeres);
    search->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(boxes);
    layout->addLayout(search);
    layout->addWidget(dbgAlbetet, 1);
    layout->addWidget(new QLabel(QStringLiteral("Megjegyzés:"), this));
    layout->addWidget(suiDBMemo1);
    FitWindow(this, QSize(900, 560));
}

// The buttons, the search and the grid.
void TfrmAlbetetek::connectControls()
{
    connect(btnUjAlbetet, &QPushButton::clicked, this, &TfrmAlbetetek::btnUjAlbetetClick);
    connect(btnModAlbetet, &QPushButton::clicked, this, &TfrmAlbetetek::btnModAlbetetClick);
    connect(btnAlbetetTulajok, &QPushButton::clicked, this, &TfrmAlbetetek::btnAlbetetTulajokClick);
    connect(suiButton1, &QPushButton::clicked, this, &TfrmAlbetetek::suiButton1Click);
    connect(btnAlbetetList, &QPushButton::clicked, this, &TfrmAlbetetek::btnAlbetetListClick);
    connect(btnTetelTorol, &QPushButton::clicked, this, &TfrmAlbetetek::btnTetelTorolClick);
    connect(btnKeresOK, &QPushButton::clicked, this, &TfrmAlbetetek::btnKeresOKClick);
    connect(btnKeresCancel, &QPushButton::clicked, this, [this] { done(kResultCancel); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // The column lambda is evaluated on each search, so the type-ahead follows the current sort
    // field; after each jump the memo is refreshed for the row found.
    AttachTypeAhead(txtKeres, dbgAlbetet, [this] { return m_model->columnOf(list().fieldIndex(m_sortField)); },
                    Qt::CaseInsensitive, [this] { showNote(); });
    connect(dbgAlbetet->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmAlbetetek::dbgAlbetetTitleClick);
    // Any change of the current row, by keyboard, mouse or code, shows that row's note.
    connect(dbgAlbetet->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showNote(); });
}

TfrmAlbetetek::~TfrmAlbetetek()
{
    // Quiet, so errors raised while the window is destroyed are not shown; if a hide already ran
    // leave, this call does nothing.
    leave(true);
}

const UnitList &TfrmAlbetetek::list() const
{
    return m_model->list();
}

int TfrmAlbetetek::currentRow() const
{
    const int row = dbgAlbetet->currentIndex().row();
    // Gives -1 when there is no current index or when it points past the model's rows.
    return row >= 0 && row < m_model->rowCount() ? row : -1;
}

qint64 TfrmAlbetetek::currentId() const
{
    const int row = currentRow();
    return row < 0 ? -1 : list().rows.at(row).id;
}

void TfrmAlbetetek::selectRow(int row)
{
    // A row outside the model, such as -1 for a unit that is not in the list, leaves the selection
    // as it is, but the memo is still refreshed.
    if (row >= 0 && row < m_model->rowCount())
        dbgAlbetet->selectRow(row);
    showNote();
}

void TfrmAlbetetek::selectUnit(qint64 id)
{
    selectRow(list().rowOf(id));
}

void TfrmAlbetetek::loadList()
{
    UnitList units = LoadUnitList(m_context.estate(), Now());
    // Once a column title has been clicked, the fresh list is sorted again by the sort field with
    // the previous sort field as the second key.
    if (m_sorted)
        units.sortBy(units.fieldIndex(m_sortField), units.fieldIndex(m_previousSortField));
    m_model->setList(units);
    // The sorted column is drawn bold; -1 marks none while the list is unsorted.
    m_model->setBoldColumn(m_sorted ? m_model->columnOf(list().fieldIndex(m_sortField)) : -1);
    // Widths and visibility are reapplied because the model now holds a new list.
    applyColumns();
}

void TfrmAlbetetek::reloadKeepingRow()
{
    // The row is taken before the reload and clamped after it: with row 5 of 6 and one unit
    // deleted, 5 rows remain and min(5, 4) selects row 4. An empty list gives -1, which selects
    // nothing and clears the memo.
    const int row = currentRow();
    RunGuarded([&] {
        loadList();
    });
    selectRow(std::min(row, m_model->rowCount() - 1));
    setButtons();
}

void TfrmAlbetetek::RefreshData()
{
    // A window that is not shown has no list to keep, so nothing is reloaded.
    if (!m_shown)
        return;
    // Saved first, so text typed into the memo is not lost when the reload replaces the list.
    saveNote();
    reloadKeepingRow();
}

void TfrmAlbetetek::applyColumns()
{
    const UnitList &units = list();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        bool visible = true;
        // Each column is looked up through its list field; columns whose group is not among these
        // cases stay visible.
        switch (units.fields.at(m_model->fieldOf(c)).group) {
        case UnitColumnGroup::Address: visible = cbxCim->isChecked(); break;
        case UnitColumnGroup::Owners: visible = cbxTulajdonos->isChecked(); break;
        case UnitColumnGroup::Proxy: visible = cbxMeghatalmazott->isChecked(); break;
        case UnitColumnGroup::Payment: visible = cbxFizmod->isChecked(); break;
        case UnitColumnGroup::Ratios: visible = cbxTulajdonsagok->isChecked(); break;
        case UnitColumnGroup::Items: visible = cbxKktgTetelek->isChecked(); break;
        case UnitColumnGroup::Sum: visible = cbxKktg->isChecked(); break;
        default: break;
        }
        // The column is unhidden while its width is set from the list, and hidden again afterwards
        // when its group is switched off.
        dbgAlbetet->setColumnHidden(c, false);
        dbgAlbetet->setColumnWidth(c, units.columnWidth(m_model->fieldOf(c)));
        dbgAlbetet->setColumnHidden(c, !visible);
    }
    dbgAlbetet->viewport()->update();
}

void TfrmAlbetetek::FitWidth()
{
    FitWindowToGrid(this, dbgAlbetet, 900);
}

void TfrmAlbetetek::setButtons()
{
    // With no rows the grid itself and every button that needs a current unit, the picker's OK
    // among them, are disabled.
    const bool any = m_model->rowCount() > 0;
    for (QWidget *w : std::initializer_list<QWidget *>{btnAlbetetList, btnAlbetetTulajok, btnModAlbetet, btnTetelTorol, suiButton1,
                                                       btnKeresOK, dbgAlbetet})
        w->setEnabled(any);
}

void TfrmAlbetetek::showNote()
{
    const int row = currentRow();
    // Records which unit the memo belongs to, so saveNote writes to that unit even after the
    // current row has moved.
    m_noteUnit = row < 0 ? -1 : list().rows.at(row).id;
    suiDBMemo1->setPlainText(row < 0 ? QString() : list().text(row, QStringLiteral("albetet_megjegyzes")));
}

void TfrmAlbetetek::saveNote()
{
    // Nothing is saved when the recorded unit is no longer in the list, for example after a reload
    // without it.
    const int row = list().rowOf(m_noteUnit);
    if (row < 0)
        return;
    const QString note = suiDBMemo1->toPlainText();
    const int field = list().fieldIndex(QStringLiteral("albetet_megjegyzes"));
    // An unchanged note causes no database write.
    if (list().rows.at(row).texts.at(field) == note)
        return;
    RunGuarded([&] {
        units::SaveUnitNote(m_context.estate(), m_noteUnit, note);
        // The model's copy is updated as well, so the next comparison finds no change and does not
        // write the same note again.
        for (UnitListRow &unitRow : m_model->list().rows)
            if (unitRow.id == m_noteUnit)
                unitRow.texts[field] = note;
    });
}

void TfrmAlbetetek::refreshUnitsDataset()
{
    RunGuarded([&] {
        m_context.datasets().refresh(kUnitsDataset);
    });
}

void TfrmAlbetetek::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as restoring a minimised window, and repeated shows while already
    // shown do not reset the window.
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    {
        // Blocked, so clearing the search box does not start a type-ahead jump.
        const QSignalBlocker blocker(txtKeres);
        txtKeres->clear();
    }
    m_sortField = kNameField;
    m_previousSortField.clear();
    m_sorted = false;
    RunGuarded([&] {
        loadList();
    });
    selectRow(0);
    RunGuarded([&] {
        m_context.datasets().OpenTables(kUnitsDataset);
        // Set only after OpenTables has returned, so leave closes only a use that was actually
        // taken.
        m_holdsUnits = true;
    });
    // A caller that wants a picker makes OK visible before showing the window; then Mégse takes
    // the place of Bezár.
    const bool picker = !btnKeresOK->isHidden();
    btnKeresCancel->setVisible(picker);
    btnClose->setVisible(!picker);
    setButtons();
    FitWidth();
}

void TfrmAlbetetek::hideEvent(QHideEvent *event)
{
    // Only a programmatic hide, not minimising, ends the shown state.
    if (!event->spontaneous())
        leave(false);
    QDialog::hideEvent(event);
}

void TfrmAlbetetek::leave(bool quiet)
{
    // Guards against running twice, for example on a hide followed by the destructor, and against
    // a context without a data module.
    if (!m_shown || !m_context.hasDataModule())
        return;
    // Cleared first, so a second call does nothing and the next show initialises the window again.
    m_shown = false;
    try {
        saveNote();
        UpdateCommonHazakWithCurrentEstate(m_context.estate(), m_context.common(),
                                           m_context.estateValues().id);
    } catch (const std::exception &e) {
        // The database errors of the note save and the hazak update are reported only when not
        // quiet; the dataset use and the tag are handled below in either case.
        if (!quiet)
            ShowError(QString::fromUtf8(e.what()));
    }
    if (m_holdsUnits) {
        m_context.datasets().CloseTables(kUnitsDataset);
        m_holdsUnits = false;
    }
    SetFormTag(this, FormTag(this) - 1);
}

bool TfrmAlbetetek::eventFilter(QObject *watched, QEvent *event)
{
    // Saves the note but lets the focus-out event go on to the memo.
    if (watched == suiDBMemo1 && event->type() == QEvent::FocusOut)
        saveNote();
    if (watched == dbgAlbetet && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Insert) {
            btnUjAlbetetClick();
            // Consumed, so the grid does not handle the key itself.
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnModAlbetetClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int TfrmAlbetetek::execSavingUnit(qint64 *id)
{
    // The save callback writes the saved unit's id through the pointer, so the caller can select
    // that unit after the reload.
    return ExecSaving(*frmAlbetetAdatok, [&](int) {
        *id = units::SaveUnit(m_context.estate(), frmAlbetetAdatok->unit(), frmAlbetetAdatok->ratioValues());
        return true;
    });
}

void TfrmAlbetetek::btnUjAlbetetClick()
{
    // Each pass offers a blank unit filled with the estate's address. "Save and next" starts
    // another pass, a plain save ends the loop, and any other result ends it without reloading.
    for (;;) {
        // The unit dialog gets tag 1 for a new unit and 0 in btnModAlbetetClick for an existing
        // one.
        SetFormTag(frmAlbetetAdatok, 1);
        UnitData blank;
        blank.zip = m_context.estateValues().zip;
        blank.city = m_context.estateValues().city;
        blank.address = m_context.estateValues().address;
        frmAlbetetAdatok->setUnit(blank);
        frmAlbetetAdatok->btnOKNext->setEnabled(true);
        qint64 id = -1;
        const int result = execSavingUnit(&id);
        if (result != TfrmAlbetetAdatok::kResultSave && result != TfrmAlbetetAdatok::kResultSaveNext)
            break;
        reloadKeepingRow();
        selectUnit(id);
        if (result != TfrmAlbetetAdatok::kResultSaveNext)
            break;
    }
    // The shared dataset is refreshed even when the first dialog was cancelled.
    refreshUnitsDataset();
    setButtons();
}

void TfrmAlbetetek::btnModAlbetetClick()
{
    // Without a current row the loop does not run and only the refresh below happens.
    for (int row = currentRow(); row >= 0;) {
        const UnitListRow &current = list().rows.at(row);
        UnitData unit;
        unit.id = current.id;
        unit.name = list().text(row, QStringLiteral("albetet_nev"));
        unit.zip = list().text(row, QStringLiteral("albetet_irsz"));
        unit.city = list().text(row, QStringLiteral("albetet_varos"));
        unit.address = list().text(row, QStringLiteral("albetet_cim"));
        unit.parcel = list().text(row, QStringLiteral("albetet_hrsz"));
        unit.note = list().text(row, QStringLiteral("albetet_megjegyzes"));
        SetFormTag(frmAlbetetAdatok, 0);
        frmAlbetetAdatok->setUnit(unit);
        // "Next" is offered only when a row follows: with 10 rows it is disabled on row 9.
        frmAlbetetAdatok->btnOKNext->setEnabled(row < m_model->rowCount() - 1);
        qint64 id = unit.id;
        const int result = execSavingUnit(&id);
        if (result != TfrmAlbetetAdatok::kResultSave && result != TfrmAlbetetAdatok::kResultSaveNext)
            break;
        reloadKeepingRow();
        selectUnit(id);
        if (result != TfrmAlbetetAdatok::kResultSaveNext)
            break;
        // The saved unit's position may have changed in the reload, so the next unit is the row
        // after its new position; -1 from a unit that was not found gives 0, which also ends the
        // loop.
        row = currentRow() + 1;
        if (row <= 0 || row >= m_model->rowCount())
            break;
        selectRow(row);
    }
    refreshUnitsDataset();
    setButtons();
}

void TfrmAlbetetek::btnTetelTorolClick()
{
    const qint64 id = currentId();
    if (id < 0)
        return;
    bool blocked = false;
    RunGuarded([&] {
        // Units with current owners on today's date cannot be deleted; the warning lists those
        // owners.
        const QStringList owners = units::DeletionBlockers(m_context.estate(), id, Now().date());
        if (!owners.isEmpty()) {
            ShowWarning(units::DeletionBlockedMessage(owners));
            blocked = true;
            return;
        }
        if (AskYesNo(units::kDeleteQuestion)) {
            units::SoftDeleteUnit(m_context.estate(), id, Now());
            reloadKeepingRow();
        }
    });
    // A blocked deletion skips the refresh; a declined question still refreshes below.
    if (blocked)
        return;
    refreshUnitsDataset();
    setButtons();
}

void TfrmAlbetetek::btnAlbetetListClick()
{
    QList<TsGridColProp> columns;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (dbgAlbetet->isColumnHidden(c))
            continue;
        const UnitListField &field = list().fields.at(m_model->fieldOf(c));
        // Only visible columns go to the list, in grid order, with the pixel width divided by 6: a
        // 120-pixel column gives 20.
        columns << TextColumn(field.name, field.caption, dbgAlbetet->columnWidth(c) / 6);
    }
    // The list window is created once and reused by later listings.
    if (!m_browse)
        m_browse = new TfrmBrowse(m_context, this);
    m_browse->Utils->SetupBrowse(columns);
    for (const UnitListRow &unit : list().rows) {
        const int row = m_browse->Utils->mtTemp.Append();
        for (const TsGridColProp &p : columns)
            m_browse->Utils->mtTemp.SetValue(row, p.FieldName, unit.texts.at(list().fieldIndex(p.FieldName)));
    }
    m_browse->ShowTitledList(QStringLiteral("Albetétek"));
}

void TfrmAlbetetek::openUnitWindow(const QString &className)
{
    const qint64 id = currentId();
    if (id < 0)
        return;
    // An open window of that class is reused; otherwise one is created with this window as parent,
    // and if neither works nothing opens.
    QWidget *form = TfrmMain::FindForm(FormRegistry::ComponentName(className));
    if (!form)
        form = FormRegistry::Create(className, this);
    if (!form)
        return;
    form->setProperty(kUnitIdProperty, id);
    ShowModal(form);
}

void TfrmAlbetetek::btnAlbetetTulajokClick()
{
    openUnitWindow(QStringLiteral("TfrmAlbetetTulaj"));
    // Reloaded so the owner columns show what was changed in the owners window, then refitted to
    // the new widths.
    reloadKeepingRow();
    FitWidth();
}

void TfrmAlbetetek::suiButton1Click()
{
    openUnitWindow(QStringLiteral("TfrmAlbetetMeghatalmazott"));
    reloadKeepingRow();
}

void TfrmAlbetetek::btnKeresOKClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // Reports the current unit's id and name before ending the picker with kResultOK.
    emit unitPicked(PickedUnit{list().rows.at(row).id, list().text(row, QStringLiteral("albetet_nev"))});
    done(kResultOK);
}

void TfrmAlbetetek::dbgAlbetetTitleClick(int column)
{
    const int field = m_model->fieldOf(column);
    // A column with no list field behind it does not sort.
    if (field < 0)
        return;
    const qint64 id = currentId();
    // The old sort field becomes the second key; clicking the same title twice makes both keys the
    // same field.
    m_previousSortField = m_sortField;
    m_sortField = list().fields.at(field).name;
    m_sorted = true;
    m_model->sortBy(field, list().fieldIndex(m_previousSortField));
    m_model->setBoldColumn(column);
    applyColumns();
    {
        const QSignalBlocker blocker(txtKeres);
        txtKeres->clear();
    }
    // The unit that was current before sorting is selected again at its new row.
    selectUnit(id);
}

