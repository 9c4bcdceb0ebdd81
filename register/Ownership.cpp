/*
 * Reads and writes the owner links in partner_albetet and checks that validity rows add up to a
 * whole on every probed day. CheckValidity works on plain ValidityRow lists; OwnerValidityRows
 * builds such a list from what ListOwners returns. The writers take an OwnerEntry whose status
 * decides which share is stored. AddOwner and EndOwner run their statements in one transaction,
 * and the other writers run a single statement each. ReadOwners is the one query behind OwnersOn,
 * OwnersAt and AllOwners, and SortByShare reorders its result in memory.
 */
#include "register/Ownership.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/text/DateText.h"

#include <QSqlQuery>

#include <algorithm>

namespace ownership {

namespace {

// A probe sum must lie strictly between these bounds, so 100 passes while 99.99 and 100.01 fail.
const Decimal kLowest = Decimal::fromUnits(9999, 2);  // 99.99
const Decimal kHighest = Decimal::fromUnits(10001, 2); // 100.01

bool ValidOn(const ValidityRow &row, const QDate &day)
{
    // Both bounds are inclusive, and a null bound is open, so a row with neither date is valid
    // every day.
    return (row.start.isNull() || row.start <= day) && (row.end.isNull() || day <= row.end);
}

bool ProbePasses(const QList<ValidityRow> &rows, const QDate &day, bool emptyDaysAllowed)
{
    // Sums the shares of the rows valid on the day. For example, 50 + 33.33 + 16.67 = 100 passes
    // and 50 + 50 + 0.02 fails. With emptyDaysAllowed, a day no row covers (sum 0) passes.
    Decimal sum;
    for (const ValidityRow &row : rows)
        if (ValidOn(row, day))
            sum += row.share;
    return (kLowest < sum && sum < kHighest) || (emptyDaysAllowed && sum.isZero());
}

// An empty date counts as earlier than every day, as an unset bound.
bool Earlier(const QDate &a, const QDate &b)
{
    // Two null dates are not earlier than each other, and a valid date is never earlier than a
    // null one.
    if (a.isNull())
        return !b.isNull();
    return !b.isNull() && a < b;
}

QVariant DateOrNull(const QDate &date)
{
    // Binds an invalid date as a NULL of type QDate, so the column receives NULL.
    return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>());
}

QDate DateOf(const QVariant &value)
{
    return value.isNull() ? QDate() : value.toDate();
}

} // namespace

ConsistencyResult CheckValidity(const QList<ValidityRow> &rows, bool emptyDaysAllowed)
{
    ConsistencyResult result;
    // With no rows the result is Consistent and has no failed day.
    if (rows.isEmpty())
        return result;

    // The earliest and latest dates of the history; a row with neither date leaves the
    // earliest one unset, so the day before the first start is probed too.
    QDate earliest, latest;
    for (const ValidityRow &row : rows) {
        // Earliest and latest decide which neighbouring days are probed, so days outside the span
        // the rows cover are not checked. A row without a start offers its end as the earliest
        // candidate, and a row without an end offers its start as the latest.
        const QDate offeredEarly = row.start.isNull() ? row.end : row.start;
        if (earliest.isNull() || Earlier(offeredEarly, earliest))
            earliest = offeredEarly;
        const QDate offeredLate = row.end.isNull() ? row.start : row.end;
        if (!offeredLate.isNull() && (latest.isNull() || offeredLate > latest))
            latest = offeredLate;
    }
    for (const ValidityRow &row : rows) {
        // This runs over all rows before any probe, so StartNotBeforeEnd wins over an inconsistent
        // day. A row whose start equals its end is refused as well.
        if (!row.end.isNull() && !row.start.isNull() && row.start >= row.end) {
            result.outcome = ConsistencyResult::StartNotBeforeEnd;
            return result;
        }
    }

    for (const ValidityRow &row : rows) {
        // For a row from the 1st to the 10th inside the span, the probed days are the 1st, the day
        // before it, the 2nd, the 10th, the 11th and the 9th, which covers both sides of each
        // change.
        QList<QDate> probes;
        if (!row.start.isNull()) {
            probes << row.start;
            if (row.start != earliest)
                probes << row.start.addDays(-1);
            if (row.start != latest)
                probes << row.start.addDays(1);
        }
        if (!row.end.isNull()) {
            probes << row.end;
            if (row.end != latest)
                probes << row.end.addDays(1);
            if (row.end != earliest)
                probes << row.end.addDays(-1);
        }
        // Rows are probed in list order and the first failing probe is returned, so the reported
        // day follows the order of the rows, not the calendar.
        for (const QDate &day : probes) {
            if (!ProbePasses(rows, day, emptyDaysAllowed)) {
                result.outcome = ConsistencyResult::Inconsistent;
                result.failedDay = day;
                return result;
            }
        }
    }
    return result;
}

QString OwnersInconsistentQuestion(const QDate &day)
{
    return QStringLiteral("A tulajdonviszonyok nem konzisztensek az alábbi dátumra: ")
           + DateText(day) + QStringLiteral(" , biztos hogy ki a akar lépni!");
}

QString ProxiesInconsistentQuestion(const QDate &day)
{
    return QStringLiteral("A  meghatalmazotti viszonyok nem konzisztensek az alábbi dátumra: ")
           + DateText(day) + QStringLiteral(" , biztos hogy ki a akar lépni!");
}

OwnerStatus StatusFromShares(const Decimal &ownerShare, const Decimal &payingShare)
{
    // Both shares zero falls through to OwnerAndPayer, as do two shares that are not zero.
    if (!ownerShare.isZero() && payingShare.isZero())
        return OwnerStatus::OwnerOnly;
    if (ownerShare.isZero() && !payingShare.isZero())
        return OwnerStatus::PayerOnly;
    return OwnerStatus::OwnerAndPayer;
}

std::optional<OwnedUnit> UnitOfPartnerOn(const QSqlDatabase &estate, qint64 partnerId, const QDate &day)
{
    // The WHERE condition on partner_albetet columns makes the LEFT JOIN act as an inner join. A
    // link with a NULL start never matches here, because NULL <= day is not true; ReadOwners, by
    // contrast, treats a NULL start as open.
    db::RowReader unit(db::Exec(estate,
                                QStringLiteral("SELECT albetet_id, albetet_nev FROM albetetek "
                                               "LEFT JOIN partner_albetet ON partner_albetet_albetet_id = albetet_id "
                                               "WHERE partner_albetet_partner_id = ? AND albetetek.albetet_torolve IS NULL "
                                               "AND partner_albetet_ervkezd <= ? "
                                               "AND (partner_albetet_ervvege >= ? OR partner_albetet_ervvege IS NULL) ORDER BY albetet_id"),
                                {partnerId, day, day}));
    // Only the first row, the one with the smallest unit id, is used.
    if (!unit.next())
        return std::nullopt;
    return OwnedUnit{unit.integer("albetet_id"), unit.text("albetet_nev")};
}

QList<OwnerLink> ListOwners(const QSqlDatabase &estate, qint64 unitId)
{
    // There is no condition on partner_albetet_torolve, so deleted links are listed too. The inner
    // JOIN drops a link whose partner row is missing.
    db::RowReader query(db::Exec(
        estate,
        QStringLiteral("SELECT partner_albetet.id, partner_albetet_partner_id, partner_nev, partner_albetet_tulajhanyad, "
                       "partner_albetet_kktgfizhanyad, partner_albetet_ervkezd, partner_albetet_ervvege "
                       "FROM partner_albetet JOIN partner ON partner_id = partner_albetet_partner_id "
                       "WHERE partner_albetet_albetet_id = ? "
                       "ORDER BY partner_albetet_ervkezd, partner_albetet_tulajhanyad, partner_albetet.id"),
        {unitId}));
    query.query().setNumericalPrecisionPolicy(QSql::HighPrecision);
    QList<OwnerLink> links;
    while (query.next())
        links.append({query.integer("id"), query.integer("partner_albetet_partner_id"), query.text("partner_nev"),
                      query.decimal("partner_albetet_tulajhanyad"), query.decimal("partner_albetet_kktgfizhanyad"), DateOf(query.value("partner_albetet_ervkezd")),
                      DateOf(query.value("partner_albetet_ervvege"))});
    return links;
}

// Only the ownership share goes into the rows; the paying share is not checked.
QList<ValidityRow> OwnerValidityRows(const QList<OwnerLink> &links)
{
    QList<ValidityRow> rows;
    for (const OwnerLink &link : links)
        rows.append({link.start, link.end, link.ownerShare});
    return rows;
}

QStringList CheckOwnerEntry(const OwnerEntry &entry)
{
    // Every failing rule adds its message, so all problems show at once. A partnerId of 0 or below
    // means no partner was chosen.
    QStringList messages;
    if (entry.partnerId <= 0)
        messages << kChoosePartner;
    // A payer-only entry needs no owner share, and an owner-only entry needs no paying share.
    if (entry.status != OwnerStatus::PayerOnly && entry.ownerShare.isZero())
        messages << kFillOwnerShare;
    if (entry.status != OwnerStatus::OwnerOnly && entry.payingShare.isZero())
        messages << kFillPayingShare;
    return messages;
}

bool AsksToClosePrevious(int existingLinks, OwnerStatus status)
{
    // For example, adding an OwnerAndPayer link to a unit with two links asks; adding a PayerOnly
    // link never asks.
    return existingLinks > 0 && status != OwnerStatus::PayerOnly;
}

namespace {

Decimal WrittenOwnerShare(const OwnerEntry &entry)
{
    // The share that does not apply to the status is stored as 0 whatever was typed.
    // StatusFromShares then reads the same status back, unless both shares are 0.
    return entry.status == OwnerStatus::PayerOnly ? Decimal() : entry.ownerShare;
}

Decimal WrittenPayingShare(const OwnerEntry &entry)
{
    return entry.status == OwnerStatus::OwnerOnly ? Decimal() : entry.payingShare;
}

} // namespace

qint64 AddOwner(const QSqlDatabase &estate, qint64 unitId, const OwnerEntry &entry, bool closePrevious)
{
    return db::RunTransaction(estate, [&] {
        // Skipped without a valid start. Links that began before the new start and are still
        // running on it end the day before it: a new start on the 15th ends them on the 14th.
        // Links that start on the 15th or later, links without a start, and links that ended
        // before the 15th are not touched.
        if (closePrevious && entry.start.isValid())
            db::Exec(estate,
                     QStringLiteral("UPDATE partner_albetet SET partner_albetet_ervvege = ? WHERE partner_albetet_albetet_id = ? "
                                    "AND partner_albetet_ervkezd < ? "
                                    "AND (partner_albetet_ervvege >= ? OR partner_albetet_ervvege IS NULL)"),
                     {entry.start.addDays(-1), unitId, entry.start, entry.start});
        // A missing start is stored as NULL through DateOrNull.
        const qint64 id =
            db::Exec(estate,
                     QStringLiteral("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, "
                                    "partner_albetet_tulajhanyad, partner_albetet_kktgfizhanyad, partner_albetet_ervkezd) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {entry.partnerId, unitId, WrittenOwnerShare(entry).toString(), WrittenPayingShare(entry).toString(),
                      DateOrNull(entry.start)})
                .lastInsertId()
                .toLongLong();
        return id;
    });
}

void UpdateOwner(const QSqlDatabase &estate, qint64 linkId, qint64 unitId, const OwnerEntry &entry)
{
    // One statement with no transaction around it; unitId can also move the link to another unit.
    db::Exec(estate,
             QStringLiteral("UPDATE partner_albetet SET partner_albetet_partner_id = ?, partner_albetet_albetet_id = ?, "
                            "partner_albetet_tulajhanyad = ?, partner_albetet_kktgfizhanyad = ?, partner_albetet_ervkezd = ? "
                            "WHERE id = ?"),
             {entry.partnerId, unitId, WrittenOwnerShare(entry).toString(), WrittenPayingShare(entry).toString(),
              DateOrNull(entry.start), linkId});
}

std::optional<QString> EndOwner(const QSqlDatabase &estate, qint64 unitId, qint64 linkId, const QDate &end)
{
    return db::RunTransaction(estate, [&] {
        // The link's end is set first, and the proxy query below then looks for a proxy valid on
        // that same day.
        db::Exec(estate, QStringLiteral("UPDATE partner_albetet SET partner_albetet_ervvege = ? WHERE id = ?"),
                 {DateOrNull(end), linkId});
        // The proxy valid on that day; a unit without an ownership-share value has none to end.
        db::RowReader proxy(db::Exec(
            estate,
            QStringLiteral("SELECT meghatalmazott.id, partner_nev FROM meghatalmazott "
                           "LEFT JOIN partner ON partner_id = meghatalmazott_partner_id "
                           "JOIN albetet_leoszt_arany ON albetet_leoszt_arany_albetet_id = meghatalmazott_albetet_id "
                           "AND albetet_leoszt_arany_leoszt_arany_id = 2 "
                           "WHERE meghatalmazott_albetet_id = ? AND meghatalmazott_torolve IS NULL "
                           "AND meghatalmazott_tulajhanyad > 0 "
                           "AND (meghatalmazott_ervkezd <= ? OR meghatalmazott_ervkezd IS NULL) "
                           "AND (meghatalmazott_ervvege >= ? OR meghatalmazott_ervvege IS NULL) "
                           "ORDER BY meghatalmazott_ervkezd, meghatalmazott.id LIMIT 1"),
            {unitId, DateOrNull(end), DateOrNull(end)}));
        std::optional<QString> info;
        // The proxy ends on the same day as the link. Without a matching proxy, the result is
        // nullopt.
        if (proxy.next()) {
            db::Exec(estate, QStringLiteral("UPDATE meghatalmazott SET meghatalmazott_ervvege = ? WHERE id = ?"),
                     {DateOrNull(end), proxy.integer("id")});
            info = ProxyEndedInfo(proxy.text("partner_nev"));
        }
        return info;
    });
}

void ReopenOwner(const QSqlDatabase &estate, qint64 linkId)
{
    // Only the end is cleared; the start and the shares stay as they were.
    db::Exec(estate, QStringLiteral("UPDATE partner_albetet SET partner_albetet_ervvege = NULL WHERE id = ?"), {linkId});
}

void DeleteOwner(const QSqlDatabase &estate, qint64 linkId)
{
    db::Exec(estate, QStringLiteral("DELETE FROM partner_albetet WHERE id = ?"), {linkId});
}

namespace {

// The links that are not deleted and run at `when` (a date, or a moment of a day), or every
// one of them without it.
QList<UnitOwner> ReadOwners(const QSqlDatabase &estate, const std::optional<QVariant> &when)
{
    // Without `when`, no date condition is added and no values are bound. With it, the same value
    // is bound to both placeholders, and a NULL start or end counts as open.
    const QString runs = !when ? QString()
                               : QStringLiteral("AND (partner_albetet_ervkezd IS NULL OR partner_albetet_ervkezd <= ?) "
                                                "AND (partner_albetet_ervvege IS NULL OR partner_albetet_ervvege >= ?) ");
    // The LEFT JOIN keeps a link whose partner row is missing; partnerFound and named then tell a
    // missing partner apart from a NULL name.
    db::RowReader rows(db::Exec(
        estate,
        QStringLiteral("SELECT partner_albetet.id, partner_albetet_albetet_id, partner_albetet_partner_id, partner_id, "
                       "partner_nev, partner_jogcim_id, partner_albetet_tulajhanyad, partner_albetet_kktgfizhanyad, "
                       "partner_albetet_ervkezd, partner_albetet_ervvege FROM partner_albetet "
                       "LEFT JOIN partner ON partner_id = partner_albetet_partner_id "
                       "WHERE partner_albetet_torolve IS NULL ")
            + runs
            + QStringLiteral("ORDER BY partner_albetet_albetet_id, partner_nev, partner_albetet_partner_id, partner_albetet.id"),
        when ? QVariantList{*when, *when} : QVariantList()));
    rows.query().setNumericalPrecisionPolicy(QSql::HighPrecision);
    QList<UnitOwner> owners;
    while (rows.next()) {
        UnitOwner owner;
        owner.linkId = rows.integer("id");
        owner.unitId = rows.integer("partner_albetet_albetet_id");
        owner.partnerId = rows.integer("partner_albetet_partner_id");
        // partner_id comes back NULL only when the join found no partner row.
        owner.partnerFound = !rows.isNull("partner_id");
        owner.named = !rows.isNull("partner_nev");
        owner.partnerName = db::TextOrEmpty(rows.value("partner_nev"));
        // partnerTitleId stays empty when the title is NULL.
        if (!rows.isNull("partner_jogcim_id"))
            owner.partnerTitleId = rows.integer("partner_jogcim_id");
        owner.ownerShare = rows.decimal("partner_albetet_tulajhanyad");
        owner.payingShare = rows.decimal("partner_albetet_kktgfizhanyad");
        owner.start = DateOf(rows.value("partner_albetet_ervkezd"));
        owner.end = DateOf(rows.value("partner_albetet_ervvege"));
        owners << owner;
    }
    return owners;
}

} // namespace

bool RunsOn(const UnitOwner &owner, const QDate &day)
{
    // Applies the same inclusive, open-when-null rule as the validity check; the share plays no
    // part.
    return ValidOn(ValidityRow{owner.start, owner.end, owner.ownerShare}, day);
}

QList<UnitOwner> OwnersOn(const QSqlDatabase &estate, const QDate &day)
{
    return ReadOwners(estate, QVariant(day));
}

QList<UnitOwner> OwnersAt(const QSqlDatabase &estate, const QDateTime &moment)
{
    return ReadOwners(estate, QVariant(moment));
}

QList<UnitOwner> AllOwners(const QSqlDatabase &estate)
{
    return ReadOwners(estate, std::nullopt);
}

void SortByShare(QList<UnitOwner> &owners, ShareOrder order)
{
    // Ties on unit and share fall back to linkId, so the result does not depend on std::sort
    // keeping equal elements in order. For example, shares of 30 and 70 in one unit give 70 then
    // 30 with LargestFirst.
    std::sort(owners.begin(), owners.end(), [order](const UnitOwner &a, const UnitOwner &b) {
        if (a.unitId != b.unitId)
            return a.unitId < b.unitId;
        if (a.ownerShare != b.ownerShare)
            return order == ShareOrder::LargestFirst ? b.ownerShare < a.ownerShare : a.ownerShare < b.ownerShare;
        return a.linkId < b.linkId;
    });
}

QString ProxyEndedInfo(const QString &proxyName)
{
    return QStringLiteral("A meghatalmazott (") + proxyName + QStringLiteral(") érvénnyesége is lezárul a megadott dátumon.");
}

} // namespace ownership
