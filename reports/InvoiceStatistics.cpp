/*
 * Produces the invoice statistics list. LoadInvoiceStatistics reads invoices recorded within a
 * date range for the kind "B" or "K", optionally limited to one payment method. InvoiceStatColumns
 * defines the grid columns, and FillInvoiceStatistics writes the rows plus a totals row into a
 * ListTable under the same field names, so the two must change together. InvoiceStatTitles builds
 * the title lines and the Excel header that describe the filter used.
 */
#include "reports/InvoiceStatistics.h"

#include "core/text/DateText.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/lists/ListColumns.h"
#include "reports/MoneyJournal.h"

#include <QSqlQuery>

namespace invoicestats {

namespace {

// Number columns show zeros both in cells and in sums, so a zero amount appears as 0 rather than
// blank.
TsGridColProp Column(const char *field, const char *caption, int width, bool number)
{
    if (!number)
        return TextColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
    TsGridColProp c = NumberColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
    c.ShowZero = true;
    c.ShowZeroInSum = true;
    return c;
}

} // namespace

QList<StatRow> LoadInvoiceStatistics(const QSqlDatabase &estate, const StatQuery &query)
{
    // Both date bounds are inclusive. szlatip is LEFT joined, but the WHERE test on szlatip.Tipus
    // drops any invoice without a matching type row.
    QString sql = QStringLiteral(
        "SELECT szamla_szlsz, szamla_ebsz, partner_nev, szamla_rdatum, szamla_teljdatum, szamla_fizhat, fizmod_nev, "
        "szamla_netto_ertek, szamla_afa_ertek, szamla_brutto_ertek, szamla_sztorno_szlsz FROM szamla "
        "LEFT JOIN partner ON szamla_partner_id=partner_id LEFT JOIN fizmod ON fizmod_id=szamla_fizmod_id "
        "LEFT JOIN szlatip ON szamla_tipus=szlatip.Szlatip "
        "WHERE szamla_rdatum>=? AND szamla_rdatum<=? AND szlatip.Tipus=?");
    // The order of the values follows the placeholders. The optional payment method id is appended
    // last, matching the clause appended after the WHERE.
    QVariantList values{query.from, query.to, query.incoming ? QStringLiteral("B") : QStringLiteral("K")};
    if (query.paymentMethodId) {
        sql += QStringLiteral(" AND szamla_fizmod_id=?");
        values << *query.paymentMethodId;
    }
    // Sorting by szamla_szlsz first and then szamla_id gives rows with the same number a stable
    // order.
    sql += QStringLiteral(" ORDER BY szamla_szlsz, szamla_id");
    db::RowReader q(db::Exec(estate, sql, values));
    QList<StatRow> rows;
    while (q.next()) {
        StatRow row;
        row.number = q.text("szamla_szlsz");
        row.issuerNumber = q.text("szamla_ebsz");
        row.partnerName = q.text("partner_nev");
        row.recorded = q.date("szamla_rdatum");
        row.fulfilled = q.date("szamla_teljdatum");
        row.deadline = q.date("szamla_fizhat");
        row.paymentMethodName = q.text("fizmod_nev");
        row.net = q.decimal("szamla_netto_ertek");
        row.vat = q.decimal("szamla_afa_ertek");
        row.gross = q.decimal("szamla_brutto_ertek");
        row.stornoNumber = q.text("szamla_sztorno_szlsz");
        rows.append(row);
    }
    return rows;
}

QList<TsGridColProp> InvoiceStatColumns(bool incoming)
{
    QList<TsGridColProp> columns{Column("szamla_szlsz", "Számlaszám", 16, false)};
    // The issuer-number column exists only for incoming invoices, and FillInvoiceStatistics sets
    // it under the same condition. Both number columns carry the same caption.
    if (incoming)
        columns << Column("szamla_ebsz", "Számlaszám", 16, false);
    columns << Column("partner_nev", "Partner", 30, false) << Column("szamla_rdatum", "Rögzítés dátuma", 12, false)
            << Column("szamla_teljdatum", "Teljesítés dátuma", 12, false)
            << Column("szamla_fizhat", "Fizetési határidő", 12, false)
            << Column("fizmod_nev", "Fizetési mód", 12, false) << Column("szamla_netto_ertek", "Nettó érték", 12, true)
            << Column("szamla_afa_ertek", "Áfa érték", 12, true) << Column("szamla_brutto_ertek", "Bruttó érték", 12, true)
            << Column("szamla_sztorno_szlsz", "Sztornó szlsz", 16, false);
    return columns;
}

void FillInvoiceStatistics(ListTable &table, const QList<StatRow> &rows, bool incoming)
{
    Decimal net, vat, gross;
    for (const StatRow &row : rows) {
        const int r = table.Append();
        table.SetValue(r, QStringLiteral("szamla_szlsz"), row.number);
        if (incoming)
            table.SetValue(r, QStringLiteral("szamla_ebsz"), row.issuerNumber);
        table.SetValue(r, QStringLiteral("partner_nev"), row.partnerName);
        table.SetValue(r, QStringLiteral("szamla_rdatum"), DateText(row.recorded));
        table.SetValue(r, QStringLiteral("szamla_teljdatum"), DateText(row.fulfilled));
        table.SetValue(r, QStringLiteral("szamla_fizhat"), DateText(row.deadline));
        table.SetValue(r, QStringLiteral("fizmod_nev"), row.paymentMethodName);
        // Amounts go into the table as Decimal values rather than text, so the number columns can
        // format and sum them.
        table.SetValue(r, QStringLiteral("szamla_netto_ertek"), QVariant::fromValue(row.net));
        table.SetValue(r, QStringLiteral("szamla_afa_ertek"), QVariant::fromValue(row.vat));
        table.SetValue(r, QStringLiteral("szamla_brutto_ertek"), QVariant::fromValue(row.gross));
        table.SetValue(r, QStringLiteral("szamla_sztorno_szlsz"), row.stornoNumber);
        net += row.net;
        vat += row.vat;
        gross += row.gross;
    }
    // The totals row is appended even when rows is empty, in which case it shows zero sums. Only
    // the three amount columns and the caption cell are filled.
    const int r = table.Append();
    table.SetValue(r, QStringLiteral("szamla_szlsz"), QStringLiteral("Összesen:"));
    table.SetValue(r, QStringLiteral("szamla_netto_ertek"), QVariant::fromValue(net));
    table.SetValue(r, QStringLiteral("szamla_afa_ertek"), QVariant::fromValue(vat));
    table.SetValue(r, QStringLiteral("szamla_brutto_ertek"), QVariant::fromValue(gross));
    table.SetProp(r, QStringLiteral("fsBold,SumLine,TopLine"));
}

StatTitles InvoiceStatTitles(const QString &fromText, const QString &toText, const QString &typeItem,
                             const std::optional<QString> &paymentMethodName)
{
    StatTitles titles;
    titles.title = QStringLiteral("Számla statisztika");
    const QString period = journal::PeriodLine(fromText, toText);
    const QString type = QStringLiteral("Számla típus: ") + typeItem;
    titles.lines << period << type;
    // Title, period and type are joined with newlines in the Excel header. The payment method line
    // is joined with a comma instead.
    titles.excelHeader = titles.title + QLatin1Char('\n') + period + QLatin1Char('\n') + type;
    if (paymentMethodName) {
        titles.lines << QStringLiteral("Fizetési mód: ") + *paymentMethodName;
        titles.excelHeader += QStringLiteral(",Fizetési mód: ") + *paymentMethodName;
    }
    return titles;
}

} // namespace invoicestats
