/*
 * The owner kind of TfrmUnitLinks. Each link carries an owner share and a paying share, and load
 * keeps the links in m_links in the order shown so the base window's row indices point into them.
 * One TfrmUjTulaj dialog serves both add and edit; edit locks the partner fields for the dialog's
 * run and unlocks them afterwards. Ending passes EndOwner's information back to the base window,
 * and the period check runs CheckValidity over OwnerValidityRows of the loaded links.
 */
#include "register/ui/frmAlbetetTulaj.h"

#include "core/text/NumberText.h"

#include "core/platform/Clock.h"
#include "core/text/DateText.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/SavingDialog.h"
#include "core/ui/WindowParts.h"
#include "register/ui/frmUjTulaj.h"

using namespace ownership;

namespace {

// Both share columns use this right-aligned cell.
QStandardItem *ShareItem(const Decimal &share)
{
    auto *item = new QStandardItem(ShareText(share));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

TfrmAlbetetTulaj::TfrmAlbetetTulaj(const WindowContext &context, QWidget *parent)
    : TfrmUnitLinks(context, parent, {"frmAlbetetTulaj", "dbgAlbetetTulaj", "Új tulajdonos", kCaption,
                                      {QStringLiteral("Név"), QStringLiteral("Tulajdon %"), QStringLiteral("Kktg fiz. hányad %"),
                                       QStringLiteral("Érv. kezdete"), QStringLiteral("Érv. vége")},
                                      {226, 68, 99, 75, 74}, QSize(600, 360)})
    , dbgAlbetetTulaj(grid)
    , dialog(new TfrmUjTulaj(context, this))
{
}

QList<TfrmUnitLinks::Row> TfrmAlbetetTulaj::load()
{
    // Cleared first, so a throw from ListOwners leaves the list empty rather than stale.
    m_links.clear();
    m_links = ListOwners(m_context.estate(), unitId());
    QList<Row> shown;
    for (const OwnerLink &l : m_links)
        shown.append({l.id, l.end,
                      {new QStandardItem(l.partnerName), ShareItem(l.ownerShare), ShareItem(l.payingShare),
                       new QStandardItem(DateText(l.start)), new QStandardItem(DateText(l.end))}});
    return shown;
}

bool TfrmAlbetetTulaj::addLink(int existing)
{
    const QDate today = Now().date();
    // A new entry defaults to OwnerAndPayer with both shares at 100. The start is January 1 of the
    // previous year for the first owner, and today when owners already exist.
    dialog->setEntry({0, OwnerStatus::OwnerAndPayer, Decimal(100), Decimal(100),
                      existing == 0 ? QDate(today.year() - 1, 1, 1) : today},
                     QString());
    // Unlocked explicitly, since the same dialog may have been used for an edit, which locks these
    // fields.
    dialog->txtPartnernev->setEnabled(true);
    dialog->btnPartner->setEnabled(true);
    return ExecSaving(*dialog, [&](int) {
        const OwnerEntry entry = dialog->entry();
        // The question appears only when AsksToClosePrevious is true, thanks to the short-circuit;
        // answering no adds the owner without closing the previous one.
        const bool closePrevious = AsksToClosePrevious(existing, entry.status) && AskYesNo(kClosePreviousQuestion);
        AddOwner(m_context.estate(), unitId(), entry, closePrevious);
        return true;
    }) == 1;
}

bool TfrmAlbetetTulaj::editLink(int row)
{
    const OwnerLink link = m_links[row];
    // The status is rebuilt from the stored shares, since a link keeps only the shares.
    dialog->setEntry({link.partnerId, StatusFromShares(link.ownerShare, link.payingShare), link.ownerShare,
                      link.payingShare, link.start},
                     link.partnerName);
    // The owner of a link stays; a new owner is a new link.
    dialog->txtPartnernev->setEnabled(false);
    dialog->btnPartner->setEnabled(false);
    const int result = ExecSaving(*dialog, [&](int) {
        UpdateOwner(m_context.estate(), link.id, unitId(), dialog->entry());
        return true;
    });
    // Unlocked whatever the dialog's result, so the next add starts with the partner fields
    // usable.
    dialog->txtPartnernev->setEnabled(true);
    dialog->btnPartner->setEnabled(true);
    return result == 1;
}

std::optional<QString> TfrmAlbetetTulaj::endLink(int row, const QDate &end)
{
    // Whatever EndOwner returns is passed on for the base window to show.
    return EndOwner(m_context.estate(), unitId(), m_links[row].id, end);
}

void TfrmAlbetetTulaj::reopenLink(int row)
{
    ReopenOwner(m_context.estate(), m_links[row].id);
}

void TfrmAlbetetTulaj::deleteLink(int row)
{
    DeleteOwner(m_context.estate(), m_links[row].id);
}

ConsistencyResult TfrmAlbetetTulaj::checkPeriods() const
{
    // Unlike the proxy kind, the owner check goes through CheckValidity over rows built from the
    // loaded links.
    return CheckValidity(OwnerValidityRows(m_links), false);
}

QString TfrmAlbetetTulaj::inconsistentQuestion(const QDate &day) const
{
    return OwnersInconsistentQuestion(day);
}
