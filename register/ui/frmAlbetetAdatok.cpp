/*
 * Edits one unit's fields and its value for each allocation ratio. The caller fills the fields
 * with setUnit and sets the form tag before showing. showEvent then sets the title from the tag,
 * remembers the name as shown, and loads the ratio rows for the id in the hidden field. Either
 * save button first commits any open grid editor, then runs units::CheckUnit against the database.
 * The dialog closes with that button's result only when no fault comes back, and the caller reads
 * unit() and ratioValues() afterwards.
 */
#include "register/ui/frmAlbetetAdatok.h"

#include "core/platform/MessageBoxes.h"
#include "core/ui/FormTag.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/SavingDialog.h"
#include "core/ui/ShadingDelegate.h"
#include "core/ui/WindowParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Column order of every mtKktgLeoszt row, as fillRatios appends them.
enum RatioColumn { rcName, rcValue, rcUnit };
// The ratio id rides on the name cell under this role; rowOfRatio and the tooltip lookup read it
// back.
constexpr int kRatioIdRole = Qt::UserRole;

// The ratio grid: shaded 4 per column; values typed with at most ten whole digits and
// two decimals, comma or point.
class RatioValueDelegate : public ShadingDelegate {
public:
    explicit RatioValueDelegate(QObject *parent)
        : ShadingDelegate(4, parent)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = ShadingDelegate::createEditor(parent, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            // Optional minus, up to ten whole digits, then optionally a comma or point with up to
            // two digits. "12,5" passes, "1.234" is refused, and partial input such as "" or "-"
            // also matches.
            static const QRegularExpression pattern(QStringLiteral("^-?\\d{0,10}([.,]\\d{0,2})?$"));
            edit->setValidator(new QRegularExpressionValidator(pattern, edit));
        }
        // The latest editor is remembered for commitOpenEditor; the QPointer turns null once that
        // editor is destroyed, making the commit a no-op.
        m_editor = editor;
        return editor;
    }

    // Takes the value of an editor still open into the model.
    void commitOpenEditor()
    {
        if (m_editor)
            emit const_cast<RatioValueDelegate *>(this)->commitData(m_editor);
    }

private:
    mutable QPointer<QWidget> m_editor;
};

} // namespace

TfrmAlbetetAdatok::TfrmAlbetetAdatok(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmAlbetetAdatok"));
    setWindowTitle(QStringLiteral("Albetét adatok"));
    // Tag 1 (new unit) is the default; a caller changing a unit sets it to 0 before showing, and
    // showEvent picks the title from it.
    SetFormTag(this, 1);
    auto edit = [this](const char *name, int maxLength) {
        QLineEdit *e = MakeEdit(this, name);
        SetMaxCharacters(e, maxLength);
        return e;
    };
    txtAlbetetMegnev = edit("txtAlbetetMegnev", units::kNameLength);
    txtHrsz = edit("txtHrsz", units::kParcelLength);
    txtAlbetetIrsz = edit("txtAlbetetIrsz", units::kZipLength);
    txtAlbetetVaros = edit("txtAlbetetVaros", units::kCityLength);
    txtAlbetetCim = edit("txtAlbetetCim", units::kAddressLength);
    // The hidden id carrier; 20 characters hold any qint64, 19 digits plus a sign.
    txtAlbetetid = edit("txtAlbetetid", 20);
    txtAlbetetid->hide();
    mmoAlbetetMegjegyzes = new QPlainTextEdit(this);
    mmoAlbetetMegjegyzes->setObjectName(QStringLiteral("mmoAlbetetMegjegyzes"));
    mmoAlbetetMegjegyzes->setMaximumHeight(70);

    mtKktgLeoszt = new QStandardItemModel(0, 3, this);
    mtKktgLeoszt->setObjectName(QStringLiteral("mtKktgLeoszt"));
    mtKktgLeoszt->setHorizontalHeaderLabels({QStringLiteral("Megnevezés"), QStringLiteral("Érték"), QStringLiteral("Mértékegység")});
    suiDBGrid1 = new QTableView(this);
    suiDBGrid1->setObjectName(QStringLiteral("suiDBGrid1"));
    suiDBGrid1->setModel(mtKktgLeoszt);
    suiDBGrid1->setItemDelegate(new RatioValueDelegate(suiDBGrid1));
    suiDBGrid1->verticalHeader()->hide();
    // Any trigger opens an editor, so typing into a value cell starts editing at once; the name
    // and unit cells are made non-editable in fillRatios.
    suiDBGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    suiDBGrid1->setColumnWidth(rcName, 200);
    // Tooltip events arrive at the viewport, not the view, so the filter sits there.
    suiDBGrid1->viewport()->installEventFilter(this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Megnevezés:"), txtAlbetetMegnev);
    form->addRow(QStringLiteral("Helyrajzi szám:"), txtHrsz);
    form->addRow(QStringLiteral("Irányítószám:"), txtAlbetetIrsz);
    form->addRow(QStringLiteral("Város:"), txtAlbetetVaros);
    form->addRow(QStringLiteral("Cím:"), txtAlbetetCim);
    form->addRow(QStringLiteral("Megjegyzés:"), mmoAlbetetMegjegyzes);

    btnDetailDataPost = MakeButton(this, "btnDetailDataPost", "Rögzít");
    btnDetailDataPost->setDefault(true);
    // Both save buttons share a caption; only the tooltip tells this one apart.
    btnOKNext = MakeButton(this, "btnOKNext", "Rögzít");
    btnOKNext->setToolTip(QStringLiteral("Rögzít, és a következő albetét"));
    btnDetailDataCancel = MakeButton(this, "btnDetailDataCancel", "Mégse");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnDetailDataPost);
    buttons->addStretch();
    buttons->addWidget(btnDetailDataCancel);
    buttons->addWidget(btnOKNext);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(txtAlbetetid);
    layout->addWidget(suiDBGrid1);
    layout->addLayout(buttons);
    FitWindow(this, QSize(520, 560));

    connect(btnDetailDataPost, &QPushButton::clicked, this, &TfrmAlbetetAdatok::btnDetailDataPostClick);
    connect(btnOKNext, &QPushButton::clicked, this, &TfrmAlbetetAdatok::btnOKNextClick);
    connect(btnDetailDataCancel, &QPushButton::clicked, this, &TfrmAlbetetAdatok::reject);
}

void TfrmAlbetetAdatok::setUnit(const UnitData &unit)
{
    // A negative id, meaning a new unit, leaves the hidden field empty; unit() turns empty text
    // back into -1, so the id survives the round trip.
    txtAlbetetid->setText(unit.id < 0 ? QString() : QString::number(unit.id));
    txtAlbetetMegnev->setText(unit.name);
    txtHrsz->setText(unit.parcel);
    txtAlbetetIrsz->setText(unit.zip);
    txtAlbetetVaros->setText(unit.city);
    txtAlbetetCim->setText(unit.address);
    mmoAlbetetMegjegyzes->setPlainText(unit.note);
}

UnitData TfrmAlbetetAdatok::unit() const
{
    UnitData unit;
    bool ok = false;
    const qint64 id = txtAlbetetid->text().toLongLong(&ok);
    // Empty or non-numeric text fails toLongLong and yields -1.
    unit.id = ok ? id : -1;
    unit.name = txtAlbetetMegnev->text();
    unit.parcel = txtHrsz->text();
    unit.zip = txtAlbetetIrsz->text();
    unit.city = txtAlbetetVaros->text();
    unit.address = txtAlbetetCim->text();
    unit.note = mmoAlbetetMegjegyzes->toPlainText();
    return unit;
}

QList<UnitRatioValue> TfrmAlbetetAdatok::ratioValues() const
{
    // Starts from the loaded ratios, so ids, names, units and notes stay as loaded; only values
    // found in the grid are replaced.
    QList<UnitRatioValue> values = m_ratios;
    for (UnitRatioValue &ratio : values) {
        const int row = rowOfRatio(ratio.ratioId);
        if (row >= 0)
            ratio.value = units::ParseValue(mtKktgLeoszt->item(row, rcValue)->text()).value_or(Decimal());
    }
    return values;
}

int TfrmAlbetetAdatok::rowOfRatio(qint64 ratioId) const
{
    // Linear search; the first row carrying the id wins.
    for (int row = 0; row < mtKktgLeoszt->rowCount(); ++row)
        if (mtKktgLeoszt->item(row, rcName)->data(kRatioIdRole).toLongLong() == ratioId)
            return row;
    return -1;
}

int TfrmAlbetetAdatok::HintMilliseconds(const QString &note)
{
    // The hint grows with the note: a 40-character note stays 2500 + 50·40 = 4500 ms.
    return 2500 + 50 * int(note.size());
}

void TfrmAlbetetAdatok::fillRatios()
{
    // Uses the id from the hidden field, so a new unit passes -1.
    m_ratios = units::LoadUnitRatios(m_context.estate(), unit().id);
    // Old rows are dropped first, so showing the dialog again does not duplicate them.
    mtKktgLeoszt->removeRows(0, mtKktgLeoszt->rowCount());
    for (const UnitRatioValue &ratio : m_ratios) {
        auto *name = new QStandardItem(ratio.name);
        name->setData(ratio.ratioId, kRatioIdRole);
        name->setEditable(false);
        auto *value = new QStandardItem(units::ValueText(ratio.value));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *unitOfMeasure = new QStandardItem(ratio.unit);
        unitOfMeasure->setEditable(false);
        mtKktgLeoszt->appendRow({name, value, unitOfMeasure});
    }
}

void TfrmAlbetetAdatok::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show skips the reload, so values typed into the grid stay.
    if (event->spontaneous())
        return;
    setWindowTitle(FormTag(this) == 1 ? QStringLiteral("Új albetét létrehozása") : QStringLiteral("Albetét adatok módosítása"));
    // The name as it stood before editing; saveWith passes it to CheckUnit together with the
    // edited data.
    m_shownName = txtAlbetetMegnev->text();
    RunGuarded([&] {
        fillRatios();
    });
    txtAlbetetMegnev->setFocus();
}

bool TfrmAlbetetAdatok::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == suiDBGrid1->viewport() && event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = suiDBGrid1->indexAt(help->pos());
        // Only the name column yields a ratio id; any other cell looks up -1.
        const qint64 ratioId = index.isValid() && index.column() == rcName ? index.siblingAtColumn(rcName).data(kRatioIdRole).toLongLong() : -1;
        QString note;
        // If ids repeat, the last matching ratio's note is used.
        for (const UnitRatioValue &ratio : m_ratios)
            if (ratio.ratioId == ratioId)
                note = ratio.note;
        if (note.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), note, suiDBGrid1->viewport(), {}, HintMilliseconds(note));
        // The event is consumed in every case, so no default tooltip appears; an empty note hides
        // any hint already on screen.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAlbetetAdatok::saveWith(int result)
{
    // Text still in an open editor has not reached the model; committing it first lets the
    // caller's ratioValues() see it. The cast relies on the delegate installed in the constructor.
    static_cast<RatioValueDelegate *>(suiDBGrid1->itemDelegate())->commitOpenEditor();
    std::optional<QString> fault;
    // When RunGuarded reports failure, the dialog simply stays open.
    if (!RunGuarded([&] {
        fault = units::CheckUnit(m_context.estate(), unit(), m_shownName);
    }))
        return;
    // A check fault is shown with the prefix, focus returns to the name, and the dialog stays
    // open.
    if (fault) {
        ShowError(units::kCheckPrefix + *fault);
        txtAlbetetMegnev->setFocus();
        return;
    }
    // Closes with kResultSave (1) or kResultSaveNext (4), whichever button was pressed.
    CloseSaved(*this, result);
}

void TfrmAlbetetAdatok::btnDetailDataPostClick()
{
    saveWith(kResultSave);
}

void TfrmAlbetetAdatok::btnOKNextClick()
{
    saveWith(kResultSaveNext);
}

void TfrmAlbetetAdatok::reject()
{
    // Esc and "Mégse" both end here, so the dialog closes with 2 instead of QDialog's own reject
    // result.
    done(kResultCancel);
}
