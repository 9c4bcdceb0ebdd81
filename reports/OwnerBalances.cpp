/*
 * Computes an owner's common-cost balance over all the units the owner holds, and turns the
 * results into notice pages. ReadOwners loads owners, their ownerships that are not deleted, and
 * their payments in three bulk queries tied together by a partner-id index. OwnerMonths and
 * OwnerCharges weight each unit's monthly and single charges by the ownership's payShare on the
 * relevant day. ComputeOwnerBalance passes those and the payments through a UnitLedger built for
 * the owner to the shared LateInterest and OpeningBalance, then lists the period's rows with a
 * running balance. LoadOwnerNotices runs this per owner with progress reporting, and
 * BuildOwnerNotices renders the pages.
 */
#include "reports/OwnerBalances.h"

#include "core/books/Codes.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/text/DateText.h"
#include "reports/BalanceDocuments.h"
#include "reports/EstateReaders.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace reports {

namespace {

// Multiplied in right after payShare, which is held as a percent, in every share computation of
// this file.
const Decimal kPercent = Decimal::fromUnits(1, 2);


// The monthly total of the unit's obligation period running on `day`; 0 when none runs.
Decimal MonthlyOn(const UnitLedger &ledger, const QDate &day)
{
    // The first period in list order that covers the day wins; an invalid end date leaves the
    // period open, and a day before every period yields zero.
    for (const LedgerPeriod &period : ledger.periods)
        if (period.from <= day && (!period.to.isValid() || period.to >= day))
            return period.monthly;
    return Decimal();
}

QDate FirstMonth(const OwnerInput &owner, const UnitLedgers &ledgers)
{
    // Collects the earliest dated ownership start and the earliest dated period start over all the
    // owner's units; undated entries are ignored.
    QDate ownership, period;
    for (const Ownership &o : owner.ownerships) {
        if (o.from.isValid() && (!ownership.isValid() || o.from < ownership))
            ownership = o.from;
        for (const LedgerPeriod &p : ledgers.value(o.unitId).periods)
            if (p.from.isValid() && (!period.isValid() || p.from < period))
                period = p.from;
    }
    // Without any dated period there are no months at all, even when ownerships exist.
    if (!period.isValid())
        return QDate();
    // The later of the two starts wins, so an ownership that begins after a unit's first period
    // starts the months at the ownership; without a dated ownership the period start is used.
    return ownership.isValid() ? std::max(ownership, period) : period;
}

// The owner's share of the single charges of the units held on the charge's day.
QList<std::pair<LedgerCharge, QString>> OwnerCharges(const OwnerInput &owner, const UnitLedgers &ledgers)
{
    QList<std::pair<LedgerCharge, QString>> charges;
    // Each ownership adds its unit's single charges that fall on days the ownership is valid. Two
    // valid ownerships of one unit each add the charge, scaled by their own share.
    for (const Ownership &o : owner.ownerships)
        for (const LedgerCharge &charge : ledgers.value(o.unitId).charges)
            if (o.validOn(charge.date))
                charges.append({LedgerCharge{charge.date, charge.amount * o.payShare * kPercent, charge.name},
                                o.unitName});
    // The sort is stable, so same-day charges keep their ownership and ledger order.
    std::stable_sort(charges.begin(), charges.end(),
                     [](const auto &a, const auto &b) { return a.first.date < b.first.date; });
    return charges;
}

} // namespace

QList<ChargedMonth> OwnerMonths(const OwnerInput &owner, const UnitLedgers &ledgers, const DueDateRules &rules,
                                const QDate &to)
{
    QList<ChargedMonth> months;
    const QDate start = FirstMonth(owner, ledgers);
    if (!start.isValid() || !to.isValid())
        return months;
    // After the first pass the loop steps to the first of the next month, so only the first month
    // keeps the start's day. Example: a start on the 15th with `to` at that month's end gives one
    // month, because the next first of the month is past `to`.
    for (QDate month = start; month <= to; month = QDate(month.year(), month.month(), 1).addMonths(1)) {
        // Ownership validity and the running period are both checked on the due date, not on the
        // month's first day.
        const QDate due = CommonCostDueDate(rules, month.year(), month.month()).date();
        Decimal amount;
        for (const Ownership &o : owner.ownerships)
            if (o.validOn(due))
                amount += MonthlyOn(ledgers.value(o.unitId), due) * o.payShare * kPercent;
        // A month is listed even when its amount is zero.
        months << ChargedMonth{due, PaymentDeadline(rules, due), amount};
    }
    return months;
}

OwnerBalance ComputeOwnerBalance(const OwnerInput &owner, const UnitLedgers &ledgers, const BalanceSettings &settings,
                                 const QDate &from, const QDate &to)
{
    OwnerBalance result;
    result.partnerId = owner.partnerId;
    result.name = owner.name;
    result.from = from;
    result.to = to;
    const QList<ChargedMonth> months = OwnerMonths(owner, ledgers, settings.rules, to);
    const QList<std::pair<LedgerCharge, QString>> charges = OwnerCharges(owner, ledgers);

    // Payments by the owner count in the interest and the opening balance.
    UnitLedger own;
    // The ledger built for the owner holds only this owner's scaled single charges and payments,
    // so LateInterest and OpeningBalance see the owner's share alone; payments carry empty texts
    // and title 0.
    for (const auto &charge : charges)
        own.charges << charge.first;
    for (const OwnerPayment &payment : owner.payments)
        own.movements << LedgerMovement{payment.date, payment.amount, QString(), QString(), 0};
    QList<BookedInterest> interest;
    // Without late interest the list stays empty and the opening is computed without interest.
    if (settings.lateInterest)
        interest = LateInterest(own, months, settings);
    result.opening = OpeningBalance(own, months, interest, from);

    // The opening row comes first and its balance equals the opening, so the running balance
    // continues from it.
    BalanceRow opening;
    opening.date = from;
    opening.title = kOpeningText;
    opening.titleId = kOwnerOpeningTitle;
    opening.amount = result.opening;
    opening.balance = result.opening;
    opening.opening = true;
    result.rows << opening;

    auto inPeriod = [&](const QDate &date) { return date >= from && date <= to; };
    const auto row = HistoryRow; // the unit stands where a unit's history has the partner
    QList<BalanceRow> rows;
    // The owner's own payments, as in the opening balance: a payment of another owner of
    // the same unit is not this owner's.
    for (const OwnerPayment &payment : owner.payments)
        if (inPeriod(payment.date))
            rows << row(payment.date, payment.unitName, payment.title, payment.titleId, payment.amount);
    // Monthly rows are recomputed per ownership so each unit gets its own row; months due outside
    // the period are skipped because they are already in the opening.
    for (const ChargedMonth &month : months) {
        if (!inPeriod(month.due))
            continue;
        for (const Ownership &o : owner.ownerships) {
            if (!o.validOn(month.due))
                continue;
            const Decimal amount = MonthlyOn(ledgers.value(o.unitId), month.due) * o.payShare * kPercent;
            // Zero shares add no row, and charges are negated because they lower the balance.
            if (!amount.isZero())
                rows << row(month.due, o.unitName, kMonthlyChargeText, kMonthlyChargeTitle, -amount);
        }
    }
    for (const auto &[charge, unit] : charges)
        if (inPeriod(charge.date))
            rows << row(charge.date, unit, charge.name, kSingleChargeTitle, -charge.amount);
    // Interest rows carry no unit name, since interest is computed over the owner as a whole.
    for (const BookedInterest &booked : interest)
        if (inPeriod(booked.date))
            rows << row(booked.date, QString(), kInterestText, kInterestTitle, -booked.amount);
    // The collected rows go through AppendWithRunningBalance, starting from the opening, after the
    // opening row.
    AppendWithRunningBalance(std::move(rows), result.opening, result.rows);
    return result;
}

QList<OwnerInput> ReadOwners(const QSqlDatabase &estate, std::optional<qint64> partnerId)
{
    QList<OwnerInput> owners;
    QHash<qint64, qsizetype> index;
    // Both queries keep only partners of the owner kind; a given partnerId that is not an owner
    // yields no owners.
    db::RowReader partners(
        partnerId ? db::Exec(estate,
                             QStringLiteral("SELECT partner_id, partner_nev FROM partner WHERE partner_tip_id = ? "
                                            "AND partner_id = ? ORDER BY partner_id"),
                             {partner_kinds::kOwner, *partnerId})
                  : db::Exec(estate,
                             QStringLiteral("SELECT partner_id, partner_nev FROM partner WHERE partner_tip_id = ? ORDER BY partner_id"),
                             {partner_kinds::kOwner}));
    while (partners.next()) {
        OwnerInput owner;
        owner.partnerId = partners.integer("partner_id");
        owner.name = db::TextOrEmpty(partners.value("partner_nev"));
        index.insert(owner.partnerId, owners.size());
        owners << owner;
    }
    // Ownerships that are not deleted are read for all partners; those of partners not loaded are
    // skipped through `index`.
    db::RowReader ownerships(db::Exec(
        estate, QStringLiteral("SELECT partner_albetet_partner_id, partner_albetet_albetet_id, albetet_nev, albetet_irsz, "
                               "albetet_varos, albetet_cim, partner_albetet_tulajhanyad, partner_albetet_kktgfizhanyad, "
                               "partner_albetet_ervkezd, partner_albetet_ervvege FROM partner_albetet "
                               "JOIN albetetek ON albetet_id = partner_albetet_albetet_id "
                               "WHERE partner_albetet_torolve IS NULL "
                                 "ORDER BY partner_albetet_partner_id, partner_albetet.id")));
    while (ownerships.next()) {
        const auto at = index.constFind(ownerships.integer("partner_albetet_partner_id"));
        if (at == index.cend())
            continue;
        Ownership o;
        o.unitId = ownerships.integer("partner_albetet_albetet_id");
        o.unitName = db::TextOrEmpty(ownerships.value("albetet_nev"));
        o.zip = db::TextOrEmpty(ownerships.value("albetet_irsz"));
        o.city = db::TextOrEmpty(ownerships.value("albetet_varos"));
        o.address = db::TextOrEmpty(ownerships.value("albetet_cim"));
        o.share = ownerships.decimal("partner_albetet_tulajhanyad");
        o.payShare = ownerships.decimal("partner_albetet_kktgfizhanyad");
        o.from = ownerships.date("partner_albetet_ervkezd");
        o.to = ownerships.date("partner_albetet_ervvege");
        owners[*at].ownerships << o;
    }
    // Payments are read over the whole history, signed by their multiplier and in date order; only
    // payments of loaded owners are kept.
    db::RowReader payments(db::Exec(
        estate, QStringLiteral("SELECT pforgtet_partner_id, pforgtet_datum, pforgtet_szorzo * pforgtet_osszeg AS ertek, "
                               "albetet_nev, jogcim_nev, pforgtet_jogcim_id FROM pforgtet "
                               "LEFT JOIN albetetek ON albetet_id = pforgtet_albetet_id "
                               "LEFT JOIN jogcim ON jogcim_id = pforgtet_jogcim_id "
                               "WHERE pforgtet_storno IS NULL AND pforgtet_partner_id IS NOT NULL "
                                 "ORDER BY pforgtet_datum, pforgtet.id")));
    while (payments.next()) {
        const auto at = index.constFind(payments.integer("pforgtet_partner_id"));
        if (at != index.cend())
            owners[*at].payments << OwnerPayment{payments.date("pforgtet_datum"), payments.decimal("ertek"),
                                                 db::TextOrEmpty(payments.value("albetet_nev")),
                                                 db::TextOrEmpty(payments.value("jogcim_nev")),
                                                 payments.integer("pforgtet_jogcim_id")};
    }
    return owners;
}

QStringList OwnerBalanceSentence(const Decimal &closing, const QDate &to)
{
    const QString start = QStringLiteral("Közös költség egyenlege ") + DateText(to) + QStringLiteral("-i állapot szerint ")
                          + WholeAmount(closing.abs());
    // A negative closing gives the debt sentence with the absolute amount; zero or more gives the
    // thank-you sentence.
    if (closing < Decimal(0))
        return {start + QStringLiteral(" Ft tartozást mutat, "),
                QStringLiteral("melyet szíveskedjen lehetőség szerint mihamarabb rendezni.")};
    return {start + QStringLiteral(" Ft. "), QStringLiteral("Köszönjük, hogy időben fizet !")};
}

QString OwnerFootnotes(const QString &footnotes)
{
    // A copy is needed because QString::remove changes the string and the parameter is const.
    QString text = footnotes;
    return text.remove(QStringLiteral("@bankszla"));
}

NoticeTexts OwnerNoticeTextsOf(const OwnerNotice &notice, const NoticeSettings &settings)
{
    NoticeTexts t;
    t.estate = settings.estateName;
    t.unitLine = notice.owner.name; // qrlTulaj
    // Only units held on the balance's to-date are listed, with the share's decimal point turned
    // into a comma.
    for (const Ownership &o : notice.owner.ownerships)
        if (o.validOn(notice.balance.to))
            t.owners << QStringList{o.unitName, o.zip, o.city, o.address}.join(QLatin1Char(' ')) + QStringLiteral(" (")
                            + o.share.toString().replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" %)");
    // An owner holding nothing on that day still gets one empty owner line.
    if (t.owners.isEmpty())
        t.owners << QString();
    t.items = settings.parts.items;
    if (t.items) {
        Decimal total;
        // The total is the plain sum of the notice items' amounts.
        for (const NoticeItem &item : notice.items)
            total += item.amount;
        t.itemRows = notice.items;
        t.itemsTotal =
            QStringLiteral("Összes havonta fizetendő közös költség: ") + WholeAmount(total) + QStringLiteral(" Ft");
    }
    t.history = settings.parts.history;
    if (settings.parts.sentence)
        t.sentence = OwnerBalanceSentence(notice.balance.closing(), notice.balance.to);
    t.standardMessage = StandardMessageOf(settings);
    if (settings.parts.footnotes)
        t.footnotes = OwnerFootnotes(settings.footnotes);
    t.agent = settings.agent;
    t.agentTitle = RepresentativeTitle(settings.housingCooperative);
    t.placeAndDate = settings.estateCity + QStringLiteral(", ") + DateText(settings.printDate);
    return t;
}

report::Document BuildOwnerNotices(const QList<OwnerNotice> &notices, const NoticeSettings &settings)
{
    QList<NoticePage> pages;
    for (const OwnerNotice &notice : notices)
        pages << NoticePage{OwnerNoticeTextsOf(notice, settings), notice.balance.rows};
    return BuildNoticeDocument(pages, settings.fontSize);
}

QList<OwnerNotice> LoadOwnerNotices(const QSqlDatabase &estate, const BalanceSettings &settings, const QDate &from,
                                    const QDate &to, std::optional<qint64> partnerId, const RunProgress &progress)
{
    // The charges phase is announced before any read, because the bulk reads below take place
    // before the first owner is reported.
    if (progress.phase)
        progress.phase(kPhaseCharges);
    const QList<OwnerInput> owners = ReadOwners(estate, partnerId);
    // The ledgers of all units are read once and shared by every owner.
    const UnitLedgers ledgers = ReadUnitLedgers(estate);
    QHash<qint64, QList<NoticeItem>> items;
    // Item rows as of `to` are grouped by unit so each owner can collect those of the units held.
    for (const CommonCostItemRow &item : CommonCostItemRowsOf(estate, to))
        items[item.unitId] << NoticeItem{item.name, item.amount};
    QList<OwnerNotice> notices;
    const int total = int(owners.size());
    for (int i = 0; i < total; ++i) {
        const OwnerInput &owner = owners[i];
        // StartUnit may throw RunStopped before this owner is computed; `i` is the number of
        // owners finished before it.
        StartUnit(progress, owner.name, i, total);
        OwnerNotice notice;
        notice.owner = owner;
        for (const Ownership &o : owner.ownerships)
            if (o.validOn(to))
                notice.items += items.value(o.unitId);
        notice.balance = ComputeOwnerBalance(owner, ledgers, settings, from, to);
        notices << notice;
    }
    // The final call with an empty name tells the window that every owner is done.
    if (progress.unit)
        progress.unit(QString(), total, total);
    if (progress.phase)
        progress.phase(kPhaseMerge);
    return notices;
}

} // namespace reports
