/*
 * Turns a TAB-separated text into a one-sheet workbook inside a PartWorkbook; the layout sets
 * fonts, sizes and one emphasised row. Column and row formats are set before any cell is written,
 * so unwritten cells also show the sheet's font. Each line is then split into cells, and each cell
 * is written as a number or as a text.
 */
#include "core/lists/XlsxTextSheet.h"
#include "core/lists/XlsxWorkbook.h"

#include "core/text/Decimal.h"

#include <QStringList>

#include <xlsxwriter.h>

#include <algorithm>

namespace {

// Two formats are made per workbook; an emphasis with neither bold nor italic looks the same as
// plain.
lxw_format *Font(lxw_workbook *workbook, const TextSheetLayout &layout, bool bold, bool italic)
{
    lxw_format *format = workbook_add_format(workbook);
    format_set_font_name(format, layout.fontName.toUtf8().constData());
    format_set_font_size(format, layout.fontSize);
    if (bold)
        format_set_bold(format);
    if (italic)
        format_set_italic(format);
    return format;
}

} // namespace

bool WriteTextSheetXlsx(const QString &text, const TextSheetLayout &layout, const QString &fileName, QString *error)
{
    auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    PartWorkbook part(fileName, layout.sheetName);
    if (!part.isOpen())
        return fail(part.error());
    lxw_workbook *workbook = part.workbook();
    lxw_worksheet *sheet = part.sheet();
    lxw_format *plain = Font(workbook, layout, false, false);
    lxw_format *emphasis = Font(workbook, layout, layout.emphasisBold, layout.emphasisItalic);

    // Every cell in the sheet's font; the first columns in their width.
    if (layout.sizedColumns > 0)
        worksheet_set_column(sheet, 0, lxw_col_t(layout.sizedColumns - 1), layout.columnWidth, plain);
    // A negative sizedColumns counts as 0, so this range then starts at column A.
    worksheet_set_column(sheet, lxw_col_t(std::max(layout.sizedColumns, 0)), LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH, plain);
    for (int row = 0; row < layout.fixedRows; ++row)
        worksheet_set_row(sheet, lxw_row_t(row), layout.rowHeight, plain);

    QString normalised = text;
    // Windows and old Mac line ends both become line feeds; a final line end then adds no empty
    // row.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalised.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Rows run at least to the emphasis row, so it is formatted even past the text's end: 3 lines
    // with emphasisRow 5 give 5 rows, and rows 4 and 5 have no cells.
    const int rows = std::max(int(lines.size()), layout.emphasisRow);
    for (int row = 0; row < rows; ++row) {
        const QStringList cells = row < lines.size() ? lines[row].split(QLatin1Char('\t')) : QStringList();
        const bool emphasisedRow = row + 1 == layout.emphasisRow;
        // The emphasised row spans at least emphasisLastColumn columns, all capped at LXW_COL_MAX:
        // a row of 4 cells with emphasisLastColumn 22 spans 22 columns.
        const int columns = std::min(std::max(int(cells.size()), emphasisedRow ? layout.emphasisLastColumn : 0), int(LXW_COL_MAX));
        for (int column = 0; column < columns; ++column) {
            const bool emphasised = emphasisedRow && column < layout.emphasisLastColumn;
            lxw_format *format = emphasised ? emphasis : plain;
            const QString cell = cells.value(column);
            // Empty cells are written only inside the emphasis, as blank cells that carry its
            // format.
            if (cell.isEmpty()) {
                if (emphasised)
                    worksheet_write_blank(sheet, lxw_row_t(row), lxw_col_t(column), format);
                continue;
            }
            // A value with spaces around it stays text: " 12" is written as text, "12" as the
            // number 12.
            if (const std::optional<Decimal> number = Decimal::parse(cell); number && cell.trimmed() == cell)
                worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), number->toDouble(), format);
            else
                worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), cell.toUtf8().constData(), format);
        }
    }

    if (!part.Finish())
        return fail(part.error());
    return true;
}
