#pragma once

#include "core/lists/ListTable.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

// The spreadsheet of a list: one sheet named sheetName in Calibri 10; the heading
// (headerText, lines split by line feeds) bold 11 in the merged cells A1:E3; the column
// titles in row 4 and one row per list row from row 5 in the list's current order.
// Text columns are text ("@"); number columns with decimals have the "Comma" style,
// without decimals "# ##0;-# ##0;0"; "clRed" number columns are red; zeros follow
// ShowsNumber; "fsBold" rows are bold; columns fitted to their contents; printed landscape
// with gridlines on one page, centred. Every column is written, printed or not.
// The file appears only when complete (written under a temporary name, then renamed).
bool WriteListXlsx(const ListTable &table, const QString &sheetName, const QString &headerText,
                   const QString &fileName, QString *error = nullptr);

// Number formats of the sheet's columns.
inline constexpr int kXlsxTextFormatIndex = 49; // the built-in format "@"
inline constexpr const char *kXlsxWholeNumberFormat = "# ##0;-# ##0;0";
inline constexpr int kXlsxCommaFormatIndex = 43; // the built-in format of the "Comma" style

// A sheet filled cell by cell, as a spreadsheet program fills it from pasted rows: a text
// cell for a QString, a number cell for a Decimal, nothing for a null value. Every cell of
// the sheet is in fontName at fontSize; the listed rows get their heights, the listed
// columns their widths, and the cells inside boldRanges are bold.
struct XlsxCellRange {
    int firstRow = 0; // 0-based, inclusive
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;

    bool contains(int row, int column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
};

struct XlsxGridSheet {
    QString sheetName;
    QString fontName = QStringLiteral("Calibri");
    double fontSize = 11;
    QList<QList<QVariant>> rows;
    QMap<int, double> rowHeights;   // 0-based row -> height in points; 15 is the sheet's default row
    QMap<int, double> columnWidths; // 0-based column -> width in characters
    QList<XlsxCellRange> boldRanges;
};

// Writes the sheet as the only one of a workbook; the file appears only when complete.
bool WriteGridXlsx(const XlsxGridSheet &sheet, const QString &fileName, QString *error = nullptr);
