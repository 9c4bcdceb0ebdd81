#include "core/report/ListReport.h"

#include "core/db/EstateSettings.h"
#include "core/report/TextMeasure.h"

#include <cmath>
#include <memory>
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

ListPrintLayout LayOutListColumns(const ListTable &table, const QList<int> &gridWidths)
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
    const QSizeF paper = Document().paperMm;
    const Margins upright = MarginsFor(false);
    const double uprightBand = PagePixels(paper.width() - upright.left - upright.right);
    layout.landscape = withGaps > uprightBand;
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

report::Document BuildListReport(const ListTable &table, const ListPrintHeading &heading, const QList<int> &gridWidths)
{
    const ListPrintLayout layout = LayOutListColumns(table, gridWidths);
    Document doc;
    doc.title = heading.title;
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
        headerBand = qMax(headerBand, WrappedPixels(table.column(layout.columns.at(i)).Caption, MakeFont(kSmallPt, true),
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
                   table.column(layout.columns.at(i)).Caption, MakeFont(kSmallPt, true), HAlign::Center, true);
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
    // The text columns' measures, one a column, made when a row first needs them.
    std::vector<std::unique_ptr<WrappedTextMeasure>> measures(size_t(layout.columns.size() * 2));
    auto rowHeight = [&](int row, bool bold) {
        double height = kListRowHeight;
        for (int i = 0; i < layout.columns.size(); ++i) {
            const int column = layout.columns.at(i);
            if (table.column(column).isNumber())
                continue;
            const QString text = table.text(row, column);
            if (text.isEmpty())
                continue;
            std::unique_ptr<WrappedTextMeasure> &measure = measures[size_t(2 * i + (bold ? 1 : 0))];
            if (!measure)
                measure = std::make_unique<WrappedTextMeasure>(MakeFont(kSmallPt, bold), PixelsToMm(layout.labelWidth.at(i)));
            height = qMax(height, PagePixels(measure->heightMm(text)) + 2);
        }
        return qMin(height, tallestRow);
    };
    for (int row = 0; row < table.rowCount(); ++row) {
        const QString prop = table.Prop(row);
        const bool bold = RowFormat::Has(prop, RowFormat::Bold);
        const double rowH = rowHeight(row, bold);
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
            const int column = layout.columns.at(i);
            const TsGridColProp &col = table.column(column);
            const QString text = CellText(table, row, column);
            if (!text.isEmpty())
                p.text(layout.labelLeft.at(i), y + 1, layout.labelWidth.at(i), rowH - 2, text, MakeFont(kSmallPt, bold),
                       col.printsRightAligned() ? HAlign::Right : HAlign::Left, !col.isNumber(), color, VAlign::Center);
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
    return doc;
}
