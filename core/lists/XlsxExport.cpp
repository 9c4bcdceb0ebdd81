/*
 * Writes lists and prepared grids as one-sheet .xlsx workbooks through libxlsxwriter, inside a
 * PartWorkbook so that a file appears only when finished. WriteListXlsx walks a ListTable in its
 * current order: a merged three-row heading, the captions, then one row per list row. Along the
 * way it tracks the longest shown text of each column, so the column widths can be set last.
 * Formats caches its formats, so each combination of number kind, colour and boldness is added to
 * the workbook once. WriteGridXlsx instead copies cells as given, sets column widths before the
 * cells and makes bold ranges cover empty cells too.
 */
#include "core/lists/XlsxExport.h"
#include "core/lists/XlsxWorkbook.h"

#include <QHash>

#include <xlsxwriter.h>

namespace {

constexpr const char *kFontName = "Calibri";
constexpr double kSheetFontSize = 10;
constexpr double kHeadingFontSize = 11;
constexpr double kHeadingRowHeight = 15;
// libxlsxwriter rows are 0-based, so the heading takes indexes 0–2 and the captions sit at index
// 3.
constexpr int kCaptionRow = 3;   // row 4
constexpr int kFirstDataRow = 4; // row 5

// Text for non-number columns, Comma for number columns with decimals, Whole for the rest.
enum class NumberKind { Text, Comma, Whole };

NumberKind KindOf(const TsGridColProp &column)
{
    if (!column.isNumber())
        return NumberKind::Text;
    return column.Decimals != 0 ? NumberKind::Comma : NumberKind::Whole;
}

// Creates formats lazily; workbook_add_format ties each one to the workbook, so the cached
// pointers are valid only until the workbook is closed.
class Formats {
public:
    explicit Formats(lxw_workbook *workbook) : m_workbook(workbook) {}

    lxw_format *plain()
    {
        if (!m_plain)
            m_plain = base(kSheetFontSize);
        return m_plain;
    }

    lxw_format *heading()
    {
        if (!m_heading) {
            m_heading = base(kHeadingFontSize);
            format_set_bold(m_heading);
            format_set_text_wrap(m_heading);
            format_set_align(m_heading, LXW_ALIGN_VERTICAL_TOP);
        }
        return m_heading;
    }

    lxw_format *cell(const TsGridColProp &column, bool bold)
    {
        const NumberKind kind = KindOf(column);
        const bool red = column.isNumber() && column.Color == QLatin1String("clRed");
        // Packs kind, red and bold into distinct keys: Comma (1), red and bold gives 1×4 + 2 + 1 =
        // 7, and the three kinds span keys 0–11.
        const int key = int(kind) * 4 + (red ? 2 : 0) + (bold ? 1 : 0);
        // A reference into the hash: a missing key inserts a null entry, which the branch below
        // fills, so later calls with that key find it.
        lxw_format *&format = m_cells[key];
        if (!format) {
            format = base(kSheetFontSize);
            switch (kind) {
            case NumberKind::Text: format_set_num_format_index(format, kXlsxTextFormatIndex); break;
            case NumberKind::Comma: format_set_num_format_index(format, kXlsxCommaFormatIndex); break;
            // The whole-number pattern has no built-in index, so it is set as a format string.
            case NumberKind::Whole: format_set_num_format(format, kXlsxWholeNumberFormat); break;
            }
            if (red)
                format_set_font_color(format, LXW_COLOR_RED);
            if (bold)
                format_set_bold(format);
        }
        return format;
    }

private:
    lxw_format *base(double size)
    {
        lxw_format *format = workbook_add_format(m_workbook);
        format_set_font_name(format, kFontName);
        format_set_font_size(format, size);
        return format;
    }

    lxw_workbook *m_workbook;
    lxw_format *m_plain = nullptr;
    lxw_format *m_heading = nullptr;
    QHash<int, lxw_format *> m_cells;
};

// The text a cell shows, for fitting the column's width.
QString ShownText(const TsGridColProp &column, const Decimal &value)
{
    // Only a length estimate: a column with decimals is measured as formatted with 2 and given two
    // extra characters, a whole-number column with 0 and none.
    return FormatListNumber(value, Decimal::kMaxScale, column.Decimals != 0 ? 2 : 0)
        + (column.Decimals != 0 ? QStringLiteral("  ") : QString());
}

// Column width (in widths of a digit of the standard font) fitting so many characters of Calibri 10.
double FittedWidth(int characters)
{
    // A longest text of 10 characters gives 10 × 0.95 + 1 = 10.5.
    return characters * 0.95 + 1.0;
}

} // namespace

bool WriteListXlsx(const ListTable &table, const QString &sheetName, const QString &headerText,
                   const QString &fileName, QString *error)
{
    // Each failure reports through error when one is given and makes the function return false.
    auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    // If the function returns before Finish, the destructor closes the workbook and removes the
    // part file.
    PartWorkbook part(fileName, sheetName);
    if (!part.isOpen())
        return fail(part.error());
    lxw_workbook *workbook = part.workbook();
    lxw_worksheet *sheet = part.sheet();
    Formats formats(workbook);
    const int n = table.columnCount();
    // Longest shown text per column, starting from the caption; this drives the fitted widths.
    QList<int> longest(n, 0);

    // Heading.
    for (int row = 0; row < 3; ++row)
        worksheet_set_row(sheet, row, kHeadingRowHeight, nullptr);
    // The heading format wraps text, so line feeds in headerText split it over lines inside the
    // merged block.
    worksheet_merge_range(sheet, 0, 0, 2, 4, headerText.toUtf8().constData(), formats.heading());

    // Column titles.
    for (int c = 0; c < n; ++c) {
        const TsGridColProp &column = table.column(c);
        // Captions use their column's non-bold cell format, so a number column's caption also
        // carries its number format and red colour.
        worksheet_write_string(sheet, kCaptionRow, c, column.Caption.toUtf8().constData(), formats.cell(column, false));
        longest[c] = int(column.Caption.size());
    }

    // Rows.
    for (int row = 0; row < table.rowCount(); ++row) {
        const QString prop = table.Prop(row);
        // Bold is a substring test on the row's format field, so a row can be bold and a sum line
        // at once.
        const bool bold = RowFormat::Has(prop, RowFormat::Bold);
        const int sheetRow = kFirstDataRow + row;
        for (int c = 0; c < n; ++c) {
            const TsGridColProp &column = table.column(c);
            lxw_format *format = formats.cell(column, bold);
            if (!column.isNumber()) {
                const QString text = table.text(row, c);
                worksheet_write_string(sheet, sheetRow, c, text.toUtf8().constData(), format);
                longest[c] = qMax(longest[c], int(text.size()));
                continue;
            }
            const std::optional<Decimal> value = table.number(row, c);
            // Empty fields and hidden zeros become blank cells that still carry the column's
            // format.
            if (!value || !ShowsNumber(column, *value, prop)) {
                worksheet_write_blank(sheet, sheetRow, c, format);
                continue;
            }
            // The amount rounded to the column's decimals, as the print shows it: a whole-number
            // column gets a whole number, which a cell holds exactly.
            const Decimal shown = value->rounded(qBound(0, column.Decimals, int(Decimal::kMaxScale)));
            worksheet_write_number(sheet, sheetRow, c, shown.toDouble(), format);
            longest[c] = qMax(longest[c], int(ShownText(column, shown).size()));
        }
    }

    // Column widths and formats; the rest of the sheet in the sheet's font.
    for (int c = 0; c < n; ++c) {
        // A column with an empty caption and no written text or number keeps the default width.
        const double width = longest[c] > 0 ? FittedWidth(longest[c]) : LXW_DEF_COL_WIDTH;
        worksheet_set_column(sheet, c, c, width, formats.cell(table.column(c), false));
    }
    // With no columns, column A still gets the text cell format.
    if (n == 0) {
        TsGridColProp text;
        worksheet_set_column(sheet, 0, 0, LXW_DEF_COL_WIDTH, formats.cell(text, false));
    }
    // From the first unused column to the last, cells get the plain sheet font; rest is at least 1
    // because column A is set above in every case.
    const int rest = qMax(n, 1);
    if (rest < LXW_COL_MAX)
        worksheet_set_column(sheet, rest, LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH, formats.plain());

    // Page setup.
    worksheet_set_landscape(sheet);
    worksheet_gridlines(sheet, LXW_SHOW_ALL_GRIDLINES);
    // One page wide and one page tall; this, landscape and centring affect only printing.
    worksheet_fit_to_pages(sheet, 1, 1);
    worksheet_center_horizontally(sheet);
    worksheet_center_vertically(sheet);

    // Nothing written above exists as the named file until Finish closes the part and renames it.
    if (!part.Finish())
        return fail(part.error());
    return true;
}

bool WriteGridXlsx(const XlsxGridSheet &sheet, const QString &fileName, QString *error)
{
    auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    PartWorkbook part(fileName, sheet.sheetName);
    if (!part.isOpen())
        return fail(part.error());
    lxw_workbook *workbook = part.workbook();
    lxw_worksheet *worksheet = part.sheet();
    const QByteArray fontUtf8 = sheet.fontName.toUtf8();
    // fontUtf8 holds the font name's bytes for the whole function, so both formats can use them.
    auto makeFormat = [&](bool bold) {
        lxw_format *format = workbook_add_format(workbook);
        format_set_font_name(format, fontUtf8.constData());
        format_set_font_size(format, sheet.fontSize);
        if (bold)
            format_set_bold(format);
        return format;
    };
    lxw_format *plain = makeFormat(false);
    lxw_format *bold = makeFormat(true);
    // Scans every range for each cell, so the cost grows with rows × columns × ranges.
    auto isBold = [&](int row, int column) {
        for (const XlsxCellRange &range : sheet.boldRanges)
            if (range.contains(row, column))
                return true;
        return false;
    };

    // Columns first: the sheet's font everywhere, the listed widths where given.
    int column = 0;
    // QMap iterates keys in ascending order, so one pass can fill the gaps. With widths for
    // columns 2 and 5: columns 0–1 default, 2 listed, 3–4 default, 5 listed, then 6 to the last
    // column default. Keys outside the sheet are skipped.
    for (auto it = sheet.columnWidths.constBegin(); it != sheet.columnWidths.constEnd(); ++it) {
        if (it.key() < 0 || it.key() >= LXW_COL_MAX)
            continue;
        if (it.key() > column)
            worksheet_set_column(worksheet, column, it.key() - 1, LXW_DEF_COL_WIDTH, plain);
        worksheet_set_column(worksheet, it.key(), it.key(), it.value(), plain);
        column = it.key() + 1;
    }
    if (column < LXW_COL_MAX)
        worksheet_set_column(worksheet, column, LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH, plain);
    // Only heights are set here; a null format leaves each cell's column format in effect.
    for (auto it = sheet.rowHeights.constBegin(); it != sheet.rowHeights.constEnd(); ++it)
        worksheet_set_row(worksheet, it.key(), it.value(), nullptr);

    for (int r = 0; r < sheet.rows.size(); ++r) {
        const QList<QVariant> &cells = sheet.rows[r];
        for (int c = 0; c < cells.size(); ++c) {
            const QVariant &value = cells[c];
            lxw_format *format = isBold(r, c) ? bold : plain;
            // Only a Decimal becomes a number; an int or double goes through toString and is
            // written as text.
            if (value.metaType() == QMetaType::fromType<Decimal>())
                worksheet_write_number(worksheet, r, c, value.value<Decimal>().toDouble(), format);
            else if (!value.isNull())
                worksheet_write_string(worksheet, r, c, value.toString().toUtf8().constData(), format);
        }
    }
    // Bold cells that hold nothing keep their format, as a formatted range does.
    for (const XlsxCellRange &range : sheet.boldRanges)
        for (int r = range.firstRow; r <= range.lastRow; ++r)
            for (int c = range.firstColumn; c <= range.lastColumn; ++c) {
                // A cell counts as written when rows has it and it is not null; those cells
                // already got the bold format in the loop above.
                const bool written = r < sheet.rows.size() && c < sheet.rows[r].size() && !sheet.rows[r][c].isNull();
                if (!written)
                    worksheet_write_blank(worksheet, r, c, bold);
            }

    if (!part.Finish())
        return fail(part.error());
    return true;
}
