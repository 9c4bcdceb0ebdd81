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
    int closingRuleX = 0;    // the rule after the last column
    double fontPoints = kListFontPt; // the titles' and rows' size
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

// The layout fitted to the words of the list as a wrapped text keeps them whole (report::TextWords):
// the parts of its texts between blanks, a number with its thousands separators and unit as one, its
// column titles' words included. Where every word stands whole on one line in its column the
// layout is kept. Otherwise the columns narrower than their widest word take what they lack from the
// columns wider than theirs, each giving in proportion to what it has over; where that is not
// enough, the font goes down, in tenths of a point but not below kListMinFontPt, until it is. At
// that least size the columns that lack least are served first, and a word that its column cannot
// be given room for breaks inside it.
ListPrintLayout FitListColumnsToWords(const ListTable &table, ListPrintLayout layout);

// The print of a list with its rows in their current order: title band, column titles
// and footer on every page, the row formats of RowFormat, the zero rule of ShowsNumber,
// and "NewPage" blocks kept on one page when the page can hold them. The columns are those of
// LayOutListColumns fitted by FitListColumnsToWords; titles and cells wrap in them and their band
// or row grows. The document lays itself out again, from the same rows, for another sheet and
// orientation where the list fits that page.
report::Document BuildListReport(const ListTable &table, const ListPrintHeading &heading,
                                 const QList<int> &gridWidths = {}, const ListPrintPage &page = {});

// Rows of the list print: the height of a printed row, and the rows a page is taken to
// hold when deciding where a "NewPage" block starts.
inline constexpr int kListRowHeight = 18;
int ListRowsPerPage(double pageHeightPixels, int titleBandHeight);
