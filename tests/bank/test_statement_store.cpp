#include "bank/StatementStore.h"
#include "core/db/Db.h"
#include "core/db/TextFields.h"
#include "core/text/StorableText.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Bank account 1 with an opening balance of 1000.10; statement 10 ("2024/3", two items, one dated
// after its statement date) with a generated cash voucher 11 and a fee charge; an older statement
// 12 and a cash voucher 13 of another account.
void Seed(const ScratchEstate &estate)
{
    estate.exec("UPDATE penzeszkozok SET penzeszkoz_nyito = 1000.10 WHERE penzeszkoz_id = 1");
    estate.exec("INSERT INTO partner (partner_id, partner_nev, partner_tip_id) VALUES (3, 'Kiss Anna', 1)");
    estate.seedUnits({{1, "A/1"}});
    estate.exec("INSERT INTO pforgfej (pforgfej_id, pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_ebsz, pforgfej_rdatum, "
                "pforgfej_tdatum, pforgfej_ruser_id, pforgfej_ref) VALUES "
                "(10, 1, 'B', '2024/3', '2024-04-02', '2024-03-31', NULL, NULL), "
                "(11, 2, 'L', NULL, '2024-04-02', '2024-03-31', '1', 10), "
                "(12, 1, 'B', '2024/2', '2024-03-02', '2024-02-29', NULL, NULL), "
                "(13, 2, 'K', NULL, '2024-03-02', '2024-02-29', '7', NULL)");
    estate.exec("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_jogcim_id, pforgtet_partner_id, pforgtet_albetet_id, "
                "pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo, pforgtet_szoveg, pforgtet_bankszla) VALUES "
                "(10, 4, 3, 1, '2024-03-05', 25000.50, 1, 'Jóváírás', '1177301600000002'), "
                "(10, NULL, 99, NULL, '2024-04-01', 300.25, -1, 'Díj', NULL), "
                "(11, 66, NULL, NULL, '2024-03-05', 100, 1, NULL, NULL), "
                "(12, 4, 3, 1, '2024-02-10', 0.01, 1, NULL, NULL), "
                "(13, 4, 3, 1, '2024-02-10', 5000, -1, NULL, NULL)");
    estate.exec("INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_osszeg, kozoskoltseg_kottipus, kozoskoltseg_ref) "
                "VALUES (1, 150, 2, 10), (1, 80, 2, 12)");
}

} // namespace

TEST(StatementStore, LoadAndBalances)
{
    ScratchEstate estate;
    Seed(estate);
    EXPECT_FALSE(LoadStoredStatement(estate.db(), 1, ""));
    EXPECT_FALSE(LoadStoredStatement(estate.db(), 2, "2024/3"));
    const auto statement = LoadStoredStatement(estate.db(), 1, "2024/3");
    ASSERT_TRUE(statement);
    EXPECT_EQ(statement->id, 10);
    EXPECT_EQ(statement->statementDate, QDate(2024, 3, 31));
    ASSERT_EQ(statement->items.size(), 2);
    const StatementItem &first = statement->items[0];
    EXPECT_EQ(first.partnerName, "Kiss Anna");
    EXPECT_EQ(first.unitName, "A/1");
    EXPECT_EQ(first.titleName, "Közös költség banki utalás");
    EXPECT_EQ(first.signedAmount, D("25000.50"));
    EXPECT_FALSE(first.lineId);
    const StatementItem &second = statement->items[1];
    EXPECT_EQ(second.partnerId, 99);
    EXPECT_EQ(second.partnerName, "???");
    EXPECT_EQ(second.titleId, 0);
    EXPECT_EQ(second.titleName, "???");
    EXPECT_EQ(second.unitId, 0);
    EXPECT_EQ(second.unitName, "");
    EXPECT_EQ(second.signedAmount, D("-300.25"));
    EXPECT_EQ(StatementTotal(statement->items), D("24700.25"));

    // Its own items are not counted, also the one dated after the statement date.
    EXPECT_EQ(StatementOpeningBalance(estate.db(), 1, "2024/3", QDate(2024, 3, 31)), D("1000.11"));
    // A new statement counts every earlier item of the account.
    EXPECT_EQ(StatementOpeningBalance(estate.db(), 1, "2024/4", QDate(2024, 3, 31)), D("26000.61"));
    EXPECT_EQ(StatementOpeningBalance(estate.db(), 1, "", QDate(2024, 1, 31)), D("1000.10"));
}

// A statement is looked up by its number before the number is written: a number the database
// cannot keep is refused there as the write would refuse it, naming the field; a number the
// database keeps folded finds the statement stored under it.
TEST(StatementStore, ANumberIsLookedUpAsItIsWritten)
{
    ScratchEstate estate;
    Seed(estate);
    const QSqlDatabase db = estate.db();
    const struct {
        const char *name;
        std::function<void(const QString &)> lookUp;
    } lookUps[] = {
        {"find", [&](const QString &number) { FindStoredStatement(db, 1, number); }},
        {"load", [&](const QString &number) { LoadStoredStatement(db, 1, number); }},
        {"opening balance", [&](const QString &number) { StatementOpeningBalance(db, 1, number, QDate(2024, 3, 31)); }},
    };
    const std::pair<QString, char32_t> refused[] = {{"2024/3 €", U'€'}, {"2024/3 \u0085", U'\u0085'}, {QString("2024/3") + QChar(0xD83D), 0xD83D}};
    for (const auto &l : lookUps) {
        SCOPED_TRACE(l.name);
        for (const auto &[number, character] : refused) {
            try {
                l.lookUp(number);
                ADD_FAILURE() << "looked up " << number.toStdString();
            } catch (const db::UnstorableText &refusal) {
                EXPECT_EQ(refusal.message(), UnstorableTextMessage("Eredeti bizonylatszám", character));
            }
        }
    }
    EXPECT_EQ(FindStoredStatement(db, 1, "2024–3"), std::nullopt);
    estate.exec("UPDATE pforgfej SET pforgfej_ebsz = '2024-3' WHERE pforgfej_id = 10");
    EXPECT_EQ(FindStoredStatement(db, 1, "2024–3"), 10); // an en dash, kept as "-"
}

// The opening balance counts every item of the account up to the statement date, the date
// itself included, except the statement's own: it is the same before and after the statement
// is posted, whatever the dates of its items.
TEST(StatementStore, OpeningBalanceOnTheStatementDate)
{
    ScratchEstate estate;
    estate.exec("UPDATE penzeszkozok SET penzeszkoz_nyito = 1000 WHERE penzeszkoz_id = 1");
    estate.exec("INSERT INTO pforgfej (pforgfej_id, pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_ebsz, pforgfej_rdatum, "
                "pforgfej_tdatum) VALUES (12, 1, 'B', '2024/2', '2024-04-02', '2024-03-31')");
    estate.exec("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo) VALUES "
                "(12, '2024-03-31', 200, -1), (12, '2024-04-01', 50, -1)");
    const QDate statementDate(2024, 3, 31);
    EXPECT_EQ(StatementOpeningBalance(estate.db(), 1, "2024/3", statementDate), D("800"));

    estate.exec("INSERT INTO pforgfej (pforgfej_id, pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_ebsz, pforgfej_rdatum, "
                "pforgfej_tdatum) VALUES (10, 1, 'B', '2024/3', '2024-04-02', '2024-03-31')");
    estate.exec("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo) VALUES "
                "(10, '2024-03-31', 30, 1), (10, '2024-04-01', 7, -1)");
    EXPECT_EQ(StatementOpeningBalance(estate.db(), 1, "2024/3", statementDate), D("800"));
}

TEST(StatementStore, ClearAndDelete)
{
    ScratchEstate estate;
    Seed(estate);
    const auto count = [&](const char *sql) { return db::Scalar(estate.db(), QString::fromLatin1(sql)).toInt(); };

    ClearStoredStatement(estate.db(), 10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM pforgtet WHERE pforgtet_pforgfej_id = 10"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM pforgfej WHERE pforgfej_id = 10"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM pforgfej WHERE pforgfej_storno IS NOT NULL"), 1);
    EXPECT_EQ(count("SELECT SUM(pforgtet_szorzo) FROM pforgtet WHERE pforgtet_pforgfej_id = 11"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM kozoskoltseg"), 1);

    EXPECT_FALSE(DeleteStoredStatement(estate.db(), 1, ""));
    EXPECT_FALSE(DeleteStoredStatement(estate.db(), 2, "2024/2"));
    EXPECT_TRUE(DeleteStoredStatement(estate.db(), 1, "2024/2"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM pforgfej WHERE pforgfej_id = 12"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM pforgtet WHERE pforgtet_pforgfej_id = 12"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM kozoskoltseg"), 0);
    // The other movements are untouched.
    EXPECT_EQ(count("SELECT COUNT(*) FROM pforgtet WHERE pforgtet_pforgfej_id = 13 AND pforgtet_szorzo = -1"), 1);
}

TEST(StatementStore, ListOfAnAccount)
{
    ScratchEstate estate;
    Seed(estate);
    estate.exec("INSERT INTO pforgfej (pforgfej_id, pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_ebsz, pforgfej_tdatum) "
                "VALUES (14, 1, 'B', '2024/1', '2024-01-31')");
    const QList<StoredStatementRow> rows = ListStoredStatements(estate.db(), 1);
    ASSERT_EQ(rows.size(), 3); // statements without voucher numbers are not folded together
    EXPECT_EQ(rows[0].number, "2024/3");
    EXPECT_EQ(rows[0].balance, D("24700.25"));
    EXPECT_EQ(rows[1].number, "2024/2");
    EXPECT_EQ(rows[2].number, "2024/1");
    EXPECT_EQ(rows[2].balance, D("0"));
    EXPECT_TRUE(ListStoredStatements(estate.db(), 2).isEmpty());
}
