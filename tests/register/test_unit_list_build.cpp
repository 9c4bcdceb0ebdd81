/*
 * Tests for BuildUnitList on an in-memory UnitListSource, with no database. It checks which fields
 * are made from the ratios and cost items, and how each row's texts and numbers follow from the
 * owners, proxies, ratio values and amounts read. Source gives two units, one ratio and two items.
 * Each case edits a fresh copy before building.
 */
#include "register/UnitList.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Units 1 and 2, the ratio "Alapterület" (3, m2) and the cost items 1 and 3.
UnitListSource Source()
{
    UnitListSource source;
    source.ratios = {{3, QStringLiteral("Alapterület"), QStringLiteral("m2")}};
    source.items = {{1, QStringLiteral("Közös"), {}}, {3, QStringLiteral("Fűtés"), {}}};
    // Unit 2 has every address field empty, so its cells in those columns are empty strings.
    source.units = {{1, {"A1", "6720", "Szeged", "Fő u. 1", "", "123"}}, {2, {"A2", "", "", "", "", ""}}};
    return source;
}

QStringList Column(const UnitList &list, const char *field)
{
    QStringList texts;
    for (int r = 0; r < list.rows.size(); ++r)
        texts << list.text(r, QString::fromLatin1(field));
    return texts;
}

} // namespace

TEST(UnitListBuild, FieldsFollowRatiosAndItems)
{
    const UnitList list = BuildUnitList(Source());
    QStringList names, captions;
    for (const UnitListField &field : list.fields) {
        names << field.name;
        captions << field.caption;
    }
    // Past kUnitFixedFields come the ratio column, one column per item in the order given, and the
    // sum.
    EXPECT_EQ(names.mid(kUnitFixedFields), QStringList({"albetet_leoszt_3", "kktg_tetel_1", "kktg_tetel_3", "kktg_tetel_sum"}));
    EXPECT_EQ(captions.mid(kUnitFixedFields), QStringList({"Alapterület", "Közös", "Fűtés", "Közös költség"}));
    EXPECT_EQ(Column(list, "albetet_id"), QStringList({"1", "2"}));
    // albetet_id shows the unit id as text, and the sixth value of a unit's texts appears as
    // albetet_hrsz.
    EXPECT_EQ(Column(list, "albetet_hrsz"), QStringList({"123", ""}));
}

TEST(UnitListBuild, RowsFromWhatWasRead)
{
    using Edit = std::function<void(UnitListSource &)>;
    const struct {
        const char *name;
        Edit edit;
        const char *field;
        QStringList texts;
    } cases[] = {
        {"owners with a share, in the order read",
         [](UnitListSource &s) { s.owners = {{1, "Nagy Béla", 4, D("60")}, {1, "Kovács Anna", 12, D("40")}, {2, "Tóth Dénes", 11, D("0")}}; },
         "tulajok", {"Nagy Béla,Kovács Anna", ""}},
        {"the first owner gives the payment mode, a share of 0 too",
         [](UnitListSource &s) { s.owners = {{1, "Nagy Béla", 4, D("60")}, {1, "Kovács Anna", 12, D("40")}, {2, "Tóth Dénes", 13, D("0")}}; },
         "befiz", {"Utalás", "KP"}},
        {"no owner or no default title: unknown payment mode",
         [](UnitListSource &s) { s.owners = {{1, "Nagy Béla", std::nullopt, D("100")}}; }, "befiz", {"?", "?"}},
        {"one row per proxy",
         [](UnitListSource &s) { s.proxies = {{1, "Kiss Éva"}, {1, "Szabó Cecília"}}; }, "meghatalmazott",
         {"Kiss Éva", "Szabó Cecília", ""}},
        {"the first value read of a ratio",
         [](UnitListSource &s) { s.ratioValues = {{1, 3, D("52.5")}, {1, 3, D("99")}, {2, 4, D("7")}}; }, "albetet_leoszt_3",
         {"52,5 m2", ""}},
        {"a value with thousands separators and its own decimals",
         [](UnitListSource &s) { s.ratioValues = {{1, 3, D("1234.5")}, {2, 3, D("1000000")}}; }, "albetet_leoszt_3",
         {"1 234,5 m2", "1 000 000 m2"}},
        {"the first amount read of an item",
         [](UnitListSource &s) { s.amounts = {{1, 1, D("12000")}, {1, 1, D("9000")}, {2, 3, D("100")}}; }, "kktg_tetel_1",
         {"12 000 Ft", ""}},
        {"the sum of the listed items only",
         [](UnitListSource &s) { s.amounts = {{1, 1, D("12000")}, {1, 2, D("777")}, {1, 3, D("3000.5")}}; }, "kktg_tetel_sum",
         {"15 000,50 Ft", "0 Ft"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an unedited Source, so no edit carries over into the next case.
        UnitListSource source = Source();
        c.edit(source);
        // Rows whose unit appears in no list still show, with empty texts in the columns tested,
        // which is why each expected column has at least two entries.
        EXPECT_EQ(Column(BuildUnitList(source), c.field), c.texts);
    }
}

TEST(UnitListBuild, NumbersBehindTheTexts)
{
    UnitListSource source = Source();
    source.ratioValues = {{1, 3, D("52.5")}};
    source.amounts = {{1, 1, D("10")}, {1, 3, D("5.5")}};
    const UnitList list = BuildUnitList(source);
    const int area = list.fieldIndex("albetet_leoszt_3");
    const int sum = list.fieldIndex("kktg_tetel_sum");
    // A missing ratio value is nullopt, while a missing sum is 0. Unit 1's sum is 10 + 5.5 = 15.5,
    // and unit 2's is 0.
    EXPECT_EQ(list.rows[0].numbers[area], D("52.5"));
    EXPECT_EQ(list.rows[1].numbers[area], std::nullopt);
    EXPECT_EQ(list.rows[0].numbers[sum], D("15.5"));
    EXPECT_EQ(list.rows[1].numbers[sum], D("0"));
}
