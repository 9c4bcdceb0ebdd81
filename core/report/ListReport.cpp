#include "core/report/ListReport.h"

#include "core/db/EstateSettings.h"

#include <cmath>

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

int TitleBandHeight(const ListPrintHeading &heading)
{
    const int centre = kTitleTop + kTitleHeight + kHeaderLineHeight * int(heading.headerLines.size());
    const int left = 2 + kEstateLineHeight * int(heading.estateLines.size());
    return qMax(qMax(centre, left), 2 * kEstateLineHeight + 4) + 6;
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
    const int titleBand = TitleBandHeight(heading);
    const int rowsPerPage = ListRowsPerPage(pageHeight, titleBand);

    int rowsOnPage = 0;
    double y = 0;
    std::optional<PagePainter> painter;

    auto startPage = [&] {
        Page &newPage = doc.addPage();
        painter.emplace(newPage, margins);
        PagePainter &p = *painter;
        const int number = int(doc.pages.size());
        // Title band.
        for (int i = 0; i < heading.estateLines.size(); ++i)
            p.text(0, 2 + kEstateLineHeight * i, bw / 3, kEstateLineHeight, heading.estateLines.at(i), MakeFont(kSmallPt));
        p.text(0, kTitleTop, bw, kTitleHeight, heading.title, MakeFont(kTitlePt, true), HAlign::Center);
        for (int i = 0; i < heading.headerLines.size(); ++i)
            p.text(0, kTitleTop + kTitleHeight + kHeaderLineHeight * i, bw, kHeaderLineHeight, heading.headerLines.at(i),
                   MakeFont(kHeaderLinePt), HAlign::Center);
        const double dateLeft = bw - kDateRightGap - kDateWidth;
        p.text(dateLeft, kTitleTop, kDateWidth, kEstateLineHeight, heading.dateText, MakeFont(kSmallPt));
        p.text(dateLeft, kTitleTop + 16, kDateWidth, kEstateLineHeight, QStringLiteral("Lap: %1").arg(number),
               MakeFont(kSmallPt));
        p.line(0, titleBand - 1, bw, titleBand - 1);
        // Column titles.
        const double top = titleBand;
        for (int i = 0; i < layout.columns.size(); ++i) {
            p.text(layout.labelLeft.at(i), top + 1, layout.labelWidth.at(i), kHeaderBandHeight - 2,
                   table.column(layout.columns.at(i)).Caption, MakeFont(kSmallPt, true), HAlign::Center, true);
            p.line(layout.ruleX.at(i), top, layout.ruleX.at(i), top + kHeaderBandHeight);
        }
        if (!layout.columns.isEmpty())
            p.line(layout.closingRuleX, top, layout.closingRuleX, top + kHeaderBandHeight);
        // Footer.
        p.text(0, footerTop + 4, bw / 2, kFooterBandHeight - 6, QStringLiteral("v:") + heading.programVersion,
               MakeFont(kFooterPt));
        y = top + kHeaderBandHeight;
        rowsOnPage = 0;
    };

    startPage();
    for (int row = 0; row < table.rowCount(); ++row) {
        const QString prop = table.Prop(row);
        if (RowFormat::Has(prop, RowFormat::NewPage) && rowsOnPage > 0
            && rowsOnPage + NewPageBlockSize(table, row) > rowsPerPage)
            startPage();
        else if (y + kListRowHeight > footerTop)
            startPage();
        PagePainter &p = *painter;
        const bool bold = RowFormat::Has(prop, RowFormat::Bold);
        const Rgb color = RowFormat::Has(prop, RowFormat::Red) ? Red : Black;
        if (RowFormat::Has(prop, RowFormat::Heading))
            p.fill(0, y, bw, kListRowHeight, Silver);
        for (int i = 0; i < layout.columns.size(); ++i) {
            const int column = layout.columns.at(i);
            const TsGridColProp &col = table.column(column);
            const QString text = CellText(table, row, column);
            if (!text.isEmpty())
                p.text(layout.labelLeft.at(i), y + 1, layout.labelWidth.at(i), kListRowHeight - 2, text,
                       MakeFont(kSmallPt, bold), col.printsRightAligned() ? HAlign::Right : HAlign::Left, false, color,
                       VAlign::Center);
            if (col.VertLine)
                p.line(layout.ruleX.at(i), y, layout.ruleX.at(i), y + kListRowHeight);
        }
        p.line(0, y, 0, y + kListRowHeight);
        p.line(bw, y, bw, y + kListRowHeight);
        if (RowFormat::Has(prop, RowFormat::TopLine))
            p.line(0, y, bw, y);
        if (RowFormat::Has(prop, RowFormat::BottLine))
            p.line(0, y + kListRowHeight, bw, y + kListRowHeight);
        if (RowFormat::Has(prop, RowFormat::DetLine))
            p.line(0, y + kListRowHeight - 1, bw, y + kListRowHeight - 1);
        y += kListRowHeight;
        ++rowsOnPage;
    }
    return doc;
}
