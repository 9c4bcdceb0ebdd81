/*
 * Tests the list table's number formatting, the windows' number texts, the rule for when a zero
 * prints, ListTable's field storage and title-click sorting, and the GridShading row colours. Text
 * and Number build TsGridColProp column definitions. A list is defined by SetupBrowse,
 * DefineDataSet or DefineDataSetNoProp and filled by Append followed by SetValue, by field name or
 * by index. Column reads one column back in the table's current row order, which is how the
 * sorting test sees the order.
 */
#include "core/text/Decimal.h"
#include "core/lists/GridShading.h"
#include "core/lists/ListTable.h"
#include "core/text/NumberText.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Builds a "C" column whose caption is its field name.
TsGridColProp Text(const QString &name, int width, bool sortable = false)
{
    TsGridColProp col;
    col.FieldName = name;
    col.Kind = "C";
    col.Caption = name;
    col.Width = width;
    col.Sortable = sortable;
    return col;
}

// Built on Text, so it shares the caption and sort flag, then switched to kind "N" with its
// decimal count.
TsGridColProp Number(const QString &name, int width, int decimals, bool sortable = false)
{
    TsGridColProp col = Text(name, width, sortable);
    col.Kind = "N";
    col.Decimals = decimals;
    return col;
}

// Reads through text() row by row in the table's current order, so a sort shows in the result.
QStringList Column(const ListTable &table, int column)
{
    QStringList values;
    for (int row = 0; row < table.rowCount(); ++row)
        values << table.text(row, column);
    return values;
}

} // namespace

// The width counts significant digits. 12345.678 at width 5 rounds to 12346 and then prints two
// zero decimals as 12 346,00, while 123456.78 has six integer digits, more than 5, and turns to
// 1,2346E5. Rounding goes half away from zero, so 0.125 gives 0,13 and -1234.5 gives -1 235.
// Groups of three are parted by a space, and the decimal mark is a comma.
TEST(ListTable, NumberFormatOfThePrint)
{
    struct Case {
        const char *value;
        int width;
        int decimals;
        const char *text;
    } cases[] = {
        {"1234567.891", 12, 2, "1 234 567,89"},
        {"1234567.891", 12, 0, "1 234 568"},
        {"-1234.5", 12, 0, "-1 235"},      // half away from zero
        {"0", 12, 2, "0,00"},
        {"-0.4", 12, 0, "0"},              // no sign on a rounded zero
        {"0.125", 12, 2, "0,13"},
        {"999", 12, 0, "999"},
        {"12345.678", 5, 2, "12 346,00"},  // at most 5 significant digits
        {"9999.96", 5, 2, "10 000,00"},
        {"123456.78", 5, 2, "1,2346E5"},   // more integer digits than the width
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatListNumber(D(c.value), c.width, c.decimals), c.text) << c.value << " " << c.width << " " << c.decimals;
}

// The windows' own number texts are the print's format with their own decimals.
TEST(ListTable, NumberTextsOfTheWindows)
{
    using Text = QString (*)(const Decimal &);
    struct Case {
        const char *name;
        Text text;
        const char *value;
        const char *expected;
    } cases[] = {
        {"whole amount", &WholeAmountText, "0", "0"},
        {"whole amount", &WholeAmountText, "-0.4", "0"},
        {"whole amount", &WholeAmountText, "999.5", "1 000"},
        {"whole amount", &WholeAmountText, "-1234567", "-1 234 567"},
        {"forints", &ForintText, "25000", "25 000 Ft"},
        {"forints", &ForintText, "-1234.5", "-1 234,50 Ft"},
        {"share", &ShareText, "13.35", "13,35"},
        {"share", &ShareText, "1234.5", "1 234,50"},
        {"exact", &ExactNumberText, "1234.5", "1 234,5"},
        {"exact", &ExactNumberText, "83.325", "83,325"},
        {"exact", &ExactNumberText, "-1000000", "-1 000 000"},
        {"exact", &ExactNumberText, "0", "0"},
    };
    // Each case calls its function through the pointer. WholeAmountText rounds to no decimals
    // (999.5 gives 1 000), ForintText and ShareText always show two decimals, and ExactNumberText
    // shows only the decimals the value has.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        EXPECT_EQ(c.text(D(c.value)), c.expected);
    }
}

TEST(ListTable, ZeroIsShownByTheRowKind)
{
    struct Case {
        const char *value;
        bool showZero;
        bool showZeroInSum;
        const char *prop;
        bool shown;
    } cases[] = {
        {"5", false, false, "", true},
        {"-0.1", false, false, "SumLine", true},
        {"0", true, false, "", true},
        {"0", false, true, "", false},
        {"0", false, false, "fsBold", false},
        {"0", true, false, "fsBold,SumLine,TopLine", false},
        {"0", false, true, "fsBold,SumLine", true},
        {"0.00", true, true, "SumLine", true},
    };
    // A non-zero value is always shown, even -0.1 in a zero-decimal column. A zero, 0.00 included,
    // follows ShowZeroInSum in a row whose prop has SumLine and ShowZero in any other row,
    // including fsBold alone. So ShowZero with SumLine hides it, and ShowZeroInSum in a plain row
    // hides it.
    for (const Case &c : cases) {
        TsGridColProp col = Number("x", 12, 0);
        col.ShowZero = c.showZero;
        col.ShowZeroInSum = c.showZeroInSum;
        EXPECT_EQ(ShowsNumber(col, D(c.value), c.prop), c.shown)
            << c.value << " " << c.showZero << c.showZeroInSum << " " << c.prop;
    }
}

TEST(ListTable, FieldsKeepWhatTheirDefinitionHolds)
{
    // Two text columns, one of width 0, and two number columns with 0 and 2 decimals.
    const QList<TsGridColProp> columns = {Text("nev", 5), Text("ures", 0), Number("osszeg", 12, 0), Number("ar", 10, 2)};

    ListTable browse;
    browse.SetupBrowse(columns);
    // The PROP field comes after the four defined columns.
    EXPECT_EQ(browse.PropFieldIndex(), 4);
    EXPECT_EQ(browse.fieldSize(0), 5);
    // A zero-width text column gets size 1 in a browse list; DefineDataSet below keeps it at 0.
    EXPECT_EQ(browse.fieldSize(1), 1);
    // Number columns keep the exact amount; the screen, the print and the spreadsheet round it once.
    EXPECT_EQ(browse.fieldSize(2), ListTable::ExactNumber);
    EXPECT_EQ(browse.fieldSize(3), ListTable::ExactNumber);
    const int row = browse.Append();
    // Field names are matched regardless of case.
    browse.SetValue(row, "NEV", "Kovács János");
    browse.SetValue(row, "ures", "xyz");
    browse.SetValue(row, "osszeg", "1234.56");
    browse.SetValue(row, 3, qint64(-7));
    browse.SetValue(row, "PROP", "fsBold");
    browse.SetValue(row, "ID", "1234567");
    // Text values are cut to the field size: five characters here, one in the zero-width column.
    EXPECT_EQ(browse.text(row, 0), "Kovác");
    EXPECT_EQ(browse.text(row, 1), "x");
    EXPECT_EQ(browse.number(row, 2), D("1234.56"));
    // The integer stored in the two-decimal column reads back as text with two decimals.
    EXPECT_EQ(browse.text(row, 3), "-7.00");
    browse.SetValue(row, "osszeg", "1234.45");
    EXPECT_EQ(browse.number(row, 2), D("1234.45")); // not 1234.5, which would show as 1 235
    EXPECT_EQ(browse.text(row, 2), "1234.45");
    EXPECT_EQ(browse.Prop(row), "fsBold");
    // The ID value is kept to its first five characters.
    EXPECT_EQ(browse.Id(row), "12345");
    browse.SetValue(row, "osszeg", QVariant());
    // An empty QVariant leaves the number empty, not zero.
    EXPECT_FALSE(browse.number(row, 2));
    // A double, a malformed text and an unknown field name each throw std::invalid_argument.
    EXPECT_THROW(browse.SetValue(row, "osszeg", 2.5), std::invalid_argument); // no binary fractions
    EXPECT_THROW(browse.SetValue(row, "osszeg", "12a"), std::invalid_argument);
    EXPECT_THROW(browse.SetValue(row, "nincs", "1"), std::invalid_argument);

    ListTable own;
    own.DefineDataSet(columns);
    EXPECT_EQ(own.PropFieldIndex(), 4);
    EXPECT_EQ(own.fieldSize(1), 0);
    own.SetValue(own.Append(), "osszeg", "1234.56");
    // Unlike the browse list, a DefineDataSet number field holds the value rounded to the column's
    // decimals: 1234.56 at 0 decimals is 1235.
    EXPECT_EQ(own.number(0, 2), D("1235"));

    ListTable noProp;
    noProp.DefineDataSetNoProp(columns);
    EXPECT_EQ(noProp.PropFieldIndex(), 3);
    // Without a PROP field, setting PROP throws like any unknown name.
    EXPECT_THROW(noProp.SetValue(noProp.Append(), "PROP", "fsBold"), std::invalid_argument);

    browse.SetupBrowse(columns); // a new list starts empty
    EXPECT_EQ(browse.rowCount(), 0);
}

TEST(ListTable, TitleClicksCycleTheSortOrder)
{
    TsGridColProp odd = Text("jel", 3, true);
    odd.SortDir = "X";
    ListTable table;
    table.SetupBrowse({Text("nev", 10, true), Number("osszeg", 12, 0, true), Text("megj", 10), odd});
    // Á has no amount, and b and c share 10, so both empty-first ordering and tie order show.
    const QList<std::pair<const char *, const char *>> rows = {{"b", "10"}, {"Á", nullptr}, {"a", "-5"}, {"c", "10"}};
    for (const auto &[name, amount] : rows) {
        const int row = table.Append();
        table.SetValue(row, "nev", name);
        table.SetValue(row, "osszeg", amount ? QVariant(amount) : QVariant());
    }
    // Collects each column's SortDir to show which column holds the direction.
    auto dirs = [&] {
        QStringList result;
        for (const TsGridColProp &col : table.columns())
            result << col.SortDir;
        return result;
    };

    // A direction other than "ASC", "DESC" or "" keeps the order but makes the title bold.
    EXPECT_EQ(table.boldTitleColumn(), -1);
    // Column 3 is sortable but holds "X", so clicking it sorts nothing yet makes it the bold
    // title.
    table.TitleClick(3);
    EXPECT_EQ(Column(table, 0), QStringList({"b", "Á", "a", "c"}));
    EXPECT_EQ(dirs(), QStringList({"", "", "", "X"}));
    EXPECT_EQ(table.boldTitleColumn(), 3);

    table.TitleClick(0);
    // Á sorts between a and b, not after c.
    EXPECT_EQ(Column(table, 0), QStringList({"a", "Á", "b", "c"})); // Hungarian alphabetical order
    EXPECT_EQ(dirs(), QStringList({"ASC", "", "", ""}));
    EXPECT_EQ(table.boldTitleColumn(), 0);
    // Repeated clicks on the same column alternate between ASC and DESC.
    table.TitleClick(0);
    EXPECT_EQ(Column(table, 0), QStringList({"c", "b", "Á", "a"}));
    EXPECT_EQ(dirs(), QStringList({"DESC", "", "", ""}));
    table.TitleClick(0);
    EXPECT_EQ(Column(table, 0), QStringList({"a", "Á", "b", "c"}));
    EXPECT_EQ(dirs(), QStringList({"ASC", "", "", ""}));

    // Another column starts ascending; empty numbers first, equal ones in appended order.
    table.TitleClick(1);
    // Á's empty amount sorts first, then -5, then the two 10s with b before c.
    EXPECT_EQ(Column(table, 0), QStringList({"Á", "a", "b", "c"}));
    EXPECT_EQ(dirs(), QStringList({"", "ASC", "", ""}));
    EXPECT_EQ(table.boldTitleColumn(), 1);
    table.TitleClick(1);
    // Descending puts the 10s first, still b before c, and the empty amount last.
    EXPECT_EQ(Column(table, 0), QStringList({"b", "c", "a", "Á"}));

    // A column that cannot be sorted clears the others' direction and changes nothing else.
    table.TitleClick(2);
    EXPECT_EQ(Column(table, 0), QStringList({"b", "c", "a", "Á"}));
    EXPECT_EQ(dirs(), QStringList({"", "", "", ""}));
    // The bold title stays on column 1 even though every direction is cleared.
    EXPECT_EQ(table.boldTitleColumn(), 1);
    // ... so the next click on the sorted column sorts ascending again.
    table.TitleClick(1);
    EXPECT_EQ(Column(table, 0), QStringList({"Á", "a", "b", "c"}));
}

TEST(GridShading, EvenRecordsDarkenByColumn)
{
    using namespace GridShading;
    // kSelectedColor holds red 172, green 208 and blue 62, and ColorValue packs those three back
    // into the same value.
    EXPECT_EQ(Red(kSelectedColor), 172);
    EXPECT_EQ(Green(kSelectedColor), 208);
    EXPECT_EQ(Blue(kSelectedColor), 62);
    EXPECT_EQ(ColorValue(172, 208, 62), kSelectedColor);

    // IsShadedRow takes a zero-based row index, so odd indices, which are records 2, 4 and so on,
    // are shaded.
    EXPECT_FALSE(IsShadedRow(0)); // record 1
    EXPECT_TRUE(IsShadedRow(1));  // record 2
    EXPECT_FALSE(IsShadedRow(2));

    // Each channel darkens by 5 plus column times step. White at column 0 drops to 250 (0xFA); at
    // column 1 with kListStep it drops to 247 (0xF7).
    EXPECT_EQ(ShadedColor(0xFFFFFF, 0, kListStep), 0xFAFAFA);
    EXPECT_EQ(ShadedColor(0xFFFFFF, 1, kListStep), 0xF7F7F7);
    EXPECT_EQ(ShadedColor(0xFFFFFF, 2, kListStep), 0xFFFFFF - 328965 - 2 * 197379);
    // With step 2 at column 4, the drop is 5 + 4 × 2 = 13, so 255 becomes 242 (0xF2).
    EXPECT_EQ(ShadedColor(0xFFFFFF, 4, 2), 0xF2F2F2);
    // The same drop applies to every channel of a coloured value: 8 each at column 1, so 200, 100,
    // 50 become 192, 92, 42.
    EXPECT_EQ(ShadedColor(ColorValue(200, 100, 50), 1, kListStep), ColorValue(192, 92, 42));
}
