#include "core/report/ListReport.h"

#include "core/db/EstateSettings.h"
#include "core/report/TextLines.h"
#include "core/report/TextMeasure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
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

// The room a text leaves at its column's edge, for what the renderer's line needs beyond the advance
// of its characters.
constexpr double kWordSlackMm = 0.2;
// A word this short (a unit: "m2", "Ft/hó") is kept whole as a number's digits are.
constexpr qsizetype kShortWord = 5;

// How a column's texts stand in it, from the narrowest column to the widest: every character whole,
// every digit group and short word whole, every word of the cells whole (they would break in every
// row), every word of the title too, every cell on one line.
enum Level { Characters, Pieces, CellWords, Words, Lines, kLevels };
using LevelWidths = std::array<int, kLevels>;

// Whether a part of a word is kept whole as a digit group is: one that holds a digit (a number, a
// date, a house number) or is short.
bool IsPiece(QStringView part)
{
    return part.size() <= kShortWord || std::any_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); });
}

// What a column's texts need at each level: the widest text of the level with the font it is
// printed in, found in the list's full size.
class ColumnNeeds {
public:
    // A column title: its words, on as many lines as they take.
    void addTitle(const QString &text, const LineWidthMeasure &measure) { addParagraphs(text, measure, true, false); }
    // A cell: its words, a number whole with its unit, and its lines.
    void addCell(const QString &text, const LineWidthMeasure &measure, bool bold) { addParagraphs(text, measure, bold, true); }

    // The widths in pixels the levels need in a size, each at least the one below it.
    LevelWidths pixelsAt(const LineWidthMeasure &plain, const LineWidthMeasure &bold) const
    {
        LevelWidths needs{};
        int least = 0;
        for (int level = 0; level < kLevels; ++level) {
            const Widest &widest = m_widest[size_t(level)];
            if (!widest.text.isEmpty())
                least = qMax(least, int(std::ceil(PagePixels((widest.bold ? bold : plain).widthMm(widest.text) + kWordSlackMm))));
            needs[size_t(level)] = least;
        }
        return needs;
    }

private:
    // Characters below this are each a character of their own, whose advance is kept once
    // measured; a text with others is parted into characters as a line breaks between them.
    static constexpr char16_t kPlainEnd = 0x300;

    struct Widest {
        QString text;
        bool bold = false;
        double mm = 0;
    };

    void add(Level level, const QString &text, double mm, bool bold)
    {
        Widest &widest = m_widest[size_t(level)];
        if (mm > widest.mm)
            widest = {text, bold, mm};
    }

    void addParagraphs(const QString &text, const LineWidthMeasure &measure, bool bold, bool cell)
    {
        if (text.isEmpty())
            return;
        addCharacters(text, measure, bold);
        if (!text.contains(QLatin1Char('\n'))) {
            addParagraph(text, measure, bold, cell);
            return;
        }
        for (const QString &paragraph : text.split(QLatin1Char('\n')))
            addParagraph(paragraph, measure, bold, cell);
    }

    void addParagraph(const QString &paragraph, const LineWidthMeasure &measure, bool bold, bool cell)
    {
        const double width = measure.widthMm(paragraph);
        if (cell)
            add(Lines, paragraph, width, bold);
        // A text no wider than the widest word and piece so far holds no wider one.
        const Level words = cell ? CellWords : Words;
        if (width <= m_widest[words].mm && width <= m_widest[Pieces].mm)
            return;
        for (const TextSpan &span : TextWords(paragraph)) {
            const QString word = paragraph.mid(span.from, span.to - span.from);
            const double wordWidth = word.size() == paragraph.size() ? width : measure.widthMm(word);
            add(words, word, wordWidth, bold);
            if (wordWidth <= m_widest[Pieces].mm)
                continue;
            if (std::none_of(word.begin(), word.end(), IsBreakingBlank)) {
                if (IsPiece(word))
                    add(Pieces, word, wordWidth, bold);
                continue;
            }
            // A part whose characters' advances come to no more than the widest piece's (digits
            // do not kern) is not measured.
            for (const TextSpan &part : WordParts(paragraph, span)) {
                const QStringView piece = QStringView(paragraph).sliced(part.from, part.to - part.from);
                if (IsPiece(piece) && advances(piece, measure, bold) > m_widest[Pieces].mm)
                    add(Pieces, piece.toString(), measure.widthMm(piece.toString()), bold);
            }
        }
    }

    // The advance of a character below kPlainEnd.
    double advance(char16_t c, const LineWidthMeasure &measure, bool bold)
    {
        float &known = m_advances[size_t(bold)][c];
        if (known == 0)
            known = float(measure.widthMm(QString(QChar(c))));
        return known;
    }

    // The sum of the advances of a text's characters; infinite for one with a character past
    // kPlainEnd.
    double advances(QStringView text, const LineWidthMeasure &measure, bool bold)
    {
        double sum = 0;
        for (const QChar c : text) {
            if (c.unicode() >= kPlainEnd)
                return std::numeric_limits<double>::infinity();
            sum += advance(c.unicode(), measure, bold);
        }
        return sum;
    }

    void addCharacters(const QString &text, const LineWidthMeasure &measure, bool bold)
    {
        if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < kPlainEnd; })) {
            for (const QChar c : text)
                if (const double width = advance(c.unicode(), measure, bold); width > m_widest[Characters].mm)
                    add(Characters, QString(c), width, bold);
            return;
        }
        for (const TextSpan &character : TextCharacters(text)) {
            const QString shown = text.mid(character.from, character.to - character.from);
            add(Characters, shown, measure.widthMm(shown), bold);
        }
    }

    std::array<Widest, kLevels> m_widest;
    std::array<std::array<float, kPlainEnd>, 2> m_advances{}; // by boldness; 0 not measured yet
};

int SumAt(const QList<LevelWidths> &needs, Level level)
{
    int total = 0;
    for (const LevelWidths &n : needs)
        total += n[level];
    return total;
}

// The highest level every column reaches in `room`; -1 where not even every character fits.
int ReachedLevel(const QList<LevelWidths> &needs, int room)
{
    int level = kLevels - 1;
    while (level >= 0 && SumAt(needs, Level(level)) > room)
        --level;
    return level;
}

// Raises the widths toward their targets with the room over, the columns that lack least first.
void RaiseLackingLeast(QList<int> &widths, const QList<int> &targets, int room)
{
    int left = room - std::accumulate(widths.begin(), widths.end(), 0);
    QList<qsizetype> order(widths.size());
    std::iota(order.begin(), order.end(), 0);
    auto lack = [&](qsizetype i) { return qMax(0, targets[i] - widths[i]); };
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return lack(a) < lack(b); });
    for (qsizetype i : order) {
        const int given = qMax(0, qMin(left, lack(i)));
        widths[i] += given;
        left -= given;
    }
}

// Widths that fill `room` in proportion to `shares`, none below its least width: a column whose
// share is too small takes its least, and the others share the rest. The room holds the least
// widths.
QList<int> ShareInProportion(const QList<int> &least, const QList<int> &shares, int room)
{
    const qsizetype count = least.size();
    QList<int> widths = least;
    QList<bool> atLeast(count, false);
    double factor = 0;
    for (bool changed = true; changed;) {
        double rest = room, weight = 0;
        for (qsizetype i = 0; i < count; ++i) {
            if (atLeast[i])
                rest -= least[i];
            else
                weight += shares[i];
        }
        factor = weight > 0 ? rest / weight : 0;
        changed = false;
        for (qsizetype i = 0; i < count; ++i) {
            if (!atLeast[i] && factor * shares[i] < least[i]) {
                atLeast[i] = true;
                changed = true;
            }
        }
    }
    // Whole pixels: those left over go to the largest remainders.
    QList<double> remainders(count, -1);
    for (qsizetype i = 0; i < count; ++i) {
        if (atLeast[i])
            continue;
        const double exact = factor * shares[i];
        widths[i] = int(std::floor(exact));
        remainders[i] = exact - widths[i];
    }
    QList<qsizetype> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return remainders[a] > remainders[b]; });
    int left = room - std::accumulate(widths.begin(), widths.end(), 0);
    for (qsizetype k = 0; left > 0 && count > 0; k = (k + 1) % count, --left)
        ++widths[order[k]];
    return widths;
}

// The lines a column title takes in a label `width` pixels wide.
int TitleLines(const QString &title, const LineWidthMeasure &measure, int width)
{
    const double room = PixelsToMm(width) - kWordSlackMm;
    const QString lines = BreakLines(title, [&](QStringView line) { return measure.widthMm(line.toString()) <= room; });
    return int(lines.count(QLatin1Char('\n'))) + 1;
}

// Widths where the cells' words are whole but not every title's: the titles take as few lines as
// the room allows, so that the band of titles is as low as it can be; the room over makes the
// titles' words whole, the titles that lack least first.
QList<int> WidthsForTitles(const QList<LevelWidths> &needs, const QStringList &titles, const LineWidthMeasure &bold,
                           int room)
{
    const qsizetype count = needs.size();
    // The least width between a column's cells' words and its title's at which its title takes no
    // more lines than `most`, or than it takes at its words' width.
    auto widthFor = [&](qsizetype i, int most) {
        int low = needs[i][CellWords], high = needs[i][Words];
        most = qMax(most, TitleLines(titles[i], bold, high));
        while (low < high) {
            const int middle = (low + high) / 2;
            if (TitleLines(titles[i], bold, middle) <= most)
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    };
    auto widthsFor = [&](int lines) {
        QList<int> widths;
        for (qsizetype i = 0; i < count; ++i)
            widths.append(widthFor(i, lines));
        return widths;
    };
    // The fewest lines found by halving: at the most the titles take at the cells' words' widths,
    // the room holds them.
    int fewest = 1, most = 1;
    for (qsizetype i = 0; i < count; ++i)
        most = qMax(most, TitleLines(titles[i], bold, needs[i][CellWords]));
    while (fewest < most) {
        const int middle = (fewest + most) / 2;
        const QList<int> widths = widthsFor(middle);
        if (std::accumulate(widths.begin(), widths.end(), 0) <= room)
            most = middle;
        else
            fewest = middle + 1;
    }
    QList<int> widths = widthsFor(most);
    QList<int> words;
    for (const LevelWidths &n : needs)
        words.append(n[Words]);
    RaiseLackingLeast(widths, words, room);
    return widths;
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
    QList<ColumnNeeds> texts(count);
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
    // What each column needs in a size.
    auto needsAt = [&](double points) {
        const LineWidthMeasure plain(MakeFont(points)), bold(MakeFont(points, true));
        QList<LevelWidths> needs;
        for (const ColumnNeeds &t : texts)
            needs.append(t.pixelsAt(plain, bold));
        return needs;
    };
    // The columns fill the band: the rule after the last one is its right edge.
    const int room = int(std::floor(layout.bandWidth)) + 2 - 4 * count;
    QList<LevelWidths> needs = needsAt(kListFontPt);
    const int words = SumAt(needs, Words);
    if (words > room) {
        // Words narrow with the size, the slack at their edge does not; a width rounds to whole
        // pixels, so the size is checked and goes down a tenth further where it falls short, or up
        // a tenth where the next one fits too.
        const double slack = count * PagePixels(kWordSlackMm);
        const double points = kListFontPt * (room - slack) / qMax(1.0, words - slack);
        layout.fontPoints = qBound(kListMinFontPt, std::floor(points * 10) / 10, kListFontPt);
        needs = needsAt(layout.fontPoints);
        while (layout.fontPoints > kListMinFontPt && SumAt(needs, Words) > room) {
            layout.fontPoints = qMax(kListMinFontPt, std::round(layout.fontPoints * 10 - 1) / 10);
            needs = needsAt(layout.fontPoints);
        }
        while (layout.fontPoints < kListFontPt && SumAt(needs, Words) <= room) {
            const double larger = std::round(layout.fontPoints * 10 + 1) / 10;
            const QList<LevelWidths> largerNeeds = needsAt(larger);
            if (SumAt(largerNeeds, Words) > room)
                break;
            layout.fontPoints = larger;
            needs = largerNeeds;
        }
    }
    // The columns at the highest level all of them reach; the room over goes to the next one.
    const int level = ReachedLevel(needs, room);
    layout.fits = level >= Pieces;
    auto at = [&](int l) {
        QList<int> widths;
        for (const LevelWidths &n : needs)
            widths.append(n[qBound(0, l, kLevels - 1)]);
        return widths;
    };
    if (level == Lines) {
        QList<int> shares;
        for (int width : layout.labelWidth)
            shares.append(qMax(0, width));
        layout.labelWidth = ShareInProportion(at(Lines), shares, room);
    } else if (level == Words) {
        // Rows are as tall as their tallest cell: the columns take lines in proportion to the
        // widest of their cells on one line, so that their cells take about as many lines.
        layout.labelWidth = ShareInProportion(at(Words), at(Lines), room);
    } else if (level == CellWords) {
        QStringList titles;
        for (int column : layout.columns)
            titles << table.column(column).Caption;
        layout.labelWidth = WidthsForTitles(needs, titles, LineWidthMeasure(MakeFont(layout.fontPoints, true)), room);
    } else {
        layout.labelWidth = at(level);
        if (level >= 0)
            RaiseLackingLeast(layout.labelWidth, at(level + 1), room);
    }
    int x = 0;
    for (int i = 0; i < count; ++i) {
        layout.ruleX[i] = i == 0 ? 0 : x - 2;
        layout.labelLeft[i] = x + 2;
        x += layout.labelWidth.at(i) + 4;
    }
    layout.closingRuleX = x - 2;
    return layout;
}

namespace {

// The columns fitted for a page; an upright page chosen for the list turns to landscape where it
// cannot hold the columns.
ListPrintLayout ListLayoutFor(const ListTable &table, const QList<int> &gridWidths, const ListPrintPage &page)
{
    ListPrintLayout layout = FitListColumnsToWords(table, LayOutListColumns(table, gridWidths, page));
    if (!layout.fits && !page.orientation && !layout.landscape) {
        ListPrintLayout turned =
            FitListColumnsToWords(table, LayOutListColumns(table, gridWidths, {page.paperMm, Orientation::Landscape}));
        if (turned.fits)
            return turned;
    }
    return layout;
}

// The print of the list with its columns laid out for the page.
report::Document ListReportIn(const ListTable &table, const ListPrintHeading &heading, const QList<int> &gridWidths,
                              const ListPrintPage &listPage, const ListPrintLayout &layout)
{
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
    // The table's right edge: the rule after the last column, which closes the title band too.
    const double right = layout.columns.isEmpty() ? bw : layout.closingRuleX;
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
        p.line(0, titleBand - 1, right, titleBand - 1);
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
            p.fill(0, y, right, rowH, Silver);
        for (int i = 0; i < layout.columns.size(); ++i) {
            const TsGridColProp &col = table.column(layout.columns.at(i));
            if (!cells.at(i).isEmpty())
                p.text(layout.labelLeft.at(i), y + 1, layout.labelWidth.at(i), rowH - 2, cells.at(i), MakeFont(points, bold),
                       col.printsRightAligned() ? HAlign::Right : HAlign::Left, true, color, VAlign::Center);
            if (col.VertLine)
                p.line(layout.ruleX.at(i), y, layout.ruleX.at(i), y + rowH);
        }
        p.line(0, y, 0, y + rowH);
        p.line(right, y, right, y + rowH);
        if (RowFormat::Has(prop, RowFormat::TopLine))
            p.line(0, y, right, y);
        if (RowFormat::Has(prop, RowFormat::BottLine))
            p.line(0, y + rowH, right, y + rowH);
        if (RowFormat::Has(prop, RowFormat::DetLine))
            p.line(0, y + rowH - 1, right, y + rowH - 1);
        y += rowH;
        ++rowsOnPage;
    }
    doc.layOutFor = [table, heading, gridWidths](const QSizeF &paperMm, Orientation orientation) -> std::optional<Document> {
        const ListPrintPage page{paperMm, orientation};
        const ListPrintLayout fitted = ListLayoutFor(table, gridWidths, page);
        if (!fitted.fits)
            return std::nullopt;
        Document again = ListReportIn(table, heading, gridWidths, page, fitted);
        if (!again.fitsItsPage())
            return std::nullopt;
        return again;
    };
    return doc;
}

} // namespace

report::Document BuildListReport(const ListTable &table, const ListPrintHeading &heading, const QList<int> &gridWidths,
                                 const ListPrintPage &listPage)
{
    return ListReportIn(table, heading, gridWidths, listPage, ListLayoutFor(table, gridWidths, listPage));
}
