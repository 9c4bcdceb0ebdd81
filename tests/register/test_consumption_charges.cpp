/*
 * Checks the charge logic below the windows: family captions, kinds and messages, the item
 * catalogue and its name check, which units are offered, all-or-nothing recording, and
 * ChargeGrid's reading, pasting, copying and column widths. Database tests run on a ScratchEstate
 * whose clock stands at 2026-01-15 10:00. Grid tests use SmallGrid, three units under Vízdíj, a
 * hidden Nyitóegyenleg and Fűtés, with the total row after the units at index 3.
 */
#include "core/db/Db.h"
#include "register/ChargeGrid.h"
#include "register/ConsumptionCharges.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/SqlRows.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

using namespace charges;

namespace {

QStringList Charges(const ScratchEstate &estate)
{
    // Each charge row in id order, including the ref column, which reads NULL where unset.
    return SqlRows(estate.db(), "SELECT kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, "
                                "kozoskoltseg_jogcim, kozoskoltseg_kottipus, kozoskoltseg_ref "
                                "FROM kozoskoltseg ORDER BY id");
}

QStringList Names(const QList<ChargeItem> &items)
{
    QStringList names;
    for (const ChargeItem &item : items)
        names << item.name;
    return names;
}

// Three units and two items, the second one shown.
ChargeGrid SmallGrid()
{
    ChargeGrid grid;
    // Item ids 1, 8 and 9 and unit ids 11 to 13; only items 0 and 2 are made visible, so
    // Nyitóegyenleg stays hidden.
    grid.reset({{1, "Vízdíj", {}}, {8, "Nyitóegyenleg", {}}, {9, "Fűtés", {}}},
               {{11, "A1", {}, {}, {}, {}, "Kiss Éva"}, {12, "a2", {}, {}, {}, {}, {}}, {13, "B1", {}, {}, {}, {}, "Nagy Ede,Kovács Ida"}});
    grid.setVisible(0, true);
    grid.setVisible(2, true);
    return grid;
}

QStringList Amounts(const ChargeGrid &grid, int item)
{
    QStringList amounts;
    // The loop also reaches the total row, so the last entry is the column's sum.
    for (int row = 0; row < grid.rowCount(); ++row)
        amounts << grid.amount(row, item).toString();
    return amounts;
}

} // namespace

TEST(ConsumptionCharges, FamiliesAndKinds)
{
    // Consumption item 7 gives 10 and legal item 7 gives 1010, matching kinds 4 for Vízdíj (item
    // 1) and 1006 for FMH díj (item 3) in the recording test.
    EXPECT_EQ(ChargeKind(kConsumptionType, 7), 10);
    EXPECT_EQ(ChargeKind(kLegalType, 7), 1010);
    EXPECT_EQ(FamilyOf(kLegalType).catalogueCaption, "Jogi kötelezettségek tételei");
    EXPECT_EQ(FamilyOf(kConsumptionType).entryCaption, "Nyitóegyenleg és fogyasztásfüggő kötelezettségek");
    EXPECT_EQ(RecordedMessage(kLegalType), "A jogi kötelezettségek leosztása sikeresen megtörtént!");
    // The two parts are joined by a carriage return.
    EXPECT_EQ(RecordFailedMessage(kConsumptionType, "x"),
              "Hiba történt a fogyásztásfüggő kötelezettségek leosztása során!\rHibaüzenet: x");
}

TEST(ConsumptionCharges, CatalogueOfEachFamilyAndTheNameCheck)
{
    ScratchEstate estate;
    EXPECT_EQ(Names(LiveChargeItems(estate.db(), kConsumptionType)), QStringList({"Vízdíj", "Nyitóegyenleg"}));
    EXPECT_EQ(LiveChargeItems(estate.db(), kLegalType).size(), 6);

    // The item is stored with fogy_tetel_tipus 3; deleting item 2 takes the legal list's first
    // item away, leaving FMH díj first, and a row marked deleted is inserted by hand.
    const qint64 heating = AddChargeItem(estate.db(), kConsumptionType, {-1, "Fűtés", "mérő szerint"});
    UpdateChargeItem(estate.db(), {heating, "Fűtési díj", "óra"});
    DeleteChargeItem(estate.db(), 2);
    estate.exec("INSERT INTO fogy_tetel (fogy_tetel_nev, fogy_tetel_tipus, fogy_tetel_torolve) VALUES ('Régi', 3, NOW())");
    const auto stored = LoadChargeItem(estate.db(), heating);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "Fűtési díj");
    EXPECT_EQ(stored->note, "óra");
    EXPECT_EQ(db::Scalar(estate.db(), "SELECT fogy_tetel_tipus FROM fogy_tetel WHERE id = ?", {heating}).toInt(), 3);
    EXPECT_EQ(Names(LiveChargeItems(estate.db(), kConsumptionType)), QStringList({"Vízdíj", "Nyitóegyenleg", "Fűtési díj"}));
    EXPECT_EQ(Names(LiveChargeItems(estate.db(), kLegalType)).first(), "FMH díj");

    struct Case {
        const char *name;
        bool isNew;
        const char *shown;
        std::optional<QString> fault;
    };
    // An empty name is refused whether new or edited; a live name of either family is refused
    // ignoring case, except when an edited item only changes the case of its shown name; deleted
    // items free their names.
    const Case cases[] = {
        {"", true, "", kItemEmptyName},
        {"", false, "Vízdíj", kItemEmptyName},
        {"Vízdíj", true, "", kItemNameTaken},
        {"FMH DÍJ", true, "", kItemNameTaken},        // a live item of the other family, in other letters
        {"FMH díj", false, "Vízdíj", kItemNameTaken}, // renamed to a taken name
        {"VÍZDÍJ", false, "Vízdíj", std::nullopt},    // only the letter case changes
        {"Felszólító levél díja", true, "", std::nullopt}, // its item was deleted
        {"Régi", true, "", std::nullopt},                  // a deleted item does not count
        {"Csatornadíj", true, "", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckChargeItem(estate.db(), QString::fromUtf8(c.name), c.isNew, QString::fromUtf8(c.shown)), c.fault) << c.name;
}

TEST(ConsumptionCharges, UnitsWithACurrentOwnerOrWithoutOwnersAreListed)
{
    ScratchEstate estate; // now: 2026-01-15 10:00
    // Unit 4 is deleted and is never listed.
    estate.exec("INSERT INTO albetetek (albetet_id, albetet_nev, albetet_megjegyzes, albetet_torolve) VALUES "
                "(1, 'A1', 'kulcs a portán', NULL), (2, 'A2', NULL, NULL), (3, 'A3', NULL, NULL), (4, 'Törölt', NULL, NOW()), "
                "(5, 'A5', NULL, NULL)");
    estate.seedPartners({{101, "Kis Anna"}, {102, "Nagy Béla"}, {103, "Volt Vera"}, {104, "Jövő János"},
                         {105, "Törölt Tamás"}});
    estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, partner_albetet_tulajhanyad, "
                "partner_albetet_ervkezd, partner_albetet_ervvege, partner_albetet_torolve) VALUES "
                "(101, 1, 25, '2020-01-01', NULL, NULL), (102, 1, 75, NULL, '2026-12-31', NULL), "
                "(103, 2, 100, '2020-01-01', '2025-12-31', NULL), (104, 2, 100, '2026-02-01', NULL, NULL), "
                "(105, 1, 100, NULL, NULL, NOW()), (105, 5, 100, NULL, NULL, NOW())");
    // A1 counts two current links, one begun with no end and one with no start ending later in the
    // year, while the deleted link of Törölt Tamás is left out.
    const QList<ChargeUnit> units = LoadChargeUnits(estate.db(), estate.clock().now());
    // A2 (its owner's link ended, the next one not begun) and A5 (its only link deleted)
    // have no current owner; A3 has never had one.
    ASSERT_EQ(units.size(), 2);
    EXPECT_EQ(units[0].name, "A1");
    EXPECT_EQ(units[0].owners, "Nagy Béla,Kis Anna");
    EXPECT_EQ(units[0].note, "kulcs a portán");
    EXPECT_EQ(units[1].name, "A3");
    EXPECT_EQ(units[1].owners, "");
}

TEST(ConsumptionCharges, RecordingWritesEveryCellOrNothing)
{
    ScratchEstate estate;
    // Two legal cells, then one consumption cell on another date; no ref is written for any.
    RecordCharges(estate.db(), kLegalType, QDate(2026, 3, 5),
                  {{11, 7, "Földhivatali költség", Decimal(6600)}, {12, 3, "FMH díj", Decimal(-500)}});
    RecordCharges(estate.db(), kConsumptionType, QDate(2026, 3, 6), {{11, 1, "Vízdíj", Decimal(12345)}});
    const QStringList written{"11|2026-03-05|6600.00|Földhivatali költség|1010|NULL", "12|2026-03-05|-500.00|FMH díj|1006|NULL",
                              "11|2026-03-06|12345.00|Vízdíj|4|NULL"};
    EXPECT_EQ(Charges(estate), written);

    // An amount the column cannot hold stops the whole batch.
    EXPECT_THROW(RecordCharges(estate.db(), kConsumptionType, QDate(2026, 4, 1),
                               {{11, 1, "Vízdíj", Decimal(100)}, {12, 1, "Vízdíj", *Decimal::parse(u"99999999999")}}),
                 db::DbError);
    EXPECT_EQ(Charges(estate), written);
}

TEST(ChargeGrid, ReadingTypedAndPastedAmounts)
{
    // Spaces, no-break spaces and Ft are dropped and a comma or a dot marks decimals; halves go to
    // even (2,5 to 2, 3,5 to 4, -2.5 to -2), others to nearest, and unreadable text, empty text or
    // two dots give 0.
    const std::pair<const char *, const char *> cases[] = {
        {"1500", "1500"},     {"1 500 Ft", "1500"}, {"-2 000", "-2000"}, {"2,5", "2"},    {"3,5", "4"},
        {"-2.5", "-2"},       {"-3.5", "-4"},       {"2.51", "3"},       {"0,49", "0"},   {"abc", "0"},
        {"", "0"},            {"12 Ft", "12"},      {"1\u00a0234\u00a0Ft", "1234"},     {"1.2.3", "0"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(ReadGridAmount(QString::fromUtf8(text)).toString(), expected) << text;
}

TEST(ChargeGrid, PastingFillsVisibleColumnsOfUnitRows)
{
    ChargeGrid grid = SmallGrid();
    // From the second unit on: the hidden item is skipped, cells beyond the last column and
    // lines beyond the last unit are dropped, the total row takes nothing.
    EXPECT_EQ(grid.paste(1, 0, "1 200 Ft\t300\t999\r\nszöveg\t2,5\r\n7\t8\r\n"), 2);
    EXPECT_EQ(Amounts(grid, 0), QStringList({"0", "1200", "0", "1200"}));
    // The Fűtés total is 300 + 2 = 302.
    EXPECT_EQ(Amounts(grid, 2), QStringList({"0", "300", "2", "302"}));
    EXPECT_EQ(Amounts(grid, 1), QStringList({"0", "0", "0", "0"}));
    // Not on a hidden column nor on the total row.
    EXPECT_EQ(grid.paste(0, 1, "5"), 0);
    EXPECT_EQ(grid.paste(grid.totalRow(), 0, "5"), 0);
    // Starting at the last visible column.
    EXPECT_EQ(grid.paste(0, 2, "-40\t50"), 1);
    EXPECT_EQ(Amounts(grid, 2), QStringList({"-40", "300", "2", "262"}));
}

TEST(ChargeGrid, CopyingAndRecordingTakeOnlyVisibleColumns)
{
    ChargeGrid grid = SmallGrid();
    grid.setAmount(0, 0, Decimal(1500));
    grid.setAmount(0, 1, Decimal(999)); // hidden: neither copied nor recorded
    grid.setAmount(2, 2, Decimal(-300));
    grid.setAmount(2, 0, Decimal(700));
    // Every unit row is copied, zeros included, while cellsToRecord skips zero and hidden cells
    // and lists the rest by row, then item.
    EXPECT_EQ(grid.clipboardText(kLegalType, QDate(2026, 3, 5)),
              "jogi kötelezettségek\t\nDátum: 2026.03.05.\t\nAlbetét\tTulajdonos\tVízdíj\tFűtés\t\n"
              "A1\tKiss Éva\t1500\t0\t\na2\t\t0\t0\t\nB1\tNagy Ede,Kovács Ida\t700\t-300\t\n");
    const QList<ChargeCell> cells = grid.cellsToRecord();
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ((std::tuple(cells[0].unitId, cells[0].itemId, cells[0].itemName, cells[0].amount)),
              std::tuple(qint64(11), qint64(1), QString("Vízdíj"), Decimal(1500)));
    EXPECT_EQ((std::tuple(cells[1].unitId, cells[1].itemId, cells[1].amount)), std::tuple(qint64(13), qint64(1), Decimal(700)));
    EXPECT_EQ((std::tuple(cells[2].unitId, cells[2].itemId, cells[2].amount)), std::tuple(qint64(13), qint64(9), Decimal(-300)));

    EXPECT_EQ(grid.findUnit("a"), 1); // letter case counts
    EXPECT_EQ(grid.findUnit("B"), 2);
    EXPECT_EQ(grid.findUnit("C"), -1);
}

TEST(ChargeGrid, WidthsOfColumns)
{
    // Vízdíj and 0 Ft still give 13 character widths of 9, and the 22-character unit name gives 9
    // * 22.
    EXPECT_EQ(ChargeColumnWidth({"Vízdíj", "0 Ft"}), 9 * 13);
    EXPECT_EQ(ChargeColumnWidth({"Albetét", "Hosszú albetét neve 12"}), 9 * 22);
}
