/*
 * Partner list dialog over the shared query qryPartner, shown through CaptionedRows so the header
 * captions come from PartnerListColumns. The ticked types and m_order build the query text;
 * showEvent takes a use of the query and hideEvent or the destructor gives it back. The form tag
 * set by SetToOwners or SetToNotOwners presets the type ticks on each show, and a visible OK
 * button makes the dialog a picker that emits partnerPicked. rowChanged keeps the dataset's
 * current row in step with the grid selection and fills the assignment memo.
 */
#include "register/ui/frmPartner.h"

#include "core/platform/Clock.h"
#include "core/db/EstateSettings.h"
#include "core/db/SharedDatasets.h"
#include "core/platform/ParameterFile.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/FormTag.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/SavingDialog.h"
#include "core/ui/ShadingDelegate.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "register/TitleChoices.h"
#include "register/Partners.h"
#include "register/ui/frmPartnerAdatok.h"
#include "register/ui/frmPartnerDetails.h"
#include "core/ui/WindowParts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {

const QString kQuery = QStringLiteral("qryPartner");
constexpr int kShadingStep = 4;
constexpr int kPageRows = 10;
// Pixels taken off the width once when basic partner handling is on.
constexpr int kBasicNarrowing = 200;

// The shared query's rows under the list's captions.
class CaptionedRows : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Horizontal display captions are looked up by the query's field name; any field not listed
    // keeps the source header.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            if (const auto *rows = qobject_cast<const QSqlQueryModel *>(sourceModel())) {
                const QString field = rows->record().fieldName(section);
                for (const PartnerListColumn &column : PartnerListColumns())
                    if (field == QLatin1String(column.field))
                        return QString::fromUtf8(column.caption);
            }
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

// These two columns stay hidden under basic partner handling.
bool HiddenByBasicHandling(const QString &field)
{
    return field == QLatin1String("partner_email") || field == QLatin1String("partner_kod");
}

} // namespace

TfrmPartner::TfrmPartner(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmPartner"));
    setWindowTitle(QStringLiteral("Partnerek kezelése"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Tag 0 leaves the type ticks as the user set them; tags 2 and 3 preset them in showEvent.
    SetFormTag(this, 0);

    clbTipus = new QListWidget(this);
    clbTipus->setObjectName(QStringLiteral("clbTipus"));
    btnPartnerSzur = MakeButton(this, "btnPartnerSzur", "Szűrés");
    // Types are loaded once; if the load fails the list stays empty and the dialog is still built.
    RunGuarded([&] {
        for (const PartnerType &type : LoadPartnerTypes(m_context.common())) {
            auto *item = new QListWidgetItem(type.name, clbTipus);
            // tickedTypes reads the type id back from UserRole.
            item->setData(Qt::UserRole, type.id);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    });

    dbgPartner = new QTableView(this);
    dbgPartner->setObjectName(QStringLiteral("dbgPartner"));
    m_view = new CaptionedRows(this);
    m_view->setSourceModel(model());
    dbgPartner->setModel(m_view);
    dbgPartner->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgPartner->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgPartner->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgPartner->verticalHeader()->hide();
    dbgPartner->horizontalHeader()->setSectionsClickable(true);
    dbgPartner->setItemDelegate(new ShadingDelegate(kShadingStep, dbgPartner));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(60);
    txtKeres = MakeEdit(this, "txtKeres");
    txtKeres->installEventFilter(this);

    auto button = [this](const char *name, const char *caption) {
        QPushButton *b = MakeButton(this, name, caption);
        // Auto-default is off so that Enter activates only the default OK button.
        b->setAutoDefault(false);
        return b;
    };
    btnUjPartner = button("btnUjPartner", "Új partner");
    btnModPartner = button("btnModPartner", "Módosítás");
    btnTorol = button("btnTorol", "Töröl");
    btnPartnerList = button("btnPartnerList", "Listázás");
    btnPartnerDetails = button("btnPartnerDetails", "Több adat..");
    btnKeresOK = button("btnKeresOK", "OK");
    btnKeresOK->setDefault(true);
    btnKeresCancel = button("btnKeresCancel", "Mégse");
    btnClose = button("btnClose", "Bezár");
    // Only a picker caller shows "OK"; "Mégse" and "Bezár" follow it when the window is shown.
    btnKeresOK->hide();
    btnKeresCancel->hide();

    auto *types = new QGroupBox(QStringLiteral("Típus"), this);
    auto *typesLayout = new QVBoxLayout(types);
    typesLayout->addWidget(clbTipus);
    typesLayout->addWidget(btnPartnerSzur);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Keresés"), this));
    search->addWidget(txtKeres, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnUjPartner, btnModPartner, btnTorol, btnPartnerList, btnPartnerDetails})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton *b : {btnKeresOK, btnKeresCancel, btnClose})
        buttons->addWidget(b);
    auto *right = new QVBoxLayout;
    right->addLayout(search);
    right->addWidget(dbgPartner, 1);
    right->addWidget(Memo1);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(types);
    layout->addLayout(right, 1);
    FitWindow(this, QSize(1220, 560));

    connect(btnPartnerSzur, &QPushButton::clicked, this, &TfrmPartner::btnPartnerSzurClick);
    connect(btnUjPartner, &QPushButton::clicked, this, &TfrmPartner::btnUjPartnerClick);
    connect(btnModPartner, &QPushButton::clicked, this, &TfrmPartner::btnModPartnerClick);
    connect(btnTorol, &QPushButton::clicked, this, &TfrmPartner::btnTorolClick);
    connect(btnPartnerList, &QPushButton::clicked, this, &TfrmPartner::btnPartnerListClick);
    connect(btnPartnerDetails, &QPushButton::clicked, this, &TfrmPartner::btnPartnerDetailsClick);
    connect(btnKeresOK, &QPushButton::clicked, this, &TfrmPartner::btnKeresOKClick);
    // Cancel closes with 2, as against 1 from OK.
    connect(btnKeresCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(dbgPartner->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmPartner::dbgPartnerTitleClick);
    // A refresh resets the model, so gridReset applies column hiding, order and widths again.
    connect(m_view, &QAbstractItemModel::modelReset, this, &TfrmPartner::gridReset);
    connect(dbgPartner->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { rowChanged(current.row()); });
    // Not AttachTypeAhead: the search must fetch rows the query model has not loaded yet.
    connect(txtKeres, &QLineEdit::textChanged, this, &TfrmPartner::searchChanged);

    buildQuery();
    gridReset();
    // Until here rowChanged only moves the dataset cursor and leaves the memo alone.
    m_live = true;
}

TfrmPartner::~TfrmPartner()
{
    m_live = false;
    // The use is returned only if held and the data module still exists.
    if (m_holdsUse && m_context.hasDataModule())
        m_context.datasets().CloseTables(kQuery);
}

bool TfrmPartner::basicPartnerHandling() const
{
    return m_context.settings().basicPartnerHandling;
}

QSqlQueryModel *TfrmPartner::model() const
{
    return m_context.datasets().dataset(kQuery).model.get();
}

void TfrmPartner::SetToOwners()
{
    SetFormTag(this, 2);
}

void TfrmPartner::SetToNotOwners()
{
    SetFormTag(this, 3);
}

QList<int> TfrmPartner::tickedTypes() const
{
    QList<int> types;
    for (int i = 0; i < clbTipus->count(); ++i)
        if (clbTipus->item(i)->checkState() == Qt::Checked)
            types << clbTipus->item(i)->data(Qt::UserRole).toInt();
    return types;
}

void TfrmPartner::buildQuery()
{
    // The query lines are joined with newlines; the new text takes effect at the next open or
    // refresh.
    m_context.datasets().dataset(kQuery).sql = PartnerListSql(m_context.params().commonDbName, tickedTypes(), m_order).join('\n');
}

int TfrmPartner::currentRow() const
{
    const SharedDataset &d = m_context.datasets().dataset(kQuery);
    // -1 while the dataset is closed.
    return d.open ? d.current : -1;
}

qint64 TfrmPartner::currentPartnerId() const
{
    // Callers treat an id of 0 or below as no partner.
    return m_context.datasets().currentValue(kQuery, QStringLiteral("partner_id")).toLongLong();
}

std::optional<PickedPartner> TfrmPartner::currentPartner() const
{
    const int row = currentRow();
    if (row < 0 || row >= model()->rowCount())
        return std::nullopt;
    const QSqlRecord record = model()->record(row);
    PickedPartner partner;
    partner.id = record.value(QStringLiteral("partner_id")).toLongLong();
    partner.name = record.value(QStringLiteral("partner_nev")).toString();
    const QVariant title = record.value(QStringLiteral("partner_jogcim_id"));
    // A null title leaves titleId at its default.
    if (!title.isNull())
        partner.titleId = title.toLongLong();
    partner.typeId = record.value(QStringLiteral("partner_tip_id")).toInt();
    return partner;
}

void TfrmPartner::btnKeresOKClick()
{
    if (const std::optional<PickedPartner> partner = currentPartner())
        emit partnerPicked(*partner);
    // The dialog closes with 1 even when no partner was current; the signal is emitted only for a
    // real row.
    done(1);
}

void TfrmPartner::selectRow(int row)
{
    if (row < 0 || row >= m_view->rowCount())
        return;
    // The cursor lands on the name column, or on column 0 if the query has none.
    const int column = model()->record().indexOf(QStringLiteral("partner_nev"));
    const QModelIndex index = m_view->index(row, std::max(0, column));
    dbgPartner->setCurrentIndex(index);
    dbgPartner->scrollTo(index);
}

void TfrmPartner::refresh(qint64 keep)
{
    SharedDatasets &sets = m_context.datasets();
    if (!sets.dataset(kQuery).open)
        return;
    if (!RunGuarded([&] {
        sets.refresh(kQuery);
    }))
        return;
    // Once locate finds the kept partner, the dataset's current row is selected and scrolled into
    // view; keep 0 skips this.
    if (keep > 0 && sets.locate(kQuery, QStringLiteral("partner_id"), keep) >= 0)
        selectRow(sets.dataset(kQuery).current);
}

void TfrmPartner::gridReset()
{
    QHeaderView *header = dbgPartner->horizontalHeader();
    const QSqlRecord record = model()->record();
    // Every column is hidden first, so fields missing from PartnerListColumns stay hidden and the
    // listed ones move to visual positions 0, 1, 2… in list order.
    for (int c = 0; c < record.count(); ++c)
        dbgPartner->setColumnHidden(c, true);
    int visual = 0;
    for (const PartnerListColumn &column : PartnerListColumns()) {
        const int logical = record.indexOf(QLatin1String(column.field));
        if (logical < 0)
            continue;
        dbgPartner->setColumnHidden(logical, basicPartnerHandling() && HiddenByBasicHandling(QLatin1String(column.field)));
        dbgPartner->setColumnWidth(logical, column.width);
        header->moveSection(header->visualIndex(logical), visual++);
    }
    header->setSortIndicatorShown(false);
    FitWindowToGrid(this, dbgPartner, width());
    // The dataset's current row is shown; with none, the memo is cleared through rowChanged(-1).
    selectRow(currentRow());
    if (currentRow() < 0)
        rowChanged(-1);
}

void TfrmPartner::rowChanged(int row)
{
    SharedDataset &d = m_context.datasets().dataset(kQuery);
    // The grid row is written back as the dataset's current row while it is open.
    if (row >= 0 && d.open)
        d.current = row;
    if (!m_live)
        return;
    if (row < 0) {
        Memo1->clear();
        return;
    }
    const QSqlRecord record = model()->record(row);
    // CRLF line breaks become LF for the text box.
    Memo1->setPlainText(AssignmentMemo(record.value(QStringLiteral("chr")).toString(),
                                       record.value(QStringLiteral("jog")).toString())
                            .replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void TfrmPartner::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring from minimised keeps the ticks, query and search as they were.
    if (event->spontaneous())
        return;
    const int tag = FormTag(this);
    if (tag == 2) {
        for (int i = 0; i < clbTipus->count(); ++i)
            clbTipus->item(i)->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
    } else if (tag == 3 && clbTipus->count() > 0) {
        for (int i = 0; i < clbTipus->count(); ++i)
            clbTipus->item(i)->setCheckState(i == 0 ? Qt::Unchecked : Qt::Checked);
    }
    buildQuery();
    RunGuarded([&] {
        SharedDatasets &sets = m_context.datasets();
        // The first show takes the use; if the query was already open, it is refreshed so the new
        // text applies.
        if (!m_holdsUse) {
            const bool wasOpen = sets.dataset(kQuery).open;
            m_context.datasets().OpenTables(kQuery);
            m_holdsUse = true;
            if (wasOpen)
                sets.refresh(kQuery);
        } else {
            sets.refresh(kQuery);
        }
    });
    txtKeres->clear();
    txtKeres->setFocus();
    // A caller that shows the OK button makes this a picker: cancel replaces close.
    const bool picker = !btnKeresOK->isHidden();
    btnKeresCancel->setVisible(picker);
    btnClose->setVisible(!picker);
    // m_narrowed limits the narrowing to the first show.
    if (basicPartnerHandling() && !m_narrowed) {
        m_narrowed = true;
        resize(width() - kBasicNarrowing, height());
    }
    gridReset();
}

void TfrmPartner::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    // Hiding returns the use, so the next show opens or refreshes again.
    if (m_holdsUse) {
        m_holdsUse = false;
        m_context.datasets().CloseTables(kQuery);
    }
}

bool TfrmPartner::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtKeres && event->type() == QEvent::KeyPress) {
        int step = 0;
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
            step = -1;
            break;
        case Qt::Key_Down:
            step = 1;
            break;
        case Qt::Key_PageUp:
            step = -kPageRows;
            break;
        case Qt::Key_PageDown:
            step = kPageRows;
            break;
        default:
            return QDialog::eventFilter(watched, event);
        }
        QSqlQueryModel *rows = model();
        // With no current row the step starts from row 0.
        const int from = std::max(0, currentRow());
        // The query model loads rows lazily; rows are fetched until the target exists or none
        // remain, e.g. from row 250 of 256 loaded, PageDown fetches until more than 260 rows are
        // loaded.
        while (from + step >= rows->rowCount() && rows->canFetchMore())
            rows->fetchMore();
        selectRow(SteppedRow(from, step, rows->rowCount()));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPartner::searchChanged(const QString &text)
{
    // The search matches a prefix in the field the list is ordered by; no match leaves the
    // selection.
    const int row = FindRowByPrefix(*model(), m_order.field, text);
    if (row >= 0)
        selectRow(row);
}

void TfrmPartner::dbgPartnerTitleClick(int logicalColumn)
{
    // Only clicks on listed columns reorder; the current partner is kept across the requery.
    const QString field = model()->record().fieldName(logicalColumn);
    const auto &columns = PartnerListColumns();
    int position = -1;
    for (int i = 0; i < columns.size(); ++i)
        if (field == QLatin1String(columns[i].field))
            position = i;
    if (position < 0)
        return;
    const qint64 keep = currentPartnerId();
    m_order.clickColumn(position, field);
    SharedDataset &d = m_context.datasets().dataset(kQuery);
    d.sql = WithOrder(d.sql, m_order);
    refresh(keep);
    // The search is cleared because its field changed with the order.
    txtKeres->clear();
}

void TfrmPartner::btnPartnerSzurClick()
{
    // The new type filter keeps the current order and the current partner.
    buildQuery();
    refresh(currentPartnerId());
}

bool TfrmPartner::editPartner(bool isNew)
{
    // A new partner uses id 0; changing needs a current partner.
    const qint64 id = isNew ? 0 : currentPartnerId();
    if (!isNew && id <= 0)
        return false;
    if (!frmPartnerAdatok)
        frmPartnerAdatok = new TfrmPartnerAdatok(this);
    TfrmPartnerAdatok *dialog = frmPartnerAdatok;
    bool saved = false;
    const bool ran = RunGuarded([&] {
        dialog->Prepare(PartnerTitleChoices(m_context.estate(), m_context.settings().claimLevel),
                        LoadPartnerTypes(m_context.common()), basicPartnerHandling());
        dialog->Clear();
        if (isNew) {
            SetFormTag(dialog, 0);
        } else {
            const std::optional<PartnerData> stored = LoadPartner(m_context.estate(), id);
            if (!stored)
                return;
            // Tag 1 marks a built-in partner name for the dialog.
            SetFormTag(dialog, IsBuiltInPartnerName(stored->name) ? 1 : 0);
            dialog->Fill(*stored, stored->titleId > 0 ? TitleName(m_context.estate(), stored->titleId) : QString());
        }
        qint64 written = 0;
        const int result = ExecSaving(*dialog, [&](int) {
            if (isNew)
                written = AddPartner(m_context.estate(), dialog->data());
            else if (UpdatePartner(m_context.estate(), id, dialog->data()))
                written = id;
            return true;
        });
        // Only result 1 counts as saved; an update reporting false leaves written at 0 and skips
        // the refresh.
        if (result != 1)
            return;
        if (written > 0)
            refresh(written);
        saved = true;
    });
    // After a failure the list is reread; for a new partner refresh(0) locates nothing.
    if (!ran)
        refresh(id);
    return saved;
}

void TfrmPartner::btnUjPartnerClick()
{
    editPartner(true);
}

void TfrmPartner::btnModPartnerClick()
{
    editPartner(false);
}

void TfrmPartner::btnTorolClick()
{
    const qint64 id = currentPartnerId();
    if (id <= 0)
        return;
    bool declined = false;
    RunGuarded([&] {
        // Whether the partner may be deleted is judged as of today.
        if (const auto refusal = PartnerDeleteRefusal(m_context.estate(), id, Now().date())) {
            ShowWarning(*refusal);
            declined = true;
            return;
        }
        if (!AskYesNo(QStringLiteral("Biztosan törölhetem a partnert?"))) {
            declined = true;
            return;
        }
        DeletePartner(m_context.estate(), id, Now());
    });
    if (declined)
        return;
    // The deleted partner cannot be relocated, so no id is kept.
    refresh(0);
}

void TfrmPartner::btnPartnerListClick()
{
    // One browse window, created on the first listing and reused.
    if (!list)
        list = new TfrmBrowse(m_context, this);
    TfrmFrmUtils *utils = list->Utils;
    utils->SetupBrowse(PartnerPrintColumns());
    FillPartnerPrint(utils->mtTemp, *model());
    QStringList typeNames;
    for (int i = 0; i < clbTipus->count(); ++i)
        if (clbTipus->item(i)->checkState() == Qt::Checked)
            typeNames << clbTipus->item(i)->text();
    const QString typeLine = PartnerPrintTypeLine(typeNames);
    // The type line is left out when the heading text built from the ticked types is empty.
    list->ShowTitledList(kPartnerPrintTitle, typeLine.isEmpty() ? QStringList() : QStringList{typeLine});
}

void TfrmPartner::btnPartnerDetailsClick()
{
    const qint64 id = currentPartnerId();
    if (id <= 0)
        return;
    if (!frmPartnerDetails) {
        // Created once; each close rereads the list, keeping the current partner.
        frmPartnerDetails = new TfrmPartnerDetails(m_context, this);
        // The list shows the assigned texts and titles: bring them up to date.
        connect(frmPartnerDetails, &TfrmPartnerDetails::closed, this, [this] { refresh(currentPartnerId()); });
    }
    frmPartnerDetails->SetPartner(id);
    frmPartnerDetails->show();
    frmPartnerDetails->raise();
    frmPartnerDetails->activateWindow();
}
