#pragma once

#include "core/text/Decimal.h"
#include "core/books/DueDates.h"
#include "core/lists/XlsxExport.h"
#include "register/CostItems.h"
#include "register/ObligationPeriods.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The monthly obligations of every live unit over the last thirteen months, one amount
// per common-cost item and month, and the rewrite of the obligation periods (tulajkktg,
// tulajkktg_tetel) of the whole condominium so that they follow those amounts.
namespace bulk {

inline constexpr int kMonths = 13;

inline const QString kTitle = QStringLiteral("Kktg tételek");
inline const QString kAllItems = QStringLiteral("Összesen");
inline const QString kSaved = QStringLiteral("A közös költség tételek leosztásra kerültek.");
inline const QString kCopied = QStringLiteral("Az információk a vágólapra kerültek!");
inline const QString kChanged = QStringLiteral(
    "Az albetétek vagy a közös költség tételek időközben megváltoztak, ezért a rögzítés elmaradt. "
    "Az adatok újra betöltődtek, kérem ellenőrizze őket!");

// The thirteen months: month k (1..13) is the month k - 13 months from today's, with its
// due date Mk; D0 is the day before the first day of month 1.
struct Calendar {
    QDate d0;
    std::array<QDateTime, kMonths> due;  // M1..M13 at index 0..12
    std::array<QDate, kMonths> firstDay; // first day of the month each due date is for

    QDateTime dueDate(int month) const { return due[month - 1]; }
    QDate firstDayOf(int month) const { return firstDay[month - 1]; }
    QDate lastDayOf(int month) const { return firstDayOf(month).addMonths(1).addDays(-1); }
    // The day whose period gives the amount of month 0 (D0) or of month k (Mk's day).
    QDate amountDay(int month) const { return month == 0 ? d0 : dueDate(month).date(); }
};

Calendar MakeCalendar(const DueDateRules &rules, const QDate &today);

// Amounts of one item: [0] on D0, [k] in month k.
using Amounts = std::array<Decimal, kMonths + 1>;

struct Unit {
    qint64 id = 0;
    QString name;
    QString owners; // current owners with a share, largest share first, joined by ","
    QString zip;
    QString city;
    QString address;
    QString note;
    QList<Amounts> amounts; // per item of the grid, in the grid's item order
};

class Grid {
public:
    Calendar calendar;
    QList<CostItem> items; // live items in table order
    QList<Unit> units;     // live units in identifier order

    // The amount of month k (0..13) of an item, or the sum over all items for item -1.
    Decimal amount(int unit, int item, int month) const;
    // Stores an amount of month 1..13 of an item.
    void setAmount(int unit, int item, int month, const Decimal &value);
    // Two months (0..13) are equal when every item has the same amount in both.
    bool monthsEqual(int unit, int a, int b) const;
    int rowOf(qint64 unitId) const;
};

// Reads the units, their owners on `today`, their notes and their amounts in the months
// of the calendar; the periods are read in one query and the months worked out in memory.
// A month's amount comes from the unit's period covering its day (the latest start wins);
// several rows of one item in a period add up.
Grid LoadGrid(const QSqlDatabase &estate, const Calendar &calendar, const QDate &today);

// The column caption of month k: the date text of its due date.
QString MonthCaption(const Calendar &calendar, int month);

// A typed cell: a whole number, blanks and " Ft" allowed; empty is 0. nullopt otherwise,
// and for amounts the obligation tables cannot keep.
std::optional<Decimal> TypedAmount(const QString &text);
// A pasted cell: " Ft" and blanks removed, read as a number with a decimal comma or point
// and rounded to whole forints, halves to the even neighbour; 0 when it is not a number.
Decimal PastedAmount(const QString &cell);
// Lines of a clipboard text split at TABs; the line break that ends the text starts no line.
QList<QStringList> ClipboardCells(const QString &text);
// Pastes the text into an item's months from (row, month) on: one line per row, one cell
// per month to the right; lines past the last row and cells past month 13 are dropped.
void Paste(Grid &grid, int item, int row, int month, const QString &text);

// The grid as text for the clipboard: the title, the captions of the visible columns, then
// one line per unit with its name, owners and the months of the item (-1: their sums) as
// plain numbers; every value is followed by a TAB, lines are joined by line breaks.
QString CopyText(const Grid &grid, int item);
// The same cells as a spreadsheet: sheet "Kktg tételek", Calibri 12, rows 1 and 2 of
// height 15, A2:V2 bold, columns A to P of width 15; names as texts, amounts as numbers.
XlsxGridSheet ExportSheet(const Grid &grid, int item);

// Rewrites every obligation period from D0 + 1 day on, in one transaction:
// - the periods of every unit (deleted units too) that start after D0 are deleted with
//   their items, and the periods running past D0 end on D0;
// - each unit of the grid then gets one period per run of equal months, from the first day
//   of its first month to the last day of its last month, the last run open; when month 1
//   equals D0's amounts, the period that ends on D0 is extended over that first run. A
//   period gets an item row for each item whose amount is not 0.
// Throws obligations::Refused with kChanged when the live units or items are no longer
// those of the grid, db::DbError when a statement fails; nothing is written then.
void SaveGrid(const QSqlDatabase &estate, const Grid &grid);

} // namespace bulk
