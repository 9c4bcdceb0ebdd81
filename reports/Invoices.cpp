/*
 * Posts, edits, lists, loads and cancels invoices stored as a header row in szamla with line rows
 * in szamla_tetel, and computes their unit and total amounts. Every write checks the invoice with
 * Require before any transaction. Inside db::RunTransaction it then inserts the header through
 * InsertHeader, which takes the next number of the type's series, looks the new row's id up by
 * that number and inserts the lines under it. A storno copies the original with negated lines and
 * links the two rows through szamla_sztorno_szlsz, setting szamla_sztorno_datum only on the
 * cancelled one, which is how StoredInvoice tells them apart.
 */
#include "reports/Invoices.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/books/VoucherNumbers.h"

#include <QSqlQuery>

#include <limits>

#include <unistd.h>

namespace invoices {

const char *const kRecordingFailed = "Hiba történt a bizonylat rögzítése közben! Kérem próbálja meg újra!";

namespace {

const Decimal kHundred(100);

QString Msg(const char *text) { return QString::fromUtf8(text); }

// An absent id is bound as a NULL typed as a 64-bit integer, so the column receives SQL NULL
// rather than 0.
QVariant Opt(const std::optional<qint64> &value) { return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::LongLong)); }

// An invalid date, such as a default-constructed one, is bound as a NULL date, so an unfilled date
// is stored as NULL.
QVariant Day(const QDate &day) { return day.isValid() ? QVariant(day) : QVariant(QMetaType(QMetaType::QDate)); }

// Every amount written, whether a line's quantity, its unit amounts or the invoice totals, is
// rounded to two decimal places and bound as its decimal text.
QVariant Amount(const Decimal &value) { return value.rounded(2).toString(); }

// Finds the id of a header just inserted by its number; when the lookup gives no valid value the
// lines cannot be attached, so the user sees the generic recording failure.
qint64 InvoiceId(const QSqlDatabase &estate, const QString &number)
{
    const QVariant id = db::Scalar(estate, QStringLiteral("SELECT szamla_id FROM szamla WHERE szamla_szlsz=?"), {number});
    if (!id.isValid())
        throw InvoiceError(Msg(kRecordingFailed));
    return id.toLongLong();
}

// Lines are written in list order, which LoadInvoice reproduces by ordering on szamla_tetel_id;
// each row stores the unit amounts, not quantity times price.
void InsertLines(const QSqlDatabase &estate, qint64 invoiceId, const QList<InvoiceLine> &lines)
{
    for (const InvoiceLine &line : lines)
        db::Exec(estate,
                 QStringLiteral("INSERT INTO szamla_tetel (szamla_tetel_szamla_id, szamla_tetel_szoveg, "
                                "szamla_tetel_menny, szamla_tetel_afa_id, szamla_tetel_me, szamla_tetel_ksh, "
                                "szamla_tetel_netto, szamla_tetel_afa, szamla_tetel_brutto) VALUES (?,?,?,?,?,?,?,?,?)"),
                 {invoiceId, line.text, Amount(line.quantity), line.vatId, line.unit, line.ksh, Amount(line.net),
                  Amount(line.vat), Amount(line.gross)});
}

// The copy count szamla_peldany starts at 1. stornoOf is a NULL string for an ordinary invoice and
// the cancelled invoice's number for a storno, so a storno carries its link from the moment it is
// inserted.
QString InsertHeader(const QSqlDatabase &estate, const InvoiceHeader &header, const UnitAmounts &totals,
                     const QVariant &userId, const QVariant &stornoOf)
{
    // The number series of the type stays locked until the transaction ends, so two
    // workstations never issue the same number.
    const QString number = NextInvoiceNumber(estate, header.type);
    db::Exec(estate,
             QStringLiteral("INSERT INTO szamla (szamla_szlsz, szamla_tipus, szamla_ebsz, szamla_rdatum, "
                            "szamla_teljdatum, szamla_fizhat, szamla_partner_id, szamla_fizmod_id, "
                            "szamla_netto_ertek, szamla_afa_ertek, szamla_brutto_ertek, szamla_peldany, "
                            "szamla_user_id, szamla_sztorno_szlsz) VALUES (?,?,?,?,?,?,?,?,?,?,?,1,?,?)"),
             {number, header.type, header.issuerNumber, Day(header.recorded), Day(header.fulfilled),
              Day(header.deadline), Opt(header.partnerId), Opt(header.paymentMethodId), Amount(totals.net),
              Amount(totals.vat), Amount(totals.gross), userId, stornoOf});
    return number;
}

// Runs before any transaction, in this order: the type must exist in szlatip, then the
// CheckInvoice rules (incoming when Tipus is "B"), then the line count against Maxsor; with Maxsor
// 10, an invoice of 11 lines is refused. The first failure throws InvoiceError.
void Require(const InvoiceHeader &header, const QList<InvoiceLine> &lines, const QSqlDatabase &estate)
{
    const InvoiceType type = LoadInvoiceType(estate, header.type);
    if (type.tipus.isEmpty())
        throw InvoiceError(Msg("Ismeretlen számlatípus: ") + header.type);
    const QString problem = CheckInvoice(header, lines, type.tipus == QLatin1String("B"));
    if (!problem.isEmpty())
        throw InvoiceError(problem);
    if (lines.size() > type.maxLines)
        throw InvoiceError(Msg("A számla legfeljebb %1 sorból állhat !").arg(type.maxLines));
}

} // namespace

// This and NextInvoiceNumber both describe the series by table szamla, column szamla_szlsz and the
// suffix "/" plus the type, so the name locked through this one is the series the numbering uses.
QString InvoiceSeries(const QString &type)
{
    return NumberSeries(QStringLiteral("szamla"), QStringLiteral("szamla_szlsz"), QLatin1Char('/') + type);
}

QString NextInvoiceNumber(const QSqlDatabase &estate, const QString &type)
{
    return NextRunningNumber(estate, QStringLiteral("szamla"), QStringLiteral("szamla_szlsz"), QLatin1Char('/') + type);
}

// VAT is taken on the net price and passed through RoundAmount; gross is the net plus that rounded
// VAT.
UnitAmounts FromNetPrice(const Decimal &net, const Decimal &ratePercent)
{
    const Decimal vat = RoundAmount(Decimal::divide(net * ratePercent, kHundred, 6));
    return {net, vat, net + vat};
}

// VAT is the tax part contained in the gross: gross 1270 at 27 % gives VAT 1270 × 27 / 127 = 270
// and net 1000.
UnitAmounts FromGrossPrice(const Decimal &gross, const Decimal &ratePercent)
{
    const Decimal vat = Decimal::divide(gross * ratePercent, kHundred + ratePercent, 2);
    return {gross - vat, vat, gross};
}

// Unlike FromGrossPrice, the quantity is applied before dividing, so rounding happens once on the
// line total: 3 × 1270 at 27 % gives gross 3810, VAT 810, net 3000.
UnitAmounts LineValues(const Decimal &quantity, const Decimal &grossPrice, const Decimal &ratePercent)
{
    const Decimal gross = quantity * grossPrice;
    const Decimal vat = Decimal::divide(gross * ratePercent, kHundred + ratePercent, 2);
    return {gross - vat, vat, gross};
}

// Products are summed unrounded and only the three sums are rounded to two places, so rounding
// differences do not pile up per line; an empty list gives three zeros.
UnitAmounts InvoiceTotals(const QList<InvoiceLine> &lines)
{
    UnitAmounts sum;
    for (const InvoiceLine &line : lines) {
        sum.net += line.quantity * line.net;
        sum.vat += line.quantity * line.vat;
        sum.gross += line.quantity * line.gross;
    }
    return {sum.net.rounded(2), sum.vat.rounded(2), sum.gross.rounded(2)};
}

QString CheckLine(const Decimal &quantity)
{
    return quantity.isZero() ? Msg("0 db-ot nem lehet felvenni !") : QString();
}

// The value check comes first: an empty list, or lines whose net values cancel out, give a zero
// net and are refused before the partner is looked at. Only incoming invoices need the issuer's
// number, and whitespace alone counts as empty.
QString CheckInvoice(const InvoiceHeader &header, const QList<InvoiceLine> &lines, bool incoming)
{
    if (InvoiceTotals(lines).net.isZero())
        return Msg("A számla értéke 0 !");
    if (!header.partnerId)
        return Msg("Nincs partner kiválasztva !");
    if (incoming && header.issuerNumber.trimmed().isEmpty())
        return Msg("Kérem az eredeti számla számát kitölteni !");
    if (!header.paymentMethodId)
        return Msg("Nincs fizetési mód kiválasztva !");
    return {};
}

// An unknown type returns the default InvoiceType with an empty tipus and maxLines 0, which
// Require reports as an unknown type.
InvoiceType LoadInvoiceType(const QSqlDatabase &estate, const QString &type)
{
    db::RowReader q(db::Exec(estate, QStringLiteral("SELECT Tipus, Maxsor FROM szlatip WHERE Szlatip=?"), {type}));
    if (!q.next())
        return {};
    return {q.text("Tipus"), q.int32("Maxsor")};
}

// The header must be written before its lines because the lines refer to the header's id, which is
// only known by looking up the number just taken.
QString PostInvoice(const QSqlDatabase &estate, const InvoiceHeader &header, const QList<InvoiceLine> &lines,
                    const QVariant &userId)
{
    Require(header, lines, estate);
    return db::RunTransaction(estate, [&] {
        const QString number =
            InsertHeader(estate, header, InvoiceTotals(lines), userId, QVariant(QMetaType(QMetaType::QString)));
        InsertLines(estate, InvoiceId(estate, number), lines);
        return number;
    });
}

// Unlike posting, the number, the copy count and the storno columns are left as stored; the totals
// are recomputed from the new lines.
void UpdateInvoice(const QSqlDatabase &estate, const InvoiceHeader &header, const QList<InvoiceLine> &lines,
                   const QVariant &userId)
{
    Require(header, lines, estate);
    db::RunTransaction(estate, [&] {
        // FOR UPDATE holds the header row until the transaction ends, so the storno check below is
        // made on the locked row, which StornoInvoice also selects FOR UPDATE.
        db::RowReader q(db::Exec(estate,
                                 QStringLiteral("SELECT szamla_id, szamla_sztorno_szlsz FROM szamla WHERE szamla_szlsz=? FOR UPDATE"),
                                 {header.number}));
        if (!q.next())
            throw InvoiceError(Msg(kRecordingFailed));
        const qint64 id = q.integer("szamla_id");
        if (!q.text("szamla_sztorno_szlsz").isEmpty())
            throw InvoiceError(Msg("Sztornózott vagy sztornó számla nem módosítható !"));
        const UnitAmounts totals = InvoiceTotals(lines);
        db::Exec(estate,
                 QStringLiteral("UPDATE szamla SET szamla_tipus=?, szamla_ebsz=?, szamla_rdatum=?, szamla_teljdatum=?, "
                                "szamla_fizhat=?, szamla_partner_id=?, szamla_fizmod_id=?, szamla_user_id=?, "
                                "szamla_netto_ertek=?, szamla_afa_ertek=?, szamla_brutto_ertek=? WHERE szamla_id=?"),
                 {header.type, header.issuerNumber, Day(header.recorded), Day(header.fulfilled), Day(header.deadline),
                  Opt(header.partnerId), Opt(header.paymentMethodId), userId, Amount(totals.net), Amount(totals.vat),
                  Amount(totals.gross), id});
        // Lines are replaced wholesale: all old rows are deleted and the new list inserted, so
        // line identifiers change on every update.
        db::Exec(estate, QStringLiteral("DELETE FROM szamla_tetel WHERE szamla_tetel_szamla_id=?"), {id});
        InsertLines(estate, id, lines);
    });
}

// The LEFT JOINs keep invoices that have no partner or payment method, and ordering is by the
// number text.
QList<InvoiceListRow> InvoicesOfType(const QSqlDatabase &estate, const QString &type)
{
    db::RowReader q(db::Exec(estate,
                             QStringLiteral("SELECT szamla_szlsz, szamla_ebsz, szamla_rdatum, szamla_teljdatum, szamla_fizhat, "
                                            "partner_nev, fizmod_nev, szamla_netto_ertek, szamla_afa_ertek, "
                                            "szamla_brutto_ertek, szamla_sztorno_szlsz, szamla_sztorno_datum FROM szamla "
                                            "LEFT JOIN fizmod ON fizmod_id=szamla_fizmod_id "
                                            "LEFT JOIN partner ON partner_id=szamla_partner_id "
                                            "WHERE szamla_tipus=? ORDER BY szamla_szlsz"),
                             {type}));
    QList<InvoiceListRow> rows;
    while (q.next()) {
        InvoiceListRow row;
        row.number = q.text("szamla_szlsz");
        row.issuerNumber = q.text("szamla_ebsz");
        row.recorded = q.date("szamla_rdatum");
        row.fulfilled = q.date("szamla_teljdatum");
        row.deadline = q.date("szamla_fizhat");
        row.partnerName = q.text("partner_nev");
        row.paymentMethodName = q.text("fizmod_nev");
        row.totals = {q.decimal("szamla_netto_ertek"), q.decimal("szamla_afa_ertek"), q.decimal("szamla_brutto_ertek")};
        row.stornoNumber = q.text("szamla_sztorno_szlsz");
        row.stornoDate = q.date("szamla_sztorno_datum");
        rows.append(row);
    }
    return rows;
}

// Used by StornoInvoice inside its transaction as well as on its own. Partner and payment method
// stay empty optionals when their columns are NULL.
StoredInvoice LoadInvoice(const QSqlDatabase &estate, const QString &number)
{
    db::RowReader h(db::Exec(estate,
                             QStringLiteral("SELECT szamla_id, szamla_tipus, szamla_ebsz, szamla_rdatum, szamla_teljdatum, "
                                            "szamla_fizhat, szamla_partner_id, szamla_fizmod_id, szamla_sztorno_szlsz, "
                                            "szamla_sztorno_datum, szamla_peldany, szamla_netto_ertek, szamla_afa_ertek, "
                                            "szamla_brutto_ertek FROM szamla WHERE szamla_szlsz=?"),
                             {number}));
    if (!h.next())
        throw InvoiceError(Msg(kRecordingFailed));
    StoredInvoice invoice;
    const qint64 id = h.integer("szamla_id");
    InvoiceHeader &head = invoice.header;
    head.number = number;
    head.type = h.text("szamla_tipus");
    head.issuerNumber = h.text("szamla_ebsz");
    head.recorded = h.date("szamla_rdatum");
    head.fulfilled = h.date("szamla_teljdatum");
    head.deadline = h.date("szamla_fizhat");
    if (!h.isNull("szamla_partner_id"))
        head.partnerId = h.integer("szamla_partner_id");
    if (!h.isNull("szamla_fizmod_id"))
        head.paymentMethodId = h.integer("szamla_fizmod_id");
    invoice.stornoNumber = h.text("szamla_sztorno_szlsz");
    invoice.stornoDate = h.date("szamla_sztorno_datum");
    invoice.copy = h.int32("szamla_peldany");
    invoice.totals = {h.decimal("szamla_netto_ertek"), h.decimal("szamla_afa_ertek"), h.decimal("szamla_brutto_ertek")};

    // The VAT rate comes from afakodok through the line's VAT id; the LEFT JOIN keeps a line whose
    // code has no row there.
    db::RowReader l(db::Exec(estate,
                             QStringLiteral("SELECT szamla_tetel_szoveg, szamla_tetel_menny, szamla_tetel_me, szamla_tetel_ksh, "
                                            "szamla_tetel_afa_id, afa_szaz, szamla_tetel_netto, szamla_tetel_afa, "
                                            "szamla_tetel_brutto FROM szamla_tetel LEFT JOIN afakodok ON "
                                            "afa_id=szamla_tetel_afa_id WHERE szamla_tetel_szamla_id=? ORDER BY szamla_tetel_id"),
                             {id}));
    while (l.next()) {
        InvoiceLine line;
        line.text = l.text("szamla_tetel_szoveg");
        line.quantity = l.decimal("szamla_tetel_menny");
        line.unit = l.text("szamla_tetel_me");
        line.ksh = l.text("szamla_tetel_ksh");
        line.vatId = l.integer("szamla_tetel_afa_id");
        line.ratePercent = l.decimal("afa_szaz");
        line.net = l.decimal("szamla_tetel_netto");
        line.vat = l.decimal("szamla_tetel_afa");
        line.gross = l.decimal("szamla_tetel_brutto");
        invoice.lines.append(line);
    }
    return invoice;
}

// A storno has a storno number but no storno date, while the cancelled original has both; in
// either case the message names the other invoice.
QString StornoRemark(const StoredInvoice &invoice)
{
    if (invoice.stornoNumber.isEmpty())
        return {};
    if (invoice.isStorno())
        return Msg("A számla a ") + invoice.stornoNumber + Msg(" számú számla sztornója !");
    return Msg("A számla a ") + invoice.stornoNumber + Msg(" számú számlán sztornózva lett !");
}

// Each line keeps its quantity and takes the negated gross unit price, with net and VAT recomputed
// by FromGrossPrice: gross 1270 at 27 % becomes gross −1270, VAT −270, net −1000, so the storno's
// totals are the original's negated.
QList<InvoiceLine> StornoLines(const QList<InvoiceLine> &lines)
{
    QList<InvoiceLine> result;
    for (InvoiceLine line : lines) {
        const UnitAmounts unit = FromGrossPrice(-line.gross, line.ratePercent);
        line.net = unit.net;
        line.vat = unit.vat;
        line.gross = unit.gross;
        result.append(line);
    }
    return result;
}

QString StornoInvoice(const QSqlDatabase &estate, const QString &number, const QDate &today, const QVariant &userId)
{
    // The type's number series is locked before the invoice's row, as every posting does; the
    // type is read before the transaction, so that the invoice is read afresh after the locks.
    const QString type =
        db::Scalar(estate, QStringLiteral("SELECT szamla_tipus FROM szamla WHERE szamla_szlsz=?"), {number}).toString();
    return db::RunTransaction(estate, [&] {
        db::LockSeries(estate, {InvoiceSeries(type)});
        db::RowReader lock(db::Exec(
            estate, QStringLiteral("SELECT szamla_tipus, szamla_sztorno_szlsz FROM szamla WHERE szamla_szlsz=? FOR UPDATE"),
            {number}));
        // The type read before the transaction may have been changed by UpdateInvoice in between;
        // if the locked row no longer has that type, the series locked above is not its series, so
        // the storno is refused.
        if (!lock.next() || lock.text("szamla_tipus") != type)
            throw InvoiceError(Msg(kRecordingFailed));
        const StoredInvoice original = LoadInvoice(estate, number);
        // An invoice already cancelled, or itself a storno, is refused with the remark that names
        // its link.
        if (!original.stornoNumber.isEmpty())
            throw InvoiceError(StornoRemark(original));
        if (!lock.text("szamla_sztorno_szlsz").isEmpty())
            throw InvoiceError(Msg(kRecordingFailed));

        // The storno keeps the original's type, partner, payment method and issuer's number; the
        // number is cleared because InsertHeader takes a fresh one.
        InvoiceHeader header = original.header;
        header.number.clear();
        header.recorded = today;
        header.fulfilled = today;
        // With today on 1 March, a non-cash method gives the deadline 11 March, while kCashPayment
        // gives 1 March.
        header.deadline = header.paymentMethodId == kCashPayment ? today : today.addDays(10);
        const QList<InvoiceLine> lines = StornoLines(original.lines);

        const QString stornoNumber = InsertHeader(estate, header, InvoiceTotals(lines), userId, number);
        // Only the original receives a storno date, which makes isCancelled true for it and
        // isStorno true for the new row.
        db::Exec(estate, QStringLiteral("UPDATE szamla SET szamla_sztorno_szlsz=?, szamla_sztorno_datum=? WHERE szamla_szlsz=?"),
                 {stornoNumber, today, number});
        InsertLines(estate, InvoiceId(estate, stornoNumber), lines);
        return stornoNumber;
    });
}

} // namespace invoices

namespace invoices {

// A uid above the signed 32-bit maximum is returned as a NULL integer; any other uid is returned
// as is, so uid 1000 gives 1000.
QVariant InvoiceUserId()
{
    const uid_t uid = getuid();
    if (uid > uid_t(std::numeric_limits<qint32>::max()))
        return QVariant(QMetaType(QMetaType::LongLong));
    return QVariant(qint64(uid));
}

QStringList PostInvoices(const QSqlDatabase &estate, const QList<NewInvoice> &batch, const QVariant &userId)
{
    // Every invoice is checked before the transaction starts, so a single refusal throws before
    // anything is written.
    for (const NewInvoice &invoice : batch)
        Require(invoice.header, invoice.lines, estate);
    return db::RunTransaction(estate, [&] {
        // Every type's series at once, before any row: a batch never waits for a series while
        // it holds rows another posting needs.
        QStringList series;
        for (const NewInvoice &invoice : batch)
            series << InvoiceSeries(invoice.header.type);
        db::LockSeries(estate, series);
        QStringList numbers;
        // Numbers are taken in the batch's order and returned in that same order, one per invoice.
        for (const NewInvoice &invoice : batch) {
            const QString number = InsertHeader(estate, invoice.header, InvoiceTotals(invoice.lines), userId,
                                                QVariant(QMetaType(QMetaType::QString)));
            InsertLines(estate, InvoiceId(estate, number), invoice.lines);
            numbers.append(number);
        }
        return numbers;
    });
}

} // namespace invoices
