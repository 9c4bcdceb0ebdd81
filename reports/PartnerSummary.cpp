/*
 * Produces the per-partner balance summary. LoadPartnerSums reads each invoiced partner's invoice
 * and payment totals in one query. Balance turns one partner's sums into net payable, receivable
 * and balance figures. FillPartnerSummary writes a row per partner and a total row under the
 * columns PartnerSummaryColumns defines.
 */
#include "reports/PartnerSummary.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/lists/ListColumns.h"

#include <QSqlQuery>

namespace partnersummary {

QList<PartnerSums> LoadPartnerSums(const QSqlDatabase &estate, const QDate &today)
{
    // The inner join on the invoice subquery keeps only partners with invoices. The payment
    // subquery is left-joined, so a partner with no payment items still appears. Both placeholders
    // take today, marking invoices due on or before it as overdue. Neither subquery filters by
    // date, so all invoices and payments count. Ordering by id after name keeps partners of the
    // same name in a fixed order.
    db::RowReader q(db::Exec(
        estate,
        QStringLiteral(
            "SELECT partner_nev, sz.beszla_ertek, sz.beszla_lejart, sz.kiszla_ertek, sz.kiszla_lejart, "
            "pf.kifizosszeg, pf.befizosszeg FROM partner "
            "JOIN (SELECT szamla_partner_id, "
            "SUM(IF(szlatip.Tipus='B',szamla_brutto_ertek,0)) AS beszla_ertek, "
            "SUM(IF(szamla_fizhat<=? AND szlatip.Tipus='B',szamla_brutto_ertek,0)) AS beszla_lejart, "
            "SUM(IF(szlatip.Tipus='K',szamla_brutto_ertek,0)) AS kiszla_ertek, "
            "SUM(IF(szamla_fizhat<=? AND szlatip.Tipus='K',szamla_brutto_ertek,0)) AS kiszla_lejart "
            "FROM szamla LEFT JOIN szlatip ON szlatip.Szlatip=szamla_tipus GROUP BY szamla_partner_id) AS sz "
            "ON sz.szamla_partner_id=partner_id "
            "LEFT JOIN (SELECT pforgtet_partner_id, SUM(IF(pforgtet_szorzo<0,pforgtet_osszeg,0)) AS kifizosszeg, "
            "SUM(IF(pforgtet_szorzo>0,pforgtet_osszeg,0)) AS befizosszeg FROM pforgtet GROUP BY pforgtet_partner_id) AS pf "
            "ON pf.pforgtet_partner_id=partner_id "
            "WHERE sz.beszla_ertek<>0 OR sz.kiszla_ertek<>0 ORDER BY partner_nev, partner_id"),
        {today, today}));
    QList<PartnerSums> partners;
    while (q.next()) {
        PartnerSums p;
        p.name = q.text("partner_nev");
        p.incoming = q.decimal("beszla_ertek");
        p.incomingOverdue = q.decimal("beszla_lejart");
        p.outgoing = q.decimal("kiszla_ertek");
        p.outgoingOverdue = q.decimal("kiszla_lejart");
        p.paidOut = q.decimal("kifizosszeg");
        p.paidIn = q.decimal("befizosszeg");
        partners.append(p);
    }
    return partners;
}

PartnerBalance Balance(const PartnerSums &sums)
{
    PartnerBalance b;
    b.name = sums.name;
    // For example, incoming 1000 of which 600 is overdue and 700 paid out give payable 300 and
    // overdue payable -100, since all payments come off the overdue part as well.
    b.payable = sums.incoming - sums.paidOut;
    b.payableOverdue = sums.incomingOverdue - sums.paidOut;
    b.receivable = sums.outgoing - sums.paidIn;
    b.receivableOverdue = sums.outgoingOverdue - sums.paidIn;
    // Positive when more is receivable from the partner than payable to it.
    b.balance = b.receivable - b.payable;
    b.balanceOverdue = b.receivableOverdue - b.payableOverdue;
    return b;
}

QList<TsGridColProp> PartnerSummaryColumns()
{
    auto number = [](const char *field, const char *caption, bool zeroInSum) {
        TsGridColProp c = NumberColumn(QString::fromLatin1(field), QString::fromUtf8(caption), 12);
        c.ShowZeroInSum = zeroInSum;
        return c;
    };
    // Only the two balance columns show zeros in the sum row; besides the name, they are the only
    // columns the total row fills.
    return {TextColumn(QStringLiteral("partner_nev"), QStringLiteral("Partner név"), 30),
            number("tart_egy", "Összes kötelezettség", false),
            number("tart_lejart", "Ebből lejárt", false),
            number("kov_egy", "Összes követelés", false),
            number("kov_lejart", "Ebből lejárt", false),
            number("osszegy", "Összes egyenleg", true),
            number("osszegy_lej", "Ebből lejárt", true)};
}

void FillPartnerSummary(ListTable &table, const QList<PartnerSums> &partners)
{
    // Only the balances are totalled; the payable and receivable columns stay empty on the total
    // row.
    Decimal total, totalOverdue;
    for (const PartnerSums &sums : partners) {
        const PartnerBalance b = Balance(sums);
        const int r = table.Append();
        table.SetValue(r, QStringLiteral("partner_nev"), b.name);
        table.SetValue(r, QStringLiteral("tart_egy"), QVariant::fromValue(b.payable));
        table.SetValue(r, QStringLiteral("tart_lejart"), QVariant::fromValue(b.payableOverdue));
        table.SetValue(r, QStringLiteral("kov_egy"), QVariant::fromValue(b.receivable));
        table.SetValue(r, QStringLiteral("kov_lejart"), QVariant::fromValue(b.receivableOverdue));
        table.SetValue(r, QStringLiteral("osszegy"), QVariant::fromValue(b.balance));
        table.SetValue(r, QStringLiteral("osszegy_lej"), QVariant::fromValue(b.balanceOverdue));
        total += b.balance;
        totalOverdue += b.balanceOverdue;
    }
    const int r = table.Append();
    table.SetValue(r, QStringLiteral("partner_nev"), QStringLiteral("Összesen egyenleg"));
    table.SetValue(r, QStringLiteral("osszegy"), QVariant::fromValue(total));
    table.SetValue(r, QStringLiteral("osszegy_lej"), QVariant::fromValue(totalOverdue));
    table.SetProp(r, QStringLiteral("fsBold,SumLine,TopLine"));
}

QStringList BalanceFilterItems()
{
    return {QStringLiteral("Összes partner"), QStringLiteral("Nem 0 egyenlegű"), QStringLiteral("Lejárt tartozások"),
            QStringLiteral("Lejárt követelések")};
}

} // namespace partnersummary
