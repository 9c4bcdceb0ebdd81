#include "register/ui/frmAlbetetTulaj.h"

#include "core/Clock.h"
#include "core/DataModule.h"
#include "core/MessageBoxes.h"
#include "core/ui/ShadingDelegate.h"
#include "core/ui/WindowParts.h"
#include "register/ui/frmAlbetetek.h"
#include "register/ui/frmUjTulaj.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace ownership;

namespace {

QSqlDatabase Estate()
{
    return dmPartner->connection(TdmPartner::dbEstate);
}

QString DateText(const QDate &date)
{
    return date.isNull() ? QString() : date.toString(QStringLiteral("yyyy.MM.dd."));
}

} // namespace

TfrmAlbetetTulaj::TfrmAlbetetTulaj(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAlbetetTulaj"));
    setWindowTitle(kCaption);

    rows = new QStandardItemModel(this);
    dbgAlbetetTulaj = MakeRowGrid(this, "dbgAlbetetTulaj", rows);
    dbgAlbetetTulaj->setItemDelegate(new ShadingDelegate(GridShading::kListStep, dbgAlbetetTulaj));
    btnUjTulaj = MakeButton(this, "btnUjTulaj", "Új tulajdonos");
    btnTulajMod = MakeButton(this, "btnTulajMod", "Módosítás");
    btnErvvege = MakeButton(this, "btnErvvege", "Érvényesség lejár");
    btnTetelTorol = MakeButton(this, "btnTetelTorol", "Törlés");
    btnClose = MakeButton(this, "btnClose", "Bezár");

    pnlErv = new QWidget(this);
    pnlErv->setObjectName(QStringLiteral("pnlErv"));
    dateRogzit = new QDateEdit(pnlErv);
    dateRogzit->setObjectName(QStringLiteral("dateRogzit"));
    dateRogzit->setCalendarPopup(true);
    dateRogzit->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    btnErvOK = MakeButton(pnlErv, "btnErvOK", "OK");
    btnErvMegse = MakeButton(pnlErv, "btnErvMegse", "Mégse");
    auto *panel = new QHBoxLayout(pnlErv);
    panel->addWidget(new QLabel(QStringLiteral("Érvényesség vége:"), pnlErv));
    panel->addWidget(dateRogzit);
    panel->addWidget(btnErvOK);
    panel->addWidget(btnErvMegse);
    panel->addStretch();
    pnlErv->hide();

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnUjTulaj, btnTulajMod, btnErvvege, btnTetelTorol})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(dbgAlbetetTulaj, 1);
    layout->addWidget(pnlErv);
    FitWindow(this, QSize(600, 360));

    dialog = new TfrmUjTulaj(this);

    connect(btnUjTulaj, &QPushButton::clicked, this, &TfrmAlbetetTulaj::btnUjTulajClick);
    connect(btnTulajMod, &QPushButton::clicked, this, &TfrmAlbetetTulaj::btnTulajModClick);
    connect(btnErvvege, &QPushButton::clicked, this, &TfrmAlbetetTulaj::btnErvvegeClick);
    connect(btnErvOK, &QPushButton::clicked, this, &TfrmAlbetetTulaj::btnErvOKClick);
    connect(btnErvMegse, &QPushButton::clicked, pnlErv, &QWidget::hide);
    connect(btnTetelTorol, &QPushButton::clicked, this, &TfrmAlbetetTulaj::btnTetelTorolClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmAlbetetTulaj::btnCloseClick);
    connect(dbgAlbetetTulaj->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmAlbetetTulaj::updateButtons);
}

qint64 TfrmAlbetetTulaj::unitId() const
{
    return property(TfrmAlbetetek::kUnitIdProperty).toLongLong();
}

const OwnerLink *TfrmAlbetetTulaj::current() const
{
    const int row = dbgAlbetetTulaj->currentIndex().row();
    return row >= 0 && row < m_links.size() ? &m_links[row] : nullptr;
}

void TfrmAlbetetTulaj::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    pnlErv->hide();
    refresh();
}

void TfrmAlbetetTulaj::refresh()
{
    const qint64 keep = current() ? current()->id : -1;
    try {
        m_links = ListOwners(Estate(), unitId());
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
        m_links.clear();
    }
    rows->clear();
    rows->setHorizontalHeaderLabels({QStringLiteral("Név"), QStringLiteral("Tulajdon %"), QStringLiteral("Kktg fiz. hányad %"),
                                     QStringLiteral("Érv. kezdete"), QStringLiteral("Érv. vége")});
    int at = m_links.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_links.size(); ++i) {
        const OwnerLink &l = m_links[i];
        auto *owner = new QStandardItem(l.ownerShare.toString(2));
        auto *paying = new QStandardItem(l.payingShare.toString(2));
        owner->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        paying->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rows->appendRow({new QStandardItem(l.partnerName), owner, paying, new QStandardItem(DateText(l.start)),
                         new QStandardItem(DateText(l.end))});
        if (l.id == keep)
            at = i;
    }
    const int widths[] = {226, 68, 99, 75, 74};
    SetColumnWidths(dbgAlbetetTulaj, QList<int>(std::begin(widths), std::end(widths)));
    FitWindowToGrid(this, dbgAlbetetTulaj, width());
    if (at >= 0)
        dbgAlbetetTulaj->selectRow(at);
    updateButtons();
}

void TfrmAlbetetTulaj::updateButtons()
{
    const bool any = !m_links.isEmpty();
    btnTulajMod->setEnabled(any);
    btnTetelTorol->setEnabled(any);
    btnErvvege->setEnabled(any);
    const OwnerLink *link = current();
    btnErvvege->setText(link && !link->end.isNull() ? QStringLiteral("Érvényesít") : QStringLiteral("Érvényesség lejár"));
}

void TfrmAlbetetTulaj::btnUjTulajClick()
{
    const int existing = m_links.size();
    const QDate today = Now().date();
    dialog->setEntry({0, OwnerStatus::OwnerAndPayer, Decimal(100), Decimal(100),
                      existing == 0 ? QDate(today.year() - 1, 1, 1) : today},
                     QString());
    dialog->txtPartnernev->setEnabled(true);
    dialog->btnPartner->setEnabled(true);
    if (dialog->exec() != 1)
        return;
    const OwnerEntry entry = dialog->entry();
    const bool closePrevious =
        AsksToClosePrevious(existing, entry.status) && AskYesNo(kClosePreviousQuestion);
    try {
        AddOwner(Estate(), unitId(), entry, closePrevious);
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    refresh();
}

void TfrmAlbetetTulaj::btnTulajModClick()
{
    const OwnerLink *link = current();
    if (!link)
        return;
    const OwnerLink copy = *link;
    dialog->setEntry({copy.partnerId, StatusFromShares(copy.ownerShare, copy.payingShare), copy.ownerShare,
                      copy.payingShare, copy.start},
                     copy.partnerName);
    dialog->txtPartnernev->setEnabled(false);
    dialog->btnPartner->setEnabled(false);
    const int result = dialog->exec();
    dialog->txtPartnernev->setEnabled(true);
    dialog->btnPartner->setEnabled(true);
    if (result != 1)
        return;
    try {
        UpdateOwner(Estate(), copy.id, unitId(), dialog->entry());
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    refresh();
}

void TfrmAlbetetTulaj::btnErvvegeClick()
{
    const OwnerLink *link = current();
    if (!link)
        return;
    if (link->end.isNull()) {
        dateRogzit->setDate(Now().date());
        pnlErv->show();
        return;
    }
    try {
        ReopenOwner(Estate(), link->id);
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    refresh();
}

void TfrmAlbetetTulaj::btnErvOKClick()
{
    pnlErv->hide();
    const OwnerLink *link = current();
    if (!link)
        return;
    try {
        if (const std::optional<QString> info = EndOwner(Estate(), unitId(), link->id, dateRogzit->date()))
            ShowInfo(*info);
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    refresh();
}

void TfrmAlbetetTulaj::btnTetelTorolClick()
{
    const OwnerLink *link = current();
    if (!link || !AskYesNo(kDeleteQuestion))
        return;
    try {
        DeleteOwner(Estate(), link->id);
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    refresh();
}

void TfrmAlbetetTulaj::btnCloseClick()
{
    const ConsistencyResult result = CheckValidity(OwnerValidityRows(m_links), false);
    if (result.outcome == ConsistencyResult::StartNotBeforeEnd) {
        ShowError(kStartAfterEnd);
        return;
    }
    if (result.outcome == ConsistencyResult::Inconsistent && !AskYesNo(OwnersInconsistentQuestion(result.failedDay)))
        return;
    done(2);
}
