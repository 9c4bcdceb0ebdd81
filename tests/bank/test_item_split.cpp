/*
 * Tests the statement item split helpers without a window: checking and applying a single split,
 * reading and pasting amounts, checking and applying a group split with its remainder, loading
 * owners with their units from a scratch database, teaching a partner its account, and exporting
 * the group list. The Row helper builds the split rows; each test makes its own items, rows or
 * ScratchEstate, so no state passes between tests.
 */
#include "bank/ItemSplit.h"
#include "core/db/Db.h"
#include "core/text/StorableText.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace itemsplit;

namespace {

// Builds a split row whose signedAmount stays equal to amount times sign, e.g. Row("600", -1)
// gives -600, so the totals seen by the split functions agree with the row's direction.
SplitRow Row(const char *amount, int sign)
{
    SplitRow row;
    row.amount = D(amount);
    row.sign = sign;
    row.signedAmount = row.amount * Decimal(sign);
    return row;
}

} // namespace

// The check goes by the exact sum, not its rounded display: 1000 against 999.996 leaves 0.004,
// which prints as "0.00" in the message yet is refused, while 700 leaves 300.00.
TEST(ItemSplit, SingleSplitMustAddUpExactly)
{
    // Rows adding up with the opposite sign still distribute the item.
    EXPECT_EQ(SingleAcceptMessage(D("1000"), {Row("600", -1), Row("400", -1)}), QString());
    EXPECT_EQ(SingleTotals(D("1000"), {Row("600", -1), Row("400", -1)}).split, D("-1000"));
    // 0.004 short shows as 0.00 yet is refused.
    EXPECT_EQ(SingleAcceptMessage(D("1000"), {Row("999.996", 1)}), kNotFullySplit + QStringLiteral("0.00"));
    EXPECT_EQ(SingleAcceptMessage(D("1000"), {Row("700", 1)}), kNotFullySplit + QStringLiteral("300.00"));
}

// Item 1 of three is replaced by two rows, so the list grows from 3 to 4; the rows land at indices
// 2 and 3 with their amounts, partner and signed amount.
TEST(ItemSplit, SingleSplitReplacesTheItem)
{
    QList<StatementItem> items(3);
    items[1].amount = D("1000");
    items[1].remark = QStringLiteral("eredeti");
    SplitRow a = Row("600", 1);
    a.partnerId = 3;
    a.counterAccount = QStringLiteral("117730160000000100000000");
    SplitRow b = Row("400", 1);
    ApplySingleSplit(items, 1, {a, b});
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[2].amount, D("600"));
    EXPECT_EQ(items[2].partnerId, 3);
    EXPECT_TRUE(items[2].counterAccount.isEmpty()); // the counter account is not taken over
    EXPECT_EQ(items[3].signedAmount, D("400"));
}

// Spaces and the " Ft" suffix are ignored and a comma reads as a decimal point; halves round to
// the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2); unreadable or empty text gives 0.
TEST(ItemSplit, ReadWholeAmount)
{
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {{"1 200 Ft", "1200"}, {"2.5", "2"}, {"3.5", "4"}, {"-2.5", "-2"}, {"12,6", "13"}, {"alma", "0"}, {"", "0"}};
    for (const auto &c : cases)
        EXPECT_EQ(ReadWholeAmount(QString::fromUtf8(c.text)), D(c.expected)) << c.text;
}

// The return value counts the pasted lines used: from row 0, two lines fill rows 0 and 1, the word
// "szó" reading as 0, and row 2 keeps its 7.
TEST(ItemSplit, PasteFillsAmountsFromTheCurrentRow)
{
    QList<SplitRow> rows(3);
    rows[2].amount = D("7");
    EXPECT_EQ(PasteAmounts(rows, 0, QStringLiteral("1 200 Ft\r\nszó\r\n")), 2);
    EXPECT_EQ(rows[0].amount, D("1200"));
    EXPECT_EQ(rows[1].amount, D("0"));
    EXPECT_EQ(rows[2].amount, D("7"));
    // Pasting stops at the last row.
    EXPECT_EQ(PasteAmounts(rows, 2, QStringLiteral("5\t9\n6\n")), 1);
    EXPECT_EQ(rows[2].amount, D("5"));
}

// Against an item of 10000, 9500 and exactly 9000 (10 % short) are accepted, 8000 asks whether to
// go on, and 10001 is over-distributed; an item of 0.5 with no rows counts as a zero item.
TEST(ItemSplit, GroupSplitChecks)
{
    QList<SplitRow> rows{Row("9500", 1), Row("0", 1)};
    EXPECT_EQ(CheckGroupSplit(D("10000"), rows).outcome, GroupCheck::Accept);
    EXPECT_EQ(CheckGroupSplit(D("10000"), {Row("9000", 1)}).outcome, GroupCheck::Accept); // exactly 10 %
    EXPECT_EQ(CheckGroupSplit(D("10000"), {Row("8000", 1)}).outcome, GroupCheck::AskFar);
    EXPECT_EQ(CheckGroupSplit(D("10000"), {Row("10001", 1)}).outcome, GroupCheck::OverDistributed);
    EXPECT_EQ(CheckGroupSplit(D("0.5"), {}).outcome, GroupCheck::ZeroItem);

    // Exactly the item's amount is accepted and leaves no remainder.
    const QList<SplitRow> exact{Row("6000", 1), Row("4000", 1)};
    EXPECT_EQ(CheckGroupSplit(D("10000"), exact).outcome, GroupCheck::Accept);
    // An exact split leaves nothing behind, so the item itself becomes the first row (6000) rather
    // than a remainder.
    QList<StatementItem> items(1);
    items[0].amount = D("10000");
    items[0].signedAmount = D("10000");
    ApplyGroupSplit(items, 0, exact);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].amount, D("6000"));
    EXPECT_EQ(items[1].amount, D("4000"));
}

// The editor's direction, applied to the rows, must reach the remainder too; otherwise the
// remainder would keep the stored +1 and the shown and posted sums would differ.
TEST(ItemSplit, GroupSplitRemainderTakesTheDirectionOfTheSplit)
{
    // The item was stored as received, then turned to "Elutalt" in the editor before the
    // split: the remainder's direction and value agree with the rows'.
    QList<StatementItem> items(1);
    items[0].amount = D("10000");
    items[0].sign = 1;
    items[0].signedAmount = D("10000");
    QList<SplitRow> rows{Row("9500", 1)};
    GroupEditor editor;
    editor.sign = -1;
    ApplyEditor(editor, rows);
    ApplyGroupSplit(items, 0, rows);
    ASSERT_EQ(items.size(), 2);
    Decimal posted, shown;
    for (const StatementItem &item : items) {
        SCOPED_TRACE(item.amount.toString().toStdString());
        EXPECT_EQ(item.sign, -1);
        posted += item.amount * Decimal(item.sign);
        shown += item.signedAmount;
    }
    EXPECT_EQ(shown, posted);
    EXPECT_EQ(shown, D("-10000"));
}

// 10000 split into 9500 and 0 leaves 500 on the original item, whose remark gains the split
// marker; the editor's title and date go onto the new item.
TEST(ItemSplit, GroupSplitLeavesTheRemainderOnTheItem)
{
    QList<StatementItem> items(1);
    items[0].amount = D("10000");
    items[0].sign = -1;
    items[0].signedAmount = D("-10000");
    items[0].remark = QStringLiteral("Közös költség");
    QList<SplitRow> rows{Row("9500", 1), Row("0", 1)};
    GroupEditor editor;
    editor.date = QDate(2024, 3, 5);
    editor.titleId = 4;
    editor.titleName = QStringLiteral("Közös költség");
    editor.sign = -1;
    ApplyEditor(editor, rows);
    ApplyGroupSplit(items, 0, rows);
    ASSERT_EQ(items.size(), 2); // the row of 0 is no item
    EXPECT_EQ(items[0].amount, D("500"));
    EXPECT_EQ(items[0].signedAmount, D("-500"));
    EXPECT_EQ(items[0].remark, QStringLiteral("Közös költség (Megbontott tétel)"));
    EXPECT_EQ(items[1].signedAmount, D("-9500"));
    EXPECT_EQ(items[1].titleId, 4);
    EXPECT_EQ(items[1].date, QDate(2024, 3, 5));

    // An item with no sign or signed amount set still splits so that the two amounts add back to
    // 100.
    QList<StatementItem> whole(1);
    whole[0].amount = D("100");
    ApplyGroupSplit(whole, 0, {Row("60", 1), Row("40", 1)});
    ASSERT_EQ(whole.size(), 2);
    EXPECT_EQ(whole[0].amount + whole[1].amount, D("100"));
}

// The scratch data covers each kind of ownership link: two open links (partner 3), one that ended
// in 2022 (partner 5), and for partner 6 a deleted link beside an open one; partner 4, of another
// partner type, is expected not to be listed.
TEST(ItemSplit, OwnerRowsWithTheirUnitOnTheSplitDate)
{
    ScratchEstate estate;
    estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_tip_id) VALUES "
                "(3, 'Kiss Anna', 1), (4, 'Víz Zrt.', 2), (5, 'Bodnár Béla', 1), (6, 'Nagy Éva', 1)");
    estate.seedUnits({{1, "A/1"}, {2, "A/2"}, {4, "C/1"}});
    estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, partner_albetet_ervkezd, "
                "partner_albetet_ervvege, partner_albetet_torolve) VALUES "
                "(3, 2, '2020-01-01', NULL, NULL), (3, 1, '2020-01-01', NULL, NULL), "
                "(5, 4, '2019-01-01', '2022-12-31', NULL), "
                "(6, 4, '2023-01-01', '2030-12-31', '2023-06-01 00:00:00'), (6, 1, '2023-01-01', NULL, NULL)");
    // The sign passed in reaches every loaded row, as rows[2].sign shows.
    QList<SplitRow> rows = LoadOwnerRows(estate.db(), QDate(2024, 3, 5), -1);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].partnerName, QStringLiteral("Bodnár Béla"));
    EXPECT_EQ(rows[0].unitId, -1); // links ended before the date
    EXPECT_TRUE(rows[0].unitName.isEmpty());
    EXPECT_EQ(rows[1].number, 2);
    EXPECT_EQ(rows[1].unitId, 2);
    // Partner 3 owns two units; the first name with " ..." marks that there are more.
    EXPECT_EQ(rows[1].unitName, QStringLiteral("A/2 ..."));
    // A deleted link with a closed period is no ownership.
    EXPECT_EQ(rows[2].unitName, QStringLiteral("A/1"));
    EXPECT_EQ(rows[2].sign, -1);

    rows[0].amount = D("100");
    // Rederiving for 2021 finds Bodnár's old link (C/1) and keeps the entered amount; Nagy's links
    // start in 2023, so that row loses its unit, and each row takes the new date.
    RederiveUnits(estate.db(), QDate(2021, 1, 1), rows);
    EXPECT_EQ(rows[0].unitName, QStringLiteral("C/1"));
    EXPECT_EQ(rows[0].amount, D("100"));
    EXPECT_EQ(rows[2].unitId, -1);
    EXPECT_EQ(rows[2].date, QDate(2021, 1, 1));
}

// The messages tell apart a row with no partner, a new account, an account already on this partner
// and one on another partner; each taught row also stores the title and the last transfer amount
// on the partner.
TEST(ItemSplit, TeachPartner)
{
    ScratchEstate estate;
    estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_tip_id) VALUES (3, 'Kiss Anna', 1), (4, 'Víz Zrt.', 2)");
    SplitRow row = Row("1500", 1);
    EXPECT_EQ(TeachPartner(estate.db(), row, QStringLiteral("1500")), kNoPartner);
    row.partnerId = 3;
    row.titleId = 4;
    row.counterAccount = QStringLiteral("117730160000000100000000");
    EXPECT_EQ(TeachPartner(estate.db(), row, QStringLiteral("1 500,50")), QString());
    EXPECT_EQ(TeachPartner(estate.db(), row, QStringLiteral("1500")), kAccountOfThisPartner);
    row.partnerId = 4;
    EXPECT_EQ(TeachPartner(estate.db(), row, QStringLiteral("20")), kAccountOfOtherPartner);
    // An account the database cannot keep is refused naming its field, and nothing is written.
    SplitRow unstorable = row;
    unstorable.counterAccount = QStringLiteral("11773016 €");
    try {
        TeachPartner(estate.db(), unstorable, QStringLiteral("30"));
        ADD_FAILURE() << "taught";
    } catch (const db::DbError &refusal) {
        EXPECT_EQ(refusal.message(), UnstorableTextMessage("Bankszámlaszám", U'€'));
    }
    EXPECT_EQ(db::Scalar(estate.db(), QStringLiteral("SELECT COUNT(*) FROM partner_bankszla")).toInt(), 1);
    QSqlQuery partner = db::Exec(estate.db(), QStringLiteral("SELECT partner_jogcim_id, partner_utolso_utal FROM partner "
                                                             "WHERE partner_id = 3"));
    ASSERT_TRUE(partner.next());
    EXPECT_EQ(partner.value(0).toInt(), 4);
    EXPECT_EQ(Decimal::fromSql(partner.value(1)), D("1500"));
    EXPECT_EQ(Decimal::fromSql(db::Scalar(estate.db(), QStringLiteral("SELECT partner_utolso_utal FROM partner WHERE partner_id = 4"))),
              D("20"));
}

// The clipboard text uses CRLF line ends, tabs with a trailing tab after each row, and the date as
// yyyy.MM.dd. followed by a dot; the spreadsheet writer reports failure through the error string.
TEST(ItemSplit, GroupListForClipboardAndSpreadsheet)
{
    SplitRow row = Row("1200", 1);
    row.number = 1;
    row.partnerName = QStringLiteral("Kiss Anna");
    row.unitName = QStringLiteral("A/1");
    EXPECT_EQ(GroupListText(QDate(2024, 3, 5), {row}),
              QStringLiteral("Banki tétel csoportos felosztása\r\nDátum: 2024.03.05.\r\n"
                             "Sorszám\tPartner név\tAlbetét\tÉrték\t\r\n1\tKiss Anna\tA/1\t1200\t\r\n"));
    QTemporaryDir dir;
    QString error;
    EXPECT_TRUE(WriteGroupListXlsx(dir.filePath(QStringLiteral("bontas.xlsx")), QDate(2024, 3, 5), {row}, &error)) << error.toStdString();
}
