/*
 * Lays out invoices with LayOutInvoicePrint and checks the texts of the resulting document: the
 * caption, storno remark and copy label, the VAT breakdown sums, and how item lines spread over
 * pages. Data gives a minimal one-line invoice that each case changes before laying it out.
 */
#include "reports/InvoicePrint.h"
#include "tests/reports/DocumentTexts.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace invoices;

namespace {

// Fields in order: text, an empty field, VAT label "27", quantity, unit "db", net, VAT and gross.
InvoicePrintData::Line Line(const char *quantity, const char *net, const char *vat, const char *gross)
{
    return {QStringLiteral("Takarítás"), {}, QStringLiteral("27"), D(quantity), QStringLiteral("db"), D(net), D(vat), D(gross)};
}

// Copy 1 with one line of 2 × 12500 net and a single 27 % total of 25000 / 6750 / 31750.
InvoicePrintData Data()
{
    InvoicePrintData data;
    data.invoice.header.number = QStringLiteral("/C/000001");
    data.invoice.copy = 1;
    data.paymentMethod = QStringLiteral("Átutalás");
    data.lines = {Line("2", "12500", "3375", "15875")};
    data.vatTotals = {{QStringLiteral("27 % ÁFA"), D("25000"), D("6750"), D("31750")}};
    return data;
}

QStringList Texts(const report::Document &doc) { return DocumentTexts(doc); }

} // namespace

TEST(InvoiceLayout, CaptionRemarkAndCopy)
{
    const struct {
        const char *name;
        bool incoming;
        const char *stornoNumber;
        QDate stornoDate;
        int copy;
        QStringList shown;
    } cases[] = {
        {"outgoing original", false, "", {}, 1, {"S Z Á M L A", "1. Eredeti példány"}},
        {"incoming copy", true, "", {}, 3, {"B E J Ö V Ő   S Z Á M L A", "3. Másolati példány"}},
        {"storno", false, "/C/000001", {}, 1,
         {"J Ó V Á Í R Ó   S Z Á M L A", "A /C/000001 számú számla sztorója !"}},
        {"incoming storno", true, "/B/000001", {}, 1,
         {"B E J Ö V Ö  J Ó V Á Í R Ó   S Z Á M L A", "A /B/000001 számú számla sztorója !"}},
        {"cancelled", false, "/C/000002", QDate(2026, 2, 3), 1,
         {"S Z Á M L A", "A /C/000002 számú számlán sztornózva !"}},
    };
    // A storno number with no date gives the credit-note caption and "sztorója" remark. Adding a
    // date keeps the normal caption and says the invoice was cancelled. `incoming` switches to the
    // incoming captions, and the copy number picks "Eredeti" (1) or "Másolati" (3).
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        InvoicePrintData data = Data();
        data.incoming = c.incoming;
        data.invoice.stornoNumber = QString::fromLatin1(c.stornoNumber);
        data.invoice.stornoDate = c.stornoDate;
        data.invoice.copy = c.copy;
        const QStringList texts = Texts(LayOutInvoicePrint(data, {}, {}));
        for (const QString &text : c.shown)
            EXPECT_TRUE(texts.contains(text)) << text.toStdString();
        // The remark appears exactly once when a storno number is set and never without one.
        EXPECT_EQ(texts.filter(QStringLiteral("számú száml")).size(), QString::fromLatin1(c.stornoNumber).isEmpty() ? 0 : 1);
    }
}

TEST(InvoiceLayout, VatBreakdownHasASlotPerCode)
{
    const struct {
        const char *name;
        QList<InvoicePrintData::VatTotal> totals;
        QStringList names; // printed in the breakdown
        const char *sums;  // base, VAT and gross of all
    } cases[] = {
        {"one code", {{"27 % ÁFA", D("100"), D("27"), D("127")}}, {"27 % ÁFA"}, "100 27 127"},
        {"a code without a name", {{"", D("10"), D("0"), D("10")}}, {"-"}, "10 0 10"},
        {"four codes: every one printed",
         {{"27 % ÁFA", D("100"), D("27"), D("127")}, {"18 % ÁFA", D("100"), D("18"), D("118")},
          {"5 % ÁFA", D("100"), D("5"), D("105")}, {"0 % ÁFA", D("100"), D("0"), D("100")}},
         {"27 % ÁFA", "18 % ÁFA", "5 % ÁFA", "0 % ÁFA"}, "400 50 450"},
        {"a name twice in one slot", {{"27 % ÁFA", D("100"), D("27"), D("127")}, {"27 % ÁFA", D("50"), D("13.5"), D("63.5")}},
         {"27 % ÁFA"}, "150 41 191"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        InvoicePrintData data = Data();
        data.vatTotals = c.totals;
        const QStringList texts = Texts(LayOutInvoicePrint(data, {}, {}));
        // The three texts after "Össz:" are the base, VAT and gross sums. For the duplicated name,
        // 27 + 13.5 and 127 + 63.5 print as 41 and 191, rounded up from .5.
        const int sums = texts.indexOf(QStringLiteral("Össz:"));
        ASSERT_GE(sums, 0);
        EXPECT_EQ(QStringList(texts.mid(sums + 1, 3)).join(' '), QString::fromLatin1(c.sums));
        for (const QString &name : c.names)
            EXPECT_EQ(texts.count(name), 1) << name.toStdString();
    }
}

TEST(InvoiceLayout, LinesGoOnToFurtherPages)
{
    // 35 rows fit on the first page, 49 on a further one; the footer takes the room of some ten rows:
    // 24 lines leave it room on the first page (25 as well where the column titles stand on one line
    // in the printer's font), 26 do not; 39 leave it room on a further one.
    const struct {
        int lines;
        int pages;
    } cases[] = {{1, 1}, {24, 1}, {26, 2}, {35, 2}, {36, 2}, {74, 2}, {75, 3}, {85, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        InvoicePrintData data = Data();
        // Identical lines; only their count changes the page split.
        data.lines = QList<InvoicePrintData::Line>(c.lines, Line("1", "100", "27", "127"));
        const report::Document doc = LayOutInvoicePrint(data, {}, {});
        ASSERT_EQ(doc.pages.size(), c.pages);
        int rows = 0;
        for (const report::Page &page : doc.pages) {
            // Every page carries its own signature text, while the single "Összesen:" must stand
            // on the last page. For example, 74 lines fill 35 + 39 and fit on two pages with the
            // footer, but 75 need a third page.
            EXPECT_EQ(page.texts().count(QStringLiteral("Aláírás")), 1);
            rows += page.texts().count(QStringLiteral("Takarítás"));
        }
        EXPECT_EQ(rows, c.lines);
        EXPECT_EQ(Texts(doc).count(QStringLiteral("Összesen:")), 1);
        EXPECT_TRUE(doc.pages.last().texts().contains(QStringLiteral("Összesen:")));
    }
}
