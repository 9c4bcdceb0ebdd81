/*
 * Tests the invoice logic: unit and line arithmetic with its rounding, the order of validation
 * messages, and the database operations for numbering, posting, loading, updating, storno and
 * listing one type. Everything but the arithmetic runs against a scratch estate. Line builds lines
 * from gross unit prices, and Count reads the first value of a query as an int, for row counts as
 * well as for a single stored column.
 */
#include "core/db/Db.h"
#include "reports/Invoices.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace invoices;

namespace {

// Unit amounts come from the gross price: 1270 at 27 % splits into 1000 net and 270 VAT.
InvoiceLine Line(const char *text, const char *quantity, qint64 vatId, const char *rate, const char *gross)
{
    InvoiceLine line;
    line.text = QString::fromUtf8(text);
    line.quantity = D(quantity);
    line.vatId = vatId;
    line.ratePercent = D(rate);
    const UnitAmounts unit = FromGrossPrice(D(gross), line.ratePercent);
    line.net = unit.net;
    line.vat = unit.vat;
    line.gross = unit.gross;
    return line;
}

// The payment method defaults to 2, which is not the cash method, so a storno's deadline is not
// moved to its own date.
InvoiceHeader Header(const QString &type, qint64 payment = 2)
{
    InvoiceHeader header;
    header.type = type;
    header.issuerNumber = QStringLiteral("SZ-17");
    header.recorded = QDate(2026, 1, 15);
    header.fulfilled = QDate(2026, 1, 14);
    header.deadline = QDate(2026, 1, 30);
    header.partnerId = 5;
    header.paymentMethodId = payment;
    return header;
}

int Count(const ScratchEstate &estate, const QString &sql)
{
    return db::Scalar(estate.db(), sql).toInt();
}

} // namespace

TEST(InvoiceArithmetic, UnitPricesFromNetOrGross)
{
    struct Case {
        const char *price;
        const char *rate;
        bool gross;
        const char *net, *vat, *total;
    } cases[] = {
        {"1000", "27", false, "1000", "270", "1270"},
        {"999", "27", false, "999", "270", "1269"},       // 269.73 rounds to a whole forint
        {"1", "27", false, "1", "0", "1"},                // 0.27 rounds down
        {"-999", "27", false, "-999", "-270", "-1269"},   // half away from zero on both sides
        {"1269", "27", true, "999.21", "269.79", "1269"}, // from gross: to the fillér, not to forints
        {"-1270", "27", true, "-1000", "-270", "-1270"},
        {"500", "0", false, "500", "0", "500"},
        {"500", "0", true, "500", "0", "500"},
    };
    for (const Case &c : cases) {
        const UnitAmounts u = c.gross ? FromGrossPrice(D(c.price), D(c.rate)) : FromNetPrice(D(c.price), D(c.rate));
        EXPECT_EQ(u.net, D(c.net)) << c.price << " " << c.rate;
        EXPECT_EQ(u.vat, D(c.vat)) << c.price << " " << c.rate;
        EXPECT_EQ(u.gross, D(c.total)) << c.price << " " << c.rate;
    }
}

TEST(InvoiceArithmetic, LineValuesAndTotals)
{
    // Arguments are quantity, unit gross and rate: 2 × 1270 = 2540 gross, split into 2000 net and
    // 540 VAT.
    const UnitAmounts values = LineValues(D("2"), D("1270"), D("27"));
    EXPECT_EQ(values.gross, D("2540"));
    EXPECT_EQ(values.vat, D("540"));
    EXPECT_EQ(values.net, D("2000"));

    const QList<InvoiceLine> lines{Line("Javítás", "2", 8, "27", "1270"), Line("Bérleti díj", "1.5", 1, "0", "100.01")};
    const UnitAmounts totals = InvoiceTotals(lines);
    EXPECT_EQ(totals.net, D("2150.02")); // 150.015 rounds to the fillér
    EXPECT_EQ(totals.vat, D("540"));
    EXPECT_EQ(totals.gross, D("2690.02"));

    // StornoLines negates the amounts; the storno test below shows that the quantity stays
    // positive and only the money changes sign.
    const UnitAmounts storno = InvoiceTotals(StornoLines({lines[0]}));
    EXPECT_EQ(storno.net, D("-2000"));
    EXPECT_EQ(storno.vat, D("-540"));
    EXPECT_EQ(storno.gross, D("-2540"));
}

TEST(InvoiceChecks, MessagesInOrder)
{
    const QList<InvoiceLine> lines{Line("Javítás", "1", 8, "27", "1270")};
    const QList<InvoiceLine> zero{Line("a", "1", 8, "27", "1270"), Line("b", "-1", 8, "27", "1270")};
    InvoiceHeader noPartner = Header(QStringLiteral("B"));
    noPartner.partnerId.reset();
    noPartner.issuerNumber.clear();
    InvoiceHeader noIssuer = Header(QStringLiteral("B"));
    noIssuer.issuerNumber.clear();
    InvoiceHeader noPayment = Header(QStringLiteral("C"));
    noPayment.paymentMethodId.reset();

    // Checks run in a fixed order and only the first failure is reported. A zero total comes
    // before the missing partner, even with no lines, or with lines that cancel to zero. A missing
    // partner comes before the missing issuer number, which noPartner also lacks.
    EXPECT_EQ(CheckInvoice(noPartner, {}, true), QStringLiteral("A számla értéke 0 !"));
    EXPECT_EQ(CheckInvoice(noPartner, zero, true), QStringLiteral("A számla értéke 0 !"));
    EXPECT_EQ(CheckInvoice(noPartner, lines, true), QStringLiteral("Nincs partner kiválasztva !"));
    EXPECT_EQ(CheckInvoice(noIssuer, lines, true), QStringLiteral("Kérem az eredeti számla számát kitölteni !"));
    // The third argument marks an incoming type; only then is the issuer's number required.
    EXPECT_EQ(CheckInvoice(noIssuer, lines, false), QString()); // outgoing types need no issuer's number
    EXPECT_EQ(CheckInvoice(noPayment, lines, false), QStringLiteral("Nincs fizetési mód kiválasztva !"));
    // Only a zero quantity is refused; fractional quantities pass.
    EXPECT_EQ(CheckLine(D("0")), QStringLiteral("0 db-ot nem lehet felvenni !"));
    EXPECT_EQ(CheckLine(D("0.5")), QString());
}

TEST(Invoices, NumbersCountPerType)
{
    ScratchEstate estate;
    EXPECT_EQ(NextInvoiceNumber(estate.db(), QStringLiteral("C")), QStringLiteral("/C/000001"));
    // The next number is the highest number of that type plus one, padded to six digits: /B/000041
    // beats /B/000009 although it was inserted first. Other types are not counted.
    estate.exec(QStringLiteral("INSERT INTO szamla (szamla_szlsz, szamla_tipus) VALUES ('/B/000041','B'), ('/B/000009','B')"));
    EXPECT_EQ(NextInvoiceNumber(estate.db(), QStringLiteral("B")), QStringLiteral("/B/000042"));
    EXPECT_EQ(NextInvoiceNumber(estate.db(), QStringLiteral("C")), QStringLiteral("/C/000001"));

    const QList<InvoiceLine> lines{Line("Javítás", "1", 8, "27", "1270")};
    // PostInvoice returns the number it assigned, the same one NextInvoiceNumber reported.
    EXPECT_EQ(PostInvoice(estate.db(), Header(QStringLiteral("B")), lines, 3), QStringLiteral("/B/000042"));
    EXPECT_EQ(PostInvoice(estate.db(), Header(QStringLiteral("C")), lines, 3), QStringLiteral("/C/000001"));
    EXPECT_EQ(PostInvoice(estate.db(), Header(QStringLiteral("C")), lines, 3), QStringLiteral("/C/000002"));
}

TEST(Invoices, PostLoadAndUpdate)
{
    ScratchEstate estate;
    QList<InvoiceLine> lines{Line("Javítás", "2", 8, "27", "1270"), Line("Anyag", "1", 1, "0", "500")};
    lines[1].ksh = QStringLiteral("25.11");
    lines[1].unit = QStringLiteral("kg");
    // The last argument is stored as szamla_user_id, 3 here and 4 after the update.
    const QString number = PostInvoice(estate.db(), Header(QStringLiteral("B")), lines, 3);

    StoredInvoice stored = LoadInvoice(estate.db(), number);
    EXPECT_EQ(stored.header.type, QStringLiteral("B"));
    EXPECT_EQ(stored.header.issuerNumber, QStringLiteral("SZ-17"));
    EXPECT_EQ(stored.header.fulfilled, QDate(2026, 1, 14));
    EXPECT_EQ(stored.header.partnerId, 5);
    // A freshly posted invoice starts as copy 1.
    EXPECT_EQ(stored.copy, 1);
    EXPECT_EQ(stored.totals.net, D("2500"));
    EXPECT_EQ(stored.totals.vat, D("540"));
    EXPECT_EQ(stored.totals.gross, D("3040"));
    ASSERT_EQ(stored.lines.size(), 2);
    EXPECT_EQ(stored.lines[0].text, QStringLiteral("Javítás"));
    EXPECT_EQ(stored.lines[0].quantity, D("2"));
    // A line posted with no unit is stored with "db".
    EXPECT_EQ(stored.lines[0].unit, QStringLiteral("db"));
    EXPECT_EQ(stored.lines[0].ratePercent, D("27"));
    EXPECT_EQ(stored.lines[1].unit, QStringLiteral("kg"));
    EXPECT_EQ(stored.lines[1].ksh, QStringLiteral("25.11"));
    EXPECT_EQ(Count(estate, QStringLiteral("SELECT szamla_user_id FROM szamla")), 3);

    InvoiceHeader changed = stored.header;
    changed.issuerNumber = QStringLiteral("SZ-18");
    // Updating replaces the whole line list, leaving one stored line, and recomputes the totals
    // from it.
    UpdateInvoice(estate.db(), changed, {lines[1]}, 4);
    stored = LoadInvoice(estate.db(), number);
    EXPECT_EQ(stored.header.issuerNumber, QStringLiteral("SZ-18"));
    EXPECT_EQ(stored.lines.size(), 1);
    EXPECT_EQ(stored.totals.gross, D("500"));
    EXPECT_EQ(Count(estate, QStringLiteral("SELECT COUNT(*) FROM szamla_tetel")), 1);
    EXPECT_EQ(Count(estate, QStringLiteral("SELECT szamla_user_id FROM szamla")), 4);
}

TEST(Invoices, RefusalsAndFailuresLeaveNothing)
{
    ScratchEstate estate;
    InvoiceHeader noIssuer = Header(QStringLiteral("B"));
    noIssuer.issuerNumber.clear();
    const QList<InvoiceLine> good{Line("Javítás", "1", 8, "27", "1270")};
    QList<InvoiceLine> tooLong = good;
    // The header is written before the line fails, so the check of both tables below shows the
    // whole post is undone.
    tooLong[0].text = QString(200, QLatin1Char('x')); // longer than the column: the line fails after the header
    const QList<InvoiceLine> twoLines{good[0], good[0]};

    EXPECT_THROW(PostInvoice(estate.db(), noIssuer, good, 1), InvoiceError);
    EXPECT_THROW(PostInvoice(estate.db(), Header(QStringLiteral("X")), twoLines, 1), InvoiceError); // one line only
    EXPECT_THROW(PostInvoice(estate.db(), Header(QStringLiteral("C")), tooLong, 1), db::DbError);
    EXPECT_EQ(Count(estate, QStringLiteral("SELECT COUNT(*) FROM szamla")), 0);
    EXPECT_EQ(Count(estate, QStringLiteral("SELECT COUNT(*) FROM szamla_tetel")), 0);

    const QString number = PostInvoice(estate.db(), Header(QStringLiteral("C")), good, 1);
    InvoiceHeader update = Header(QStringLiteral("C"));
    update.number = number;
    EXPECT_THROW(UpdateInvoice(estate.db(), update, tooLong, 1), db::DbError);
    // A failed update keeps the invoice's earlier lines.
    EXPECT_EQ(LoadInvoice(estate.db(), number).lines.size(), 1); // the old lines are kept
    update.number = QStringLiteral("/C/000099");
    try {
        // Updating a number that is not stored must throw InvoiceError with the generic retry
        // message; reaching the next line fails the test.
        UpdateInvoice(estate.db(), update, good, 1);
        ADD_FAILURE();
    } catch (const InvoiceError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Hiba történt a bizonylat rögzítése közben! Kérem próbálja meg újra!"));
    }
}

TEST(Invoices, StornoLinksBothAndCannotRepeat)
{
    ScratchEstate estate;
    const QDate today(2026, 2, 3);
    struct Case {
        qint64 payment;
        QDate deadline;
    } cases[] = {{kCashPayment, today}, {2, today.addDays(10)}};
    for (const Case &c : cases) {
        const QString number =
            PostInvoice(estate.db(), Header(QStringLiteral("B"), c.payment), {Line("Javítás", "2", 8, "27", "1270")}, 1);
        // Read before the storno, so the storno must take exactly that next number of its type.
        const QString expected = NextInvoiceNumber(estate.db(), QStringLiteral("B"));
        const QString storno = StornoInvoice(estate.db(), number, today, 2);
        EXPECT_EQ(storno, expected); // the next number of its own type

        const StoredInvoice s = LoadInvoice(estate.db(), storno);
        EXPECT_TRUE(s.isStorno());
        EXPECT_EQ(s.stornoNumber, number);
        EXPECT_EQ(s.header.recorded, today);
        EXPECT_EQ(s.header.fulfilled, today);
        EXPECT_EQ(s.header.deadline, c.deadline);
        EXPECT_EQ(s.header.issuerNumber, QStringLiteral("SZ-17"));
        EXPECT_EQ(s.copy, 1);
        EXPECT_EQ(s.totals.net, D("-2000"));
        EXPECT_EQ(s.totals.vat, D("-540"));
        EXPECT_EQ(s.totals.gross, D("-2540"));
        ASSERT_EQ(s.lines.size(), 1);
        // The storno line keeps the quantity of 2, while its unit gross turns to -1270.
        EXPECT_EQ(s.lines[0].quantity, D("2"));
        EXPECT_EQ(s.lines[0].gross, D("-1270"));
        EXPECT_EQ(StornoRemark(s), QStringLiteral("A számla a ") + number + QStringLiteral(" számú számla sztornója !"));

        const StoredInvoice o = LoadInvoice(estate.db(), number);
        EXPECT_TRUE(o.isCancelled());
        EXPECT_EQ(o.stornoDate, today);
        EXPECT_EQ(StornoRemark(o), QStringLiteral("A számla a ") + storno + QStringLiteral(" számú számlán sztornózva lett !"));

        // Neither can be cancelled or changed again, and nothing is written by trying.
        const int before = Count(estate, QStringLiteral("SELECT COUNT(*) FROM szamla"));
        EXPECT_THROW(StornoInvoice(estate.db(), number, today, 2), InvoiceError);
        EXPECT_THROW(StornoInvoice(estate.db(), storno, today, 2), InvoiceError);
        EXPECT_THROW(UpdateInvoice(estate.db(), o.header, o.lines, 2), InvoiceError);
        EXPECT_EQ(Count(estate, QStringLiteral("SELECT COUNT(*) FROM szamla")), before);
    }
    // Two cases, each with an original and its storno, leave four B invoices numbered up to
    // /B/000004.
    EXPECT_EQ(Count(estate, QStringLiteral("SELECT COUNT(*) FROM szamla WHERE szamla_tipus='B'")), 4);
    EXPECT_EQ(Count(estate, QStringLiteral("SELECT MAX(szamla_szlsz)='/B/000004' FROM szamla")), 1);
}

TEST(Invoices, SearchListOfOneTypeByNumber)
{
    ScratchEstate estate;
    estate.seedPartners({{5, "Kovács Kft."}});
    const QList<InvoiceLine> lines{Line("Javítás", "1", 8, "27", "1270")};
    const QString first = PostInvoice(estate.db(), Header(QStringLiteral("B")), lines, 1);
    const QString second = PostInvoice(estate.db(), Header(QStringLiteral("B")), lines, 1);
    estate.exec(QStringLiteral("UPDATE szamla SET szamla_partner_id=NULL, szamla_fizmod_id=NULL WHERE szamla_szlsz=?"),
                {second});
    PostInvoice(estate.db(), Header(QStringLiteral("C")), lines, 1);
    // A bare row with the lowest number, and no partner, method or amounts, checks that the list
    // order follows the number, not the insertion order.
    estate.exec(QStringLiteral("INSERT INTO szamla (szamla_szlsz, szamla_tipus) VALUES ('/B/000000','B')"));
    const QString storno = StornoInvoice(estate.db(), first, QDate(2026, 2, 3), 1);

    // Only type B is listed, in number order, with the storno last; the C invoice is left out.
    const QList<InvoiceListRow> rows = InvoicesOfType(estate.db(), QStringLiteral("B"));
    QStringList numbers;
    for (const InvoiceListRow &row : rows)
        numbers << row.number;
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("/B/000000"), first, second, storno}));

    const QString method = db::Scalar(estate.db(), QStringLiteral("SELECT fizmod_nev FROM fizmod WHERE fizmod_id=2")).toString();
    // rows[1] is the first posted invoice, which shows its storno number and date as well as its
    // partner and method names.
    const InvoiceListRow &cancelled = rows[1];
    EXPECT_EQ(cancelled.partnerName, QStringLiteral("Kovács Kft."));
    EXPECT_FALSE(method.isEmpty());
    EXPECT_EQ(cancelled.paymentMethodName, method);
    EXPECT_EQ(cancelled.issuerNumber, QStringLiteral("SZ-17"));
    EXPECT_EQ(cancelled.recorded, QDate(2026, 1, 15));
    EXPECT_EQ(cancelled.deadline, QDate(2026, 1, 30));
    EXPECT_EQ(cancelled.totals.gross, D("1270"));
    EXPECT_EQ(cancelled.stornoNumber, storno);
    EXPECT_EQ(cancelled.stornoDate, QDate(2026, 2, 3));
    // Without a partner or a payment method the invoice is listed all the same.
    EXPECT_TRUE(rows[2].partnerName.isEmpty());
    EXPECT_TRUE(rows[2].paymentMethodName.isEmpty());
    // The net value still comes from the stored amounts: 1270 gross at 27 % gives 1000.
    EXPECT_EQ(rows[2].totals.net, D("1000"));
}
