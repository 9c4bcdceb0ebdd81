/*
 * Maintains a tree of ledger titles for the current estate database. Each tree item stores its
 * title id under kIdRole. Selecting an item loads that title into the side panel, and the hidden
 * txtAcsid edit keeps the id of the title shown there. The buttons call the register functions to
 * add, delete, store, move and import titles. Each call runs inside guarded, which reports an
 * exception and reloads the tree around the shown title. After a successful change, titlesChanged
 * refreshes the shared title dataset if another window has it open.
 */
#include "register/ui/frmJogcim.h"

#include "core/db/EstateSettings.h"
#include "core/db/SharedDatasets.h"
#include "core/platform/MessageBoxes.h"
#include "core/text/StorableText.h"
#include "core/ui/SavingDialog.h"
#include "core/ui/WindowParts.h"
#include "core/ui/frmHazKivalaszt.h"
#include "register/ui/TitleBoxes.h"
#include "register/TitleImport.h"
#include "register/TitleMoves.h"
#include "register/TitleTree.h"
#include "register/ui/frmUjJogcim.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Holds each item's title id. itemOf, selectedId, reload and the selection handler all read the id
// from this role.
constexpr int kIdRole = Qt::UserRole;
const QDate kNoDate(1900, 1, 1); // the date edit's "empty" value

// Builds the item for a node and, recursively, for all of its descendants. The caller owns the
// result until it is added to the tree or to a parent item.
QTreeWidgetItem *NewItem(const TitleNode &node)
{
    auto *item = new QTreeWidgetItem(QStringList{node.name});
    item->setData(0, kIdRole, node.id);
    for (const TitleNode &child : node.children)
        item->addChild(NewItem(child));
    return item;
}

// Walks the tree depth-first with QTreeWidgetItemIterator and includes the children of collapsed
// branches. The const_cast is needed because the iterator takes a non-const tree. The pointers
// stay valid only until the tree is cleared or the items are deleted.
QList<QTreeWidgetItem *> AllItems(const QTreeWidget *tree)
{
    QList<QTreeWidgetItem *> items;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
        items << *it;
    return items;
}

// A number edit of at most eight digits, with its unit.
QLineEdit *FeeEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Accepts zero to eight digits, so empty text passes. For example, "12345678" is accepted,
    // while "123456789" or "-5" is not. btnModositClick turns empty text into 0 through toInt.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), edit));
    SetMaxCharacters(edit, 8);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

} // namespace

// Builds the widgets and connects them, but loads nothing. The tree is filled only by showEvent.
TfrmJogcim::TfrmJogcim(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmJogcim"));
    setWindowTitle(QStringLiteral("Jogcímek karbantartása"));
    // The dialog is deleted on close, and frmUjJogcim, as its child, goes with it.
    setAttribute(Qt::WA_DeleteOnClose);

    AcsopTree = new QTreeWidget(this);
    AcsopTree->setObjectName(QStringLiteral("AcsopTree"));
    AcsopTree->setHeaderHidden(true);
    // Names can't be edited in the tree. They change only through txtAcsopNev and btnModosit.
    AcsopTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AcsopTree->setMinimumSize(360, 480);

    btnHozzaad = MakeButton(this, "btnHozzaad", "Új elem hozzáadása");
    btnAcsopDel = MakeButton(this, "btnAcsopDel", "Kiválasztott elem törlése");
    btnSorrendUp = MakeButton(this, "btnSorrendUp", "Felfele mozgat");
    btnsorrendDown = MakeButton(this, "btnsorrendDown", "Lefele mozgat");
    btnFelSzint = MakeButton(this, "btnFelSzint", "Felfele mozgat egy szintet");
    btnLeSzint = MakeButton(this, "btnLeSzint", "Lefele mozgat egy szintet");
    btnModosit = MakeButton(this, "btnModosit", "Változást rögzít");
    btnImport = MakeButton(this, "btnImport", "Jogcímtörzs import másik házból");

    // The name edit holds a whole stored name, so storing never cuts one short.
    txtAcsopNev = MakeEdit(this, "txtAcsopNev");
    SetMaxCharacters(txtAcsopNev, kTitleNameLength);
    txtAcsid = MakeEdit(this, "txtAcsid");
    // Hidden store for the id of the title in the panel. Empty text makes shownId return 0, which
    // the delete and store buttons treat as "nothing shown".
    txtAcsid->hide();
    txtCsekkdijNev = MakeEdit(this, "txtCsekkdijNev");
    SetMaxCharacters(txtCsekkdijNev, kTitleFeeNameLength);
    dateCsekkdij_datum = MakeDateBox(this, "dateCsekkdij_datum");
    // kNoDate is the minimum, so the special value text " " displays it as blank. Starting on it
    // makes the box begin empty, and btnModositClick reads it back as "no date".
    dateCsekkdij_datum->setMinimumDate(kNoDate);
    dateCsekkdij_datum->setSpecialValueText(QStringLiteral(" "));
    dateCsekkdij_datum->setDate(kNoDate);
    txtCsekkdij_1 = FeeEdit(this, "txtCsekkdij_1");
    txtCsekkdij_2 = FeeEdit(this, "txtCsekkdij_2");

    auto withUnit = [this](QLineEdit *edit) {
        auto *row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(new QLabel(QStringLiteral("Ft"), this));
        return row;
    };
    auto *fees = new QFormLayout;
    fees->addRow(QStringLiteral("Megnevezés:"), txtCsekkdijNev);
    fees->addRow(QStringLiteral("Dátum:"), dateCsekkdij_datum);
    fees->addRow(QStringLiteral("Tranzakciós tételdíj a dátum előtt:"), withUnit(txtCsekkdij_1));
    fees->addRow(QStringLiteral("Tranzakciós tételdíj a dátum után:"), withUnit(txtCsekkdij_2));

    auto *panel = new QVBoxLayout;
    panel->addWidget(txtAcsopNev);
    panel->addWidget(txtAcsid);
    for (QPushButton *b : {btnHozzaad, btnAcsopDel, btnSorrendUp, btnsorrendDown, btnFelSzint, btnLeSzint})
        panel->addWidget(b);
    panel->addLayout(fees);
    panel->addWidget(btnModosit);
    panel->addStretch();
    panel->addWidget(btnImport);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(AcsopTree, 1);
    layout->addLayout(panel);

    // Created once and reused for every add. btnHozzaadClick clears its name field before each
    // use.
    frmUjJogcim = new TfrmUjJogcim(this);

    // current is null when the tree loses its current item. While reload rebuilds the tree it
    // blocks these signals and calls showTitle itself.
    connect(AcsopTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (current)
            guarded([&] { showTitle(current->data(0, kIdRole).toLongLong()); });
    });
    connect(btnHozzaad, &QPushButton::clicked, this, &TfrmJogcim::btnHozzaadClick);
    connect(btnAcsopDel, &QPushButton::clicked, this, &TfrmJogcim::btnAcsopDelClick);
    connect(btnModosit, &QPushButton::clicked, this, &TfrmJogcim::btnModositClick);
    connect(btnSorrendUp, &QPushButton::clicked, this, &TfrmJogcim::btnSorrendUpClick);
    connect(btnsorrendDown, &QPushButton::clicked, this, &TfrmJogcim::btnsorrendDownClick);
    connect(btnFelSzint, &QPushButton::clicked, this, &TfrmJogcim::btnFelSzintClick);
    connect(btnLeSzint, &QPushButton::clicked, this, &TfrmJogcim::btnLeSzintClick);
    connect(btnImport, &QPushButton::clicked, this, &TfrmJogcim::btnImportClick);
}

QSqlDatabase TfrmJogcim::estate() const
{
    return m_context.estate();
}

int TfrmJogcim::claimLevel() const
{
    return m_context.settings().claimLevel;
}

// Catches only std::exception. It shows the message, then reloads the tree and reselects the title
// in the panel. If that reload throws as well, the second error is swallowed, so the user sees one
// message box.
template <typename Step>
void TfrmJogcim::guarded(Step step)
{
    try {
        step();
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
        try {
            reload(shownId());
        } catch (const std::exception &) {
        }
    }
}

// Linear search over every item that returns the first one whose id matches. Returns null for an
// id not in the tree, for example one that was just deleted.
QTreeWidgetItem *TfrmJogcim::itemOf(qint64 id) const
{
    for (QTreeWidgetItem *item : AllItems(AcsopTree))
        if (item->data(0, kIdRole).toLongLong() == id)
            return item;
    return nullptr;
}

// Reads the panel, not the tree. It can differ from selectedId when showTitle found no title and
// left the panel as it was.
qint64 TfrmJogcim::shownId() const
{
    return txtAcsid->text().toLongLong();
}

// Returns 0 when there is no current item. The add and move buttons act on this id.
qint64 TfrmJogcim::selectedId() const
{
    const QTreeWidgetItem *item = AcsopTree->currentItem();
    return item ? item->data(0, kIdRole).toLongLong() : 0;
}

// setCurrentItem emits currentItemChanged, so the connected handler fills the panel. An unknown id
// leaves the selection unchanged.
void TfrmJogcim::selectTitle(qint64 id)
{
    if (QTreeWidgetItem *item = itemOf(id)) {
        AcsopTree->setCurrentItem(item);
        AcsopTree->scrollToItem(item);
    }
}

void TfrmJogcim::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring the window from minimised keeps what was typed; only opening it resets.
    if (event->spontaneous())
        return;
    // Each non-spontaneous show rebuilds the tree with nothing selected and an empty panel.
    guarded([this] { reload(0); });
}

// Expanded ids are collected first because clear destroys the items. They are reapplied by id, so
// a moved title keeps its branch open. For example, if title 9 was expanded and now sits under
// title 12, title 9 is reopened, but title 12 opens only if it was open before.
void TfrmJogcim::reload(qint64 select)
{
    QSet<qint64> open;
    for (QTreeWidgetItem *item : AllItems(AcsopTree))
        if (item->isExpanded())
            open.insert(item->data(0, kIdRole).toLongLong());
    const QList<TitleNode> tree = LoadTitleTree(estate());
    // The blocker lasts to the end of the function, so clear and setCurrentItem fire no selection
    // handler. showTitle then runs exactly once, below.
    const QSignalBlocker quiet(AcsopTree);
    AcsopTree->clear();
    for (const TitleNode &root : tree)
        AcsopTree->addTopLevelItem(NewItem(root));
    for (QTreeWidgetItem *item : AllItems(AcsopTree))
        item->setExpanded(open.contains(item->data(0, kIdRole).toLongLong()));
    // A select of 0, or an id no longer in the tree, leaves no selection and an empty panel.
    if (QTreeWidgetItem *item = select ? itemOf(select) : nullptr) {
        AcsopTree->setCurrentItem(item);
        AcsopTree->scrollToItem(item);
        showTitle(select);
    } else {
        clearPanel();
    }
}

// Emptying txtAcsid sets shownId to 0, so storing and deleting do nothing until a title is shown
// again.
void TfrmJogcim::clearPanel()
{
    for (QLineEdit *edit : {txtAcsopNev, txtAcsid, txtCsekkdijNev, txtCsekkdij_1, txtCsekkdij_2})
        edit->clear();
    dateCsekkdij_datum->setDate(kNoDate);
}

void TfrmJogcim::showTitle(qint64 id)
{
    // If no title has this id, every field keeps its previous content, including the id in
    // txtAcsid.
    const std::optional<LedgerTitle> title = LoadTitle(estate(), id);
    if (!title)
        return;
    txtAcsopNev->setText(title->name);
    txtCsekkdij_1->setText(QString::number(title->fee1));
    txtCsekkdij_2->setText(QString::number(title->fee2));
    txtCsekkdijNev->setText(title->feeName);
    // A stored date that isn't valid shows as the blank kNoDate.
    dateCsekkdij_datum->setDate(title->feeDate.isValid() ? title->feeDate : kNoDate);
    txtAcsid->setText(QString::number(title->id));
    // HasEditableFees decides for this title whether all four fee fields are enabled or disabled
    // together.
    const bool fees = HasEditableFees(title->id);
    for (QWidget *field : std::initializer_list<QWidget *>{txtCsekkdijNev, dateCsekkdij_datum, txtCsekkdij_1, txtCsekkdij_2})
        field->setEnabled(fees);
}

// Refreshes the shared dataset only when it is open; a closed dataset is left alone.
void TfrmJogcim::titlesChanged()
{
    // Other windows that show the shared list of titles see the change.
    const QString shared = QStringLiteral("tblJogcim");
    if (m_context.datasets().dataset(shared).open)
        m_context.datasets().refresh(shared);
}

// Adds a child under the selected tree item. CanAddJogcimChild is checked against the claim level
// before the naming dialog opens. The new node is added locally, without a reload, so the open
// branches and the selection stay as they are.
void TfrmJogcim::btnHozzaadClick()
{
    const qint64 parent = selectedId();
    if (parent == 0)
        return;
    guarded([&] {
        if (!CanAddJogcimChild(estate(), parent, claimLevel()))
            return;
        frmUjJogcim->txtUjJogcimNev->clear();
        QString name;
        std::optional<qint64> id;
        // The callback captures the typed name and the id AddTitleChild returns. A node is added
        // only if the dialog was accepted and an id came back.
        const int result = ExecSaving(*frmUjJogcim, [&](int) {
            name = frmUjJogcim->txtUjJogcimNev->text();
            id = AddTitleChild(estate(), parent, name);
            return true;
        });
        if (result != QDialog::Accepted || !id)
            return;
        // If the parent is no longer in the tree, no node is added here, but titlesChanged still
        // runs.
        if (QTreeWidgetItem *parentItem = itemOf(parent)) {
            parentItem->addChild(NewItem({*id, CutToWidth(name, kTitleNameLength), {}}));
            parentItem->setExpanded(true);
        }
        titlesChanged();
    });
}

// Deletes the title shown in the panel, which needs both a current tree item and a non-zero shown
// id. Deleting the item also removes its child items from the tree. If itemOf finds nothing,
// delete is given null and does nothing.
void TfrmJogcim::btnAcsopDelClick()
{
    const qint64 id = shownId();
    if (!AcsopTree->currentItem() || id == 0)
        return;
    guarded([&] {
        if (!DeleteJogcim(estate(), id))
            return;
        delete itemOf(id);
        titlesChanged();
    });
}

// Empty fee texts are stored as 0. reload(id) runs whether or not StoreJogcim reported a change,
// so the panel always shows the stored values afterwards.
void TfrmJogcim::btnModositClick()
{
    const qint64 id = shownId();
    if (id == 0)
        return; // no title chosen yet: nothing to store
    guarded([&] {
        TitleChanges changes;
        changes.name = txtAcsopNev->text();
        changes.feeName = txtCsekkdijNev->text();
        changes.fee1 = txtCsekkdij_1->text().toInt();
        changes.fee2 = txtCsekkdij_2->text().toInt();
        // With the date box blank, changes.feeDate keeps its default value.
        if (dateCsekkdij_datum->date() != kNoDate)
            changes.feeDate = dateCsekkdij_datum->date();
        if (StoreJogcim(estate(), id, changes))
            titlesChanged();
        reload(id);
    });
}

// A false verdict leaves the tree untouched. Otherwise the tree is rebuilt with the moved title
// selected at its new place.
void TfrmJogcim::afterMove(qint64 id, bool moved)
{
    if (!moved)
        return;
    reload(id);
    titlesChanged();
}

// The move buttons use the tree selection, not the panel's id. With nothing selected they do
// nothing.
void TfrmJogcim::btnSorrendUpClick()
{
    if (const qint64 id = selectedId())
        guarded([&] { afterMove(id, ShowVerdict(MoveTitleAmongSiblings(estate(), id, SiblingDirection::Up))); });
}

void TfrmJogcim::btnsorrendDownClick()
{
    if (const qint64 id = selectedId())
        guarded([&] { afterMove(id, ShowVerdict(MoveTitleAmongSiblings(estate(), id, SiblingDirection::Down))); });
}

// Moving between levels also passes the claim level to LiftTitle and LowerTitle.
void TfrmJogcim::btnFelSzintClick()
{
    if (const qint64 id = selectedId())
        guarded([&] { afterMove(id, ShowVerdict(LiftTitle(estate(), id, claimLevel()))); });
}

void TfrmJogcim::btnLeSzintClick()
{
    if (const qint64 id = selectedId())
        guarded([&] { afterMove(id, ShowVerdict(LowerTitle(estate(), id, claimLevel()))); });
}

// Asks for confirmation first, then offers an estate picker preset to the current database.
// ImportTitleTree gets a callback that rebuilds the tree with nothing selected. titlesChanged runs
// only when the verdict is true.
void TfrmJogcim::btnImportClick()
{
    guarded([&] {
        if (!ConfirmJogcimImport(estate()))
            return;
        TfrmHazKivalaszt picker(m_context, this);
        picker.cbxHaz->setCurrentIndex(picker.cbxHaz->findData(m_context.estateValues().db));
        if (picker.exec() != QDialog::Accepted)
            return;
        if (ShowVerdict(ImportTitleTree(m_context.common(), estate(),
                                         m_context.estateConnectionSettings(), picker.chosenSection(),
                                         [this] { reload(0); })))
            titlesChanged();
    });
}
