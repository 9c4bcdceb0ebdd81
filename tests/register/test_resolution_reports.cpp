/*
 * Tests the resolution book and the single-resolution sheet built from in-memory resolutions,
 * checking the table values, the layout of the boxes and the text read back from the rendered PDF.
 * Words makes long texts whose first, middle and last words can be searched for. Made derives a
 * resolution's number and validity start from its meeting date, so each expected value follows
 * from one date. FindText gives the first text item equal to a value and its page, and
 * ExpectBoxesOnPages checks the vertical extent of every box.
 */
#include "core/report/TextMeasure.h"
#include "core/ui/ReportPrinter.h"
#include "register/ResolutionReports.h"
#include "tests/support/PdfText.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

using namespace report;

// Each word is "w" plus its index padded to three digits, so Words(110) runs from "w001" to
// "w110". With the padding, searching for "w011" cannot also match inside "w110".
QString Words(int count)
{
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words.append(QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0')));
    return words.join(QLatin1Char(' '));
}

// For a meeting on 2024-05-11 the number is "11/2024" and the validity start is 2024-05-12, which
// are the values the book test expects in row 1.
Resolution Made(const QString &title, const QDate &meeting, const QString &text)
{
    Resolution r;
    r.title = title;
    r.number = QStringLiteral("%1/2024").arg(meeting.day());
    r.meetingDate = meeting;
    r.validFrom = meeting.addDays(1);
    r.text = text;
    return r;
}

// Pages and their items are scanned in order, and only whole-text equality counts. The index of
// the page is written only on a match. Callers get nullptr when no item matches.
const Text *FindText(const Document &doc, const QString &value, int *page = nullptr)
{
    for (int p = 0; p < doc.pages.size(); ++p)
        for (const Item &item : doc.pages[p].items)
            if (const Text *text = std::get_if<Text>(&item); text && text->text == value) {
                if (page)
                    *page = p;
                return text;
            }
    return nullptr;
}

// Every framed box of the document lies on its page.
void ExpectBoxesOnPages(const Document &doc)
{
    // Only the top and bottom of each box are compared with the page height; the horizontal extent
    // is not checked here.
    const QSizeF page = doc.pageSizeMm();
    for (int p = 0; p < doc.pages.size(); ++p)
        for (const Item &item : doc.pages[p].items)
            if (const Box *box = std::get_if<Box>(&item)) {
                EXPECT_GE(box->rect.top(), 0) << p;
                EXPECT_LE(box->rect.bottom(), page.height()) << p;
            }
}

// The condominium's name and the representative's name; both are expected to appear in the PDF
// text.
const ResolutionPrintHeading kHeading{"Napsugár Társasház", "Kovács Éva"};

} // namespace

TEST(ResolutionReports, BookPrintsWholeTextsInGrowingRows)
{
    // 110 words are far more than one line of a row can hold, so this row has to grow.
    const QString longText = Words(110);
    const QList<Resolution> list = {Made("Költségvetés", QDate(2024, 5, 10), "Elfogadva."),
                                    Made("Tetőfelújítás", QDate(2024, 5, 11), longText),
                                    Made("Egyebek", QDate(2024, 5, 12), "Nincs.")};
    const ListTable table = ResolutionBookTable(list);
    // Each resolution gives one row, in list order, so row 1 is the roof resolution.
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.text(1, table.columnOf("hatarozat")), longText);
    EXPECT_EQ(table.text(1, table.columnOf("kozgy_dat")), "2024.05.11.");
    EXPECT_EQ(table.text(1, table.columnOf("erv_kezd")), "2024.05.12.");
    EXPECT_EQ(table.text(1, table.columnOf("hat_szam")), "11/2024");

    const Document doc = BuildResolutionBook(table, kHeading);
    // Three resolutions fit on one page even with the long row.
    ASSERT_EQ(doc.pages.size(), 1);
    const Text *longCell = FindText(doc, longText);
    const Text *shortCell = FindText(doc, "Elfogadva.");
    const Text *nextCell = FindText(doc, "Nincs.");
    ASSERT_TRUE(longCell && shortCell && nextCell);
    EXPECT_EQ(longCell->font.pointSize, 9);
    EXPECT_TRUE(longCell->wordWrap);
    // The row holds its whole text, and the next row starts below it.
    EXPECT_GE(longCell->rect.height(), WrappedTextHeightMm(longText, longCell->font, longCell->rect.width()));
    // A row more than four times as tall as a one-line row shows that the long row grew with its
    // text.
    EXPECT_GT(longCell->rect.height(), 4 * shortCell->rect.height());
    EXPECT_GE(nextCell->rect.top(), longCell->rect.bottom());

    // An empty list means that every word lies inside its own box.
    EXPECT_EQ(WordsOutsideTheirBoxes(doc), QStringList());
    // A long condominium's and representative's name wrap where they stand.
    const Document longNames = BuildResolutionBook(
        table, {"Budai Tulipán utcai Lakásfenntartó és Üzemeltető Társasház Közössége, Budapest XI. kerület",
                "Hosszúnevű Kelemenné Dr. Nagy-Szabó Katalin Erzsébet"});
    EXPECT_EQ(WordsOutsideTheirBoxes(longNames), QStringList());
    EXPECT_EQ(OverlappingWords(longNames), QStringList());

    // "w001", "w055" and "w110" are the first, middle and last words, so finding all three shows
    // that the long text was printed whole and not cut.
    const QString pdf = PdfText(doc);
    for (const char *expected : {"Közgyűlési határozatok", "Napsugár Társasház", "Közgyűlés", "Napirendi",
                                 "száma", "kezdete", "2024.05.11.", "2024.05.12.", "Tetőfelújítás", "w001", "w055",
                                 "w110", "Kovács Éva", "közös képviselő"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(expected))) << expected;
}

TEST(ResolutionReports, BookRunsOverPagesWithItsColumnTitles)
{
    QList<Resolution> list;
    // Thirty resolutions of 100 words each fill more than two pages.
    for (int i = 1; i <= 30; ++i)
        list.append(Made(QStringLiteral("Napirend %1").arg(i), QDate(2024, 1, 1).addDays(i), Words(100)));
    const Document doc = BuildResolutionBook(ResolutionBookTable(list), kHeading);
    ASSERT_GT(doc.pages.size(), 2);
    ExpectBoxesOnPages(doc);
    // The column titles are repeated at the top of every page.
    for (const Page &page : doc.pages)
        EXPECT_TRUE(page.texts().contains("Napirendi pont címe"));
    // The document title is printed once, on the first page only.
    EXPECT_EQ(doc.pages.first().texts().count("Közgyűlési határozatok"), 1);
    EXPECT_FALSE(doc.pages.last().texts().contains("Közgyűlési határozatok"));
    int page = -1;
    // The signature block and the last resolution both sit on the final page, so the rows keep
    // their order across page breaks.
    ASSERT_TRUE(FindText(doc, "közös képviselő", &page));
    EXPECT_EQ(page, doc.pages.size() - 1);
    ASSERT_TRUE(FindText(doc, "Napirend 30", &page));
    EXPECT_EQ(page, doc.pages.size() - 1);
}

TEST(ResolutionReports, SheetShowsTheDialogsValuesWithTheUnit)
{
    ResolutionInput shown;
    shown.title = "Tetőfelújítás";
    shown.number = "3/2024";
    shown.meetingDate = QDate(2024, 5, 10);
    shown.validFrom = QDate(2024, 6, 1);
    // The shares are present, yes, no and abstained; 4000 + 1500 + 500 = 6000 matches those
    // present.
    shown.shares = {"6000", "4000", "1500", "500"};
    shown.text = Words(130);
    shown.execution = "A közös képviselő intézi.";
    // The unit text is appended to each share, so "6000" is shown as "6000 / 10000".
    const Document doc = BuildResolutionSheet(shown, "/ 10000", kHeading);
    ASSERT_EQ(doc.pages.size(), 1);
    ExpectBoxesOnPages(doc);
    const QStringList texts = doc.pages[0].texts();
    const QStringList expected = {"Közgyűlési határozat", "Napsugár Társasház",
                                  "Közgyűlés dátuma", "2024.05.10.",
                                  "Napirendi pont címe", "Tetőfelújítás",
                                  "Határozat száma", "3/2024",
                                  "Érvényesség kezdete", "2024.06.01.",
                                  "Jelenlévők aránya", "6000 / 10000",
                                  "Igen szavazat", "4000 / 10000",
                                  "Nem szavazat", "1500 / 10000",
                                  "Tartózkodott", "500 / 10000",
                                  "Határozat", shown.text,
                                  "Végrehajtás", "A közös képviselő intézi.",
                                  "Kovács Éva", "közös képviselő"};
    // The exact order is heading, condominium, label/value pairs, the resolution and its
    // execution, then the signature.
    EXPECT_EQ(texts, expected);
    const Text *text = FindText(doc, shown.text);
    // The box of the 130-word text must be at least as tall as its wrapped height.
    EXPECT_GE(text->rect.height(), WrappedTextHeightMm(shown.text, text->font, text->rect.width()));
    EXPECT_EQ(WordsOutsideTheirBoxes(doc), QStringList());

    const QString pdf = PdfText(doc);
    for (const QString &value : {QString("6000 / 10000"), QString("w001"), QString("w130"), QString("közös képviselő")})
        EXPECT_TRUE(pdf.contains(value)) << value.toStdString();
}
