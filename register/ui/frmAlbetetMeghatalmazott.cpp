#include "register/ui/frmAlbetetMeghatalmazott.h"

#include "core/Clock.h"
#include "core/DataModule.h"
#include "core/MessageBoxes.h"
#include "core/ui/ShadingDelegate.h"
#include "core/ui/WindowParts.h"
#include "register/ui/frmAlbetetek.h"
#include "register/ui/frmUjMeghatalmazott.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace proxies;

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

TfrmAlbetetMeghatalmazott::TfrmAlbetetMeghatalmazott(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAlbetetMeghatalmazott"));
    setWindowTitle(kCaption);

    rows = new QStandardItemModel(this);
    dbgMeghatalmazott = MakeRowGrid(this, "dbgMeghatalmazott", rows);
    dbgMeghatalmazott->setItemDelegate(new ShadingDelegate(GridShading::kListStep, dbgMeghatalmazott));
    btnUjTulaj = MakeButton(this, "btnUjTulaj", "Új meghatalmazott");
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
    layout->addWidget(dbgMeghatalmazott, 1);
    layout->addWidget(pnlErv);
    FitWindow(this, QSize(460, 360));

    dialog = new TfrmUjMeghatalmazott(this);

    connect(btnUjTulaj, &QPushButton::clicked, this, &TfrmAlbetetMeghatalmazott::btnUjTulajClick);
    connect(btnTulajMod, &QPushButton::clicked, this, &TfrmAlbetetMeghatalmazott::btnTulajModClick);
    connect(btnErvvege, &QPushButton::clicked, this, &TfrmAlbetetMeghatalmazott::btnErvvegeClick);
    connect(btnErvOK, &QPushButton::clicked, this, &TfrmAlbetetMeghatalmazott::btnErvOKClick);
    connect(btnErvMegse, &QPushButton::clicked, pnlErv, &QWidget::hide);
    connect(btnTetelTorol, &QPushButton::clicked, this, &TfrmAlbetetMeghatalmazott::btnTetelTorolClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmAlbetetMeghatalmazott::btnCloseClick);
    connect(dbgMeghatalmazott->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmAlbetetMeghatalmazott::updateButtons);
}

qint64 TfrmAlbetetMeghatalmazott::unitId() const
{
    return property(TfrmAlbetetek::kUnitIdProperty).toLongLong();
}

const Proxy *TfrmAlbetetMeghatalmazott::current() const
{
    const int row = dbgMeghatalmazott->currentIndex().row();
    return row >= 0 && row < m_proxies.size() ? &m_proxies[row] : nullptr;
}

void TfrmAlbetetMeghatalmazott::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    pnlErv->hide();
    refresh();
}

void TfrmAlbetetMeghatalmazott::refresh()
{
    const qint64 keep = current() ? current()->id : -1;
    try {
        m_proxies = ListProxies(Estate(), unitId());
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
        m_proxies.clear();
    }
    rows->clear();
    rows->setHorizontalHeaderLabels({QStringLiteral("Név"), QStringLiteral("Érv. kezdete"), QStringLiteral("Érv. vége")});
    int at = m_proxies.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_proxies.size(); ++i) {
        const Proxy &p = m_proxies[i];
        rows->appendRow({new QStandardItem(p.partnerName), new QStandardItem(DateText(p.start)),
                         new QStandardItem(DateText(p.end))});
        if (p.id == keep)
            at = i;
    }
    const int widths[] = {226, 75, 74};
    SetColumnWidths(dbgMeghatalmazott, QList<int>(std::begin(widths), std::end(widths)));
    FitWindowToGrid(this, dbgMeghatalmazott, width());
    if (at >= 0)
        dbgMeghatalmazott->selectRow(at);
    updateButtons();
}

void TfrmAlbetetMeghatalmazott::updateButtons()
{
    const bool any = !m_proxies.isEmpty();
    btnTulajMod->setEnabled(any);
    btnTetelTorol->setEnabled(any);
    btnErvvege->setEnabled(any);
    const Proxy *proxy = current();
    btnErvvege->setText(proxy && !proxy->end.isNull() ? QStringLiteral("Érvényesít") : QStringLiteral("Érvényesség lejár"));
}

void TfrmAlbetetMeghatalmazott::btnUjTulajClick()
{
    const bool any = !m_proxies.isEmpty();
    const QDate today = Now().date();
    dialog->setEntry(0, QString(), any ? today : QDate(today.year() - 1, 1, 1));
    if (dialog->exec() != 1)
        return;
    if (any)
        ShowInfo(kPreviousEnds);
    try {
        AddProxy(Estate(), unitId(), dialog->partnerId(), dialog->datErvKezd->date());
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    refresh();
}

void TfrmAlbetetMeghatalmazott::btnTulajModClick()
{
    const Proxy *proxy = current();
    if (!proxy)
        return;
    const Proxy copy = *proxy;
    dialog->setEntry(copy.partnerId, copy.partnerName, copy.start);
    if (dialog->exec() != 1)
        return;
    try {
        UpdateProxy(Estate(), copy.id, unitId(), dialog->partnerId(), dialog->datErvKezd->date());
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    refresh();
}

void TfrmAlbetetMeghatalmazott::btnErvvegeClick()
{
    const Proxy *proxy = current();
    if (!proxy)
        return;
    if (proxy->end.isNull()) {
        dateRogzit->setDate(Now().date());
        pnlErv->show();
        return;
    }
    try {
        ReopenProxy(Estate(), proxy->id);
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    refresh();
}

void TfrmAlbetetMeghatalmazott::btnErvOKClick()
{
    pnlErv->hide();
    const Proxy *proxy = current();
    if (!proxy)
        return;
    try {
        EndProxy(Estate(), proxy->id, dateRogzit->date());
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    refresh();
}

void TfrmAlbetetMeghatalmazott::btnTetelTorolClick()
{
    const Proxy *proxy = current();
    if (!proxy || !AskYesNo(ownership::kDeleteQuestion))
        return;
    try {
        DeleteProxy(Estate(), proxy->id);
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    refresh();
}

void TfrmAlbetetMeghatalmazott::btnCloseClick()
{
    const ownership::ConsistencyResult result = CheckProxies(m_proxies);
    if (result.outcome == ownership::ConsistencyResult::StartNotBeforeEnd) {
        ShowError(ownership::kStartAfterEnd);
        return;
    }
    if (result.outcome == ownership::ConsistencyResult::Inconsistent
        && !AskYesNo(ownership::ProxiesInconsistentQuestion(result.failedDay)))
        return;
    done(2);
}
