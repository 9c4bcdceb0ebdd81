/*
 * Tests the statistics reports (TitleStatistics, ItemStatistics, BankTransfers and ChargeSummary)
 * against items seeded into a scratch database. Each report fills a ListTable and returns a
 * StatisticsResult, whose balance and TransferCheck are checked alongside the table. Each test
 * seeds rows through Item or Movements, runs one report and compares the whole table through Rows.
 * Rows flattens each row into its text, its amount rounded to two places and its format string.
 * TransferCheck is also tested on its own for its tolerance and its warning text.
 */
#include "core/lists/ListTable.h"
#include "reports/Statistics.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <gtest/gtest.h>

using namespace reports;

namespace {

// Fixes the year at 2024, so the tests name only month and day.
QDate Day(int m, int d)
{
    return QDate(2024, m, d);
}

// Each row as "text|amount|format"; amounts in the list's own exact form.
QStringList Rows(const ListTable &list, const QString &textField, const QString &amountField)
{
    QStringList rows;
    const int text = list.columnOf(textField);
    const int amount = list.columnOf(amountField);
    for (int r = 0; r < list.rowCount(); ++r) {
        // Header and blank rows carry no number, which leaves the middle field empty, as in "
        // Bevételek||fejlecsor".
        const auto n = list.number(r, amount);
        // After rounding, the expected strings drop trailing zeros, so the seeded 99999.40 is
        // expected as 99999.4.
        rows << list.text(r, text) + QLatin1Char('|') + (n ? n->rounded(2).toString() : QString())
                + QLatin1Char('|') + list.Prop(r);
    }
    return rows;
}

// The partner is always 900, which Movements inserts first. The sign goes to pforgtet_szorzo: the
// tests pass 1 for income and -1 for expense.
void Item(const ScratchEstate &e, int header, int title, const QDate &date, const char *amount, int sign,
          const QString &text = QStringLiteral("tétel"))
{
    // The amount is bound as text rather than as a number.
    e.exec(QStringLiteral("insert into pforgtet (pforgtet_pforgfej_id, pforgtet_jogcim_id, pforgtet_partner_id,"
                          " pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo, pforgtet_szoveg)"
                          " values (?, ?, 900, ?, ?, ?, ?)"),
           {header, title, date, QString::fromLatin1(amount), sign, text});
}

// Header 1 is a live bank statement, header 2 a cancelled one. In January: a common-cost
// transfer (title 4 under 3 under 1), cash paid into the bank (66 under 65), water (17
// under 8 under 2) and a transfer to another account on the last day (94 under 40); one
// item of February and one of the cancelled statement that no list shows.
void Movements(const ScratchEstate &e)
{
    // ItemStatistics later shows this name in the partner column of the item rows.
    e.exec(QStringLiteral("insert into partner (partner_id, partner_nev) values (900, 'Vízmű')"));
    // The B-1 and E-1 values of header 1 reappear in ItemStatistics' iktato and szlsz columns.
    e.exec(QStringLiteral("insert into pforgfej (pforgfej_id, pforgfej_bsz, pforgfej_ebsz) values"
                          " (1, 'B-1', 'E-1'), (2, 'B-2', 'E-2')"));
    // Setting pforgfej_storno cancels header 2, so the item added for it below appears in no list.
    e.exec(QStringLiteral("update pforgfej set pforgfej_storno='2024-02-01 10:00:00' where pforgfej_id=2"));
    Item(e, 1, 4, Day(1, 10), "30000", 1, QStringLiteral("közös"));
    // This 99999.40 transfer in against the 100000 transfer out on the 31st leaves a 0.6
    // difference. That is more than the half-forint tolerance, so the check fails.
    Item(e, 1, 66, Day(1, 15), "99999.40", 1, QStringLiteral("befizetés"));
    Item(e, 1, 17, Day(1, 20), "12000", -1, QStringLiteral("víz"));
    Item(e, 1, 94, Day(1, 31), "100000", -1, QStringLiteral("átvezetés"));
    // Dated in February, this item lies outside every January period the tests use.
    Item(e, 1, 4, Day(2, 1), "5000", 1);
    Item(e, 2, 17, Day(1, 20), "1000", -1);
}

} // namespace

TEST(TitleStatistics, LevelOneListsTheLevelOneTitlesAndChecksTheTransfers)
{
    ScratchEstate e;
    Movements(e);
    ListTable list;
    // The second run writes into the same ListTable and must give the same rows, so a run replaces
    // the table's contents rather than appending to them.
    for (int run = 0; run < 2; ++run) {
        const StatisticsResult r = TitleStatistics(e.db(), 2, 1, Day(1, 1), Day(1, 31), list);
        EXPECT_EQ(Rows(list, QStringLiteral("jogcim_nev"), QStringLiteral("osszeg")),
                  QStringList({"  Bevételek||fejlecsor", "    Közös költség bevételek|30000|",
                               "    Pénzeszközök átvezetése|99999.4|",
                               "  Bevételek összesen|129999.4|fsBold,SumLine,TopLine", "||",
                               "  Kiadások||fejlecsor", "    Közművek|12000|",
                               "    Pénzeszközök átvezetése|100000|",
                               "  Kiadások összesen|112000|fsBold,SumLine,TopLine", "||"}));
        // Income 129999.4 minus expenses 112000 gives 17999.4.
        EXPECT_EQ(r.balance, D("17999.4"));
        EXPECT_EQ(r.check.first, D("99999.4"));
        // The transfer-out side holds only the 100000 of title 94, on the last day of the period.
        EXPECT_EQ(r.check.second, Decimal(100000));
        EXPECT_FALSE(r.check.balanced());
        // The 0.6 difference is shown rounded to whole forints, as 1 Ft.
        EXPECT_EQ(r.check.warning(),
                  QStringLiteral("A megadott időszakban a számlák közötti átvezetések nem egyenlítik ki egymást!\r\n"
                                 "A különbség: 1 Ft."));
    }
    // The first column is captioned Jogcím, which is checked once after both runs.
    EXPECT_EQ(list.column(0).Caption, QStringLiteral("Jogcím"));
}

TEST(TitleStatistics, LevelTwoBreaksDownAndStillChecksTheTransfers)
{
    ScratchEstate e;
    Movements(e);
    ListTable list;
    // At level 2 each level-one title becomes a header, with its titles under it and its own total
    // and blank row after them.
    const StatisticsResult r = TitleStatistics(e.db(), 2, 2, Day(1, 1), Day(1, 30), list);
    EXPECT_EQ(Rows(list, QStringLiteral("jogcim_nev"), QStringLiteral("osszeg")),
              QStringList({"  Bevételek||fejlecsor", "    Közös költség bevételek||fejlecsor",
                           "      Közös költség banki utalás|30000|",
                           "    Közös költség bevételek összesen|30000|fsBold,SumLine,TopLine", "||",
                           "    Pénzeszközök átvezetése||fejlecsor", "      Készpénz befizetése bankba|99999.4|",
                           "    Pénzeszközök átvezetése összesen|99999.4|fsBold,SumLine,TopLine", "||",
                           "  Bevételek összesen|129999.4|fsBold,SumLine,TopLine", "||",
                           "  Kiadások||fejlecsor", "    Közművek||fejlecsor", "      Vízdíj|12000|",
                           "    Közművek összesen|12000|fsBold,SumLine,TopLine", "||",
                           "  Kiadások összesen|12000|fsBold,SumLine,TopLine", "||"}));
    // The transfer out on the 31st lies outside the period: the check sees one side only.
    EXPECT_EQ(r.check.first, D("99999.4"));
    // With the period ending on the 30th, no transfer out is counted.
    EXPECT_EQ(r.check.second, Decimal(0));
    // 99999.4 minus 0 is shown rounded, as 99999 Ft.
    EXPECT_EQ(r.check.warning().right(11), QStringLiteral(": 99999 Ft."));
}

TEST(TitleStatistics, SiblingsOfEqualOrderKeepTheirItemsTogether)
{
    ScratchEstate e;
    e.exec(QStringLiteral("insert into pforgfej (pforgfej_id, pforgfej_bsz) values (1, 'B-1')"));
    // Közművek takes the order of Pénzeszközök átvezetése; their titles' orders interleave.
    e.exec(QStringLiteral("update jogcim set jogcim_sorrend=10 where jogcim_id=8"));
    Item(e, 1, 17, Day(1, 5), "100", -1); // Vízdíj, order 1, under Közművek
    Item(e, 1, 42, Day(1, 5), "200", -1); // Készpénz felvét bankból, order 2, under the transfers
    Item(e, 1, 16, Day(1, 5), "300", -1); // Áramdíj, order 4, under Közművek
    Item(e, 1, 94, Day(1, 5), "400", -1); // Átvezetés másik számlára, order 7, under the transfers
    ListTable list;
    // Only the table is checked here; the returned result is ignored.
    TitleStatistics(e.db(), 2, 2, Day(1, 1), Day(1, 31), list);
    // The groups stay whole even though their children's orders (1, 2, 4, 7) alternate between
    // them. Since only expenses were seeded, no Bevételek block appears.
    EXPECT_EQ(Rows(list, QStringLiteral("jogcim_nev"), QStringLiteral("osszeg")),
              QStringList({"  Kiadások||fejlecsor", "    Közművek||fejlecsor", "      Vízdíj|100|", "      Áramdíj|300|",
                           "    Közművek összesen|400|fsBold,SumLine,TopLine", "||",
                           "    Pénzeszközök átvezetése||fejlecsor", "      Készpénz felvét bankból|200|",
                           "      Átvezetés másik számlára|400|",
                           "    Pénzeszközök átvezetése összesen|600|fsBold,SumLine,TopLine", "||",
                           "  Kiadások összesen|1000|fsBold,SumLine,TopLine", "||"}));
}

TEST(TransferCheck, ToleratesHalfAForint)
{
    // A difference of exactly 0.5 still counts as balanced.
    EXPECT_TRUE((TransferCheck{D("100000"), D("99999.5")}.balanced()));
    // Signs do not count: an in-side of -50000 matches an out-side of 50000.
    EXPECT_TRUE((TransferCheck{D("-50000"), D("50000")}.balanced()));
    // A difference of 0.51 is past the tolerance.
    EXPECT_FALSE((TransferCheck{D("100000"), D("99999.49")}.balanced()));
    // The warning ends with the difference, here 50000 against an empty side.
    EXPECT_EQ((TransferCheck{D("0"), D("50000")}.warning().right(11)), QStringLiteral(": 50000 Ft."));
}

TEST(ItemStatistics, ListsEveryItemUnderItsTitleWithTotals)
{
    // The text column holds 30 characters: longer texts are cut.
    ScratchEstate e;
    Movements(e);
    ListTable list;
    const StatisticsResult r = ItemStatistics(e.db(), 2, Day(1, 1), Day(1, 31), list);
    // Each item is listed under its title, with a total row for each title and for each group.
    // Total labels are cut to 30 characters, for example "Közös költség banki utalás öss".
    EXPECT_EQ(Rows(list, QStringLiteral("szoveg"), QStringLiteral("osszeg")),
              QStringList({"Bevételek||fejlecsor,BottLine", "Közös költség bevételek||fejlecsor,BottLine",
                           "közös|30000|", "Közös költség banki utalás öss|30000|fsBold,SumLine,TopLine", "||",
                           "Közös költség bevételek összes|30000|fsBold,SumLine,TopLine", "||",
                           "Pénzeszközök átvezetése||fejlecsor,BottLine", "befizetés|99999.4|",
                           "Készpénz befizetése bankba öss|99999.4|fsBold,SumLine,TopLine", "||",
                           "Pénzeszközök átvezetése összes|99999.4|fsBold,SumLine,TopLine", "||",
                           "Bevételek összesen|129999.4|fsBold,SumLine,TopLine", "||",
                           "Kiadások||fejlecsor,BottLine", "Közművek||fejlecsor,BottLine", "víz|12000|",
                           "Vízdíj összesen|12000|fsBold,SumLine,TopLine", "||",
                           "Közművek összesen|12000|fsBold,SumLine,TopLine", "||",
                           "Pénzeszközök átvezetése||fejlecsor,BottLine", "átvezetés|100000|",
                           "Átvezetés másik számlára össze|100000|fsBold,SumLine,TopLine", "||",
                           "Pénzeszközök átvezetése összes|100000|fsBold,SumLine,TopLine", "||",
                           "Kiadások összesen|112000|fsBold,SumLine,TopLine", "||"}));
    // Row 2 is the "közös" item, after the Bevételek and Közös költség bevételek headers.
    const int item = 2;
    EXPECT_EQ(list.text(item, list.columnOf(QStringLiteral("iktato"))), QStringLiteral("B-1"));
    EXPECT_EQ(list.text(item, list.columnOf(QStringLiteral("szlsz"))), QStringLiteral("E-1"));
    // Dates are written as year.month.day with a trailing dot.
    EXPECT_EQ(list.text(item, list.columnOf(QStringLiteral("datum"))), QStringLiteral("2024.01.10."));
    EXPECT_EQ(list.text(item, list.columnOf(QStringLiteral("partner"))), QStringLiteral("Vízmű"));
    EXPECT_EQ(r.balance, D("17999.4"));
    // The list is per item, yet the balance and the transfer check match TitleStatistics.
    EXPECT_FALSE(r.check.balanced());
}

TEST(BankTransfers, BothSidesOfATransferCancelOut)
{
    ScratchEstate e;
    Movements(e);
    // This incoming transfer (title 93) of 100000 on the 31st pairs with the outgoing title-94
    // item of Movements.
    Item(e, 1, 93, Day(1, 31), "100000", 1);
    Item(e, 2, 93, Day(1, 31), "700", 1); // cancelled statement
    ListTable list;
    StatisticsResult r = BankTransfers(e.db(), Day(1, 1), Day(1, 31), list);
    // One row is listed per transfer item. The outgoing row shows 0 as income, with its amount in
    // kiadas. The cancelled statement's 700 is not listed, and the total row sums the incoming
    // side.
    EXPECT_EQ(Rows(list, QStringLiteral("datum"), QStringLiteral("bevetel")),
              QStringList({"||fsBold,SumLine,TopLine,BottLine", "2024.01.31.|0|", "2024.01.31.|100000|", "||",
                           "|100000|fsBold,SumLine,TopLine,BottLine"}));
    EXPECT_EQ(list.number(1, list.columnOf(QStringLiteral("kiadas"))), Decimal(100000));
    // The total row is labelled in the first column.
    EXPECT_EQ(list.text(4, 0), QStringLiteral("Összesen"));
    // Both sides are 100000, so the check balances.
    EXPECT_TRUE(r.check.balanced());

    // Ending the period on the 30th drops both items, leaving three rows.
    r = BankTransfers(e.db(), Day(1, 1), Day(1, 30), list);
    EXPECT_EQ(list.rowCount(), 3);
}

TEST(ChargeSummary, SumsTheChargesByNameAndUnit)
{
    ScratchEstate e;
    e.exec(QStringLiteral("insert into albetetek (albetet_id, albetet_nev) values (1, 'A/1'), (2, 'A/2')"));
    // Only rows with a ref count as fees under type 2. The NULL-ref 999 and the February 70 are
    // left out, while the 50 on the to-date is kept.
    e.exec(QStringLiteral(
        "insert into kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg,"
        " kozoskoltseg_jogcim, kozoskoltseg_kottipus, kozoskoltseg_ref) values"
        " (1, '2024-01-05', 150, 'Banki befiz. díja', 2, 5),"
        " (2, '2024-01-06', 200, 'Banki befiz. díja', 2, 6),"
        " (1, '2024-01-07', 999, 'Banki befiz. díja', 2, NULL),"  // entered by hand: not a fee
        " (1, '2024-01-31', 50, 'Banki befiz. díja', 2, 7),"      // on the to-date
        " (1, '2024-02-01', 70, 'Banki befiz. díja', 2, 8),"
        " (2, '2024-01-09', 300, 'Postai befiz. díja', 2, 9),"
        " (2, '2024-01-09', 8000, 'Ügyvédi díj', 1500, NULL),"
        " (1, '2024-01-09', 4000, 'Melegvíz', 3, NULL)"));
    ListTable list;
    ChargeSummary(e.db(), 2, 2, Day(1, 1), Day(1, 31), list);
    // A/1 gets 150 + 50 = 200 and A/2 gets 200. Each name is followed by its total and a blank
    // row, and the grand total is 400 + 300 = 700.
    EXPECT_EQ(Rows(list, QStringLiteral("jogcim_nev"), QStringLiteral("osszeg")),
              QStringList({"Terhelt tranzakciós költség tételek||fejlecsor", "    Banki befiz. díja||fejlecsor",
                           "        A/1|200|", "        A/2|200|",
                           "    Banki befiz. díja összesen|400|fsBold,TopLine", "||",
                           "    Postai befiz. díja||fejlecsor", "        A/2|300|",
                           "    Postai befiz. díja összesen|300|fsBold,TopLine", "||",
                           "Terhelt tranzakciós költségek összesen|700|fsBold,SumLine,TopLine,BottLine"}));
    EXPECT_EQ(list.column(0).Caption, QStringLiteral("Tétel"));

    // At level 1 only the per-name totals are listed, with no unit rows.
    ChargeSummary(e.db(), 2, 1, Day(1, 1), Day(1, 31), list);
    EXPECT_EQ(Rows(list, QStringLiteral("jogcim_nev"), QStringLiteral("osszeg")),
              QStringList({"Terhelt tranzakciós költség tételek||fejlecsor", "    Banki befiz. díja|400|",
                           "    Postai befiz. díja|300|",
                           "Terhelt tranzakciós költségek összesen|700|fsBold,SumLine,TopLine,BottLine"}));

    // With 4, the Ügyvédi díj row is listed even though its ref is NULL.
    ChargeSummary(e.db(), 4, 1, Day(1, 1), Day(1, 31), list);
    EXPECT_EQ(Rows(list, QStringLiteral("jogcim_nev"), QStringLiteral("osszeg")),
              QStringList({"Terhelt jogi költség tételek||fejlecsor", "    Ügyvédi díj|8000|",
                           "Terhelt jogi költségek összesen|8000|fsBold,SumLine,TopLine,BottLine"}));
    ChargeSummary(e.db(), 5, 1, Day(1, 1), Day(1, 31), list);
    EXPECT_EQ(list.rowCount(), 3);
    // The title text depends on the type alone.
    EXPECT_EQ(ChargeSummaryTitle(5), QStringLiteral("Terhelt fogyasztásfüggő költség összesítő"));
}
