/*
 * Tests three report routines against a scratch database: invoice statistics loaded for a period
 * and filled into a list table, the partner balance summary, and the lookup of a partner from a
 * typed name. The helpers below write invoice and payment rows straight into the tables with SQL,
 * bypassing the posting code, so each test controls dates, types, methods and storno links
 * exactly. Column then reads one filled column back as strings, total row included, so a whole
 * column can be compared at once.
 */
#include "core/db/Db.h"
#include "reports/InvoiceStatistics.h"
#include "reports/PartnerAccount.h"
#include "reports/PartnerSummary.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <gtest/gtest.h>

namespace {

// Number cells come back through toString and empty number cells as an empty string, which is how
// the blank cells of a total row show; text cells are read as they are. The list has one entry per
// row, total row last.
QStringList Column(const ListTable &table, const QString &field)
{
    QStringList texts;
    const int column = table.columnOf(field);
    for (int r = 0; r < table.rowCount(); ++r)
        texts << (table.column(column).isNumber() ? (table.number(r, column) ? table.number(r, column)->toString() : QString())
                                                   : table.text(r, column));
    return texts;
}

// Net is ROUND(gross/1.27) and VAT is the rest, so 1270 gives 1000 + 270 and 500 gives 394 + 106;
// gross fills four of the fourteen placeholders. The second number becomes "E" plus the last two
// characters of the invoice number ("/B/000001" gives "E01"). The recorded date doubles as the
// fulfilment date, and a missing storno number or date is stored as NULL.
void Invoice(const ScratchEstate &estate, const char *number, const char *type, qint64 partner, const char *recorded,
             const char *deadline, qint64 method, const char *gross, const char *storno = nullptr,
             const char *stornoDate = nullptr)
{
    estate.exec(QStringLiteral("INSERT INTO szamla (szamla_szlsz, szamla_tipus, szamla_ebsz, szamla_partner_id, szamla_rdatum, "
                               "szamla_teljdatum, szamla_fizhat, szamla_fizmod_id, szamla_netto_ertek, szamla_afa_ertek, "
                               "szamla_brutto_ertek, szamla_sztorno_szlsz, szamla_sztorno_datum) "
                               "VALUES (?,?,?,?,?,?,?,?,ROUND(?/1.27),?-ROUND(?/1.27),?,?,?)"),
                {number, type, QStringLiteral("E") + QString::fromLatin1(number).right(2), partner, recorded, recorded,
                 deadline, method, gross, gross, gross, gross, storno ? QVariant(storno) : QVariant(),
                 stornoDate ? QVariant(stornoDate) : QVariant()});
}

// Every payment is dated 2026-02-01. The multiplier is stored as given, so the summary test can
// use -1, 1 and 0 to steer where an amount counts.
void Payment(const ScratchEstate &estate, qint64 partner, int multiplier, const char *amount)
{
    estate.exec(QStringLiteral("INSERT INTO pforgtet (pforgtet_partner_id, pforgtet_szorzo, pforgtet_osszeg, pforgtet_datum) "
                               "VALUES (?,?,?,'2026-02-01')"),
                {partner, multiplier, amount});
}

} // namespace

// The period is March 2026. The incoming result takes the B and T types and leaves out the C
// invoice and the April one: 1270 + 500 - 500 + 100 = 1370.
TEST(InvoiceStatistics, DirectionsPaymentMethodFilterAndTotals)
{
    ScratchEstate estate;
    estate.seedPartners({{11, "Alfa Kft."}, {12, "Béta Bt."}});
    Invoice(estate, "/B/000001", "B", 11, "2026-03-01", "2026-03-10", 1, "1270");
    Invoice(estate, "/B/000002", "B", 12, "2026-03-31", "2026-04-10", 2, "500", "/B/000003", "2026-03-31");
    Invoice(estate, "/B/000003", "B", 12, "2026-03-31", "2026-04-10", 2, "-500", "/B/000002");
    Invoice(estate, "/T/000001", "T", 11, "2026-03-15", "2026-03-15", 5, "100"); // its method was deleted since
    Invoice(estate, "/B/000004", "B", 11, "2026-04-01", "2026-04-01", 1, "900");   // after the period
    Invoice(estate, "/C/000001", "C", 12, "2026-03-10", "2026-03-20", 1, "2000");

    struct Case {
        const char *name;
        bool incoming;
        std::optional<qint64> method;
        QDate from;
        QStringList numbers;
        const char *gross;
    } cases[] = {
        {"incoming", true, std::nullopt, QDate(2026, 3, 1),
         {"/B/000001", "/B/000002", "/B/000003", "/T/000001", "Összesen:"}, "1370"},
        {"storno cancels out", true, 2, QDate(2026, 3, 1), {"/B/000002", "/B/000003", "Összesen:"}, "0"},
        {"outgoing", false, std::nullopt, QDate(2026, 3, 1), {"/C/000001", "Összesen:"}, "2000"},
        {"empty period", true, std::nullopt, QDate(2026, 3, 2), {"Összesen:"}, "0"},
    };
    for (const Case &c : cases) {
        invoicestats::StatQuery query;
        query.from = c.from;
        // The empty-period case alone gets 2 to 9 March, a window in which no invoice was
        // recorded, so only the total row remains and its sum is 0.
        query.to = c.from == QDate(2026, 3, 2) ? QDate(2026, 3, 9) : QDate(2026, 3, 31);
        query.incoming = c.incoming;
        query.paymentMethodId = c.method;
        ListTable table;
        table.SetupBrowse(invoicestats::InvoiceStatColumns(c.incoming));
        invoicestats::FillInvoiceStatistics(table, invoicestats::LoadInvoiceStatistics(estate.db(), query), c.incoming);
        // The incoming table has one column more than the outgoing one.
        EXPECT_EQ(table.columnCount(), c.incoming ? 11 : 10) << c.name;
        EXPECT_EQ(Column(table, "szamla_szlsz"), c.numbers) << c.name;
        EXPECT_EQ(Column(table, "szamla_brutto_ertek").last(), QString::fromLatin1(c.gross)) << c.name;
        // The last row is always the bold total row with its rule above.
        EXPECT_EQ(table.Prop(table.rowCount() - 1), "fsBold,SumLine,TopLine") << c.name;
    }

    // Aggregate order is from, to, incoming, payment method; no method means every method is
    // listed.
    invoicestats::StatQuery all{QDate(2026, 3, 1), QDate(2026, 3, 31), true, std::nullopt};
    ListTable table;
    table.SetupBrowse(invoicestats::InvoiceStatColumns(true));
    invoicestats::FillInvoiceStatistics(table, invoicestats::LoadInvoiceStatistics(estate.db(), all), true);
    // The rows come in number order, not date order: the T invoice recorded on 15 March is listed
    // after the B invoices of 31 March.
    EXPECT_EQ(Column(table, "szamla_ebsz"), QStringList({"E01", "E02", "E03", "E01", ""}));
    EXPECT_EQ(Column(table, "partner_nev"), QStringList({"Alfa Kft.", "Béta Bt.", "Béta Bt.", "Alfa Kft.", ""}));
    EXPECT_EQ(Column(table, "fizmod_nev"), QStringList({"Készpénz", "Utalás", "Utalás", "Csekk", ""}));
    // Dates print as year.month.day with a closing dot.
    EXPECT_EQ(Column(table, "szamla_rdatum"), QStringList({"2026.03.01.", "2026.03.31.", "2026.03.31.", "2026.03.15.", ""}));
    EXPECT_EQ(Column(table, "szamla_sztorno_szlsz"), QStringList({"", "/B/000003", "/B/000002", "", ""}));
    // Net values follow the SQL rounding in Invoice: 500/1.27 = 393.7 gives 394, 100/1.27 = 78.7
    // gives 79, and the total is 1000 + 394 - 394 + 79 = 1079; the VAT total is 1370 - 1079 = 291.
    EXPECT_EQ(Column(table, "szamla_netto_ertek"), QStringList({"1000", "394", "-394", "79", "1079"}));
    EXPECT_EQ(Column(table, "szamla_afa_ertek").last(), "291");

    const invoicestats::StatTitles titles =
        invoicestats::InvoiceStatTitles("2026.03.01.", "2026.03.31.", "Bejövő számlák", QStringLiteral("Utalás"));
    EXPECT_EQ(titles.title, "Számla statisztika");
    EXPECT_EQ(titles.lines, QStringList({"Időszak: 2026.03.01.-2026.03.31.", "Számla típus: Bejövő számlák",
                                         "Fizetési mód: Utalás"}));
    // The Excel header puts the title and the period on their own lines and joins the remaining
    // lines with a comma.
    EXPECT_EQ(titles.excelHeader,
              "Számla statisztika\nIdőszak: 2026.03.01.-2026.03.31.\nSzámla típus: Bejövő számlák,Fizetési mód: Utalás");
}

// Balances are taken as of 10 March 2026, so a deadline on or before that day is overdue.
TEST(PartnerSummary, BalancesLessAllPaymentsWithOverdueParts)
{
    ScratchEstate estate;
    const QDate today(2026, 3, 10);
    auto build = [&] {
        ListTable table;
        table.SetupBrowse(partnersummary::PartnerSummaryColumns());
        partnersummary::FillPartnerSummary(table, partnersummary::LoadPartnerSums(estate.db(), today));
        return table;
    };
    // Nothing invoiced yet: the total row alone, with zero balances.
    ListTable empty = build();
    // With no partners at all, the total row still appears, and it carries zero balances.
    EXPECT_EQ(Column(empty, "partner_nev"), QStringList({"Összesen egyenleg"}));
    EXPECT_EQ(Column(empty, "osszegy"), QStringList({"0"}));
    EXPECT_EQ(Column(empty, "osszegy_lej"), QStringList({"0"}));

    estate.seedPartners({{11, "Anna Kft."}, {12, "Béla Bt."}, {13, "Cecil Zrt."}, {14, "Dénes Kft."},
                         {15, "Edit Bt."}});
    // Anna: an overdue incoming invoice less payments out; a cancelled item counts nowhere.
    Invoice(estate, "/B/000001", "B", 11, "2026-02-01", "2026-03-01", 2, "1270");
    Payment(estate, 11, -1, "1000");
    Payment(estate, 11, 0, "999");
    // Béla: payments without invoices.
    Payment(estate, 12, -1, "300");
    // Cecil: an invoice and its storno.
    Invoice(estate, "/B/000002", "B", 13, "2026-02-01", "2026-03-01", 2, "800", "/B/000003", "2026-02-05");
    Invoice(estate, "/B/000003", "B", 13, "2026-02-05", "2026-02-15", 2, "-800", "/B/000002");
    // Dénes: an outgoing invoice not yet due; the overdue part still subtracts the payment in.
    Invoice(estate, "/C/000001", "C", 14, "2026-03-01", "2026-03-20", 2, "2000");
    Payment(estate, 14, 1, "500");
    // Edit: an outgoing invoice due today is overdue.
    Invoice(estate, "/C/000002", "C", 15, "2026-03-01", "2026-03-10", 1, "300");

    // Only partners that have a non-zero invoiced balance are listed. Béla, who has payments but
    // no invoices, and Cecil, whose invoice and storno cancel out, do not appear, and the total
    // leaves out Béla's payment too.
    const ListTable table = build();
    const struct {
        const char *field;
        QStringList values;
    } expected[] = {
        {"partner_nev", {"Anna Kft.", "Dénes Kft.", "Edit Bt.", "Összesen egyenleg"}},
        {"tart_egy", {"270", "0", "0", ""}},
        {"tart_lejart", {"270", "0", "0", ""}},
        {"kov_egy", {"0", "1500", "300", ""}},
        {"kov_lejart", {"0", "-500", "300", ""}},
        {"osszegy", {"-270", "1500", "300", "1530"}},
        {"osszegy_lej", {"-270", "-500", "300", "-470"}},
    };
    for (const auto &e : expected)
        EXPECT_EQ(Column(table, e.field), e.values) << e.field;
    // Row 3, after the three partners, is the total row.
    EXPECT_EQ(table.Prop(3), "fsBold,SumLine,TopLine");
}

// The lookup trims the typed text and ignores case, but it must match the whole name: "Anna" finds
// nothing, although "Anna Kft." exists. Two live partners with one name give no id and a message
// asking the user to choose from the list. Because partner 15 is deleted, "Edit Bt." resolves to
// partner 14.
TEST(PartnerAccount, TypedPartnerNameIsLookedUp)
{
    ScratchEstate estate;
    estate.seedPartners({{11, "Anna Kft."}, {12, "Dénes"}, {13, "Dénes"}, {14, "Edit Bt."}, {15, "Edit Bt."}});
    // A deleted namesake is no partner to choose from.
    estate.exec(QStringLiteral("UPDATE partner SET partner_torolve = '2025-03-01' WHERE partner_id = 15"));
    const struct {
        const char *typed;
        std::optional<qint64> id;
        const char *problem;
    } cases[] = {
        {"Anna Kft.", 11, ""},
        {" anna kft. ", 11, ""},
        {"Anna", std::nullopt, "Nincs ilyen nevű partner: Anna"},
        {"Edit Bt.", 14, ""},
        {"Dénes", std::nullopt, "Több partner is ezen a néven szerepel: Dénes. Kérem válassza ki a partnert a listából!"},
        {"Anna Kft. €", std::nullopt, "Nincs ilyen nevű partner: Anna Kft. €"}, // no partner holds what latin2 cannot
    };
    for (const auto &c : cases) {
        // The typed text is decoded as UTF-8, so the accented letters and the euro sign arrive
        // intact.
        const partneraccount::PartnerByName found = partneraccount::FindPartnerByName(estate.db(), QString::fromUtf8(c.typed));
        EXPECT_EQ(found.id, c.id) << c.typed;
        EXPECT_EQ(found.problem, QString::fromUtf8(c.problem)) << c.typed;
    }
}
