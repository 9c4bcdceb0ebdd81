#include "core/report/ListReport.h"
#include "core/report/TextMeasure.h"
#include "tests/support/QtPrinters.h"

#include "tests/support/ListColumns.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>

using namespace report;

namespace {

constexpr double kLeftMm = 10; // margins of the upright page

const Text *FindText(const Page &page, const QString &text)
{
    for (const Item &item : page.items) {
        if (const Text *t = std::get_if<Text>(&item); t && t->text == text)
            return t;
    }
    return nullptr;
}

int PageOf(const Document &doc, const QString &text)
{
    for (int i = 0; i < doc.pages.size(); ++i) {
        if (FindText(doc.pages.at(i), text))
            return i;
    }
    return -1;
}

bool Near(double a, double b)
{
    return std::abs(a - b) < 1e-6;
}

bool HasLine(const Page &page, QPointF from, QPointF to)
{
    for (const Item &item : page.items) {
        if (const Line *l = std::get_if<Line>(&item)) {
            if (Near(l->from.x(), from.x()) && Near(l->from.y(), from.y()) && Near(l->to.x(), to.x())
                && Near(l->to.y(), to.y()))
                return true;
        }
    }
    return false;
}

// The top of the printed row that shows this text.
double RowTop(const Page &page, const QString &text)
{
    const Text *label = FindText(page, text);
    return label ? label->rect.top() - PixelsToMm(1) : -1;
}

// Rows "r0", "r1", ... with "NewPage" at the given rows.
ListTable Rows(int count, const QList<int> &newPageRows = {})
{
    ListTable table;
    table.SetupBrowse({Col("nev", "C", 20)});
    for (int i = 0; i < count; ++i) {
        const int row = table.Append();
        table.SetValue(row, 0, QStringLiteral("r%1").arg(i));
        if (newPageRows.contains(i))
            table.SetProp(row, "NewPage");
    }
    return table;
}

ListPrintHeading Heading()
{
    ListPrintHeading heading;
    heading.title = "Napló";
    heading.headerLines = {"Időszak: 2026.01.01-2026.01.31"};
    heading.dateText = "2026.01.15.";
    heading.programVersion = "1.2.3.4";
    return heading;
}

} // namespace

TEST(ListReport, ColumnsFillTheBandAndWideListsTurnToLandscape)
{
    ListTable table;
    table.SetupBrowse({Col("a", "C", 10), Col("b", "C", 20), Col("rejtett", "C", 0)});
    ListPrintLayout layout = LayOutListColumns(table);
    EXPECT_FALSE(layout.landscape);
    EXPECT_NEAR(layout.bandWidth, 190 / kPixelMm, 1e-9);
    EXPECT_NEAR(layout.scale, layout.bandWidth / 180, 1e-12);
    EXPECT_EQ(layout.columns, QList<int>({0, 1}));
    EXPECT_EQ(layout.labelWidth, QList<int>({235, 474})); // floor(60 × f) - 4, floor(120 × f) - 4
    EXPECT_EQ(layout.labelLeft, QList<int>({2, 241}));
    EXPECT_EQ(layout.ruleX, QList<int>({0, 237}));
    EXPECT_EQ(layout.closingRuleX, 715);

    // The grid's widths count: a column narrowed to 3 pixels is left out.
    layout = LayOutListColumns(table, {60, 3, 120});
    EXPECT_EQ(layout.columns, QList<int>({0, 2}));

    struct Case {
        int width;
        bool landscape;
    } cases[] = {{119, false}, {120, true}}; // 6 × 119 + 4 fits 190 mm, 6 × 120 + 4 does not
    for (const Case &c : cases) {
        ListTable one;
        one.SetupBrowse({Col("x", "C", c.width)});
        layout = LayOutListColumns(one);
        EXPECT_EQ(layout.landscape, c.landscape) << c.width;
        EXPECT_NEAR(layout.bandWidth, (c.landscape ? 282 : 190) / kPixelMm, 1e-9);
    }
    ListTable wide;
    wide.SetupBrowse({Col("x", "C", 60), Col("y", "C", 60)});
    const Document doc = BuildListReport(wide, Heading());
    EXPECT_EQ(doc.orientation, Orientation::Landscape);
    EXPECT_EQ(doc.pageSizeMm(), QSizeF(297, 210));
}

TEST(ListReport, HeadingRowsAndRowFormats)
{
    TsGridColProp amount = Col("osszeg", "N", 12, 0);
    amount.ShowZero = true;
    TsGridColProp price = Col("ar", "N", 10, 2);
    price.VertLine = true;
    TsGridColProp note = Col("megj", "C", 10);
    note.Align = "R";
    ListTable table;
    table.SetupBrowse({Col("nev", "C", 20), amount, price, note});
    struct Row {
        const char *name, *amount, *price, *note, *prop;
    } rows[] = {
        {"Első", "0", "1234.567", "m", ""},
        {"Összesen", "0", "0", "", "fsBold,SumLine,TopLine,BottLine"},
        {"Fej", "55", "1", "", "fejlecsor"},
        {"Piros", "1234.56", nullptr, "", "RedCol,DetLine"},
    };
    for (const Row &r : rows) {
        const int row = table.Append();
        table.SetValue(row, "nev", r.name);
        table.SetValue(row, "osszeg", r.amount);
        table.SetValue(row, "ar", r.price ? QVariant(r.price) : QVariant());
        table.SetValue(row, "megj", r.note);
        table.SetProp(row, r.prop);
    }
    ListPrintHeading heading = Heading();
    heading.estateLines = {"Társasház A", "1111 Budapest", "Fő utca 1."};
    const Document doc = BuildListReport(table, heading);
    ASSERT_EQ(doc.pages.size(), 1);
    const Page &page = doc.pages.first();
    for (const char *text : {"Napló", "Időszak: 2026.01.01-2026.01.31", "Társasház A", "1111 Budapest", "Fő utca 1.",
                             "2026.01.15.", "Lap: 1", "v:1.2.3.4", "NEV", "OSSZEG", "AR", "MEGJ"})
        EXPECT_TRUE(FindText(page, text)) << text;
    EXPECT_EQ(FindText(page, "Napló")->align, HAlign::Center);

    // Zeros: shown in the ordinary row (ShowZero), blank in the sum row; heading rows show no numbers.
    EXPECT_EQ(page.texts().count("0"), 1);
    EXPECT_EQ(page.texts().count("0,00"), 0);
    EXPECT_FALSE(FindText(page, "55"));
    EXPECT_FALSE(FindText(page, "1,00"));
    // A whole-number column prints the amount rounded to whole forints.
    ASSERT_TRUE(FindText(page, "1 235"));
    EXPECT_EQ(FindText(page, "1 234,57")->align, HAlign::Right);
    EXPECT_EQ(FindText(page, "m")->align, HAlign::Right);
    EXPECT_EQ(FindText(page, "Első")->align, HAlign::Left);

    EXPECT_FALSE(FindText(page, "Első")->font.bold);
    EXPECT_TRUE(FindText(page, "Összesen")->font.bold);
    EXPECT_EQ(FindText(page, "Piros")->color, Red);
    EXPECT_EQ(FindText(page, "1 235")->color, Red);
    EXPECT_EQ(FindText(page, "Első")->color, Black);

    // The table's right edge is the rule after the last column, at the band's.
    const ListPrintLayout layout = FitListColumnsToWords(table, LayOutListColumns(table));
    EXPECT_EQ(layout.closingRuleX, int(layout.bandWidth));
    const double left = kLeftMm;
    const double right = kLeftMm + PixelsToMm(layout.closingRuleX);
    const double px18 = PixelsToMm(18);
    const double sumTop = RowTop(page, "Összesen");
    EXPECT_TRUE(HasLine(page, {left, sumTop}, {right, sumTop}));               // TopLine
    EXPECT_TRUE(HasLine(page, {left, sumTop + px18}, {right, sumTop + px18})); // BottLine
    const double redTop = RowTop(page, "Piros");
    EXPECT_TRUE(HasLine(page, {left, redTop + PixelsToMm(17)}, {right, redTop + PixelsToMm(17)})); // DetLine
    const double firstTop = RowTop(page, "Első");
    EXPECT_FALSE(HasLine(page, {left, firstTop}, {right, firstTop}));
    EXPECT_FALSE(HasLine(page, {left, firstTop + PixelsToMm(17)}, {right, firstTop + PixelsToMm(17)}));
    // Row frame left and right; the column rule only where VertLine is on.
    EXPECT_TRUE(HasLine(page, {left, firstTop}, {left, firstTop + px18}));
    EXPECT_TRUE(HasLine(page, {right, firstTop}, {right, firstTop + px18}));
    const double priceRule = left + PixelsToMm(layout.ruleX.at(2));
    const double noteRule = left + PixelsToMm(layout.ruleX.at(3));
    EXPECT_TRUE(HasLine(page, {priceRule, firstTop}, {priceRule, firstTop + px18}));
    EXPECT_FALSE(HasLine(page, {noteRule, firstTop}, {noteRule, firstTop + px18}));
    const double headerTop = firstTop - PixelsToMm(60);
    EXPECT_TRUE(HasLine(page, {noteRule, headerTop}, {noteRule, firstTop}));
    // The rule after the last column title and the line under the title band end there too.
    EXPECT_TRUE(HasLine(page, {right, headerTop}, {right, firstTop}));
    EXPECT_TRUE(HasLine(page, {left, headerTop - PixelsToMm(1)}, {right, headerTop - PixelsToMm(1)}));

    // The heading row's silver background.
    const double headingTop = RowTop(page, "Fej");
    bool silver = false;
    for (const Item &item : page.items) {
        if (const Box *box = std::get_if<Box>(&item))
            silver |= box->fill == Silver && Near(box->rect.top(), headingTop) && Near(box->rect.height(), px18);
    }
    EXPECT_TRUE(silver);
}

TEST(ListReport, RowsFlowOverPagesAndNewPageBlocksStayTogether)
{
    {
        const Document doc = BuildListReport(Rows(200), Heading());
        ASSERT_GE(doc.pages.size(), 4);
        int lastPage = 0;
        for (int i = 0; i < 200; ++i) {
            const int page = PageOf(doc, QStringLiteral("r%1").arg(i));
            ASSERT_GE(page, lastPage) << i;
            lastPage = page;
        }
        for (int p = 0; p < doc.pages.size(); ++p) {
            EXPECT_TRUE(FindText(doc.pages.at(p), QStringLiteral("Lap: %1").arg(p + 1)));
            EXPECT_TRUE(FindText(doc.pages.at(p), "Napló"));
            EXPECT_TRUE(FindText(doc.pages.at(p), "NEV"));
            EXPECT_TRUE(FindText(doc.pages.at(p), "v:1.2.3.4"));
        }
    }
    // A page holds 51 rows under this heading and counts as 54 for the blocks: 40 rows and
    // a block of 20 do not go together, so the block starts the next page; a later block of
    // 5 fits after it.
    {
        const Document doc = BuildListReport(Rows(65, {40, 60}), Heading());
        EXPECT_EQ(PageOf(doc, "r39"), 0);
        EXPECT_EQ(PageOf(doc, "r40"), 1);
        EXPECT_EQ(PageOf(doc, "r64"), 1);
    }
    {
        const Document doc = BuildListReport(Rows(20, {10}), Heading());
        EXPECT_EQ(doc.pages.size(), 1);
    }
    // A block longer than a page starts on a fresh page and then breaks normally.
    {
        const Document doc = BuildListReport(Rows(130, {10}), Heading());
        EXPECT_EQ(PageOf(doc, "r9"), 0);
        EXPECT_EQ(PageOf(doc, "r10"), 1);
        EXPECT_EQ(doc.pages.at(1).texts().filter(QRegularExpression("^r\\d+$")).first(), "r10");
        EXPECT_EQ(PageOf(doc, "r129"), 3);
    }
    // ... and on the first page it does not leave a blank page before it.
    {
        const Document doc = BuildListReport(Rows(100, {0}), Heading());
        EXPECT_EQ(PageOf(doc, "r0"), 0);
    }
}

TEST(ListReport, EmptyListPrintsOnePage)
{
    ListTable table;
    table.SetupBrowse({Col("nev", "C", 20), Col("osszeg", "N", 12)});
    const Document doc = BuildListReport(table, Heading());
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_TRUE(FindText(doc.pages.first(), "Napló"));
    EXPECT_TRUE(FindText(doc.pages.first(), "OSSZEG"));
    EXPECT_TRUE(FindText(doc.pages.first(), "Lap: 1"));
}

// Where the page holds the cells' words but not every title's, the titles share the room to take as
// few lines as they can, none broken into a letter a line: the band of titles stays low.
TEST(ListReport, TitlesTooWideTakeFewLinesEach)
{
    const QStringList titles = {"Szemétszállítás", "Lépcsőházvilágítás", "Kéményseprés", "Kertgondozás",
                                "Vízfogyasztás", "Hozzájárulás", "Biztosítás"};
    QList<TsGridColProp> columns;
    for (const QString &title : titles) {
        TsGridColProp col = Col(title, "N", 10);
        col.Caption = title;
        columns << col;
    }
    ListTable table;
    table.SetupBrowse(columns);
    for (int r = 0; r < 3; ++r) {
        const int row = table.Append();
        for (int c = 0; c < columns.size(); ++c)
            table.SetValue(row, c, "1250");
    }
    const Document doc = BuildListReport(table, Heading(), {}, {QSizeF(105, 148), Orientation::Portrait});
    ASSERT_EQ(doc.pages.size(), 1);
    int drawn = 0, whole = 0;
    for (const Item &item : doc.pages.first().items) {
        const Text *text = std::get_if<Text>(&item);
        if (!text || !titles.contains(text->text))
            continue;
        ++drawn;
        const QStringList lines = LinesAsDrawn(text->text, text->font, text->rect.width()).split(QLatin1Char('\n'));
        EXPECT_LE(lines.size(), 2) << lines.join(QLatin1Char('/')).toStdString();
        whole += lines.size() == 1;
    }
    EXPECT_EQ(drawn, titles.size());
    EXPECT_LT(whole, titles.size()); // the page cannot hold them all whole
    for (const Item &item : doc.pages.first().items)
        if (const Text *text = std::get_if<Text>(&item); text && text->text == QStringLiteral("1 250"))
            EXPECT_EQ(LinesAsDrawn(text->text, text->font, text->rect.width()), text->text);
}
#include <QElapsedTimer>
TEST(ListReportTiming, Big)
{
    QList<TsGridColProp> cols;
    for (int c = 0; c < 15; ++c) cols << Col(QStringLiteral("c%1").arg(c), c % 2 ? "N" : "C", 10 + c, 2);
    ListTable table;
    table.SetupBrowse(cols);
    for (int r = 0; r < 5000; ++r) {
        const int row = table.Append();
        for (int c = 0; c < 15; ++c)
            table.SetValue(row, c, c % 2 ? QStringLiteral("%1.25").arg(r * 37 + c) : QStringLiteral("Kovács Anna %1 Hosszúhegyi út").arg(r));
    }
    for (int k = 0; k < 5; ++k) {
    QElapsedTimer t; t.start();
    const auto l = FitListColumnsToWords(table, LayOutListColumns(table));
    printf("fit %lld ms\n", t.elapsed());
    }
}

// A list whose grid widths fit the upright page but whose digit groups do not, even at the least
// size, turns to landscape, where they do; it is not laid out again for the upright page.
TEST(ListReport, AListTheUprightPageCannotHoldTurns)
{
    QList<TsGridColProp> columns;
    const QList<int> gridWidths(40, 12);
    for (int c = 0; c < gridWidths.size(); ++c)
        columns << Col(QStringLiteral("n%1").arg(c), "N", 14);
    ListTable table;
    table.SetupBrowse(columns);
    const int row = table.Append();
    for (int c = 0; c < columns.size(); ++c)
        table.SetValue(row, c, "1234567");
    EXPECT_FALSE(LayOutListColumns(table, gridWidths).landscape);
    EXPECT_FALSE(FitListColumnsToWords(table, LayOutListColumns(table, gridWidths)).fits);
    const Document doc = BuildListReport(table, Heading(), gridWidths);
    EXPECT_EQ(doc.orientation, Orientation::Landscape);
    EXPECT_TRUE(doc.fitsItsPage());
    ASSERT_TRUE(doc.layOutFor);
    EXPECT_FALSE(doc.layOutFor(QSizeF(210, 297), Orientation::Portrait));
    // Each number whole or parted at its thousands separators only.
    int numbers = 0;
    for (const Item &item : doc.pages.first().items)
        if (const Text *text = std::get_if<Text>(&item); text && text->text == QStringLiteral("1 234 567")) {
            ++numbers;
            EXPECT_EQ(LinesAsDrawn(text->text, text->font, text->rect.width()).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                      text->text);
        }
    EXPECT_EQ(numbers, columns.size());
}
