#pragma once

#include <QString>

// How a sheet filled from a TAB-separated text is formatted.
struct TextSheetLayout {
    QString sheetName;
    QString fontName = QStringLiteral("Calibri");
    double fontSize = 12;     // every cell
    int fixedRows = 0;        // rows 1..fixedRows get rowHeight
    double rowHeight = 15;
    int emphasisRow = 0;      // this row (1-based; 0 none), columns A..emphasisLastColumn,
    int emphasisLastColumn = 22; // is bold and/or italic (22: column V)
    bool emphasisBold = true;
    bool emphasisItalic = false;
    int sizedColumns = 0;     // columns 1..sizedColumns get columnWidth
    double columnWidth = 15;
};

// A one-sheet workbook holding the text as a spreadsheet program holds it after pasting
// it at A1: one row per line, one cell per TAB-separated value; a value that is a plain
// decimal number ("1500", "-12.5") becomes a number, anything else a text. The file
// appears only when complete (written under a temporary name, then renamed).
bool WriteTextSheetXlsx(const QString &text, const TextSheetLayout &layout, const QString &fileName,
                        QString *error = nullptr);
