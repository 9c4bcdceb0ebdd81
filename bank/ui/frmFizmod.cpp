/*
 * Keeps the list of payment methods in a two-tab dialog: the first tab edits one record in a Kód
 * and a Megnevezés box with action and navigation buttons, and the second shows every row in a
 * grid. m_methods is the loaded list, m_row is the index of the record in the boxes, and rows is
 * the grid model rebuilt from m_methods on each reload. Add and Edit switch into edit mode. OK
 * writes through AddPaymentMethod or UpdatePaymentMethod and reloads with the saved id selected.
 * Cancel leaves edit mode and puts the stored record back into the boxes. Opening the window
 * reloads the list and leaves edit mode.
 */
#include "bank/ui/frmFizmod.h"

#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/WindowParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmFizmod::TfrmFizmod(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmFizmod"));
    setWindowTitle(QStringLiteral("Fizetési módok"));
    // Closing the dialog destroys it, so a holder of the pointer must not use it after close.
    setAttribute(Qt::WA_DeleteOnClose);

    pages = new QTabWidget(this);
    auto *data = new QWidget(pages);
    suiDBEdit1 = MakeEdit(data, "suiDBEdit1");
    SetMaxCharacters(suiDBEdit1, 3);
    suiDBEdit2 = MakeEdit(data, "suiDBEdit2");
    SetMaxCharacters(suiDBEdit2, 30);
    btnAdd = MakeButton(this, "btnAdd", "Új felvitel");
    btnEdit = MakeButton(this, "btnEdit", "Módosítás");
    btnOK = MakeButton(this, "btnOK", "Rögzít");
    btnCancel = MakeButton(this, "btnCancel", "Mégse");
    btnDel = MakeButton(this, "btnDel", "Törlés");
    btnClose = MakeButton(this, "btnClose", "Bezár");
    btnFirst = MakeButton(this, "btnFirst", "|<");
    btnPrior = MakeButton(this, "btnPrior", "<");
    btnNext = MakeButton(this, "btnNext", ">");
    btnLast = MakeButton(this, "btnLast", ">|");
    btnRefresh = MakeButton(this, "btnRefresh", "↻");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Kód:"), suiDBEdit1);
    form->addRow(QStringLiteral("Megnevezés:"), suiDBEdit2);
    auto *actions = new QHBoxLayout;
    for (QPushButton *b : {btnAdd, btnEdit, btnOK, btnCancel, btnDel, btnClose})
        actions->addWidget(b);
    auto *navigator = new QHBoxLayout;
    for (QPushButton *b : {btnFirst, btnPrior, btnNext, btnLast, btnRefresh})
        navigator->addWidget(b);
    navigator->addStretch();
    auto *dataLayout = new QVBoxLayout(data);
    dataLayout->addLayout(form);
    dataLayout->addLayout(actions);
    dataLayout->addLayout(navigator);
    pages->addTab(data, QStringLiteral("Adatok"));

    rows = new QStandardItemModel(this);
    suiDBGrid1 = new QTableView(pages);
    suiDBGrid1->setObjectName(QStringLiteral("suiDBGrid1"));
    suiDBGrid1->setModel(rows);
    // The grid takes no input; it only mirrors the current record through selectRow in moveTo, so
    // clicking it never moves m_row.
    suiDBGrid1->setEnabled(false);
    suiDBGrid1->verticalHeader()->hide();
    pages->addTab(suiDBGrid1, QStringLiteral("Keresés"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmFizmod::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmFizmod::btnEditClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmFizmod::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmFizmod::btnCancelClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmFizmod::btnDelClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // The navigation lambdas pass unchecked indices and rely on moveTo to clamp them: Prior on row
    // 0 stays on 0, and Last on an empty list passes -1, which moveTo treats as the empty case.
    connect(btnFirst, &QPushButton::clicked, this, [this] { moveTo(0); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { moveTo(m_row - 1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { moveTo(m_row + 1); });
    connect(btnLast, &QPushButton::clicked, this, [this] { moveTo(int(m_methods.size()) - 1); });
    // Refresh keeps the current record selected by its id; if that id is gone after the reload,
    // reload falls back to the first row.
    connect(btnRefresh, &QPushButton::clicked, this, [this] {
        reload(m_row >= 0 ? m_methods[m_row].id : -1);
    });
}

void TfrmFizmod::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring the window from minimised keeps what was typed; only opening it resets.
    if (event->spontaneous())
        return;
    reload(-1);
    SetEditMode(false);
    pages->setCurrentIndex(0);
}

// Reads the payment methods again, rebuilds the grid and moves to the row whose id equals select,
// or to the first row when no id matches; a failed read leaves an empty list, so the boxes end up
// cleared.
void TfrmFizmod::reload(qint64 select)
{
    if (!RunGuarded([&] {
        m_methods = LivePaymentMethods(m_context.estate());
    }))
        m_methods.clear();
    // clear() drops the header labels too, which is why they are set again on every reload.
    rows->clear();
    rows->setHorizontalHeaderLabels({QStringLiteral("Kód"), QStringLiteral("Megnevezés")});
    // With three methods and select equal to the third one's id, at ends as 2; with no matching id
    // it stays 0.
    int at = m_methods.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_methods.size(); ++i) {
        rows->appendRow({new QStandardItem(m_methods[i].code), new QStandardItem(m_methods[i].name)});
        if (m_methods[i].id == select)
            at = i;
    }
    moveTo(at);
}

void TfrmFizmod::moveTo(int row)
{
    // An empty list sets m_row to -1, which btnEditClick, btnDelClick and the Refresh lambda check
    // before indexing m_methods.
    if (m_methods.isEmpty()) {
        m_row = -1;
        suiDBEdit1->clear();
        suiDBEdit2->clear();
        return;
    }
    // The list is not empty here, so the clamp bounds are ordered; with three rows, 5 becomes 2
    // and -1 becomes 0.
    m_row = std::clamp(row, 0, int(m_methods.size()) - 1);
    suiDBEdit1->setText(m_methods[m_row].code);
    suiDBEdit2->setText(m_methods[m_row].name);
    suiDBGrid1->selectRow(m_row);
}

// While editing, every button that could change m_row or the list is off and the search tab is
// hidden, so OK writes to the same record that Edit started on; Close stays enabled in both modes.
void TfrmFizmod::SetEditMode(bool edit)
{
    m_edit = edit;
    for (QPushButton *b : {btnAdd, btnEdit, btnDel, btnFirst, btnPrior, btnNext, btnLast, btnRefresh})
        b->setEnabled(!edit);
    btnOK->setEnabled(edit);
    btnCancel->setEnabled(edit);
    suiDBEdit1->setReadOnly(!edit);
    suiDBEdit2->setReadOnly(!edit);
    pages->setTabVisible(1, !edit);
}

void TfrmFizmod::btnAddClick()
{
    // m_adding makes btnOKClick insert a new record instead of updating m_methods[m_row].
    m_adding = true;
    suiDBEdit1->clear();
    suiDBEdit2->clear();
    SetEditMode(true);
    suiDBEdit1->setFocus();
}

void TfrmFizmod::btnEditClick()
{
    // With no records there is nothing to edit.
    if (m_row < 0)
        return;
    m_adding = false;
    SetEditMode(true);
    suiDBEdit2->setFocus();
    suiDBEdit2->selectAll();
}

// If the write fails inside RunGuarded, the method returns while still in edit mode, so the typed
// values stay for another try. When not adding and m_row is -1, nothing is written, select stays
// -1, and the reload goes to the first row.
void TfrmFizmod::btnOKClick()
{
    const QSqlDatabase estate = m_context.estate();
    qint64 select = -1;
    if (!RunGuarded([&] {
        if (m_adding) {
            select = AddPaymentMethod(estate, suiDBEdit1->text(), suiDBEdit2->text());
        } else if (m_row >= 0) {
            // The record is copied, so m_methods keeps the old values if UpdatePaymentMethod
            // fails.
            PaymentMethod method = m_methods[m_row];
            method.code = suiDBEdit1->text();
            method.name = suiDBEdit2->text();
            UpdatePaymentMethod(estate, method);
            select = method.id;
        }
    }))
        return;
    m_adding = false;
    SetEditMode(false);
    reload(select);
}

void TfrmFizmod::btnCancelClick()
{
    m_adding = false;
    SetEditMode(false);
    // moveTo(m_row) writes the stored code and name over what was typed; after Add had cleared the
    // boxes, this brings back the record shown before.
    moveTo(m_row);
}

void TfrmFizmod::btnDelClick()
{
    // The question is asked only when there is a current record.
    if (m_row < 0 || !AskYesNo(QStringLiteral("Biztosan töröljem?")))
        return;
    RunGuarded([&] {
        DeletePaymentMethod(m_context.estate(), m_methods[m_row].id);
    });
    // The reload runs whether or not the delete succeeded, and it moves to the first row.
    reload(-1);
}
