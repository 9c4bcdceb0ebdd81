/*
 * Provides the shared window behind a unit's link lists and the dialog that adds or edits one
 * link. TfrmUnitLinks builds its grid and buttons from a Layout and reloads its rows through
 * load() each time it opens. It keeps each row's id and end date in m_ids and m_ends, parallel to
 * the grid rows, and every change goes through write(), which reloads when the action reports a
 * write. TfrmUnitLinkDialog collects a partner and a start date and lets callers insert rows above
 * the start date. When closed other than by cancel, it checks problems() and WrittenBeforeClosing.
 */
#include "register/ui/UnitLinkWindows.h"

#include "core/platform/Clock.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "core/ui/SavingDialog.h"
#include "core/ui/ShadingDelegate.h"
#include "core/ui/WindowParts.h"
#include "register/ui/PartnerPicker.h"
#include "register/ui/frmAlbetetek.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmUnitLinks::TfrmUnitLinks(const WindowContext &context, QWidget *parent, const Layout &layout)
    : QDialog(parent)
    , m_context(context)
    , m_layout(layout)
{
    setObjectName(QString::fromLatin1(layout.objectName));
    setWindowTitle(layout.caption);

    rows = new QStandardItemModel(this);
    grid = MakeRowGrid(this, layout.gridName, rows);
    grid->setItemDelegate(new ShadingDelegate(GridShading::kListStep, grid));
    btnUjTulaj = MakeButton(this, "btnUjTulaj", layout.newCaption);
    btnTulajMod = MakeButton(this, "btnTulajMod", "Módosítás");
    btnErvvege = MakeButton(this, "btnErvvege", "Érvényesség lejár");
    btnTetelTorol = MakeButton(this, "btnTetelTorol", "Törlés");
    btnClose = MakeButton(this, "btnClose", "Bezár");

    pnlErv = new QWidget(this);
    pnlErv->setObjectName(QStringLiteral("pnlErv"));
    dateRogzit = MakeDateBox(pnlErv, "dateRogzit");
    btnErvOK = MakeButton(pnlErv, "btnErvOK", "OK");
    btnErvMegse = MakeButton(pnlErv, "btnErvMegse", "Mégse");
    auto *panel = new QHBoxLayout(pnlErv);
    panel->addWidget(MakeLabel(pnlErv, "Érvényesség vége:"));
    panel->addWidget(dateRogzit);
    panel->addWidget(btnErvOK);
    panel->addWidget(btnErvMegse);
    panel->addStretch();
    // The end-date panel stays hidden until btnErvvegeClick opens it for a link without an end.
    pnlErv->hide();

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnUjTulaj, btnTulajMod, btnErvvege, btnTetelTorol})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto *box = new QVBoxLayout(this);
    box->addLayout(buttons);
    box->addWidget(grid, 1);
    box->addWidget(pnlErv);
    FitWindow(this, layout.size);

    connect(btnUjTulaj, &QPushButton::clicked, this, &TfrmUnitLinks::btnUjTulajClick);
    connect(btnTulajMod, &QPushButton::clicked, this, &TfrmUnitLinks::btnTulajModClick);
    connect(btnErvvege, &QPushButton::clicked, this, &TfrmUnitLinks::btnErvvegeClick);
    connect(btnErvOK, &QPushButton::clicked, this, &TfrmUnitLinks::btnErvOKClick);
    connect(btnErvMegse, &QPushButton::clicked, pnlErv, &QWidget::hide);
    connect(btnTetelTorol, &QPushButton::clicked, this, &TfrmUnitLinks::btnTetelTorolClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmUnitLinks::btnCloseClick);
    // The button texts follow the current row, since ending and reopening share one button.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmUnitLinks::updateButtons);
}

qint64 TfrmUnitLinks::unitId() const
{
    // The id comes from a dynamic property set on the window; an unset property reads as 0.
    return property(TfrmAlbetetek::kUnitIdProperty).toLongLong();
}

int TfrmUnitLinks::currentRow() const
{
    const int row = grid->currentIndex().row();
    // Both an empty current index (-1) and a row past m_ids give -1, so callers can index m_ids
    // and m_ends with the result.
    return row >= 0 && row < m_ids.size() ? row : -1;
}

void TfrmUnitLinks::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring the window from minimised keeps what it shows; only opening it reloads.
    if (event->spontaneous())
        return;
    // Hiding the panel on each opening drops an end date half-entered the last time.
    pnlErv->hide();
    refresh();
}

void TfrmUnitLinks::refresh()
{
    const int current = currentRow();
    // The selection is kept by link id, not by row: a link with id 42 at row 3 that reloads at row
    // 1 is selected at row 1.
    const qint64 keep = current >= 0 ? m_ids[current] : -1;
    QList<Row> links;
    // links is assigned only if load returns; otherwise it stays empty and the grid is cleared
    // below.
    RunGuarded([&] {
        links = load();
    });
    m_ids.clear();
    m_ends.clear();
    rows->clear();
    // QStandardItemModel::clear also removes the header labels, so they are set again.
    rows->setHorizontalHeaderLabels(m_layout.headers);
    // The first row is selected by default; the row whose id matches keep takes precedence.
    int at = links.isEmpty() ? -1 : 0;
    for (int i = 0; i < links.size(); ++i) {
        m_ids << links[i].id;
        m_ends << links[i].end;
        rows->appendRow(links[i].cells);
        if (links[i].id == keep)
            at = i;
    }
    SetColumnWidths(grid, m_layout.widths);
    FitWindowToGrid(this, grid, width());
    if (at >= 0)
        grid->selectRow(at);
    updateButtons();
}

void TfrmUnitLinks::updateButtons()
{
    const bool any = !m_ids.isEmpty();
    btnTulajMod->setEnabled(any);
    btnTetelTorol->setEnabled(any);
    btnErvvege->setEnabled(any);
    const int row = currentRow();
    // A link with an end date offers reopening; one without offers ending. btnErvvegeClick makes
    // the same test.
    btnErvvege->setText(row >= 0 && !m_ends[row].isNull() ? QStringLiteral("Érvényesít")
                                                          : QStringLiteral("Érvényesség lejár"));
}

template <typename Write>
void TfrmUnitLinks::write(Write &&action)
{
    // wrote starts true, so the list also reloads when the action does not run to its return.
    bool wrote = true;
    RunGuarded([&] {
        wrote = action();
    });
    if (wrote)
        refresh();
}

void TfrmUnitLinks::btnUjTulajClick()
{
    write([this] { return addLink(rowCount()); });
}

void TfrmUnitLinks::btnTulajModClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    write([this, row] { return editLink(row); });
}

void TfrmUnitLinks::btnErvvegeClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // Ending needs a date, so the panel opens preset to today and the write waits for
    // btnErvOKClick. Reopening writes at once.
    if (m_ends[row].isNull()) {
        dateRogzit->setDate(Now().date());
        pnlErv->show();
        return;
    }
    write([this, row] {
        reopenLink(row);
        return true;
    });
}

void TfrmUnitLinks::btnErvOKClick()
{
    pnlErv->hide();
    // The row is read again when OK is pressed, since the selection may have moved while the panel
    // was open.
    const int row = currentRow();
    if (row < 0)
        return;
    write([this, row] {
        // endLink may return a note to show. The write counts as done either way.
        if (const std::optional<QString> info = endLink(row, dateRogzit->date()))
            ShowInfo(*info);
        return true;
    });
}

void TfrmUnitLinks::btnTetelTorolClick()
{
    const int row = currentRow();
    // Answering no to the question leaves the link untouched.
    if (row < 0 || !AskYesNo(ownership::kDeleteQuestion))
        return;
    write([this, row] {
        deleteLink(row);
        return true;
    });
}

void TfrmUnitLinks::btnCloseClick()
{
    // A start that is not before its end blocks closing. An inconsistency only asks, and answering
    // no keeps the window open.
    const ownership::ConsistencyResult result = checkPeriods();
    if (result.outcome == ownership::ConsistencyResult::StartNotBeforeEnd) {
        ShowError(ownership::kStartAfterEnd);
        return;
    }
    if (result.outcome == ownership::ConsistencyResult::Inconsistent && !AskYesNo(inconsistentQuestion(result.failedDay)))
        return;
    done(2);
}

TfrmUnitLinkDialog::TfrmUnitLinkDialog(const WindowContext &context, QWidget *parent, const char *objectName,
                                       const QString &caption, const QString &partnerLabel)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);

    txtPartnernev = MakeEdit(this, "txtPartnernev", true);
    btnPartner = MakeButton(this, "btnPartner", "...");
    datErvKezd = MakeDateBox(this, "datErvKezd");
    btnKivalaszt = MakeButton(this, "btnKivalaszt", "Rögzít");
    // As the default button, Rögzít is triggered by Enter, which also goes through the validating
    // done().
    btnKivalaszt->setDefault(true);
    btnKeresCancel = MakeButton(this, "btnKeresCancel", "Mégse");

    auto *partnerRow = new QHBoxLayout;
    partnerRow->addWidget(txtPartnernev, 1);
    partnerRow->addWidget(btnPartner);
    m_form = new QFormLayout;
    m_form->addRow(partnerLabel, partnerRow);
    m_form->addRow(QStringLiteral("Érvényesség kezdete:"), datErvKezd);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnKivalaszt);
    buttons->addWidget(btnKeresCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addLayout(buttons);

    connect(btnPartner, &QPushButton::clicked, this, &TfrmUnitLinkDialog::btnPartnerClick);
    // done(1) goes through this class's done(), so Rögzít validates and writes before the dialog
    // closes.
    connect(btnKivalaszt, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnKeresCancel, &QPushButton::clicked, this, [this] {
        // The flag makes done() skip validation and writing for Mégse.
        m_cancelled = true;
        done(2);
    });
}

void TfrmUnitLinkDialog::addFormRow(QWidget *label, QWidget *field)
{
    // Inserting at rowCount() - 1 places the new row just before the start-date row: with 2 rows
    // it goes at position 1, after the partner.
    m_form->insertRow(m_form->rowCount() - 1, label, field);
}

void TfrmUnitLinkDialog::addFormRow(const QString &label, QLayout *field)
{
    m_form->insertRow(m_form->rowCount() - 1, label, field);
}

void TfrmUnitLinkDialog::setPartner(qint64 id, const QString &name)
{
    m_partnerId = id;
    txtPartnernev->setText(name);
}

void TfrmUnitLinkDialog::btnPartnerClick()
{
    // The picker starts on owners only. Mégse or closing the picker leaves the current partner as
    // it was.
    if (const std::optional<PickedPartner> partner = ShowPartnerPicker(m_context, this, PartnerPickerFilter::Owners))
        setPartner(partner->id, partner->name);
}

void TfrmUnitLinkDialog::done(int result)
{
    // Every problem is shown, and the dialog stays open while any remains or while
    // WrittenBeforeClosing returns false.
    if (!m_cancelled && result != 2) {
        const QStringList messages = problems();
        for (const QString &message : messages)
            ShowPlainMessage(message);
        if (!messages.isEmpty() || !WrittenBeforeClosing(*this, result))
            return;
    }
    // The flag is cleared so that the next use of the dialog validates again.
    m_cancelled = false;
    QDialog::done(result);
}
