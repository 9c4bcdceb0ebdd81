#pragma once

#include "core/ListTable.h"

#include <QString>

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
