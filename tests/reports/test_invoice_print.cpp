/*
 * Tests invoice printing. BuildInvoicePrint reads a posted invoice from the scratch database and
 * lays it out as a report::Document, which is then checked through its item texts and through the
 * text pulled from its rendered PDF. LayOutInvoicePrint is called directly with hand-built print
 * data to check how a row taller than a page is cut. The helpers give net-priced lines, a header
 * dated January 2026 without a number, which posting assigns, and a fixed issuer.
 */
#include "core/db/Db.h"
#include "core/ui/ReportPrinter.h"
#include "reports/InvoicePrint.h"
#include "reports/Invoices.h"
#include "core/text/NumberText.h"
#include "tests/support/Amounts.h"
#include "tests/support/PdfText.h"
#include "tests/reports/DocumentTexts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace invoices;

namespace {

// Unit amounts come from the net price: 12500 at 27 % gives 12500 net, 3375 VAT and 15875 gross,
// and 3000 at 0 % stays 3000 for all three.
InvoiceLine Line(const char *text, const char *quantity, qint64 vatId, const char *rate, const char *net)
{
    InvoiceLine line;
    line.text = QString::fromUtf8(text);
    line.quantity = D(quantity);
    line.vatId = vatId;
    line.ratePercent = D(rate);
    const UnitAmounts unit = FromNetPrice(D(net), line.ratePercent);
    line.net = unit.net;
    line.vat = unit.vat;
    line.gross = unit.gross;
    return line;
}

InvoiceHeader Header(const QString &type)
{
    InvoiceHeader header;
    header.type = type;
    header.issuerNumber = QStringLiteral("K-1");
    header.recorded = QDate(2026, 1, 15);
    header.fulfilled = QDate(2026, 1, 14);
    header.deadline = QDate(2026, 1, 30);
    header.partnerId = 1;
    header.paymentMethodId = 1;
    return header;
}

CurrentEstateValues Issuer()
{
    CurrentEstateValues issuer;
    issuer.name = QStringLiteral("Fenyő utca 3. Társasház");
    issuer.zip = QStringLiteral("1111");
    issuer.city = QStringLiteral("Budapest");
    issuer.address = QStringLiteral("Fenyő u. 3.");
    issuer.taxNumber = QStringLiteral("12345678-1-43");
    return issuer;
}

// The printed text with its blanks squeezed.
QString SqueezedText(const report::Document &doc)
{
    // Runs of spaces and tabs shrink to one space, so the expected strings do not depend on how
    // the extracted text spaces its columns; line breaks are kept.
    return PdfText(doc).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

QStringList Texts(const report::Document &doc) { return DocumentTexts(doc); }

} // namespace

TEST(InvoicePrint, OutgoingInvoiceWithTwoRates)
{
    ScratchEstate estate;
    // The two lines use VAT ids 8 and 1, for 27 % and 0 %.
    const QString number = PostInvoice(estate.db(), Header(QStringLiteral("C")),
                                       {Line("Takarítás", "2", 8, "27", "12500"), Line("Bérleti díj", "1", 1, "0", "3000")}, 1);
    const QStringList buyer = BuyerLines(QStringLiteral("Minta Kft."), QStringLiteral("1024"), QStringLiteral("Budapest"),
                                         QStringLiteral("Fő u. 1."), QStringLiteral("87654321-2-41"));
    // The buyer's name is upper-cased, postcode and city share a line, and the tax number gets its
    // label.
    EXPECT_EQ(buyer, (QStringList{QStringLiteral("MINTA KFT."), QStringLiteral("1024 Budapest"), QStringLiteral("Fő u. 1."),
                                  QStringLiteral("Adószám: 87654321-2-41")}));

    const report::Document doc = BuildInvoicePrint(estate.db(), number, Issuer(), buyer);
    const QStringList texts = Texts(doc);
    EXPECT_TRUE(texts.contains(QStringLiteral("S Z Á M L A")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1. Eredeti példány")));
    EXPECT_TRUE(texts.contains(QStringLiteral("A számla adótartalmának részletezése")));
    // Two slots filled; the third prints nothing, the sums cover both.
    EXPECT_EQ(texts.count(QStringLiteral("27 % ÁFA")), 1);
    EXPECT_EQ(texts.count(QStringLiteral("0 % ÁFA")), 1);

    const QString pdf = SqueezedText(doc);
    // The takarítás row reads unit net, unit gross, line net (2 × 12500), line VAT (2 × 3375) and
    // line gross. The totals are 25000 + 3000 = 28000 net, 6750 VAT and 34750 gross, with
    // thousands separated by spaces.
    for (const char *expected : {"SZÁMLA", "MINTA KFT.", "Adószám: 87654321-2-41", "Fenyő utca 3. Társasház",
                                 "Adószám: 12345678-1-43", "1. Eredeti példány", "2026.01.15.", "2026.01.14.",
                                 "2026.01.30.", "/C/000001", "Takarítás", "12 500 15 875 25 000 6 750 31 750",
                                 "Bérleti díj", "Összesen: 34 750 Ft", "Össz: 28 000 6 750 34 750", "Aláírás"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(expected))) << expected << "\n" << pdf.toStdString();
}

// A long line text, a long buyer and a long issuer wrap where they stand and what is under them
// moves down: pdftotext finds every word of every text inside its box, and no word over another.
TEST(InvoicePrint, LongTextsPrintWhole)
{
    ScratchEstate estate;
    const QString number = PostInvoice(
        estate.db(), Header(QStringLiteral("C")),
        {Line("A lépcsőház és a pince takarítása, a szemét elszállítása és a járda síkosság-mentesítése január hónapban",
              "2", 8, "27", "12500"),
         Line("Bérleti díj", "1", 1, "0", "3000")},
        1);
    const QStringList buyer = BuyerLines(QStringLiteral("Budai Tulipán utcai Lakásfenntartó és Üzemeltető Korlátolt Felelősségű Társaság"),
                                         QStringLiteral("1112"), QStringLiteral("Budapest"),
                                         QStringLiteral("Hosszúhegyi Szőlőskertek dűlő, a régi Öreghegyi kilátó melletti magánút 128."),
                                         QStringLiteral("87654321-2-41"));
    CurrentEstateValues issuer = Issuer();
    issuer.name = QStringLiteral("Budai Tulipán utcai Lakásfenntartó és Üzemeltető Társasház Közössége");
    issuer.address = QStringLiteral("Hosszúhegyi Szőlőskertek dűlő, Öreghegyi kilátó melletti út 128.");
    // A cancelled invoice: its remark stands under the buyer.
    StornoInvoice(estate.db(), number, QDate(2026, 2, 3), 1);
    const report::Document doc = BuildInvoicePrint(estate.db(), number, issuer, buyer);
    // Exactly one item mentions the cancellation.
    EXPECT_TRUE(DocumentTexts(doc).filter(QStringLiteral("sztornózva")).size() == 1);
    // Both checks return the offending words, so an empty list means every word lies inside its
    // own box and no two words overlap.
    EXPECT_EQ(WordsOutsideTheirBoxes(doc), QStringList());
    EXPECT_EQ(OverlappingWords(doc), QStringList());
}

TEST(InvoicePrint, StornoAndCancelledInvoices)
{
    ScratchEstate estate;
    const QString number = PostInvoice(estate.db(), Header(QStringLiteral("B")), {Line("Javítás", "2", 8, "27", "1000")}, 1);
    // The storno gets the next B number, /B/000002, which the cancelled original refers to below.
    const QString storno = StornoInvoice(estate.db(), number, QDate(2026, 2, 3), 1);

    const report::Document stornoDoc = BuildInvoicePrint(estate.db(), storno, Issuer(), {});
    EXPECT_TRUE(Texts(stornoDoc).contains(QStringLiteral("B E J Ö V Ö  J Ó V Á Í R Ó   S Z Á M L A")));
    const QString stornoPdf = SqueezedText(stornoDoc);
    EXPECT_TRUE(stornoPdf.contains(QStringLiteral("BEJÖVÖ JÓVÁÍRÓ SZÁMLA"))) << stornoPdf.toStdString();
    EXPECT_TRUE(stornoPdf.contains(QStringLiteral("A /B/000001 számú számla sztorója !")));
    // The storno row has the quantity and all amounts negated: 2 × 1000 net gives -2000, and 2 ×
    // 270 VAT gives -540.
    EXPECT_TRUE(stornoPdf.contains(QStringLiteral("-1 000 -1 270 -2 000 -540 -2 540")));
    EXPECT_TRUE(stornoPdf.contains(QStringLiteral("Összesen: -2 540 Ft")));

    const QStringList cancelled = Texts(BuildInvoicePrint(estate.db(), number, Issuer(), {}));
    EXPECT_TRUE(cancelled.contains(QStringLiteral("B E J Ö V Ő   S Z Á M L A")));
    EXPECT_TRUE(cancelled.contains(QStringLiteral("A /B/000002 számú számlán sztornózva !")));

    // The copy counter decides the label: 1 prints the original-copy text, and 3 prints "3.
    // Másolati példány".
    estate.exec(QStringLiteral("UPDATE szamla SET szamla_peldany=3 WHERE szamla_szlsz=?"), {number});
    EXPECT_TRUE(Texts(BuildInvoicePrint(estate.db(), number, Issuer(), {})).contains(QStringLiteral("3. Másolati példány")));
    // Printing an invoice number that is not stored throws InvoiceError.
    EXPECT_THROW(BuildInvoicePrint(estate.db(), QStringLiteral("/B/000009"), Issuer(), {}), InvoiceError);
}

// A line whose text is longer than a whole page is cut at the page's bottom: its row ends there,
// above the signature box, and the lines after it, the total and the VAT breakdown follow.
TEST(InvoicePrint, ALineLongerThanAPageIsCutAtThePagesBottom)
{
    // Kept in the same units as the item rectangles of the document.
    constexpr double kBodyBottom = 262.0; // below it only the signature box
    constexpr double kSlack = 0.001;
    QString endless;
    // 400 numbered sentences make a text far taller than a page, whichever line it stands on.
    for (int i = 1; i <= 400; ++i)
        endless += QStringLiteral("Hosszú tételszöveg %1. sora, ").arg(i);
    const struct {
        const char *name;
        int lines;
        int longAt; // the line with the endless text
    } cases[] = {
        {"the only line", 1, 0},
        {"after a page of lines", 60, 50},
        {"the first of many", 25, 0},
        {"the last of many", 25, 24},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        InvoicePrintData data;
        data.invoice.header = Header(QStringLiteral("C"));
        data.invoice.header.number = QStringLiteral("/C/000007");
        data.invoice.copy = 1;
        data.paymentMethod = QStringLiteral("Átutalás");
        for (int i = 0; i < c.lines; ++i)
            data.lines << InvoicePrintData::Line{i == c.longAt ? endless : QStringLiteral("Tétel %1").arg(i + 1),
                                                 QString(), QStringLiteral("27"), D("1"), QStringLiteral("db"),
                                                 D("100"), D("27"), D("127")};
        data.vatTotals << InvoicePrintData::VatTotal{QStringLiteral("27 % ÁFA"), D("100") * Decimal(c.lines),
                                                     D("27") * Decimal(c.lines), D("127") * Decimal(c.lines)};
        const report::Document doc = LayOutInvoicePrint(data, Issuer(), {});
        // Even a single endless line followed by the totals cannot fit on one page.
        ASSERT_GE(doc.pages.size(), 2);
        int cut = 0;
        // Every text, line and box on every page must end at the body bottom, except the signature
        // text and box that stand below it.
        for (int p = 0; p < doc.pages.size(); ++p) {
            for (const report::Item &item : doc.pages[p].items) {
                double bottom = 0;
                if (const auto *text = std::get_if<report::Text>(&item)) {
                    if (text->text == QStringLiteral("Aláírás"))
                        continue;
                    bottom = text->rect.bottom();
                    if (text->text == endless) {
                        ++cut;
                        EXPECT_TRUE(text->clip);
                        // The endless text is clipped rather than continued, and its row uses the
                        // page down to the body bottom.
                        EXPECT_NEAR(bottom, kBodyBottom, 0.01) << "page " << p + 1; // no room is lost
                    }
                } else if (const auto *line = std::get_if<report::Line>(&item)) {
                    bottom = std::max(line->from.y(), line->to.y());
                } else if (const auto *box = std::get_if<report::Box>(&item)) {
                    if (box->rect.top() >= kBodyBottom) // the signature box
                        continue;
                    bottom = box->rect.bottom();
                }
                EXPECT_LE(bottom, kBodyBottom + kSlack) << "page " << p + 1;
            }
        }
        // The long text appears on exactly one page; no part of it goes on to a further page.
        EXPECT_EQ(cut, 1);
        const QString text = SqueezedText(doc);
        // When lines follow the long one, the last of them must still be printed after the cut.
        if (c.longAt + 1 < c.lines)
            EXPECT_TRUE(text.contains(QStringLiteral("Tétel %1").arg(c.lines))) << text.toStdString();
        // The printed total is 127 times the line count, in whole forints.
        EXPECT_TRUE(text.contains(QStringLiteral("Összesen: %1 Ft").arg(WholeAmountText(D("127") * Decimal(c.lines)))))
            << text.toStdString();
    }
}
