/*
 * Builds a partner's current-account statement. LoadPartnerAccount reads an opening position and
 * the period's dated movements from the invoice and money-movement tables. FillPartnerAccount
 * turns that into table rows under the columns PartnerAccountColumns defines. The opening figures
 * are invoices due before the period less payments dated before it, and FillPartnerAccount carries
 * them forward movement by movement, so the balances depend on the movements arriving in date
 * order. FindPartnerByName resolves a typed name to one partner id, or to a message for the
 * caller.
 */
#include "reports/PartnerAccount.h"

#include "core/text/DateText.h"
#include "core/lists/ListColumns.h"
#include "core/db/Db.h"
#include "core/text/StorableText.h"
#include "core/db/RowReader.h"

#include <QSqlQuery>

namespace partneraccount {

namespace {

} // namespace

PartnerAccount LoadPartnerAccount(const QSqlDatabase &estate, std::optional<qint64> partnerId, const QDate &from,
                                  const QDate &to)
{
    // With no partner both filters are empty and no id is bound, so every partner's rows count.
    // With one, each filter adds a single placeholder after its part's date conditions.
    const QString invoicePartner = partnerId ? QStringLiteral(" AND szamla_partner_id=?") : QString();
    const QString itemPartner = partnerId ? QStringLiteral(" AND pforgtet_partner_id=?") : QString();
    // Appends the partner id, when there is one, after the given values so that it meets that
    // trailing placeholder.
    auto values = [&partnerId](QVariantList list) {
        if (partnerId)
            list << *partnerId;
        return list;
    };
    const QString invoices = QStringLiteral("FROM szamla JOIN szlatip ON szlatip.Szlatip=szamla_tipus "
                                            "WHERE szlatip.Tipus IN ('B','K')");
    // Items of a cancelled voucher and items with multiplier 0 are dropped. The multiplier's sign
    // later decides between payment made (below 0) and received (above 0).
    const QString items = QStringLiteral("FROM pforgtet JOIN pforgfej ON pforgfej_id=pforgtet_pforgfej_id "
                                         "WHERE pforgfej_storno IS NULL AND pforgtet_szorzo<>0");

    PartnerAccount account;
    {
        // Opening invoice totals are everything due strictly before the from-date, split by type;
        // if no row comes back the opening stays at the default Decimal.
        db::RowReader q(db::Exec(estate,
                                 QStringLiteral("SELECT SUM(IF(szlatip.Tipus='B',szamla_brutto_ertek,0)) AS payable, "
                                                "SUM(IF(szlatip.Tipus='K',szamla_brutto_ertek,0)) AS receivable %1 "
                                                "AND szamla_fizhat<?%2")
                                     .arg(invoices, invoicePartner),
                                 values({from})));
        if (q.next()) {
            account.openingPayable = q.decimal("payable");
            account.openingReceivable = q.decimal("receivable");
        }
    }
    {
        // Payments dated before the period come off the opening, for example 1000 of earlier
        // payables less 400 paid earlier leaves 600.
        db::RowReader q(db::Exec(estate,
                                 QStringLiteral("SELECT SUM(IF(pforgtet_szorzo<0,pforgtet_osszeg,0)) AS paid, "
                                                "SUM(IF(pforgtet_szorzo>0,pforgtet_osszeg,0)) AS received %1 "
                                                "AND pforgtet_datum<?%2")
                                     .arg(items, itemPartner),
                                 values({from})));
        if (q.next()) {
            account.openingPayable -= q.decimal("paid");
            account.openingReceivable -= q.decimal("received");
        }
    }
    // The placeholders run invoice from, invoice to, invoice partner, item from, item to, item
    // partner, so the list repeats that order. Without a partner it is just from, to, from, to.
    QVariantList bound{from, to};
    if (partnerId)
        bound << *partnerId;
    bound << from << to;
    if (partnerId)
        bound << *partnerId;
    // Invoices are placed on their payment deadline and items on their own date, both bounds
    // inclusive. forras is 0 for invoices and 1 for items, so on one day invoices come before
    // payments, each then by its id.
    db::RowReader rows(db::Exec(estate,
                                QStringLiteral("SELECT szlatip.Tipus AS tipus, szamla_szlsz AS iktato, szamla_ebsz AS szlsz, "
                                               "szamla_fizhat AS datum, szamla_brutto_ertek AS osszeg, 0 AS forras, "
                                               "szamla_id AS sorszam %1 AND szamla_fizhat>=? AND szamla_fizhat<=?%2 "
                                               "UNION ALL "
                                               "SELECT IF(pforgtet_szorzo<0,'PK','PB'), pforgfej_bsz, pforgfej_ebsz, "
                                               "pforgtet_datum, pforgtet_osszeg, 1, pforgtet.id %3 "
                                               "AND pforgtet_datum>=? AND pforgtet_datum<=?%4 "
                                               "ORDER BY datum, forras, sorszam")
                                    .arg(invoices, invoicePartner, items, itemPartner),
                                bound));
    while (rows.next()) {
        Movement m;
        const QString kind = rows.text("tipus");
        // Any kind other than B, K or PK is taken as a payment received, which covers the 'PB' the
        // item half of the union yields.
        m.kind = kind == QLatin1String("B")    ? MovementKind::Payable
                 : kind == QLatin1String("K")  ? MovementKind::Receivable
                 : kind == QLatin1String("PK") ? MovementKind::PaymentMade
                                               : MovementKind::PaymentReceived;
        m.number = rows.text("iktato");
        m.ownNumber = rows.text("szlsz");
        m.date = rows.date("datum");
        m.amount = rows.decimal("osszeg");
        account.movements << m;
    }
    return account;
}

PartnerByName FindPartnerByName(const QSqlDatabase &estate, const QString &name)
{
    const QString typed = name.trimmed();
    QList<qint64> ids;
    // No partner holds a name the database cannot keep.
    if (ToStorableText(typed).storable()) {
        // LIMIT 2 is enough to tell none, one and several apart; deleted partners are left out.
        db::RowReader q(db::Exec(estate, QStringLiteral("SELECT partner_id FROM partner WHERE partner_nev=? AND partner_torolve IS NULL "
                                                        "ORDER BY partner_id LIMIT 2"),
                                 {typed}));
        while (q.next())
            ids << q.integer("partner_id");
    }
    PartnerByName found;
    // Exactly one of id and problem is set. An unstorable or unmatched name gets the not-found
    // message, and two matches get the message asking for a pick from the list.
    if (ids.isEmpty())
        found.problem = QStringLiteral("Nincs ilyen nevű partner: %1").arg(typed);
    else if (ids.size() > 1)
        found.problem = QStringLiteral("Több partner is ezen a néven szerepel: %1. Kérem válassza ki a partnert a listából!").arg(typed);
    else
        found.id = ids.first();
    return found;
}

QList<TsGridColProp> PartnerAccountColumns()
{
    auto text = [](const char *field, const char *caption, int width) {
        return TextColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
    };
    // showZero decides whether a zero appears on ordinary rows; sum rows always show it.
    auto number = [](const char *field, const char *caption, bool showZero) {
        TsGridColProp c = NumberColumn(QString::fromLatin1(field), QString::fromUtf8(caption), 12);
        c.ShowZero = showZero;
        c.ShowZeroInSum = true;
        return c;
    };
    // The field names are the keys FillPartnerAccount writes. Only the two balance columns show
    // zeros, so a movement row shows its one amount plus both balances.
    return {text("iktato", "Iktatószám", 16),
            text("szlsz", "Számlaszám", 20),
            text("datum", "Dátum", 12),
            number("kot_osszeg", "Kötelezettség", false),
            number("terh_osszeg", "Terhelés", false),
            number("kot_egyenleg", "Köt.egyenleg", true),
            number("kov_osszeg", "Követelés", false),
            number("jov_osszeg", "Jóváírás", false),
            number("kov_egyenleg", "Köv.egyenleg", true)};
}

void FillPartnerAccount(ListTable &table, const PartnerAccount &account)
{
    // The running balances start from the opening and are written after every movement, so each
    // row shows the balance after it.
    Decimal payable = account.openingPayable, receivable = account.openingReceivable;
    int r = table.Append();
    table.SetValue(r, QStringLiteral("szlsz"), QStringLiteral("Időszaki nyitó"));
    table.SetValue(r, QStringLiteral("kot_egyenleg"), QVariant::fromValue(payable));
    table.SetValue(r, QStringLiteral("kov_egyenleg"), QVariant::fromValue(receivable));
    table.SetProp(r, QString::fromLatin1(RowFormat::Bold));
    Decimal payables, paymentsMade, receivables, paymentsReceived;
    for (const Movement &m : account.movements) {
        r = table.Append();
        table.SetValue(r, QStringLiteral("iktato"), m.number);
        table.SetValue(r, QStringLiteral("szlsz"), m.ownNumber);
        table.SetValue(r, QStringLiteral("datum"), DateText(m.date));
        // A payable invoice raises the payable balance and a payment made lowers it; the
        // receivable side works the same way. For example opening 1000, invoice 500 and payment
        // 300 give 1500, then 1200.
        switch (m.kind) {
        case MovementKind::Payable:
            table.SetValue(r, QStringLiteral("kot_osszeg"), QVariant::fromValue(m.amount));
            payables += m.amount;
            payable += m.amount;
            break;
        case MovementKind::Receivable:
            table.SetValue(r, QStringLiteral("kov_osszeg"), QVariant::fromValue(m.amount));
            receivables += m.amount;
            receivable += m.amount;
            break;
        case MovementKind::PaymentMade:
            table.SetValue(r, QStringLiteral("terh_osszeg"), QVariant::fromValue(m.amount));
            paymentsMade += m.amount;
            payable -= m.amount;
            break;
        case MovementKind::PaymentReceived:
            table.SetValue(r, QStringLiteral("jov_osszeg"), QVariant::fromValue(m.amount));
            paymentsReceived += m.amount;
            receivable -= m.amount;
            break;
        }
        table.SetValue(r, QStringLiteral("kot_egyenleg"), QVariant::fromValue(payable));
        table.SetValue(r, QStringLiteral("kov_egyenleg"), QVariant::fromValue(receivable));
    }
    // The closing row repeats the period totals and the final balances; with the example above it
    // shows 500 payable, 300 paid and 1200.
    r = table.Append();
    table.SetValue(r, QStringLiteral("szlsz"), QStringLiteral("Időszaki összesen"));
    table.SetValue(r, QStringLiteral("kot_osszeg"), QVariant::fromValue(payables));
    table.SetValue(r, QStringLiteral("terh_osszeg"), QVariant::fromValue(paymentsMade));
    table.SetValue(r, QStringLiteral("kot_egyenleg"), QVariant::fromValue(payable));
    table.SetValue(r, QStringLiteral("kov_osszeg"), QVariant::fromValue(receivables));
    table.SetValue(r, QStringLiteral("jov_osszeg"), QVariant::fromValue(paymentsReceived));
    table.SetValue(r, QStringLiteral("kov_egyenleg"), QVariant::fromValue(receivable));
    table.SetProp(r, QStringLiteral("fsBold,SumLine,TopLine"));
}

} // namespace partneraccount
