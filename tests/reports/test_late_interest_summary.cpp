/*
 * Checks the late-interest block that AppendLateInterestSummary adds to a title statistics list.
 * Unit balances are built in memory and appended at two levels of detail. Each list row is then
 * flattened to "title|amount|property", so a whole list compares as one string list.
 */
#include "core/lists/ListTable.h"
#include "reports/LateInterestSummary.h"
#include "reports/Statistics.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace reports;

namespace {

BalanceRow Row(qint64 titleId, const QString &title, const char *amount)
{
    BalanceRow row;
    row.date = QDate(2024, 5, 31);
    row.titleId = titleId;
    row.title = title;
    row.amount = D(amount);
    return row;
}

// Every unit starts with an opening row of -5000, which the expected totals show is never counted
// as interest.
UnitBalance Unit(qint64 id, const QString &name, const QList<BalanceRow> &rows)
{
    UnitBalance b;
    b.unitId = id;
    b.unitName = name;
    BalanceRow opening;
    opening.opening = true;
    opening.title = kOpeningText;
    opening.amount = D("-5000");
    b.rows << opening << rows;
    return b;
}

// A.1 books 1.20 + 1.30 = 2.50 (rounds to 2 in the total), A.2 books nothing but pays under a
// ledger title of the same name, A.3 books 1.50 (rounds to 2): the total is 4.
QList<UnitBalance> Units()
{
    return {Unit(1, QStringLiteral("A.1"),
                 {Row(kInterestTitle, kInterestText, "-1.20"), Row(kMonthlyChargeTitle, kMonthlyChargeText, "-10000"),
                  Row(kInterestTitle, kInterestText, "-1.30")}),
            Unit(2, QStringLiteral("A.2"),
                 {Row(kMonthlyChargeTitle, kMonthlyChargeText, "-10000"), Row(12, kInterestText, "800"),
                  Row(kSingleChargeTitle, kInterestText, "-300")}),
            Unit(3, QStringLiteral("A.3"), {Row(kInterestTitle, kInterestText, "-1.50")})};
}

// An absent amount becomes an empty field, as on heading rows, giving strings such as "
// A.1|2.5|".
QStringList Rows(const ListTable &list)
{
    QStringList rows;
    for (int r = 0; r < list.rowCount(); ++r) {
        const auto n = list.number(r, list.columnOf(QStringLiteral("osszeg")));
        rows << list.text(r, list.columnOf(QStringLiteral("jogcim_nev"))) + QLatin1Char('|')
                    + (n ? n->toString() : QString()) + QLatin1Char('|') + list.Prop(r);
    }
    return rows;
}

} // namespace

TEST(LateInterestSummary, ListsBookedInterestByLevel)
{
    // Level 1 gives only the heading and the total. Level 2 adds an indented sub-heading and one
    // row per unit with interest, with its amount made positive, so A.2 gets no row. The returned
    // total is 4 at both levels.
    const struct {
        int level;
        QStringList rows;
    } cases[] = {
        {1,
         {QStringLiteral("Terhelt késedelmi kamatok||fejlecsor"),
          QStringLiteral("Terhelt késedelmi kamatok összesen|4|fsBold,SumLine,TopLine,BottLine")}},
        {2,
         {QStringLiteral("Terhelt késedelmi kamatok||fejlecsor"),
          QStringLiteral("    Terhelt késedelmi kamatok albetétenként||fejlecsor"),
          QStringLiteral("        A.1|2.5|"), QStringLiteral("        A.3|1.5|"),
          QStringLiteral("Terhelt késedelmi kamatok összesen|4|fsBold,SumLine,TopLine,BottLine")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        ListTable list;
        list.SetupBrowse(TitleStatisticsColumns(false));
        EXPECT_EQ(AppendLateInterestSummary(list, Units(), c.level), Decimal(4));
        EXPECT_EQ(Rows(list), c.rows);
    }
}

// Ties go to the even neighbour for either sign (2.5 to 2, -3.5 to -4); other values go to the
// nearest whole number.
TEST(LateInterestSummary, TotalRoundsHalfToEven)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {{"2.5", "2"}, {"3.5", "4"}, {"2.51", "3"}, {"2.49", "2"}, {"-2.5", "-2"}, {"-3.5", "-4"}, {"7", "7"}};
    for (const auto &c : cases)
        EXPECT_EQ(RoundHalfToEven(D(c.in)), D(c.out)) << c.in;
}
