#include "core/report/ListReport.h"

#include "core/db/EstateSettings.h"
#include "core/report/TextLines.h"
#include "core/report/TextMeasure.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using namespace report;

constexpr double kPortraitMarginMm = 10;
constexpr double kLandscapeLeftMm = 10;
constexpr double kLandscapeTopMm = 5;
constexpr double kLandscapeRightMm = 5;
constexpr double kLandscapeBottomMm = 10;

constexpr int kHeaderBandHeight = 60;
constexpr int kFooterBandHeight = 20;
constexpr int kTitleTop = 4;
constexpr int kTitleHeight = 22;
constexpr int kHeaderLineHeight = 15;
constexpr int kEstateLineHeight = 14;
constexpr int kDateWidth = 90;
constexpr int kDateRightGap = 20;

constexpr double kTitlePt = 12;
constexpr double kHeaderLinePt = 9;
constexpr double kSmallPt = 8;
constexpr double kFooterPt = 7;

double PagePixels(double mm)
{
    return mm / kPixelMm;
}

struct Margins {
    double left, top, right, bottom; // millimetres
};

Margins MarginsFor(bool landscape)
{
    if (landscape)
        return {kLandscapeLeftMm, kLandscapeTopMm, kLandscapeRightMm, kLandscapeBottomMm};
    return {kPortraitMarginMm, kPortraitMarginMm, kPortraitMarginMm, kPortraitMarginMm};
}

// Draws onto one page in pixels from the band area's top-left corner.
class PagePainter {
public:
    PagePainter(Page &page, const Margins &margins)
        : m_page(page), m_left(margins.left), m_top(margins.top) {}

    void text(double x, double y, double w, double h, const QString &text, const Font &font,
              HAlign align = HAlign::Left, bool wrap = false, Rgb color = Black, VAlign valign = VAlign::Top)
    {
        Text item;
        item.rect = rect(x, y, w, h);
        item.text = text;
        item.font = font;
        item.align = align;
        item.valign = valign;
        item.wordWrap = wrap;
        item.color = color;
        m_page.add(item);
    }
    void line(double x1, double y1, double x2, double y2)
    {
        Line item;
        item.from = point(x1, y1);
        item.to = point(x2, y2);
        m_page.add(item);
    }
    void fill(double x, double y, double w, double h, Rgb color)
    {
        Box item;
        item.rect = rect(x, y, w, h);
        item.frameWidth = 0;
        item.fill = color;
        m_page.add(item);
    }

private:
    QPointF point(double x, double y) const { return {m_left + PixelsToMm(x), m_top + PixelsToMm(y)}; }
    QRectF rect(double x, double y, double w, double h) const
    {
        return {point(x, y), QSizeF(PixelsToMm(w), PixelsToMm(h))};
    }
    Page &m_page;
    double m_left;
    double m_top;
};

Font MakeFont(double points, bool bold = false)
{
    Font font;
    font.pointSize = points;
    font.bold = bold;
    return font;
}

// The height in pixels of a text wrapped in a column widthPx wide, at least minPx.
double WrappedPixels(const QString &text, const Font &font, double widthPx, double minPx)
{
    return qMax(minPx, PagePixels(WrappedTextHeightMm(text, font, PixelsToMm(widthPx))));
}

// The title band: the condominium's lines at the left and the header lines under the title, each
// as tall as its text needs when it wraps. The header lines are centred between the condominium's
// lines and the date.
struct TitleBand {
    QList<double> estateLines, headerLines;
    double headerLeft = 0, headerWidth = 0;
    int height = 0;
};

TitleBand LayOutTitleBand(const ListPrintHeading &heading, double bandWidth)
{
    TitleBand band;
    const double middle = bandWidth / 2;
    const double leftEdge = heading.estateLines.isEmpty() ? 0 : bandWidth / 3;
    const double rightEdge = bandWidth - kDateRightGap - kDateWidth;
    band.headerWidth = 2 * qMin(middle - leftEdge, rightEdge - middle);
    band.headerLeft = middle - band.headerWidth / 2;
    double centre = kTitleTop + kTitleHeight, left = 2;
    for (const QString &line : heading.headerLines) {
        band.headerLines << WrappedPixels(line, MakeFont(kHeaderLinePt), band.headerWidth, kHeaderLineHeight);
        centre += band.headerLines.last();
    }
    for (const QString &line : heading.estateLines) {
        band.estateLines << WrappedPixels(line, MakeFont(kSmallPt), bandWidth / 3, kEstateLineHeight);
        left += band.estateLines.last();
    }
    band.height = int(std::ceil(qMax(qMax(centre, left), double(2 * kEstateLineHeight + 4)))) + 6;
    return band;
}

// The text a printed row shows in one column.
QString CellText(const ListTable &table, int row, int column)
{
    const TsGridColProp &col = table.column(column);
    if (!col.isNumber())
        return table.text(row, column);
    const QString prop = table.Prop(row);
    if (RowFormat::Has(prop, RowFormat::Heading))
        return {};
    const std::optional<Decimal> value = table.number(row, column);
    if (!value || !ShowsNumber(col, *value, prop))
        return {};
    return FormatListNumber(*value, col.Width, col.Decimals);
}

// The room a word leaves at its column's edge, for what the renderer's line needs beyond the advance
// of its characters.
constexpr double kWordSlackMm = 0.2;
// The narrowest a column gives its room away to.
constexpr int kLeastLabelWidth = 8;

// What a column's texts need: its widest word, with the font it is printed in, and the width of
// its widest cell on one line, both in the list's full size.
class ColumnWords {
public:
    const QString &widestWord() const { return m_word; }
    bool wordIsBold() const { return m_bold; }
    double lineMm() const { return m_line; }

    // A column title: its words, on as many lines as they take.
    void addTitle(const QString &text, const LineWidthMeasure &measure)
    {
        addWords(text, measure.widthMm(text), measure, true);
    }
    // A cell: its words, a number whole with its unit.
    void addCell(const QString &text, const LineWidthMeasure &measure, bool bold)
    {
        if (text.isEmpty())
            return;
        const double width = measure.widthMm(text);
        m_line = qMax(m_line, width);
        addWords(text, width, measure, bold);
    }

private:
    // The words as a wrapped text keeps them whole (TextWords).
    void addWords(const QString &text, double width, const LineWidthMeasure &measure, bool bold)
    {
        // A text no wider than the widest word so far holds no wider word.
        if (width <= m_wordMm)
            return;
        if (std::none_of(text.begin(), text.end(), IsBreakingBlank)) {
            addWord(text, width, bold);
            return;
        }
        for (const TextSpan &span : TextWords(text)) {
            const QString word = text.mid(span.from, span.to - span.from);
            addWord(word, measure.widthMm(word), bold);
        }
    }
    void addWord(const QString &word, double width, bool bold)
    {
        if (width <= m_wordMm)
            return;
        m_wordMm = width;
        m_word = word;
        m_bold = bold;
    }
    QString m_word;
    bool m_bold = false;
    double m_wordMm = 0;
    double m_line = 0;
};

// Rows from `row` up to the next "NewPage" row, or to the end.
int NewPageBlockSize(const ListTable &table, int row)
{
    int next = row + 1;
    while (next < table.rowCount() && !RowFormat::Has(table.Prop(next), RowFormat::NewPage))
        ++next;
    return next - row;
}

} // namespace

QStringList EstateHeaderLines(const CurrentEstateValues &estate)
{
    return {estate.name, estate.zip + QLatin1Char(' ') + estate.city, estate.address};
}

int ListRowsPerPage(double pageHeightPixels, int titleBandHeight)
{
    return (int(pageHeightPixels) - titleBandHeight) / kListRowHeight - 5;
}

ListPrintLayout LayOutListColumns(const ListTable &table, const QList<int> &gridWidths, const ListPrintPage &page)
{
    ListPrintLayout layout;
    QList<int> widths;
    int sum = 0;
    int withGaps = 0;
    for (int c = 0; c < table.columnCount(); ++c) {
        const int width = c < gridWidths.size() ? gridWidths.at(c) : table.column(c).gridWidth();
        if (width <= 3)
            continue;
        layout.columns.append(c);
        widths.append(width);
        sum += width;
        withGaps += width + 4;
    }
    const QSizeF paper = page.paperMm;
    const Margins upright = MarginsFor(false);
    const double uprightBand = PagePixels(paper.width() - upright.left - upright.right);
    layout.landscape = page.orientation ? *page.orientation == Orientation::Landscape : withGaps > uprightBand;
    if (layout.landscape) {
        const Margins turned = MarginsFor(true);
        layout.bandWidth = PagePixels(paper.height() - turned.left - turned.right);
    } else {
        layout.bandWidth = uprightBand;
    }
    layout.scale = sum > 0 ? layout.bandWidth / sum : 0;

    int x = 0;
    for (int i = 0; i < widths.size(); ++i) {
        const int labelWidth = int(std::floor(widths.at(i) * layout.scale)) - 4;
        layout.ruleX.append(i == 0 ? 0 : x - 2);
        layout.labelLeft.append(x + 2);
        layout.labelWidth.append(labelWidth);
        x += labelWidth + 4;
    }
    layout.closingRuleX = x - 2;
    return layout;
}

ListPrintLayout FitListColumnsToWords(const ListTable &table, ListPrintLayout layout)
{
    const int count = int(layout.columns.size());
    QList<ColumnWords> texts(count);
    {
        const LineWidthMeasure plain(MakeFont(kListFontPt)), bold(MakeFont(kListFontPt, true));
        for (int i = 0; i < count; ++i) {
            const int column = layout.columns.at(i);
            const TsGridColProp &col = table.column(column);
            texts[i].addTitle(col.Caption, bold);
            for (int row = 0; row < table.rowCount(); ++row) {
                const bool boldRow = RowFormat::Has(table.Prop(row), RowFormat::Bold);
                texts[i].addCell(CellText(table, row, column), boldRow ? bold : plain, boldRow);
            }
        }
    }
    auto pixels = [](double mm) { return int(std::ceil(PagePixels(mm + kWordSlackMm))); };
    // The width each column's widest word needs in this size.
    auto wordsAt = [&](double points) {
        const LineWidthMeasure plain(MakeFont(points)), bold(MakeFont(points, true));
        QList<int> needs;
        for (const ColumnWords &t : texts) {
            const QString &word = t.widestWord();
            needs.append(qMax(kLeastLabelWidth, word.isEmpty() ? 0 : pixels((t.wordIsBold() ? bold : plain).widthMm(word))));
        }
        return needs;
    };
    QList<int> words = wordsAt(kListFontPt);
    bool fits = true;
    double room = 0, needed = 0;
    for (int i = 0; i < count; ++i) {
        fits = fits && words.at(i) <= layout.labelWidth.at(i);
        room += layout.labelWidth.at(i);
        needed += words.at(i);
    }
    if (fits)
        return layout;
    if (needed > room) {
        // Words narrow with the size, the slack at their edge does not; a width rounds to whole
        // pixels, so the size is checked and goes down a tenth further where it falls short.
        const double slack = count * PagePixels(kWordSlackMm);
        const double points = kListFontPt * (room - slack) / qMax(1.0, needed - slack);
        layout.fontPoints = qBound(kListMinFontPt, std::floor(points * 10) / 10, kListFontPt);
        words = wordsAt(layout.fontPoints);
        while (layout.fontPoints > kListMinFontPt && std::accumulate(words.begin(), words.end(), 0.0) > room) {
            layout.fontPoints = qMax(kListMinFontPt, std::round(layout.fontPoints * 10 - 1) / 10);
            words = wordsAt(layout.fontPoints);
        }
    }

    // What the narrow columns lack; what the others have over their cells on one line, and over
    // their widest word (their cells then wrap).
    QList<int> widths = layout.labelWidth;
    QList<double> free(count, 0), over(count, 0);
    double lack = 0, allFree = 0, allOver = 0;
    for (int i = 0; i < count; ++i) {
        const int had = widths.at(i);
        const int line = qMax(words.at(i), pixels(texts.at(i).lineMm() * layout.fontPoints / kListFontPt));
        lack += qMax(0, words.at(i) - had);
        free[i] = qMax(0, had - line);
        over[i] = qMax(0, had - words.at(i));
        allFree += free.at(i);
        allOver += over.at(i);
    }
    if (lack <= allOver) {
        // Taken from the free room first, in proportion to it, then from the rest over the words.
        const double fromFree = qMin(lack, allFree);
        const double fromRest = allOver > allFree ? (lack - fromFree) / (allOver - allFree) : 0;
        for (int i = 0; i < count; ++i) {
            if (widths.at(i) < words.at(i))
                widths[i] = words.at(i);
            else if (over.at(i) > 0)
                widths[i] = int(std::floor(widths.at(i) - (allFree > 0 ? free.at(i) * fromFree / allFree : 0)
                                           - (over.at(i) - free.at(i)) * fromRest));
        }
    } else {
        // At the least size: the columns that lack least first, as far as the others' room goes.
        QList<int> narrow;
        for (int i = 0; i < count; ++i) {
            if (widths.at(i) > words.at(i))
                widths[i] = words.at(i);
            else
                narrow.append(i);
        }
        std::stable_sort(narrow.begin(), narrow.end(), [&](int a, int b) {
            return words.at(a) - layout.labelWidth.at(a) < words.at(b) - layout.labelWidth.at(b);
        });
        int left = int(allOver);
        for (int i : narrow) {
            const int given = qMin(left, words.at(i) - widths.at(i));
            widths[i] += given;
            left -= given;
        }
    }
    layout.labelWidth = widths;
    int x = 0;
    for (int i = 0; i < count; ++i) {
        layout.ruleX[i] = i == 0 ? 0 : x - 2;
        layout.labelLeft[i] = x + 2;
        x += widths.at(i) + 4;
    }
    layout.closingRuleX = x - 2;
    return layout;
}

report::Document BuildListReport(const ListTable &table, const ListPrintHeading &heading, const QList<int> &gridWidths,
                                 const ListPrintPage &listPage)
{
    const ListPrintLayout layout = FitListColumnsToWords(table, LayOutListColumns(table, gridWidths, listPage));
    const double points = layout.fontPoints;
    Document doc;
    doc.title = heading.title;
    doc.paperMm = listPage.paperMm;
    doc.orientation = layout.landscape ? Orientation::Landscape : Orientation::Portrait;
    const Margins margins = MarginsFor(layout.landscape);
    const QSizeF page = doc.pageSizeMm();
    const double pageHeight = PagePixels(page.height());
    const double contentHeight = PagePixels(page.height() - margins.top - margins.bottom);
    const double footerTop = contentHeight - kFooterBandHeight;
    const double bw = layout.bandWidth;
    const TitleBand title = LayOutTitleBand(heading, bw);
    // The date and the page number: a line of the small font, descenders included.
    const double smallLine = qMax(double(kEstateLineHeight), PagePixels(LineHeightMm(MakeFont(kSmallPt))));
    const int titleBand = title.height;
    const int rowsPerPage = ListRowsPerPage(pageHeight, titleBand);
    // The column titles wrap in their labels; the band grows when one needs more than its room.
    double headerBand = kHeaderBandHeight;
    for (int i = 0; i < layout.columns.size(); ++i)
        headerBand = qMax(headerBand, WrappedPixels(table.column(layout.columns.at(i)).Caption, MakeFont(points, true),
                                                    layout.labelWidth.at(i), 0) + 2);
    // A row's texts wrap in their columns and the row grows, up to what a page holds.
    const double tallestRow = footerTop - titleBand - headerBand;

    int rowsOnPage = 0;
    double y = 0;
    std::optional<PagePainter> painter;

    auto startPage = [&] {
        Page &newPage = doc.addPage();
        painter.emplace(newPage, margins);
        PagePainter &p = *painter;
        const int number = int(doc.pages.size());
        // Title band.
        double lineTop = 2;
        for (int i = 0; i < heading.estateLines.size(); ++i) {
            p.text(0, lineTop, bw / 3, title.estateLines.at(i), heading.estateLines.at(i), MakeFont(kSmallPt), HAlign::Left,
                   true);
            lineTop += title.estateLines.at(i);
        }
        p.text(0, kTitleTop, bw, kTitleHeight, heading.title, MakeFont(kTitlePt, true), HAlign::Center);
        lineTop = kTitleTop + kTitleHeight;
        for (int i = 0; i < heading.headerLines.size(); ++i) {
            p.text(title.headerLeft, lineTop, title.headerWidth, title.headerLines.at(i), heading.headerLines.at(i),
                   MakeFont(kHeaderLinePt), HAlign::Center, true);
            lineTop += title.headerLines.at(i);
        }
        const double dateLeft = bw - kDateRightGap - kDateWidth;
        p.text(dateLeft, kTitleTop, kDateWidth, smallLine, heading.dateText, MakeFont(kSmallPt));
        p.text(dateLeft, kTitleTop + 16, kDateWidth, smallLine, QStringLiteral("Lap: %1").arg(number), MakeFont(kSmallPt));
        p.line(0, titleBand - 1, bw, titleBand - 1);
        // Column titles.
        const double top = titleBand;
        for (int i = 0; i < layout.columns.size(); ++i) {
            p.text(layout.labelLeft.at(i), top + 1, layout.labelWidth.at(i), headerBand - 2,
                   table.column(layout.columns.at(i)).Caption, MakeFont(points, true), HAlign::Center, true);
            p.line(layout.ruleX.at(i), top, layout.ruleX.at(i), top + headerBand);
        }
        if (!layout.columns.isEmpty())
            p.line(layout.closingRuleX, top, layout.closingRuleX, top + headerBand);
        // Footer.
        p.text(0, footerTop + 4, bw / 2, kFooterBandHeight - 6, QStringLiteral("v:") + heading.programVersion,
               MakeFont(kFooterPt));
        y = top + headerBand;
        rowsOnPage = 0;
    };

    startPage();
    // The columns' measures, plain and bold, made when a row first needs them.
    std::vector<std::unique_ptr<WrappedTextMeasure>> measures(size_t(layout.columns.size() * 2));
    QStringList cells(layout.columns.size());
    auto rowHeight = [&](bool bold) {
        double height = kListRowHeight;
        for (int i = 0; i < layout.columns.size(); ++i) {
            if (cells.at(i).isEmpty())
                continue;
            std::unique_ptr<WrappedTextMeasure> &measure = measures[size_t(2 * i + (bold ? 1 : 0))];
            if (!measure)
                measure = std::make_unique<WrappedTextMeasure>(MakeFont(points, bold), PixelsToMm(layout.labelWidth.at(i)));
            height = qMax(height, PagePixels(measure->heightMm(cells.at(i))) + 2);
        }
        return qMin(height, tallestRow);
    };
    for (int row = 0; row < table.rowCount(); ++row) {
        const QString prop = table.Prop(row);
        const bool bold = RowFormat::Has(prop, RowFormat::Bold);
        for (int i = 0; i < layout.columns.size(); ++i)
            cells[i] = CellText(table, row, layout.columns.at(i));
        const double rowH = rowHeight(bold);
        if (RowFormat::Has(prop, RowFormat::NewPage) && rowsOnPage > 0
            && rowsOnPage + NewPageBlockSize(table, row) > rowsPerPage)
            startPage();
        else if (y + rowH > footerTop)
            startPage();
        PagePainter &p = *painter;
        const Rgb color = RowFormat::Has(prop, RowFormat::Red) ? Red : Black;
        if (RowFormat::Has(prop, RowFormat::Heading))
            p.fill(0, y, bw, rowH, Silver);
        for (int i = 0; i < layout.columns.size(); ++i) {
            const TsGridColProp &col = table.column(layout.columns.at(i));
            if (!cells.at(i).isEmpty())
                p.text(layout.labelLeft.at(i), y + 1, layout.labelWidth.at(i), rowH - 2, cells.at(i), MakeFont(points, bold),
                       col.printsRightAligned() ? HAlign::Right : HAlign::Left, true, color, VAlign::Center);
            if (col.VertLine)
                p.line(layout.ruleX.at(i), y, layout.ruleX.at(i), y + rowH);
        }
        p.line(0, y, 0, y + rowH);
        p.line(bw, y, bw, y + rowH);
        if (RowFormat::Has(prop, RowFormat::TopLine))
            p.line(0, y, bw, y);
        if (RowFormat::Has(prop, RowFormat::BottLine))
            p.line(0, y + rowH, bw, y + rowH);
        if (RowFormat::Has(prop, RowFormat::DetLine))
            p.line(0, y + rowH - 1, bw, y + rowH - 1);
        y += rowH;
        ++rowsOnPage;
    }
    doc.layOutFor = [table, heading, gridWidths](const QSizeF &paperMm, Orientation orientation) -> std::optional<Document> {
        Document again = BuildListReport(table, heading, gridWidths, {paperMm, orientation});
        if (!again.fitsItsPage())
            return std::nullopt;
        return again;
    };
    return doc;
}
