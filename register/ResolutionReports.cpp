/*
 * Lays out the resolution book and the single-resolution sheet as report::Document pages. Both go
 * through Flow, which keeps the vertical position y on the last page and opens a new page when a
 * band would cross the bottom margin. BoxedRow draws framed cells as tall as their wrapped text,
 * HeadingPart puts the title and condominium name on top and SignatureBand closes the print. The
 * book repeats its column titles after each page break through Flow's pageHeader callback, and
 * measurePageHeader tells Flow that row's height so overlong rows are capped to what a page can
 * hold. ResolutionBookTable fills the list table that BuildResolutionBook reads by field name.
 */
#include "register/ResolutionReports.h"

#include "core/lists/ListColumns.h"
#include "core/report/TextMeasure.h"

#include <functional>

namespace {

using namespace report;

// The same margin on all four sides; it is also the y at which every page starts.
constexpr double kMarginMm = 10;
constexpr double kCellPadMm = 1;
constexpr double kHeadingGapMm = 4;
constexpr double kSignatureGapMm = 10;
constexpr double kSignatureWidthMm = 70;

constexpr double kHeadingPt = 14;
constexpr double kCellPt = 10;
constexpr double kBookTextPt = 9;

// The book's columns, left to right: field, printed caption, width in millimetres.
struct BookColumn {
    const char *field;
    const char *caption;
    double widthMm;
};
// The widths add up to 190 mm and are used as they are, not scaled to flow.width().
constexpr BookColumn kBookColumns[] = {
    {"kozgy_dat", "Közgyűlés dátuma", 24},
    {"hat_cim", "Napirendi pont címe", 42},
    {"hat_szam", "Határozat száma", 22},
    {"erv_kezd", "Érv. kezdete", 24},
    {"hatarozat", "Határozat", 78},
};

// On the sheet the captions take 50 mm and the values the rest of the width; rows are at least 7
// mm tall, the resolution text's row at least 60 mm.
constexpr double kSheetCaptionWidthMm = 50;
constexpr double kSheetRowMm = 7;
constexpr double kSheetTextRowMm = 60;

Font MakeFont(double points, bool bold = false, bool italic = false)
{
    Font font;
    font.pointSize = points;
    font.bold = bold;
    font.italic = italic;
    return font;
}

// Places bands from the top of a page down and starts a new page when a band does not fit.
class Flow {
public:
    explicit Flow(Document &doc) : m_doc(doc) {}

    // Drawn at the top of every page after the first.
    std::function<void()> pageHeader;
    double y = kMarginMm;

    double left() const { return kMarginMm; }
    double width() const { return m_doc.pageSizeMm().width() - 2 * kMarginMm; }
    double bottom() const { return m_doc.pageSizeMm().height() - kMarginMm; }
    // The tallest band a page can hold below its page header.
    double roomOnEmptyPage() const { return bottom() - kMarginMm - m_headerHeight; }

    void firstPage()
    {
        m_doc.addPage();
        y = kMarginMm;
    }
    void measurePageHeader(double height) { m_headerHeight = height; }
    // A band of this height goes on the current page or opens the next one.
    void reserve(double height)
    {
        // A band that ends exactly on the bottom margin still fits.
        if (y + height <= bottom())
            return;
        m_doc.addPage();
        y = kMarginMm;
        // The header runs BoxedRow, whose own reserve fits because y is back at the top margin, so
        // it does not open a further page unless the header row is taller than a page.
        if (pageHeader)
            pageHeader();
    }
    void add(const Item &item) { m_doc.pages.last().add(item); }
    void text(const QRectF &rect, const QString &value, const Font &font, HAlign align = HAlign::Left,
              VAlign valign = VAlign::Top, bool wrap = false)
    {
        Text item;
        item.rect = rect;
        item.text = value;
        item.font = font;
        item.align = align;
        item.valign = valign;
        item.wordWrap = wrap;
        add(item);
    }

private:
    Document &m_doc;
    double m_headerHeight = 0;
};

struct Cell {
    double widthMm;
    QString text;
    Font font;
    HAlign align = HAlign::Left;
};

// Each text is wrapped in its cell width less padding on both sides, then padding is added above
// and below; the tallest cell wins, but never less than minHeight. Example: text measuring 8 mm
// gives a 10 mm row.
double RowHeight(const QList<Cell> &cells, double minHeight)
{
    double height = minHeight;
    for (const Cell &cell : cells)
        height = qMax(height, WrappedTextHeightMm(cell.text, cell.font, cell.widthMm - 2 * kCellPadMm) + 2 * kCellPadMm);
    return height;
}

// A row of framed cells, as tall as its tallest text (but never taller than a page).
void BoxedRow(Flow &flow, const QList<Cell> &cells, double minHeight = 0, VAlign valign = VAlign::Top)
{
    // Capping at one page means a text taller than a page is clipped in its box, not split;
    // reserve then always finds room on the fresh page.
    const double height = qMin(RowHeight(cells, minHeight), flow.roomOnEmptyPage());
    flow.reserve(height);
    double x = flow.left();
    for (const Cell &cell : cells) {
        Box box;
        // Every cell uses the row's height, so the frames line up.
        box.rect = QRectF(x, flow.y, cell.widthMm, height);
        flow.add(box);
        flow.text(box.rect.adjusted(kCellPadMm, kCellPadMm, -kCellPadMm, -kCellPadMm), cell.text, cell.font, cell.align,
                  valign, true);
        x += cell.widthMm;
    }
    flow.y += height;
}

// The header part: the title and the condominium's name, centred, wrapping on the page's width.
void HeadingPart(Flow &flow, const QString &title, const QString &estateName)
{
    const Font font = MakeFont(kHeadingPt, true);
    // Each line's box is its wrapped height plus 1 mm. No reserve is made, so the heading relies
    // on being drawn at the top of the first page.
    for (const QString &text : {title, estateName}) {
        const double height = WrappedTextHeightMm(text, font, flow.width()) + 1;
        flow.text(QRectF(flow.left(), flow.y, flow.width(), height), text, font, HAlign::Center, VAlign::Top, true);
        flow.y += height;
    }
    flow.y += kHeadingGapMm;
}

// The closing band: at the right the common representative's name above his title.
void SignatureBand(Flow &flow, const QString &estateAgent)
{
    const Font nameFont = MakeFont(kCellPt, false, true);
    const Font captionFont = MakeFont(kCellPt);
    // A long name wraps in the signature's column.
    const double nameLine = WrappedTextHeightMm(estateAgent, nameFont, kSignatureWidthMm) + 0.5;
    const double captionLine = LineHeightMm(captionFont) + 0.5;
    // Gap, name and caption are reserved as one band so the signature is never split; after a
    // break the gap is still added at the top of the new page.
    flow.reserve(kSignatureGapMm + nameLine + captionLine);
    flow.y += kSignatureGapMm;
    // The signature column ends at the right margin.
    const double x = flow.left() + flow.width() - kSignatureWidthMm;
    flow.text(QRectF(x, flow.y, kSignatureWidthMm, nameLine), estateAgent, nameFont, HAlign::Center, VAlign::Top, true);
    flow.y += nameLine;
    flow.text(QRectF(x, flow.y, kSignatureWidthMm, captionLine), QStringLiteral("közös képviselő"), captionFont,
              HAlign::Center);
    flow.y += captionLine;
}

QList<Cell> BookTitleCells()
{
    QList<Cell> cells;
    for (const BookColumn &column : kBookColumns)
        cells.append({column.widthMm, QString::fromUtf8(column.caption), MakeFont(kCellPt, true), HAlign::Center});
    return cells;
}

} // namespace

// Values are set by field name, so the call order does not matter; absent dates become empty text
// through ResolutionDateText. The printed book uses the captions of kBookColumns, not the ones
// defined here.
ListTable ResolutionBookTable(const QList<Resolution> &resolutions)
{
    ListTable table;
    table.DefineDataSet({
        TextColumn("kozgy_dat", "Közgyűlés dátuma", 13),
        TextColumn("hat_cim", "Határozat címe", kResolutionTitleLength),
        TextColumn("hat_szam", "Határozat száma", kResolutionNumberLength),
        TextColumn("erv_kezd", "Érvényesség kezdete", 50),
        TextColumn("hatarozat", "Határozat", kResolutionTextLength),
    });
    for (const Resolution &r : resolutions) {
        const int row = table.Append();
        table.SetValue(row, QStringLiteral("hat_cim"), r.title);
        table.SetValue(row, QStringLiteral("hat_szam"), r.number);
        table.SetValue(row, QStringLiteral("erv_kezd"), ResolutionDateText(r.validFrom));
        table.SetValue(row, QStringLiteral("kozgy_dat"), ResolutionDateText(r.meetingDate));
        table.SetValue(row, QStringLiteral("hatarozat"), r.text);
    }
    return table;
}

report::Document BuildResolutionBook(const ListTable &book, const ResolutionPrintHeading &heading)
{
    Document doc;
    doc.title = QStringLiteral("Közgyűlési határozatok");
    Flow flow(doc);
    const QList<Cell> titles = BookTitleCells();
    // The height must be known before any row is placed, or roomOnEmptyPage would not leave space
    // for the repeated titles.
    flow.measurePageHeader(RowHeight(titles, 0));
    // The lambda holds flow and titles by reference; it only runs from reserve inside this
    // function, while both still exist.
    flow.pageHeader = [&] { BoxedRow(flow, titles, 0, VAlign::Center); };
    flow.firstPage();
    HeadingPart(flow, doc.title, heading.estateName);
    // The first page's title row is drawn here, below the heading; pageHeader only serves the
    // pages after it.
    BoxedRow(flow, titles, 0, VAlign::Center);

    QList<int> columns;
    // The column indices follow kBookColumns' order, not the order the table was defined in.
    for (const BookColumn &column : kBookColumns)
        columns.append(book.columnOf(QString::fromLatin1(column.field)));
    for (int row = 0; row < book.rowCount(); ++row) {
        QList<Cell> cells;
        for (int i = 0; i < columns.size(); ++i) {
            // Only the last column, the resolution text, uses the smaller 9 pt font.
            const bool isText = i == columns.size() - 1;
            cells.append({kBookColumns[i].widthMm, book.text(row, columns.at(i)), MakeFont(isText ? kBookTextPt : kCellPt)});
        }
        BoxedRow(flow, cells);
    }
    SignatureBand(flow, heading.estateAgent);
    return doc;
}

report::Document BuildResolutionSheet(const ResolutionInput &shown, const QString &shareUnit,
                                      const ResolutionPrintHeading &heading)
{
    Document doc;
    doc.title = QStringLiteral("Közgyűlési határozat");
    Flow flow(doc);
    flow.firstPage();
    HeadingPart(flow, doc.title, heading.estateName);

    // Example: a share of "512" with the unit "/ 10000" prints as "512 / 10000".
    auto withUnit = [&](Share share) { return shown.share(share) + QLatin1Char(' ') + shareUnit; };
    const struct {
        const char *caption;
        QString value;
        double minHeight;
    } rows[] = {
        {"Közgyűlés dátuma", ResolutionDateText(shown.meetingDate), kSheetRowMm},
        {"Napirendi pont címe", shown.title, kSheetRowMm},
        {"Határozat száma", shown.number, kSheetRowMm},
        {"Érvényesség kezdete", ResolutionDateText(shown.validFrom), kSheetRowMm},
        {"Jelenlévők aránya", withUnit(Share::Present), kSheetRowMm},
        {"Igen szavazat", withUnit(Share::Yes), kSheetRowMm},
        {"Nem szavazat", withUnit(Share::No), kSheetRowMm},
        {"Tartózkodott", withUnit(Share::Abstained), kSheetRowMm},
        {"Határozat", shown.text, kSheetTextRowMm},
        {"Végrehajtás", shown.execution, kSheetRowMm},
    };
    // The value column takes what the caption column leaves of the page width.
    const double valueWidth = flow.width() - kSheetCaptionWidthMm;
    // The sheet sets no pageHeader, so a page break simply continues the rows on the next page.
    for (const auto &row : rows)
        BoxedRow(flow,
                 {{kSheetCaptionWidthMm, QString::fromUtf8(row.caption), MakeFont(kCellPt, true)},
                  {valueWidth, row.value, MakeFont(kCellPt)}},
                 row.minHeight);
    SignatureBand(flow, heading.estateAgent);
    return doc;
}
