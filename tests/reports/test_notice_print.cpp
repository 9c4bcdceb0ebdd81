#include "core/report/TextMeasure.h"
#include "core/ui/ReportPrinter.h"
#include "reports/BalanceNotices.h"
#include "tests/support/PdfText.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace reports;

// A notice whose names, addresses, items, titles and payers are as long as the books hold them:
// pdftotext finds every word of every text inside the text's box, and the unit's line, which has
// the width of the page, on one line.
TEST(NoticePrint, LongNamesAndAddressesPrintWhole)
{
    const QString unitName = QStringLiteral("A épület 1. emelet 1. ajtó, kétszobás lakás");
    UnitNotice notice;
    notice.name = unitName;
    notice.zip = QStringLiteral("1112");
    notice.city = QStringLiteral("Budapest");
    notice.address = QStringLiteral("Tulipán utca 7.");
    notice.parcel = QStringLiteral("12345/67/A/128 (közös tulajdonú helyrajzi szám)");
    const QString longOwner = QStringLiteral("Dr. Kovácsné Szabó Erzsébet Margit és Kovács Bálint Ferenc örökösei");
    const QString longStreet = QStringLiteral("Hosszúhegyi Szőlőskertek dűlő, Öreghegyi kilátó melletti út 128. B lépcsőház");
    notice.items = {{QStringLiteral("Felújítási alap a tetőszerkezet és a homlokzat felújításának önrészére"), Decimal(4500)},
                    {QStringLiteral("Közös költség"), Decimal(12000)}};
    notice.balance.to = QDate(2025, 6, 30);
    notice.balance.rows = {
        BalanceRow{QDate(2025, 1, 10), QStringLiteral(" "), QStringLiteral("Közös költség"), -1, Decimal(-16500),
                   Decimal(-16500), false},
        BalanceRow{QDate(2025, 1, 15), longOwner, QStringLiteral("Befizetés a felújítási alap elkülönített számlájára"),
                   4, Decimal(16500), Decimal(0), false}};
    NoticeSettings settings;
    settings.estateName = QStringLiteral("Budai Tulipán utcai Lakásfenntartó és Üzemeltető Társasház Közössége");
    settings.estateCity = QStringLiteral("Budapest");
    settings.agent = QStringLiteral("Hosszúnevű Kelemenné Dr. Nagy-Szabó Katalin Erzsébet");
    settings.footnotes = QStringLiteral("Számlaszámunk: 11111111-22222222");
    settings.printDate = QDate(2025, 7, 1);

    const struct {
        const char *name;
        bool mailingAddress; // of the first owner: the address block at the right
        int fontSize;
    } cases[] = {
        {"the address block", true, 2},
        {"no address block", false, 1},
        {"the smallest history", true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        notice.owners = {{longOwner, c.mailingAddress, QStringLiteral("1112"), QStringLiteral("Budapest"), longStreet},
                         {QStringLiteral("Kiss Anna"), false, {}, {}, {}}};
        settings.fontSize = c.fontSize;
        const report::Document doc = BuildNotices({notice}, settings);
        ASSERT_FALSE(doc.pages.isEmpty());
        EXPECT_EQ(WordsOutsideTheirBoxes(doc), QStringList());
        EXPECT_EQ(OverlappingWords(doc), QStringList());

        const QString unitLine = NoticeTextsOf(notice, settings).unitLine;
        QRectF unitBox;
        for (const report::Item &item : doc.pages[0].items)
            if (const auto *text = std::get_if<report::Text>(&item); text && text->text == unitLine)
                unitBox = text->rect;
        QList<double> tops;
        for (const PdfWord &word : PdfWords(doc))
            if (word.page == 0 && unitBox.contains(word.box.center()) && !tops.contains(word.box.top()))
                tops << word.box.top();
        EXPECT_EQ(tops.size(), 1) << "the unit's line on one line";
    }
}

// A payer wider than the history's payer column but narrower than the title column beside it
// wraps in its own column: its row grows by the second line, which prints whole and clear of
// the next row. The name is chosen with the reports' own measure for each size of the history,
// in the columns and font the notice lays out, so that it falls between the two widths.
TEST(NoticePrint, APayerWiderThanItsColumnButNotTheTitlesGrowsItsRow)
{
    const QString probeTitle = QStringLiteral("Jogcím minta"), probePayer = QStringLiteral("Befizető minta");
    auto noticeWith = [](const QString &title, const QString &payer) {
        UnitNotice notice;
        notice.name = QStringLiteral("A/1");
        notice.balance.to = QDate(2025, 6, 30);
        notice.balance.rows = {BalanceRow{QDate(2025, 1, 15), payer, title, 4, Decimal(16500), Decimal(16500), false},
                               BalanceRow{QDate(2025, 1, 16), QStringLiteral("Kiss Anna"), title, 4, Decimal(100),
                                          Decimal(16600), false}};
        return notice;
    };
    auto textOf = [](const report::Document &doc, const QString &text) -> const report::Text * {
        for (const report::Page &page : doc.pages)
            for (const report::Item &item : page.items)
                if (const auto *t = std::get_if<report::Text>(&item); t && t->text == text)
                    return t;
        return nullptr;
    };
    const QString words = QStringLiteral("Dr. Kovácsné Szabó Erzsébet Margit Ilona Terézia és Kovács Bálint Ferenc");
    NoticeSettings settings;
    settings.estateName = QStringLiteral("Tulipán utcai Társasház");
    settings.printDate = QDate(2025, 7, 1);
    for (const int fontSize : {2, 1, 0}) {
        SCOPED_TRACE(fontSize);
        settings.fontSize = fontSize;
        // The columns and the font of the history's cells as this size lays them out.
        const report::Document probe = BuildNotices({noticeWith(probeTitle, probePayer)}, settings);
        const report::Text *titleCell = textOf(probe, probeTitle), *payerCell = textOf(probe, probePayer);
        ASSERT_TRUE(titleCell && payerCell);
        ASSERT_LT(payerCell->rect.width(), titleCell->rect.width());
        const report::Font font = payerCell->font;
        const double lineMm = report::LineHeightMm(font);
        // The shortest part of the words that wraps in the payer's column and not in the title's.
        QString payer;
        for (qsizetype end = 1; end <= words.size() && payer.isEmpty(); ++end) {
            const QString part = words.left(end);
            if (!part.endsWith(QLatin1Char(' '))
                && report::WrappedTextHeightMm(part, font, payerCell->rect.width()) > lineMm
                && report::WrappedTextHeightMm(part, font, titleCell->rect.width()) == lineMm)
                payer = part;
        }
        ASSERT_FALSE(payer.isEmpty());

        const report::Document doc = BuildNotices({noticeWith(probeTitle, payer)}, settings);
        const report::Text *cell = textOf(doc, payer);
        ASSERT_TRUE(cell);
        EXPECT_GE(cell->rect.height() + 1e-9, report::WrappedTextHeightMm(payer, font, cell->rect.width()))
            << payer.toStdString();
        const report::Text *next = textOf(doc, QStringLiteral("Kiss Anna"));
        ASSERT_TRUE(next);
        EXPECT_GE(next->rect.top() + 1e-9, cell->rect.bottom());
        EXPECT_EQ(WordsOutsideTheirBoxes(doc, {payer}), QStringList());
        EXPECT_EQ(OverlappingWords(doc), QStringList());
    }
}
