/*
 * Checks the bulk editor of monthly obligations. MakeCalendar maps month numbers to due dates,
 * where month 0 is the day D0 and months 1 to kMonths run up to today's month. LoadGrid fills the
 * grid of units by items by months from the stored periods. SaveGrid rewrites those periods to
 * match the grid. TypedAmount, PastedAmount and Paste turn cell text into whole amounts. CopyText
 * and ExportSheet write the grid back out. Books seeds the periods that most tests share.
 */
#include "core/lists/XlsxExport.h"
#include "register/BulkMaintenance.h"
#include "tests/register/ObligationFixture.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/XlsxReadBack.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace bulk;
using namespace obligation_fixture;

namespace {

// Fixes the calendar to January 2026, so month 13 is the current month.
const QDate kToday(2026, 1, 15); // the scratch condominium's clock

// Units A (two items, one period across the whole year), B (a change in June), C (no
// periods) and a deleted unit D; due day 10, so month 1 is January 2025 and D0 is
// 31 December 2024.
struct Books {
    ScratchEstate estate;
    // Members initialise in declaration order, so estate exists before the units are added to it.
    qint64 a = AddUnit(estate, "A/1");
    qint64 b = AddUnit(estate, "A/2");
    qint64 c = AddUnit(estate, "A/3");
    qint64 d = AddUnit(estate, "A/4", true);

    Books()
    {
        // An invalid end date leaves the period open. Each pair gives an item id and its amount.
        AddPeriod(estate, a, QDate(2024, 1, 1), QDate(), {{1, "10000"}, {2, "2000"}});
        AddPeriod(estate, b, QDate(2024, 6, 1), QDate(2025, 5, 31), {{1, "8000"}});
        AddPeriod(estate, b, QDate(2025, 6, 1), QDate(), {{1, "9000"}});
        AddPeriod(estate, d, QDate(2024, 1, 1), QDate(), {{1, "5000"}});
    }

    // Default rules put the due day on the 10th.
    Grid load() const { return LoadGrid(estate.db(), MakeCalendar(DueDateRules(), kToday), kToday); }
};

// Collects months 0 to kMonths inclusive, which is 14 values. Item -1 gives the unit's total over
// all items, as A's 10000 + 2000 = 12000 below shows.
QStringList Months(const Grid &grid, int unit, int item)
{
    QStringList amounts;
    for (int month = 0; month <= kMonths; ++month)
        amounts << grid.amount(unit, item, month).toString();
    return amounts;
}

QStringList Repeat(const char *amount, int times)
{
    QStringList list;
    for (int i = 0; i < times; ++i)
        list << amount;
    return list;
}

} // namespace

TEST(BulkMaintenance, CalendarKeepsEachDueDatesOwnMonth)
{
    const Calendar plain = MakeCalendar(DueDateRules(), kToday);
    // D0 is the day before month 1 begins.
    EXPECT_EQ(plain.d0, QDate(2024, 12, 31));
    EXPECT_EQ(plain.dueDate(1), QDateTime(QDate(2025, 1, 10), QTime(0, 0)));
    EXPECT_EQ(plain.dueDate(13), QDateTime(QDate(2026, 1, 10), QTime(0, 0)));
    // A month's caption is its due date in dotted form.
    EXPECT_EQ(MonthCaption(plain, 2), "2025.02.10.");

    // Due at the end of the month on workdays: 31 May 2025 is a Saturday, so May's charge
    // falls due on 2 June, and May stays the month its periods begin and end in.
    DueDateRules endOfMonth;
    endOfMonth.commonExpenseDay = 31;
    endOfMonth.fitToWorkdays = true;
    const Calendar fitted = MakeCalendar(endOfMonth, kToday);
    // A fitted due date falls at the end of its day, while the plain one falls at midnight.
    EXPECT_EQ(fitted.dueDate(5), QDateTime(QDate(2025, 6, 2), QTime(23, 59, 59, 999)));
    EXPECT_EQ(fitted.firstDayOf(5), QDate(2025, 5, 1));
    EXPECT_EQ(fitted.lastDayOf(5), QDate(2025, 5, 31));
    EXPECT_EQ(fitted.firstDayOf(6), QDate(2025, 6, 1));
}

TEST(BulkMaintenance, LoadsEachMonthFromThePeriodCoveringIt)
{
    Books books;
    // Owners with a share, valid today, largest share first; ended, deleted and zero links do not count.
    books.estate.seedPartners({{10, "Kiss Anna"}, {11, "Nagy Béla"}, {12, "Régi Tulaj"}, {13, "Törölt Tulaj"},
                               {14, "Nulla Tulaj"}});
    // All five links point at unit A. Nagy Béla's link ends today and still counts. Régi Tulaj's
    // ended yesterday, Törölt Tulaj's is deleted and Nulla Tulaj holds 0, so none of those three
    // count.
    books.estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, partner_albetet_tulajhanyad, "
                      "partner_albetet_torolve, partner_albetet_ervkezd, partner_albetet_ervvege) VALUES "
                      "(10, ?, 50, NULL, '2020-01-01', NULL), (11, ?, 75, NULL, NULL, '2026-01-15'), "
                      "(12, ?, 90, NULL, NULL, '2026-01-14'), (13, ?, 90, '2025-01-01', NULL, NULL), (14, ?, 0, NULL, NULL, NULL)",
                      {books.a, books.a, books.a, books.a, books.a});
    // A second row of one item in a period adds up.
    books.estate.exec("INSERT INTO tulajkktg_tetel (tulajkktg_id, tulajkktg_tetel_tetel_id, osszeg) "
                      "SELECT id, 2, 0.50 FROM tulajkktg WHERE tulajkktg_albetet_id = ? AND dattol = '2025-06-01'",
                      {books.b});

    const Grid grid = books.load();
    // The deleted unit D is not loaded.
    ASSERT_EQ(grid.units.size(), 3);
    EXPECT_EQ(grid.units[0].name, "A/1");
    // The names are joined by a bare comma, with the 75 % owner first.
    EXPECT_EQ(grid.units[0].owners, "Nagy Béla,Kiss Anna");
    EXPECT_EQ(grid.units[1].owners, "");
    EXPECT_EQ(Months(grid, 0, 0), Repeat("10000", 14));
    EXPECT_EQ(Months(grid, 0, -1), Repeat("12000", 14));
    // Months 0 to 5 (D0 to May 2025) come from B's first period, and months 6 to 13 from the
    // second.
    EXPECT_EQ(Months(grid, 1, 0), Repeat("8000", 6) + Repeat("9000", 8));
    // Before June, B has no item 2 and shows 0.
    EXPECT_EQ(Months(grid, 1, 1), Repeat("0", 6) + Repeat("0.5", 8));
    EXPECT_EQ(Months(grid, 2, -1), Repeat("0", 14));
}

TEST(BulkMaintenance, SaveRewritesThePeriodsToFollowTheGrid)
{
    Books books;
    const Grid loaded = books.load();
    // Each period reads as "start-end item:amount", with "open" for a missing end.
    const QStringList bAsLoaded{"2024-06-01-2025-05-31 1:8000", "2025-06-01-open 1:9000"};
    const struct {
        const char *change;
        std::function<void(Grid &)> edit;
        QStringList a;
        QStringList c;
    } cases[] = {
        {"nothing: the period across D0 is reopened", [](Grid &) {}, {"2024-01-01-open 1:10000 2:2000"}, {}},
        {"the last month",
         [](Grid &g) { g.setAmount(0, 0, 13, D("11000")); },
         {"2024-01-01-2025-12-31 1:10000 2:2000", "2026-01-01-open 1:11000 2:2000"},
         {}},
        {"the other item in one month",
         [](Grid &g) { g.setAmount(0, 1, 7, D("2500")); },
         {"2024-01-01-2025-06-30 1:10000 2:2000", "2025-07-01-2025-07-31 1:10000 2:2500", "2025-08-01-open 1:10000 2:2000"},
         {}},
        {"every month",
         [](Grid &g) {
             for (int month = 1; month <= kMonths; ++month)
                 g.setAmount(0, 0, month, D("10500"));
         },
         {"2024-01-01-2024-12-31 1:10000 2:2000", "2025-01-01-open 1:10500 2:2000"},
         {}},
        {"a unit without periods",
         [](Grid &g) {
             g.setAmount(2, 0, 3, D("4000"));
             g.setAmount(2, 0, 4, D("4000"));
         },
         {"2024-01-01-open 1:10000 2:2000"},
         {"2025-03-01-2025-04-30 1:4000", "2025-05-01-open"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        // Each case edits a fresh copy of the grid as loaded, but the database keeps the previous
        // case's save. Each expected result must therefore follow from the grid alone.
        Grid grid = loaded;
        c.edit(grid);
        SaveGrid(books.estate.db(), grid);
        EXPECT_EQ(Periods(books.estate, books.a), c.a);
        // Unit B is never edited, so its periods must come back exactly as loaded.
        EXPECT_EQ(Periods(books.estate, books.b), bAsLoaded);
        EXPECT_EQ(Periods(books.estate, books.c), c.c);
        // A deleted unit's obligations end at D0.
        EXPECT_EQ(Periods(books.estate, books.d), QStringList({"2024-01-01-2024-12-31 1:5000"}));
    }
}

TEST(BulkMaintenance, AFailedOrOutdatedSaveLeavesNothingBehind)
{
    Books books;
    Grid grid = books.load();
    const QStringList before = AllObligationRows(books.estate);

    // EXPECT_THROW below relies on the fixture making the write of a 777 item row fail.
    FailItemRowsOf(books.estate, "777");
    grid.setAmount(2, 1, 13, D("777"));
    EXPECT_THROW(SaveGrid(books.estate.db(), grid), db::DbError);
    // The failed save leaves every obligation row as it was, with no partial rewrite.
    EXPECT_EQ(AllObligationRows(books.estate), before);

    // A unit added since loading would lose its periods: the save is refused.
    grid.setAmount(2, 1, 13, D("0"));
    AddUnit(books.estate, "A/5");
    try {
        SaveGrid(books.estate.db(), grid);
        ADD_FAILURE() << "saved over a changed unit list";
    } catch (const obligations::Refused &refused) {
        EXPECT_EQ(refused.message(), kChanged);
    }
    EXPECT_EQ(AllObligationRows(books.estate), before);
}

TEST(BulkMaintenance, TypedAndPastedCells)
{
    // Typed cells take spaces and a trailing "Ft" and allow a minus sign. Decimals, letters and
    // the eleven-digit amount are all refused, while an empty cell means 0.
    const struct {
        const char *typed;
        std::optional<Decimal> amount;
    } typed[] = {
        {"", D("0")}, {"1 500 Ft", D("1500")}, {"-300", D("-300")}, {"12,5", std::nullopt}, {"abc", std::nullopt},
        {"10000000000", std::nullopt},
    };
    for (const auto &c : typed)
        EXPECT_EQ(TypedAmount(QString::fromUtf8(c.typed)), c.amount) << c.typed;

    // Pasted cells never fail: unreadable text gives 0, and fractions round half to even. So 2,5
    // gives 2, 3.5 gives 4, -2,5 gives -2 and 0,5 gives 0.
    const struct {
        const char *pasted;
        const char *amount;
    } pasted[] = {
        {"12 500 Ft", "12500"}, {"1\u00a0234\u00a0567,49", "1234567"}, {"2,5", "2"}, {"3.5", "4"}, {"-2,5", "-2"},
        {"0,5", "0"}, {"abc", "0"}, {"", "0"}, {"1e5", "0"},
    };
    for (const auto &c : pasted)
        EXPECT_EQ(PastedAmount(QString::fromUtf8(c.pasted)), D(c.amount)) << c.pasted;

    // A column copied from a spreadsheet fills consecutive rows from the current cell; cells
    // past month 13 and lines past the last unit are dropped.
    Grid grid;
    grid.calendar = MakeCalendar(DueDateRules(), kToday);
    grid.items = {{1, "Közös költség"}, {2, "Felújítási alap"}};
    // Three units, each with an empty amount list for each of the two items.
    for (int i = 0; i < 3; ++i)
        grid.units.append({i + 1, QString("A/%1").arg(i + 1), {}, {}, {}, {}, {}, {Amounts(), Amounts()}});
    // Seeds a 5 so that the paste below visibly overwrites it with the 0 from "abc".
    grid.setAmount(2, 1, 12, D("5"));
    // The paste starts at unit 1, item 1, month 12. "99" falls past month 13 and "7" falls past
    // the last unit, so both are dropped.
    Paste(grid, 1, 1, 12, "12 500 Ft\t13 000 Ft\t99\r\nabc\t2,5\r\n7\r\n");
    EXPECT_EQ(grid.amount(1, 1, 12), D("12500"));
    EXPECT_EQ(grid.amount(1, 1, 13), D("13000"));
    EXPECT_EQ(grid.amount(2, 1, 12), D("0"));
    EXPECT_EQ(grid.amount(2, 1, 13), D("2"));
    // The unit above the start cell and the other item stay untouched.
    EXPECT_EQ(grid.amount(0, 1, 12), D("0"));
    EXPECT_EQ(Months(grid, 1, 0), Repeat("0", 14));
}

TEST(BulkMaintenance, CopiedAndExportedGrid)
{
    Books books;
    const Grid grid = books.load();
    const QString captions = "Albetét\tTulajdonos\t2025.01.10.\t2025.02.10.\t2025.03.10.\t2025.04.10.\t2025.05.10.\t2025.06.10.\t"
                             "2025.07.10.\t2025.08.10.\t2025.09.10.\t2025.10.10.\t2025.11.10.\t2025.12.10.\t2026.01.10.\t";
    // Copying item -1 gives a title line, a caption line and one line per unit, with no trailing
    // empty line. Each row and the caption line end in a tab.
    const QStringList lines = CopyText(grid, -1).split("\r\n");
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "Kktg tételek");
    EXPECT_EQ(lines[1], captions);
    EXPECT_EQ(lines[2], "A/1\t\t" + Repeat("12000", 13).join('\t') + "\t");
    // Only months 1 to 13 are copied, so B shows five months of 8000 (January to May) before its
    // 9000s.
    EXPECT_EQ(lines[3], "A/2\t\t" + (Repeat("8000", 5) + Repeat("9000", 8)).join('\t') + "\t");

    QTemporaryDir dir;
    const QString file = dir.filePath("kktg.xlsx");
    QString error;
    // Exports item 0 only. Row 1 holds the title, row 2 the captions and row 3 onward one unit
    // each.
    ASSERT_TRUE(WriteGridXlsx(ExportSheet(grid, 0), file, &error)) << error.toStdString();
    const XlsxReadBack sheet(file);
    EXPECT_EQ(sheet.sheetName, "Kktg tételek");
    EXPECT_EQ(sheet.text("A1"), "Kktg tételek");
    EXPECT_EQ(sheet.text("A2"), "Albetét");
    EXPECT_EQ(sheet.text("C2"), "2025.01.10.");
    EXPECT_EQ(sheet.text("O2"), "2026.01.10.");
    // Row 4 is the second unit, A/2. Columns C to O hold months 1 to 13, so G is May and H is
    // June.
    EXPECT_EQ(sheet.text("A4"), "A/2");
    EXPECT_EQ(sheet.cells.value("G4").type, "");
    EXPECT_EQ(sheet.text("G4"), "8000");
    EXPECT_EQ(sheet.text("H4"), "9000");
    EXPECT_EQ(sheet.text("O5"), "0");
    // The title row is absent from this loop. Among the checked cells, only the caption row is
    // bold.
    for (const char *ref : {"A2", "V2", "A3"}) {
        EXPECT_EQ(sheet.font(ref).name, "Calibri") << ref;
        EXPECT_EQ(sheet.font(ref).size, 12) << ref;
        EXPECT_EQ(sheet.font(ref).bold, ref[1] == '2') << ref; // the caption row is bold
    }
    // Columns 1 and 16 get widths starting with 15, and column 17 does not.
    EXPECT_TRUE(sheet.widths.value(1).startsWith("15"));
    EXPECT_TRUE(sheet.widths.value(16).startsWith("15"));
    EXPECT_FALSE(sheet.widths.value(17).startsWith("15"));
}
