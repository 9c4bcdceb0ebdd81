/*
 * Checks the invoice batch helpers: CheckBatchRow validates one row, BatchTotal counts and sums
 * the rows, and PostBatch writes each row as a single-line invoice, reading the results back
 * through SQL. Invoice numbers continue after the highest existing "B" number. A database failure
 * on any row leaves none of the batch stored. DefaultBatchVatCode picks the VAT code offered for
 * batch rows on a given day.
 */
#include "core/db/Db.h"
#include "reports/InvoiceBatch.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace invoices;

namespace {

// Builds a row for partner 5 with payment method 2; the issuer number is also appended to the item
// text so each row can be told apart.
BatchRow Row(const char *issuer, const char *gross, qint64 vatId, const QDate &entered, const QDate &deadline)
{
    BatchRow row;
    row.partnerId = 5;
    row.partnerName = QStringLiteral("Kovács Kft.");
    row.text = QStringLiteral("Szemétszállítás ") + QString::fromLatin1(issuer);
    row.entered = entered;
    row.deadline = deadline;
    row.gross = D(gross);
    row.issuerNumber = QString::fromLatin1(issuer);
    row.paymentMethodId = 2;
    row.vatId = vatId;
    return row;
}

// Renders each result row as "field|field|...", with SQL NULL written as "NULL" so that null and
// empty can be told apart.
QStringList Rows(const ScratchEstate &estate, const QString &sql)
{
    QStringList rows;
    QSqlQuery q = db::Exec(estate.db(), sql);
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
            fields << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

// CheckBatchRow returns the first failing message, checking partner, then amount, then original
// number, and an empty string when the row passes.
TEST(InvoiceBatch, RowChecksInOrder)
{
    struct Case {
        std::optional<qint64> partner;
        const char *gross;
        const char *issuer;
        const char *message;
    } cases[] = {
        {std::nullopt, "0", "", "Nincs partner kiválasztva!"},
        {5, "0", "", "Nincs összeg megadva!"},
        {5, "1270", "", "Kérem az eredeti számlaszámot megadni!"},
        {5, "-500", "SZ-1", ""}, // a credit note of the supplier is taken as it is
    };
    // Each case fills in the fields checked before it, so only the named check can fail.
    for (const Case &c : cases)
        EXPECT_EQ(CheckBatchRow(c.partner, D(c.gross), QString::fromLatin1(c.issuer)), QString::fromUtf8(c.message))
            << c.gross << " " << c.issuer;
}

TEST(InvoiceBatch, ThreeRowsBecomeThreeSingleLineInvoices)
{
    ScratchEstate estate;
    // An existing /B/000041 means the batch must start at /B/000042; the /C/ invoice has its own
    // series and does not count.
    estate.exec(QStringLiteral("INSERT INTO szamla (szamla_szlsz, szamla_tipus) VALUES ('/B/000041','B'), ('/C/000007','C')"));
    const QDate today(2026, 3, 10);
    // Entered on different days; the recording date is the day of entry, not of posting.
    const QList<BatchRow> rows{Row("A-1", "1270", 8, QDate(2026, 3, 2), QDate(2026, 3, 20)),
                               Row("A-2", "1000", 8, QDate(2026, 3, 9), QDate(2026, 3, 25)),
                               Row("A-3", "500", 1, today, QDate(2026, 4, 1))};
    // 1270 + 1000 + 500 gives 2770 over three rows.
    const BatchTotals totals = BatchTotal(rows);
    EXPECT_EQ(totals.count, 3);
    EXPECT_EQ(totals.gross, D("2770"));

    // Returns the new numbers in row order, and user 77 is stored in szamla_user_id.
    EXPECT_EQ(PostBatch(estate.db(), rows, today, 77),
              QStringList({"/B/000042", "/B/000043", "/B/000044"}));
    // The recording date (rdatum) is the entry date, while teljdatum and fizhat are both the
    // deadline. VAT code 8 splits 1270 into 1000 net and 270 VAT, and 1000 into 787.40 and 212.60.
    // Code 1 leaves 500 with 0.00 VAT.
    EXPECT_EQ(Rows(estate, QStringLiteral("SELECT szamla_szlsz, szamla_tipus, szamla_ebsz, szamla_rdatum, szamla_teljdatum, "
                                          "szamla_fizhat, szamla_partner_id, szamla_fizmod_id, szamla_netto_ertek, "
                                          "szamla_afa_ertek, szamla_brutto_ertek, szamla_peldany, szamla_user_id, "
                                          "szamla_sztorno_szlsz FROM szamla WHERE szamla_tipus='B' AND szamla_ebsz<>'' "
                                          "ORDER BY szamla_id")),
              QStringList({"/B/000042|B|A-1|2026-03-02|2026-03-20|2026-03-20|5|2|1000.00|270.00|1270.00|1|77|NULL",
                           "/B/000043|B|A-2|2026-03-09|2026-03-25|2026-03-25|5|2|787.40|212.60|1000.00|1|77|NULL",
                           "/B/000044|B|A-3|2026-03-10|2026-04-01|2026-04-01|5|2|500.00|0.00|500.00|1|77|NULL"}));
    // Each invoice gets exactly one item with quantity 1.00, unit "db", no ksh code and the row's
    // amounts.
    EXPECT_EQ(Rows(estate, QStringLiteral("SELECT szamla_szlsz, szamla_tetel_szoveg, szamla_tetel_menny, szamla_tetel_afa_id, "
                                          "szamla_tetel_me, szamla_tetel_ksh, szamla_tetel_netto, szamla_tetel_afa, "
                                          "szamla_tetel_brutto FROM szamla_tetel JOIN szamla ON "
                                          "szamla_id=szamla_tetel_szamla_id ORDER BY szamla_tetel_id")),
              QStringList({"/B/000042|Szemétszállítás A-1|1.00|8|db|NULL|1000.00|270.00|1270.00",
                           "/B/000043|Szemétszállítás A-2|1.00|8|db|NULL|787.40|212.60|1000.00",
                           "/B/000044|Szemétszállítás A-3|1.00|1|db|NULL|500.00|0.00|500.00"}));
}

TEST(InvoiceBatch, AFailureOnTheThirdRowLeavesNoneOfTheBatch)
{
    ScratchEstate estate;
    const QDate today(2026, 3, 10);
    const QList<BatchRow> rows{Row("A-1", "1270", 8, today, today), Row("A-2", "1000", 8, today, today),
                               Row("A-3", "500", 1, today, today)};
    // The trigger refuses only the third row's item insert, after the first two invoices have been
    // written.
    estate.exec(QStringLiteral("CREATE TRIGGER refuse_third BEFORE INSERT ON szamla_tetel FOR EACH ROW "
                               "IF NEW.szamla_tetel_szoveg LIKE '%A-3' THEN "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='disk full'; END IF"));
    EXPECT_THROW(PostBatch(estate.db(), rows, today, 77), db::DbError);
    // Zero rows in both tables shows that the first two invoices were undone too.
    EXPECT_EQ(db::Scalar(estate.db(), QStringLiteral("SELECT COUNT(*) FROM szamla")).toInt(), 0);
    EXPECT_EQ(db::Scalar(estate.db(), QStringLiteral("SELECT COUNT(*) FROM szamla_tetel")).toInt(), 0);

    // Posting again after the cause is gone stores each row once, numbered from the start.
    estate.exec(QStringLiteral("DROP TRIGGER refuse_third"));
    // Numbering restarts at /B/000001 on this empty estate, so the failed attempt used up no
    // numbers.
    EXPECT_EQ(PostBatch(estate.db(), rows, today, 77), QStringList({"/B/000001", "/B/000002", "/B/000003"}));
    EXPECT_EQ(db::Scalar(estate.db(), QStringLiteral("SELECT COUNT(*) FROM szamla_tetel")).toInt(), 3);

    // A row refused by the invoice checks stops the batch before anything is written.
    QList<BatchRow> noMethod = rows;
    // Without a payment method, the invoice checks throw InvoiceError instead of a database error,
    // and the count stays at the 3 posted before.
    noMethod[2].paymentMethodId.reset();
    EXPECT_THROW(PostBatch(estate.db(), noMethod, today, 77), InvoiceError);
    EXPECT_EQ(db::Scalar(estate.db(), QStringLiteral("SELECT COUNT(*) FROM szamla")).toInt(), 3);
}

TEST(InvoiceBatch, DefaultVatCodeIsTheFirstValidMarkedOne)
{
    ScratchEstate estate;
    EXPECT_EQ(DefaultBatchVatCode(estate.db(), QDate(2026, 3, 10)), 1); // the seeded "0 % ÁFA"
    // Code 8 is also marked, and code 1 expires at the end of 2025. On 2026-03-10 only 8 is valid;
    // on 2025-03-10 both are and 1 is returned.
    estate.exec(QStringLiteral("UPDATE afakodok SET egysz_szla_afa='1' WHERE afa_id=8"));
    estate.exec(QStringLiteral("UPDATE afakodok SET afa_ervig='2025-12-31' WHERE afa_id=1"));
    EXPECT_EQ(DefaultBatchVatCode(estate.db(), QDate(2026, 3, 10)), 8);
    EXPECT_EQ(DefaultBatchVatCode(estate.db(), QDate(2025, 3, 10)), 1);
    estate.exec(QStringLiteral("UPDATE afakodok SET egysz_szla_afa='0'"));
    // With no marked code at all the result is empty rather than a fallback code.
    EXPECT_EQ(DefaultBatchVatCode(estate.db(), QDate(2026, 3, 10)), std::nullopt);
}
