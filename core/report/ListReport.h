#pragma once

#include "core/lists/ListTable.h"
#include "core/report/ReportModel.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

struct CurrentEstateValues;

// What the print of a list shows besides its rows.
struct ListPrintHeading {
    QString title;            // the list's title, centred on top
    QStringList headerLines;  // period and filters, centred under the title
    QStringList estateLines;  // the condominium's name and address at the top left, or none
    QString dateText;         // the day of printing, top right
    QString programVersion;   // the footer shows "v:" and this
};

// The condominium's three header lines: name, postcode and city, street address.
QStringList EstateHeaderLines(const CurrentEstateValues &estate);

// The size the column titles and rows of a list print in, and the least it goes down to.
inline constexpr double kListFontPt = 8;
inline constexpr double kListMinFontPt = 6;

// Where the printed columns go. All figures in screen pixels (1/96 inch).
struct ListPrintLayout {
    bool landscape = false;
    double bandWidth = 0;    // width of the printed rows
    double scale = 0;        // band width / sum of the printed grid widths
    QList<int> columns;      // indexes of the printed columns, left to right
    QList<int> labelLeft;    // each printed column's label, from the band's left edge
    QList<int> labelWidth;
    QList<int> ruleX;        // each printed column's vertical rule
    int closingRuleX = 0;    // the rule after the last column: the table's right edge
    double fontPoints = kListFontPt; // the titles' and rows' size
    // Whether every column holds its widest character, digit group and short word, all of them
    // inside the band.
    bool fits = true;
};

// The page a list is printed on: the sheet held upright, and which way it is turned; without an
// orientation, the one its columns need.
struct ListPrintPage {
    QSizeF paperMm = report::Document().paperMm;
    std::optional<report::Orientation> orientation;
};

// Columns whose grid column is wider than 3 pixels are printed, scaled to the band's
// width; the page turns to landscape, unless it is given its orientation, when their grid
// widths plus 4 pixels each do not fit the upright page. gridWidths are the grid's column
// widths; empty means 6 × Width.
ListPrintLayout LayOutListColumns(const ListTable &table, const QList<int> &gridWidths = {},
                                  const ListPrintPage &page = {});

// The layout's columns given the band's room by what their texts need in their fonts, in this
// order: every character whole (a column is never narrower than its widest character); every digit
// group and short word whole (the parts of a word a line keeps whole longest, report::WordParts,
// that hold a digit or are no longer than a unit); every word of the cells whole as a wrapped text
// keeps it (report::TextWords: a number with its thousands separators and unit as one); every word
// of the column titles whole; every cell on one line. The columns reach the highest
// of these steps that all of them reach in the band, and the room over goes to the next step: to the
// columns that lack least first; where the cells' words are whole but not the titles', first so that
// the titles take as few lines as they can; where every word is whole, in proportion to the columns'
// widest cells on one line. Where every cell stands on one line, the room over is shared in
// proportion to the widths the columns were scaled to. Where the words do not all fit, the font goes
// down, in tenths of a point but not below kListMinFontPt, until they do. The columns fill the band:
// the rule after the last one is at its right edge, or past it where not every column holds its
// digit groups and short words (fits is false then).
ListPrintLayout FitListColumnsToWords(const ListTable &table, ListPrintLayout layout);

// The print of a list with its rows in their current order: title band, column titles
// and footer on every page, the row formats of RowFormat, the zero rule of ShowsNumber,
// and "NewPage" blocks kept on one page when the page can hold them. The columns are those of
// LayOutListColumns fitted by FitListColumnsToWords; titles and cells wrap in them and their band
// or row grows. A page whose orientation is not given turns to landscape where the upright one
// cannot hold every column's digit groups. The document lays itself out again, from the same rows,
// for another sheet and orientation where the list fits that page, its columns' digit groups and
// short words whole.
report::Document BuildListReport(const ListTable &table, const ListPrintHeading &heading,
                                 const QList<int> &gridWidths = {}, const ListPrintPage &page = {});

// Rows of the list print: the height of a printed row, and the rows a page is taken to
// hold when deciding where a "NewPage" block starts.
inline constexpr int kListRowHeight = 18;
int ListRowsPerPage(double pageHeightPixels, int titleBandHeight);
