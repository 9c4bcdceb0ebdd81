/*
 * Manages the list of condominiums. refresh loads the shared "tblHazak" dataset into a
 * QStandardItemModel shown in dbgHazak, with the columns described by Columns(). Each row's id and
 * database name are stored on its first cell, and the selection helpers read them from there.
 * Checkboxes hide or show groups of columns through applyColumns. Creating and editing go through
 * TfrmHazAdatok and ExecSaving, deleting needs confirmation, "Listázás" copies the visible columns
 * into a TfrmBrowse, and export and import open forms from FormRegistry. Data-changing actions end
 * in refresh, which reselects by id. The table is closed on a non-spontaneous hide and in the
 * destructor while this window holds it.
 */
#include "core/ui/frmHazak.h"

#include "core/platform/Clock.h"
#include "core/db/DataModule.h"
#include "core/estate/EstateManagement.h"
#include "core/lists/ListTable.h"
#include "core/platform/MessageBoxes.h"
#include "core/platform/ProgramEnd.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/MainMenu.h"
#include "core/ui/SavingDialog.h"
#include "core/ui/ShadingDelegate.h"
#include "core/ui/WindowParts.h"
#include "core/ui/WindowRun.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "core/ui/frmHazAdatok.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QScreen>
#include <QShowEvent>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {

// The order must match Columns(): columnVisible takes a grid column index, so cHrsz (5) must be
// the "haz_hrsz" entry.
enum Column { cNev, cIrsz, cVaros, cCim, cAdoszam, cHrsz, cAlbetet, cAlapterulet, cUzem, cPenztar };

} // namespace

const QList<TfrmHazak::GridColumn> &TfrmHazak::Columns()
{
    // Each entry holds the dataset field, the header, the width, whether the cells are centred,
    // and a unit appended to non-empty values.
    static const QList<GridColumn> columns = {
        {"haz_nev", "Név", 183, false, ""},
        {"haz_irsz", "Irsz", 56, false, ""},
        {"haz_varos", "Város", 115, false, ""},
        {"haz_cim", "Cím", 208, false, ""},
        {"haz_adoszam", "Adószám", 98, false, ""},
        {"haz_hrsz", "Hrsz.", 217, false, ""},
        {"haz_ossz_albetet", "Albetétek száma", 120, true, ""},
        {"haz_ossz_m2", "Alapterület", 90, true, "m2"},
        {"haz_uz_egyenleg", "Üzemeltetési szla. egyenleg", 180, true, "Ft"},
        {"haz_pt_egyenleg", "Pénztár egyenleg", 125, true, "Ft"},
    };
    return columns;
}

TfrmHazak::TfrmHazak(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmHazak"));
    setWindowTitle(QStringLiteral("Társasházak kezelése"));
    // The window deletes itself when closed, and FindForm in the main window skips such windows
    // once they are hidden.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(910);

    btnKeresOK = MakeButton(this, "btnKeresOK", "OK");
    btnKeresOK->setDefault(true);
    btnKeresCancel = MakeButton(this, "btnKeresCancel", "Mégse");
    btnNew = MakeButton(this, "btnNew", "Új ház");
    btnEdit = MakeButton(this, "btnEdit", "Módosítás");
    btnPrint = MakeButton(this, "btnPrint", "Listázás");
    btnExport = MakeButton(this, "btnExport", "Export");
    btnImport = MakeButton(this, "btnImport", "Import");
    btnTetelTorol = MakeButton(this, "btnTetelTorol", "Törlés");

    // Every box re-runs applyColumns when toggled, and the two balance boxes start unchecked, so
    // their columns start hidden.
    auto box = [this](const char *name, const char *caption, bool checked) {
        auto *b = new QCheckBox(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(checked);
        connect(b, &QCheckBox::toggled, this, &TfrmHazak::applyColumns);
        return b;
    };
    cbxCim = box("cbxCim", "Cím adatok", true);
    cbxAdoszam = box("cbxAdoszam", "Adószám", true);
    cbxHrsz = box("cbxHrsz", "Helyrajzi szám", true);
    cbxAlbetet = box("cbxAlbetet", "Albetétek száma", true);
    cbxAlapterulet = box("cbxAlapterulet", "Alapterület", true);
    cbxUzemeltetesi = box("cbxUzemeltetesi", "Üzemeltetési szla.", false);
    cbxPenztar = box("cbxPenztar", "Pénztár", false);

    rows = new QStandardItemModel(this);
    dbgHazak = MakeRowGrid(this, "dbgHazak", rows);
    dbgHazak->setItemDelegate(new ShadingDelegate(GridShading::kListStep, dbgHazak));

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnKeresOK, btnKeresCancel, btnNew, btnEdit, btnPrint, btnExport, btnImport, btnTetelTorol})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *boxes = new QHBoxLayout;
    for (QCheckBox *b : {cbxCim, cbxAdoszam, cbxHrsz, cbxAlbetet, cbxAlapterulet, cbxUzemeltetesi, cbxPenztar})
        boxes->addWidget(b);
    boxes->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(boxes);
    layout->addWidget(dbgHazak);
    FitWindow(this, QSize(910, 520));

    connect(btnKeresOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnKeresCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNew, &QPushButton::clicked, this, &TfrmHazak::btnNewClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmHazak::btnEditClick);
    connect(btnTetelTorol, &QPushButton::clicked, this, &TfrmHazak::btnTetelTorolClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmHazak::btnPrintClick);
    connect(btnExport, &QPushButton::clicked, this, &TfrmHazak::btnExportClick);
    connect(btnImport, &QPushButton::clicked, this, &TfrmHazak::btnImportClick);
    // The window starts in management mode: OK and Import are hidden and the cancel button reads
    // "Bezár".
    SetSelectionMode(false);
}

TfrmHazak::~TfrmHazak()
{
    // The table is closed only if this window opened it and the data module still exists.
    if (m_tableOpen && m_context.hasDataModule())
        m_context.datasets().CloseTables(QStringLiteral("tblHazak"));
}

void TfrmHazak::SetSelectionMode(bool selection)
{
    m_selection = selection;
    btnKeresOK->setVisible(selection);
    btnKeresCancel->setText(selection ? QStringLiteral("Mégse") : QStringLiteral("Bezár"));
    btnImport->setVisible(selection);
}

bool TfrmHazak::columnVisible(int column) const
{
    switch (column) {
    // The address box governs three columns: zip, city and address. The name column falls to the
    // default and is always shown.
    case cIrsz:
    case cVaros:
    case cCim: return cbxCim->isChecked();
    case cAdoszam: return cbxAdoszam->isChecked();
    case cHrsz: return cbxHrsz->isChecked();
    case cAlbetet: return cbxAlbetet->isChecked();
    case cAlapterulet: return cbxAlapterulet->isChecked();
    case cUzem: return cbxUzemeltetesi->isChecked();
    case cPenztar: return cbxPenztar->isChecked();
    default: return true;
    }
}

void TfrmHazak::refresh(qint64 select)
{
    // A negative value means "keep the current row", so its id is taken before the rows are
    // cleared.
    if (select < 0)
        select = selectedId();
    SharedDatasets &datasets = m_context.datasets();
    datasets.refreshHeld(QStringLiteral("tblHazak"), m_tableOpen);
    const QSqlQueryModel *model = datasets.dataset(QStringLiteral("tblHazak")).model.get();
    // clear() also drops the header labels, which is why the titles are set again after it.
    rows->clear();
    QStringList titles;
    for (const GridColumn &c : Columns())
        titles << QString::fromUtf8(c.title);
    rows->setHorizontalHeaderLabels(titles);
    for (int r = 0; r < model->rowCount(); ++r) {
        const QSqlRecord record = model->record(r);
        QList<QStandardItem *> cells;
        for (const GridColumn &c : Columns()) {
            const QVariant value = record.value(QString::fromLatin1(c.field));
            QString text = value.toString();
            // Example: 1250 in haz_ossz_m2 becomes "1250 m2". An empty value stays empty, and a
            // unit of "" adds nothing.
            if (!text.isEmpty() && *c.unit)
                text += ' ' + QString::fromLatin1(c.unit);
            auto *item = new QStandardItem(text);
            if (c.centred)
                item->setTextAlignment(Qt::AlignCenter);
            cells << item;
        }
        // selectedId, selectedSection and selectId read these two roles from the first column
        // only.
        cells.first()->setData(record.value(QStringLiteral("haz_id")), Qt::UserRole);
        cells.first()->setData(record.value(QStringLiteral("haz_section_nev")), Qt::UserRole + 1);
        rows->appendRow(cells);
    }
    applyColumns();
    selectId(select);
    // If the wanted id is gone, for example after a delete, the first row is selected instead.
    if (dbgHazak->currentIndex().row() < 0 && rows->rowCount() > 0)
        dbgHazak->selectRow(0);
    const bool any = rows->rowCount() > 0;
    // With no rows, the actions that need a selected row are disabled.
    for (QPushButton *b : {btnEdit, btnExport, btnKeresOK, btnTetelTorol})
        b->setEnabled(any);
}

void TfrmHazak::applyColumns()
{
    QList<int> widths;
    for (int c = 0; c < Columns().size(); ++c) {
        dbgHazak->setColumnHidden(c, !columnVisible(c));
        widths << Columns()[c].width;
    }
    SetColumnWidths(dbgHazak, widths);
    // Widths are reapplied on every toggle before the window is fitted to the grid.
    FitWindowToGrid(this, dbgHazak, 910);
}

qint64 TfrmHazak::selectedId() const
{
    const int row = dbgHazak->currentIndex().row();
    // When there is no current row the result is -1; otherwise it is the id stored on that row's
    // first cell.
    return row < 0 ? -1 : rows->item(row, 0)->data(Qt::UserRole).toLongLong();
}

QString TfrmHazak::selectedSection() const
{
    const int row = dbgHazak->currentIndex().row();
    return row < 0 ? QString() : rows->item(row, 0)->data(Qt::UserRole + 1).toString();
}

void TfrmHazak::selectId(qint64 id)
{
    for (int r = 0; r < rows->rowCount(); ++r) {
        if (rows->item(r, 0)->data(Qt::UserRole).toLongLong() == id) {
            dbgHazak->selectRow(r);
            return;
        }
    }
}

void TfrmHazak::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring the window from minimised keeps what it shows; only opening it reloads.
    if (event->spontaneous())
        return;
    RunGuarded([&] { refresh(); });
}

void TfrmHazak::hideEvent(QHideEvent *event)
{
    // Only a non-spontaneous hide closes the table, so minimising keeps it, as showEvent does not
    // reload on restore.
    if (!event->spontaneous() && m_tableOpen && m_context.hasDataModule()) {
        m_context.datasets().CloseTables(QStringLiteral("tblHazak"));
        m_tableOpen = false;
    }
    QDialog::hideEvent(event);
}

void TfrmHazak::btnNewClick()
{
    try {
        // If the server character set check fails, the dialog is not opened.
        if (!ShowVerdict(CheckServerCharacterSet(m_context.common())))
            return;
        TfrmHazAdatok dialog(this);
        // A database the server would not make is told and the dialog closes, as its name
        // does not come from what was typed.
        std::optional<qint64> id;
        // The saving callback always returns true, so the dialog closes even when CreateEstate
        // gives no id. In that case refresh(-1) keeps the previous row selected.
        if (ExecSaving(dialog, [&](int) {
                id = CreateEstate(m_context.dataModule(), dialog.data());
                if (!id)
                    ShowError(kEstateNotCreatedText);
                return true;
            })
            != QDialog::Accepted)
            return;
        refresh(id.value_or(-1));
    } catch (const ProgramEnd &end) {
        ShowNotices(end.notices);
        QApplication::exit(0);
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
        refresh();
    }
}

void TfrmHazak::btnEditClick()
{
    const qint64 id = selectedId();
    if (id < 0)
        return;
    RunGuarded([&] {
        TfrmHazAdatok dialog(this);
        // The dialog is filled from the stored row. UpdateEstate also receives the open
        // condominium's values and windows, so they follow the edit.
        dialog.setData(LoadEstate(m_context.common(), id));
        // The open condominium's values follow its edited row.
        TdmPartner &dm = m_context.dataModule();
        if (ExecSaving(dialog, [&](int) {
                UpdateEstate(m_context.common(), id, dialog.data(), dm.currentEstate, dm.estateWindows);
                return true;
            })
            != QDialog::Accepted)
            return;
        refresh(id);
    });
}

void TfrmHazak::btnTetelTorolClick()
{
    const qint64 id = selectedId();
    // Nothing happens when no row is selected or the user answers no.
    if (id < 0 || !AskYesNo(DeleteEstateQuestion(m_context.estateValues(), id)))
        return;
    try {
        DeleteEstate(m_context.dataModule(), id);
    } catch (const ProgramEnd &end) {
        ShowNotices(end.notices);
        QApplication::exit(0);
        return;
    } catch (const std::exception &e) {
        // After an error the list is still refreshed below, so it shows what the database now
        // holds.
        ShowError(QString::fromUtf8(e.what()));
    }
    refresh();
}

void TfrmHazak::btnPrintClick()
{
    QList<int> visible;
    for (int c = 0; c < Columns().size(); ++c)
        if (columnVisible(c))
            visible << c;
    if (visible.size() >= 22) {
        ShowError(QStringLiteral("Internal error 710)"));
        return;
    }
    QList<TsGridColProp> columns;
    for (int c : visible) {
        TsGridColProp p;
        p.FieldName = QString::fromLatin1(Columns()[c].field);
        p.Kind = QStringLiteral("C");
        p.Caption = QString::fromUtf8(Columns()[c].title);
        // Example: the 183-wide name column becomes 30 in the list after integer division.
        p.Width = Columns()[c].width / 6;
        columns << p;
    }
    // A window of this one's own: it stays usable while this window is modal.
    auto *list = new TfrmBrowse(m_context, this);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->Utils->SetupBrowse(columns);
    for (int r = 0; r < rows->rowCount(); ++r) {
        // Each grid row is copied as displayed text, units included, but only for the visible
        // columns, in their order.
        const int row = list->Utils->mtTemp.Append();
        for (int i = 0; i < visible.size(); ++i)
            list->Utils->mtTemp.SetValue(row, i, rows->item(r, visible[i])->text());
    }
    // The list is about all condominiums, not the open one: no condominium heading.
    list->Utils->PrintEstateHeader = false;
    list->ShowTitledList(QStringLiteral("Társasházak"));
    // lastList returns this pointer.
    m_list = list;
}

void TfrmHazak::btnExportClick()
{
    QWidget *form = FormRegistry::Create(QStringLiteral("TfrmReszlegesExport"), this);
    if (!form)
        return;
    // SetFrameCaption is called only when the created form offers a method with that exact
    // signature.
    if (form->metaObject()->indexOfMethod("SetFrameCaption(QString)") >= 0)
        QMetaObject::invokeMethod(form, "SetFrameCaption", Q_ARG(QString, QStringLiteral("Adatbázis Export")));
    ShowModal(form);
    // The form is deleted as soon as its modal run returns.
    delete form;
}

void TfrmHazak::btnImportClick()
{
    QWidget *form = FormRegistry::Create(QStringLiteral("TfrmDatabaseImport"), this);
    if (!form)
        return;
    const WindowRun run(this); // the wait after the load lets the window system work
    // The overwrite option is shown only when the form has a child named cbxOverwrite.
    if (auto *overwrite = form->findChild<QWidget *>(QStringLiteral("cbxOverwrite")))
        overwrite->show();
    // The grid stays disabled while the import form is open and is enabled again afterwards.
    dbgHazak->setEnabled(false);
    const int result = ShowModal(form);
    delete form;
    if (result == QDialog::Accepted) {
        // The reload after an accepted import waits one second first.
        Pause(1000);
        try {
            // The load closed the common database and with it this window's list: refresh opens it again.
            refresh();
        } catch (const std::exception &e) {
            // A failure here is only shown. The refresh at the end runs again without a handler,
            // so a second failure propagates to the caller.
            ShowPlainMessage(QString::fromUtf8(e.what()));
        }
    }
    dbgHazak->setEnabled(true);
    refresh();
}
