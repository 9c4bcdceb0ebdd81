/*
 * The standing-proxy kind of TfrmUnitLinks. load keeps the unit's proxies in m_proxies in the
 * order shown, and the base window's row indices point into that list for the edit, end, reopen
 * and delete writes. One TfrmUjMeghatalmazott dialog is reused for both adding and editing.
 * checkPeriods runs CheckProxies over the same loaded list.
 */
#include "register/ui/frmAlbetetMeghatalmazott.h"

#include "core/platform/Clock.h"
#include "core/text/DateText.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/SavingDialog.h"
#include "core/ui/WindowParts.h"
#include "register/ui/frmUjMeghatalmazott.h"

using namespace proxies;

TfrmAlbetetMeghatalmazott::TfrmAlbetetMeghatalmazott(const WindowContext &context, QWidget *parent)
    : TfrmUnitLinks(context, parent, {"frmAlbetetMeghatalmazott", "dbgMeghatalmazott", "Új meghatalmazott", kCaption,
                                      {QStringLiteral("Név"), QStringLiteral("Érv. kezdete"), QStringLiteral("Érv. vége")},
                                      {226, 75, 74}, QSize(460, 360)})
    , dbgMeghatalmazott(grid)
    , dialog(new TfrmUjMeghatalmazott(context, this))
{
}

QList<TfrmUnitLinks::Row> TfrmAlbetetMeghatalmazott::load()
{
    // Cleared first, so a throw from ListProxies leaves the list empty rather than stale.
    m_proxies.clear();
    m_proxies = ListProxies(m_context.estate(), unitId());
    QList<Row> shown;
    for (const Proxy &p : m_proxies)
        shown.append({p.id, p.end,
                      {new QStandardItem(p.partnerName), new QStandardItem(DateText(p.start)),
                       new QStandardItem(DateText(p.end))}});
    return shown;
}

bool TfrmAlbetetMeghatalmazott::addLink(int existing)
{
    const QDate today = Now().date();
    // The first proxy defaults to January 1 of the previous year; when others exist, the default
    // is today.
    dialog->setEntry(0, QString(), existing > 0 ? today : QDate(today.year() - 1, 1, 1));
    // True only when the saving dialog ends with result 1.
    return ExecSaving(*dialog, [&](int) {
        if (existing > 0)
            ShowInfo(kPreviousEnds);
        AddProxy(m_context.estate(), unitId(), dialog->partnerId(), dialog->datErvKezd->date());
        return true;
    }) == 1;
}

bool TfrmAlbetetMeghatalmazott::editLink(int row)
{
    // A copy taken before the dialog runs, so the id and unit used in the write are those of the
    // chosen row.
    const Proxy proxy = m_proxies[row];
    dialog->setEntry(proxy.partnerId, proxy.partnerName, proxy.start);
    return ExecSaving(*dialog, [&](int) {
        UpdateProxy(m_context.estate(), proxy.id, unitId(), dialog->partnerId(), dialog->datErvKezd->date());
        return true;
    }) == 1;
}

std::optional<QString> TfrmAlbetetMeghatalmazott::endLink(int row, const QDate &end)
{
    EndProxy(m_context.estate(), m_proxies[row].id, end);
    // Ending a proxy never produces an information for the base window to show.
    return std::nullopt;
}

void TfrmAlbetetMeghatalmazott::reopenLink(int row)
{
    ReopenProxy(m_context.estate(), m_proxies[row].id);
}

void TfrmAlbetetMeghatalmazott::deleteLink(int row)
{
    DeleteProxy(m_context.estate(), m_proxies[row].id);
}

ownership::ConsistencyResult TfrmAlbetetMeghatalmazott::checkPeriods() const
{
    return CheckProxies(m_proxies);
}

QString TfrmAlbetetMeghatalmazott::inconsistentQuestion(const QDate &day) const
{
    return ownership::ProxiesInconsistentQuestion(day);
}
