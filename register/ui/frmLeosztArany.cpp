#include "register/ui/frmLeosztArany.h"

#include "core/db/DataModule.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/ShadingDelegate.h"
#include "register/AllocationRatios.h"
#include "register/ui/frmUjLeosztArany.h"
#include "core/ui/WindowParts.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kTable = QStringLiteral("tblKktgLeosztArany");
constexpr int kIdRole = Qt::UserRole;
constexpr int kNoteRole = Qt::UserRole + 1;

struct Column {
    const char *field;
    const char *caption;
    int width;
    bool centred;
};

const Column kColumns[] = {
    {"kktg_leoszt_arany_nev", "Megnevezés", 225, false},
    {"kktg_leoszt_arany_default", "Alapérték", 100, true},
    {"kktg_leoszt_arany_me", "Mértékegység", 100, false},
    {"kktg_leoszt_arany_default_ossz", "Összérték", 100, true},
    {"kktg_leoszt_arany_albetet", "Albetétenként", 102, false},
};

void ShowFailure(const std::exception &e)
{
    ShowError(QString::fromUtf8(e.what()));
}

} // namespace

TfrmLeosztArany::TfrmLeosztArany(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmLeosztArany"));
    setWindowTitle(QStringLiteral("Közös költség leosztási arányok"));
    setAttribute(Qt::WA_DeleteOnClose);

    rows = new QStandardItemModel(this);
    suiDBGrid1 = new QTableView(this);
    suiDBGrid1->setObjectName(QStringLiteral("suiDBGrid1"));
    suiDBGrid1->setModel(rows);
    suiDBGrid1->setItemDelegate(new ShadingDelegate(GridShading::kListStep, suiDBGrid1));
    suiDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    suiDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    suiDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    suiDBGrid1->verticalHeader()->hide();
    suiDBGrid1->installEventFilter(this);

    lblOsszesen = new QLabel(this);
    lblOsszesen->setObjectName(QStringLiteral("lblOsszesen"));
    suiDBMemo1 = new QPlainTextEdit(this);
    suiDBMemo1->setObjectName(QStringLiteral("suiDBMemo1"));
    suiDBMemo1->setMaximumHeight(70);
    suiDBMemo1->installEventFilter(this);

    btnUjTetel = MakeButton(this, "btnUjTetel", "Új tétel");
    btnModositas = MakeButton(this, "btnModositas", "Módosítás");
    btnTorles = MakeButton(this, "btnTorles", "Törlés");
    btnKilep = MakeButton(this, "btnKilep", "Kilép");
    frmUjLeosztArany = new TfrmUjLeosztArany(this);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnUjTetel, btnModositas, btnTorles})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnKilep);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(suiDBGrid1, 1);
    layout->addWidget(lblOsszesen);
    layout->addWidget(new QLabel(QStringLiteral("Megjegyzés:"), this));
    layout->addWidget(suiDBMemo1);
    FitWindow(this, QSize(680, 420));

    connect(btnUjTetel, &QPushButton::clicked, this, &TfrmLeosztArany::btnUjTetelClick);
    connect(btnModositas, &QPushButton::clicked, this, &TfrmLeosztArany::btnModositasClick);
    connect(btnTorles, &QPushButton::clicked, this, &TfrmLeosztArany::btnTorlesClick);
    connect(btnKilep, &QPushButton::clicked, this, &QWidget::close);
    connect(suiDBGrid1, &QTableView::doubleClicked, this, &TfrmLeosztArany::btnModositasClick);
}

TfrmLeosztArany::~TfrmLeosztArany()
{
    release();
}

void TfrmLeosztArany::release()
{
    if (m_holdsTable && dmPartner)
        dmPartner->CloseTables(kTable);
    m_holdsTable = false;
}

int TfrmLeosztArany::currentRow() const
{
    const int row = suiDBGrid1->currentIndex().row();
    return row >= 0 && row < rows->rowCount() ? row : -1;
}

qint64 TfrmLeosztArany::currentId() const
{
    const int row = currentRow();
    return row < 0 ? -1 : rows->item(row, 0)->data(kIdRole).toLongLong();
}

void TfrmLeosztArany::selectRow(int row)
{
    if (row >= 0 && row < rows->rowCount())
        suiDBGrid1->selectRow(row);
    showNote();
}

void TfrmLeosztArany::refresh(qint64 select)
{
    const int previousRow = currentRow();
    if (select < 0)
        select = currentId();
    RunGuarded([&] {
        dmPartner->datasets().refresh(kTable);
    });
    const QSqlQueryModel *model = dmPartner->datasets().dataset(kTable).model.get();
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
    selectRow(selectRowIndex);
    lblOsszesen->setText(QStringLiteral(" Összesen: %1 tétel").arg(rows->rowCount()));
    const bool any = rows->rowCount() > 0;
    btnModositas->setEnabled(any);
    btnTorles->setEnabled(any);
}

void TfrmLeosztArany::showNote()
{
    const int row = currentRow();
    m_noteRatio = currentId();
    suiDBMemo1->setPlainText(row < 0 ? QString() : rows->item(row, 0)->data(kNoteRole).toString());
}

void TfrmLeosztArany::saveNote()
{
    if (m_noteRatio < 0)
        return;
    for (int r = 0; r < rows->rowCount(); ++r) {
        QStandardItem *item = rows->item(r, 0);
        if (item->data(kIdRole).toLongLong() != m_noteRatio)
            continue;
        if (item->data(kNoteRole).toString() == suiDBMemo1->toPlainText())
            return;
        RunGuarded([&] {
            ratios::SaveRatioNote(EstateConnection(), m_noteRatio, suiDBMemo1->toPlainText());
        });
        refresh();
        return;
    }
}

void TfrmLeosztArany::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    RunGuarded([&] {
        if (!m_holdsTable) {
            dmPartner->OpenTables(kTable);
            m_holdsTable = true;
        }
        refresh();
    });
}

void TfrmLeosztArany::closeEvent(QCloseEvent *event)
{
    saveNote();
    release();
    QWidget::closeEvent(event);
}

bool TfrmLeosztArany::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == suiDBMemo1 && event->type() == QEvent::FocusOut)
        saveNote();
    if (watched == suiDBGrid1 && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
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
    for (;;) {
        frmUjLeosztArany->prepareNew();
        frmUjLeosztArany->btnRogzitNext->setEnabled(true);
        const int result = frmUjLeosztArany->exec();
        if (result != TfrmUjLeosztArany::kResultSave && result != TfrmUjLeosztArany::kResultSaveNext)
            return;
        if (!RunGuarded([&] {
            refresh(ratios::InsertRatio(EstateConnection(), frmUjLeosztArany->ratio()));
        }))
            return;
        if (result != TfrmUjLeosztArany::kResultSaveNext)
            return;
    }
}

void TfrmLeosztArany::btnModositasClick()
{
    for (int row = currentRow(); row >= 0;) {
        try {
            const std::optional<AllocationRatio> stored = ratios::LoadRatio(EstateConnection(), currentId());
            if (!stored)
                return;
            frmUjLeosztArany->prepareChange(*stored);
            frmUjLeosztArany->btnRogzitNext->setEnabled(row < rows->rowCount() - 1);
            const int result = frmUjLeosztArany->exec();
            if (result != TfrmUjLeosztArany::kResultSave && result != TfrmUjLeosztArany::kResultSaveNext)
                return;
            ratios::UpdateRatio(EstateConnection(), frmUjLeosztArany->ratio());
            refresh(stored->id);
            if (result != TfrmUjLeosztArany::kResultSaveNext)
                return;
        } catch (const std::exception &e) {
            ShowFailure(e);
            return;
        }
        row = currentRow() + 1;
        if (row <= 0 || row >= rows->rowCount())
            return;
        selectRow(row);
    }
}

void TfrmLeosztArany::btnTorlesClick()
{
    const qint64 id = currentId();
    if (currentRow() < 0)
        return;
    if (ratios::IsBuiltIn(id)) {
        ShowWarning(ratios::kBuiltIn);
        return;
    }
    if (!AskYesNo(ratios::kDeleteQuestion))
        return;
    RunGuarded([&] {
        ratios::DeleteRatio(EstateConnection(), id);
    });
    refresh();
}
