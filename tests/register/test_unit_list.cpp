/*
 * Tests for the unit list. LoadUnitList is checked reading units, owners, proxies, payment modes,
 * ratio values and cost-item amounts from a scratch estate. A hand-made UnitList is used for
 * sorting, searching and column widths. Rows and fields run in parallel: row.texts and row.numbers
 * are indexed like list.fields, and text(row, field) finds the column by field name. AddUnit saves
 * a unit whose ratio values start from the defaults that LoadUnitRatios gives for a new unit.
 */
#include "core/db/Db.h"
#include "register/UnitList.h"
#include "register/Units.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <gtest/gtest.h>

namespace {

qint64 AddUnit(const ScratchEstate &estate, const QString &name, std::initializer_list<std::pair<qint64, const char *>> values = {})
{
    UnitData unit;
    unit.name = name;
    // Id -1 asks for the ratio rows of a unit not yet saved. Only the listed ratio ids are
    // overwritten afterwards; an id with no matching row is ignored.
    QList<UnitRatioValue> ratios = units::LoadUnitRatios(estate.db(), -1);
    for (const auto &[ratio, text] : values)
        for (UnitRatioValue &r : ratios)
            if (r.ratioId == ratio)
                r.value = *Decimal::parse(QString::fromLatin1(text));
    return units::SaveUnit(estate.db(), unit, ratios);
}

QStringList Column(const UnitList &list, const QString &field)
{
    QStringList texts;
    for (int r = 0; r < list.rows.size(); ++r)
        texts << list.text(r, field);
    return texts;
}

// Builds three fields and one row per entry, with ids counting from 1. The area text swaps the
// decimal point for a comma and appends " m2", so "9.5" shows as "9,5 m2". A missing area leaves
// both the text and the number empty.
UnitList Fixture(std::initializer_list<std::pair<const char *, std::optional<const char *>>> rows)
{
    UnitList list;
    list.fields = {{"albetet_nev", "Megnevezés", UnitColumnGroup::Always, 0, {}},
                   {"albetet_irsz", "Irsz", UnitColumnGroup::Address, 0, {}},
                   {"albetet_leoszt_3", "Alapterület", UnitColumnGroup::Ratios, 3, "m2"}};
    qint64 id = 0;
    for (const auto &[name, area] : rows) {
        UnitListRow row;
        row.id = ++id;
        row.texts = {QString::fromUtf8(name), "6720", area ? QString::fromLatin1(*area).replace('.', ',') + " m2" : QString()};
        row.numbers = {std::nullopt, std::nullopt, area ? Decimal::parse(QString::fromLatin1(*area)) : std::nullopt};
        list.rows << row;
    }
    return list;
}

QStringList Names(const UnitList &list)
{
    return Column(list, "albetet_nev");
}

} // namespace

TEST(UnitList, LoadsOwnersProxiesPaymentRatiosAndAmounts)
{
    ScratchEstate estate;
    const QDateTime now = estate.clock().now();
    const QDate today = now.date();
    const qint64 a1 = AddUnit(estate, "A1", {{3, "52.5"}});
    const qint64 a2 = AddUnit(estate, "A2");
    AddUnit(estate, "A3");
    const qint64 gone = AddUnit(estate, "A4");
    // The soft-deleted A4 is absent from the list below.
    units::SoftDeleteUnit(estate.db(), gone, now);
    // The partners' partner_jogcim_id values 12, 4, 13 and 11 are what the befiz column is derived
    // from.
    estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_jogcim_id) VALUES "
                "(10, 'Kovács Anna', 12), (11, 'Nagy Béla', 4), (12, 'Szabó Cecília', 13), (13, 'Tóth Dénes', 11)");
    // owner links a partner from 2020-01-01. end defaults to a typed NULL date, and such owners
    // are still listed.
    auto owner = [&](int partner, qint64 unit, const char *share, const QVariant &end = QVariant(QMetaType::fromType<QDate>())) {
        estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, partner_albetet_tulajhanyad, "
                    "partner_albetet_ervkezd, partner_albetet_ervvege) VALUES (?, ?, ?, '2020-01-01', ?)",
                    {partner, unit, share, end});
    };
    owner(11, a1, "40");
    owner(10, a1, "60");
    owner(12, a1, "100", today); // ends today: no longer listed
    owner(12, a2, "0");          // a share of 0 gives the payment mode, no name
    auto proxy = [&](int partner, qint64 unit, const char *share) {
        estate.exec("INSERT INTO meghatalmazott (meghatalmazott_partner_id, meghatalmazott_albetet_id, meghatalmazott_tulajhanyad) "
                    "VALUES (?, ?, ?)",
                    {partner, unit, share});
    };
    // Two proxies with a share and one with share 0. Only the two with a share appear, each on its
    // own row of A1.
    proxy(10, a1, "50");
    proxy(12, a1, "50");
    proxy(13, a1, "0");
    // Item 2 is deleted, so it gets no column and its 777 is not summed. Item 3 is added, so it
    // gets a column.
    estate.exec("UPDATE kktg_tetelek SET kktg_tetelek_torolve = NOW() WHERE kktg_tetelek_id = 2");
    estate.exec("INSERT INTO kktg_tetelek (kktg_tetelek_id, kktg_tetelek_nev) VALUES (3, 'Fűtés')");
    auto period = [&](int id, qint64 unit, const char *from, const char *to, std::initializer_list<std::pair<int, const char *>> amounts) {
        estate.exec("INSERT INTO tulajkktg (id, tulajkktg_albetet_id, dattol, datig) VALUES (?, ?, ?, ?)",
                    {id, unit, QString::fromLatin1(from), to ? QVariant(QString::fromLatin1(to)) : QVariant(QMetaType::fromType<QDate>())});
        for (const auto &[item, amount] : amounts)
            estate.exec("INSERT INTO tulajkktg_tetel (tulajkktg_id, tulajkktg_tetel_tetel_id, osszeg) VALUES (?, ?, ?)",
                        {id, item, QString::fromLatin1(amount)});
    };
    // Going by the expected amounts, period 2 is in force at now, period 1 has ended, and period 3
    // has not started.
    period(1, a1, "2025-01-01", "2025-12-31", {{1, "9000"}, {3, "100"}});
    period(2, a1, "2026-01-01", nullptr, {{1, "12000"}, {2, "777"}, {3, "3000.5"}});
    period(3, a2, "2026-02-01", nullptr, {{1, "5000"}}); // not yet valid

    const UnitList list = LoadUnitList(estate.db(), now);
    QStringList fields;
    for (const UnitListField &f : list.fields)
        fields << f.name;
    // The fixed fields come first, then one albetet_leoszt_N for each of the five ratios, one
    // kktg_tetel_N for each live item, and the sum last.
    EXPECT_EQ(fields, QStringList({"albetet_id", "albetet_nev", "albetet_irsz", "albetet_varos", "albetet_cim", "albetet_megjegyzes",
                                   "albetet_hrsz", "tulajok", "meghatalmazott", "befiz", "albetet_leoszt_1", "albetet_leoszt_2",
                                   "albetet_leoszt_3", "albetet_leoszt_4", "albetet_leoszt_5", "kktg_tetel_1", "kktg_tetel_3",
                                   "kktg_tetel_sum"}));
    EXPECT_EQ(list.fields[12].caption, "Alapterület");
    EXPECT_EQ(list.fields[16].caption, "Fűtés");
    EXPECT_EQ(list.fields[17].caption, "Közös költség");

    // A1 has two current proxies: it is listed once with each.
    EXPECT_EQ(Names(list), QStringList({"A1", "A1", "A2", "A3"}));
    EXPECT_EQ(list.rows[0].id, a1);
    EXPECT_EQ(list.rows[1].id, a1);
    EXPECT_EQ(list.rowOf(a2), 2);
    EXPECT_EQ(Column(list, "tulajok"), QStringList({"Kovács Anna,Nagy Béla", "Kovács Anna,Nagy Béla", "", ""}));
    EXPECT_EQ(Column(list, "meghatalmazott"), QStringList({"Kovács Anna", "Szabó Cecília", "", ""}));
    // A1's "Csekk" matches Kovács Anna's title 12. A2's only owner, with share 0, has title 13,
    // giving "KP". A3 has no owner, giving "?".
    EXPECT_EQ(Column(list, "befiz"), QStringList({"Csekk", "Csekk", "KP", "?"}));
    EXPECT_EQ(Column(list, "albetet_leoszt_1"), QStringList({"1 db", "1 db", "1 db", "1 db"}));
    EXPECT_EQ(Column(list, "albetet_leoszt_3"), QStringList({"52,5 m2", "52,5 m2", "", ""}));
    EXPECT_EQ(Column(list, "kktg_tetel_1"), QStringList({"12 000 Ft", "12 000 Ft", "", ""}));
    EXPECT_EQ(Column(list, "kktg_tetel_3"), QStringList({"3 000,50 Ft", "3 000,50 Ft", "", ""}));
    // The sum is 12000 + 3000.5 = 15000.5, leaving out deleted item 2's 777. Units with no amounts
    // show "0 Ft" here, while their item cells stay empty.
    EXPECT_EQ(Column(list, "kktg_tetel_sum"), QStringList({"15 000,50 Ft", "15 000,50 Ft", "0 Ft", "0 Ft"}));
    EXPECT_EQ(list.rows[1].numbers[17], *Decimal::parse(QStringLiteral("15000.5")));

    // Grid columns and widths: 9 pixels per character of caption or longest text.
    const QList<int> grid = list.gridFields();
    // The first grid column is 1, so albetet_id at 0 is not shown in the grid.
    EXPECT_EQ(grid.first(), 1);
    EXPECT_FALSE(grid.contains(list.fieldIndex("albetet_megjegyzes")));
    // tulajok is 21 characters wide, the length of "Kovács Anna,Nagy Béla". albetet_nev takes its
    // width from the 10-character caption, and the sum takes it from the 13-character caption
    // rather than its 12-character text.
    EXPECT_EQ(list.columnWidth(list.fieldIndex("tulajok")), 9 * 21);
    EXPECT_EQ(list.columnWidth(list.fieldIndex("albetet_nev")), 9 * 10);
    EXPECT_EQ(list.columnWidth(list.fieldIndex("kktg_tetel_sum")), 9 * 13);
}

TEST(UnitList, PaymentModes)
{
    const struct {
        QVariant title;
        const char *text;
    } cases[] = {{4, "Utalás"}, {11, "Bank"}, {12, "Csekk"}, {13, "KP"}, {5, "?"}, {QVariant(QMetaType::fromType<int>()), "?"}, {QVariant(), "?"}};
    for (const auto &c : cases)
        EXPECT_EQ(PaymentModeText(c.title), QString::fromUtf8(c.text)) << c.title.toString().toStdString();
}

TEST(UnitList, SortsByFieldThenByThePreviousAndFinds)
{
    UnitList list = Fixture({{"A10", "100"}, {"a2", "20"}, {"Ábel", std::nullopt}, {"B1", "20"}, {"A2", "9.5"}});
    const int name = list.fieldIndex("albetet_nev");
    const int area = list.fieldIndex("albetet_leoszt_3");

    // Words in Hungarian order, letter case ignored, numbers inside by value.
    list.sortBy(name, -1);
    // a2 and A2 compare equal when case is ignored and keep their fixture order. A2 comes before
    // A10 because 2 and 10 compare as numbers, and Ábel comes after every A.
    EXPECT_EQ(Names(list), QStringList({"a2", "A2", "A10", "Ábel", "B1"}));
    // Numbers by value, empty first; equal values keep the previous order.
    list.sortBy(area, name);
    // Ábel has no area and comes first, then A2 at 9.5. a2 and B1, both at 20, keep the name order
    // of the previous sort, and A10 at 100 is last.
    EXPECT_EQ(Names(list), QStringList({"Ábel", "A2", "a2", "B1", "A10"}));

    // find returns the first row whose text begins with the search text, ignoring case. "b" finds
    // B1 at row 3, not Ábel, which only contains a b. "C" matches nothing and gives -1.
    EXPECT_EQ(list.find(name, "b"), 3);
    EXPECT_EQ(list.find(name, "áb"), 0);
    EXPECT_EQ(list.find(name, "C"), -1);
    EXPECT_EQ(list.find(area, "9,5"), 1);

    EXPECT_EQ(list.columnWidth(list.fieldIndex("albetet_irsz")), 9 * 4); // the caption alone
    // The area column is 11 wide, the length of "Alapterület", because that caption is longer than
    // any area text such as "100 m2".
    EXPECT_EQ(list.columnWidth(area), 9 * 11);
}

TEST(UnitList, ShadingStep)
{
    // The step depends on the number passed: 12 gives 3 and 13 gives 2.
    EXPECT_EQ(UnitGridShadingStep(12), 3);
    EXPECT_EQ(UnitGridShadingStep(13), 2);
}
