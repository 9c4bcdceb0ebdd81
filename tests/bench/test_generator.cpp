/*
 * Checks the benchmark data generator against the database it fills. One test generates a small
 * condominium into a scratch estate and checks several things: the counts and totals reported in
 * GeneratedEstate match the tables, ownership shares and obligation periods hold across the whole
 * history, and unit balances from the ledger report match to the fillér. The other test creates
 * three estates under one common database. It compares table checksums to show that equal options
 * give identical rows and a different seed changes the items.
 */
#include "bench/Generator.h"
#include "bench/ReferenceRuns.h"
#include "core/platform/ProgramValues.h"
#include "reports/UnitLedgers.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Db.h"
#include "core/books/DueDates.h"
#include "core/db/EstateSettings.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

namespace {

// Reads the single value of a one-row query as an integer.
qint64 Count(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    return db::Scalar(db, sql, values).toLongLong();
}

// Goes through Decimal::fromSql, so money totals compare exactly without floating-point rounding.
Decimal Sum(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    return Decimal::fromSql(db::Scalar(db, sql, values));
}

// Loads every estate_param name/value pair into a map, applies it to fresh EstateSettings and
// derives the due-date rules. The monthly totals below then use the rules stored in the generated
// estate. With duplicate names, QMap keeps the last value read.
DueDateRules RulesOf(const QSqlDatabase &db)
{
    QMap<QString, QString> rows;
    QSqlQuery query = db::Exec(db, "SELECT bucket_name, bucket_value FROM estate_param");
    while (query.next())
        rows.insert(query.value(0).toString(), query.value(1).toString());
    EstateSettings settings;
    ApplyEstateParams(settings, rows);
    return DueDateRulesOf(settings);
}

// Five units over two years ending in 2025, so the history starts on 2024-01-01. The fixed seed
// makes every run produce the same rows.
const bench::GeneratorOptions kSmall{.units = 5, .years = 2, .lastYear = 2025, .seed = 7};

} // namespace

TEST(Generator, SmallCondominiumAddsUpExactly)
{
    ScratchEstate estate;
    const QSqlDatabase db = estate.db();
    const bench::GeneratedEstate g = bench::GenerateEstate(db, kSmall);
    EXPECT_EQ(g.firstDay, QDate(2024, 1, 1));
    EXPECT_EQ(g.lastDay, QDate(2025, 12, 31));

    // Rows: what the generator reports is what the tables hold.
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM albetetek"), 5);
    EXPECT_EQ(g.units, 5);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM albetet_leoszt_arany"), g.ratioValues);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM partner"), 2 + g.partners);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM partner WHERE partner_tip_id = 1"), 1 + g.owners + g.proxies); // + the cashier
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM partner_albetet"), g.ownerships);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM meghatalmazott"), g.proxies);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM tulajkktg"), g.periods);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM tulajkktg_tetel"), g.periodItems);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM kozoskoltseg"), g.charges);
    // One bank statement per month of the two years: 2 × 12 = 24.
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM pforgfej WHERE pforgfej_biztip = 'B'"), 24);
    EXPECT_EQ(g.statements, 24);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM pforgfej WHERE pforgfej_penzeszkoz_id = 2"), g.vouchers);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM pforgtet"), g.statementItems + g.voucherItems);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM hatarozat"), g.resolutions);
    // 5 units × 12 months = 60 is the lower bound the items must exceed.
    EXPECT_GT(g.statementItems, 5 * 12); // the owners' payments and the suppliers' invoices
    // At least one of the rarer cases occurs with seed 7, so the checks on them below compare
    // something.
    EXPECT_GT(g.cancelledVouchers + g.mirrorVouchers + g.feeCharges, 0);

    // Shares: the ownership ratio makes up exactly 10000, every unit has an owner share of
    // exactly 100 % on every day of the history, and its obligation periods follow each
    // other without gap, the last one running.
    EXPECT_EQ(Sum(db, "SELECT SUM(albetet_leoszt_arany_szam) FROM albetet_leoszt_arany "
                      "WHERE albetet_leoszt_arany_leoszt_arany_id = 2"),
              Decimal(10000));
    // Samples every seventh day from 2024-01-01 to 2025-12-31. The LEFT JOIN keeps units with no
    // current owner; their NULL sum then fails the comparison with 100.
    for (QDate day = g.firstDay; day <= g.lastDay; day = day.addDays(7)) {
        QSqlQuery shares = db::Exec(db,
                                    "SELECT albetet_id, SUM(partner_albetet_tulajhanyad) FROM albetetek "
                                    "LEFT JOIN partner_albetet ON partner_albetet_albetet_id = albetet_id "
                                    "AND partner_albetet_ervkezd <= ? "
                                    "AND (partner_albetet_ervvege IS NULL OR partner_albetet_ervvege >= ?) "
                                    "GROUP BY albetet_id",
                                    {day, day});
        while (shares.next())
            EXPECT_EQ(Decimal::fromSql(shares.value(1)), Decimal(100)) << day.toString().toStdString();
    }
    // One open period per unit.
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM tulajkktg WHERE datig IS NULL"), 5);
    // The self-join counts pairs where a period begins the day after another ends. A unit with n
    // periods gives n-1 pairs, so 5 units give periods-5, and a gap between periods lowers the
    // count.
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM tulajkktg a JOIN tulajkktg b ON b.tulajkktg_albetet_id = a.tulajkktg_albetet_id "
                        "AND b.dattol = a.datig + INTERVAL 1 DAY"),
              g.periods - 5);

    // Money: each account's valid items, the mirror vouchers against their statement lines,
    // the postal fees by the title's own fee dates.
    QSqlQuery accounts = db::Exec(db, "SELECT pforgfej_penzeszkoz_id, SUM(pforgtet_osszeg * pforgtet_szorzo) FROM pforgtet "
                                      "JOIN pforgfej ON pforgfej_id = pforgtet_pforgfej_id WHERE pforgfej_storno IS NULL "
                                      "GROUP BY pforgfej_penzeszkoz_id");
    QMap<qint64, Decimal> movements;
    while (accounts.next())
        movements.insert(accounts.value(0).toLongLong(), Decimal::fromSql(accounts.value(1)));
    EXPECT_EQ(movements, g.accountMovements);
    // A cancelled voucher shows as a cancelled header whose item has multiplier 0 and its own
    // cancellation mark.
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM pforgtet JOIN pforgfej ON pforgfej_id = pforgtet_pforgfej_id "
                        "WHERE pforgfej_storno IS NOT NULL AND pforgtet_szorzo = 0 AND pforgtet_storno IS NOT NULL"),
              g.cancelledVouchers);
    const QString byTitle = "SELECT SUM(pforgtet_osszeg) FROM pforgtet WHERE pforgtet_jogcim_id = ?";
    // The amounts booked under title 42 must equal those under title 70, and those under 66 must
    // equal those under 71.
    EXPECT_EQ(Sum(db, byTitle, {42}), Sum(db, byTitle, {70}));
    EXPECT_EQ(Sum(db, byTitle, {66}), Sum(db, byTitle, {71}));
    // A mirror voucher is a header from user '1' that refers to a statement header of the same
    // date.
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM pforgfej m JOIN pforgfej s ON s.pforgfej_id = m.pforgfej_ref "
                        "WHERE m.pforgfej_ruser_id = '1' AND s.pforgfej_biztip = 'B' AND s.pforgfej_tdatum = m.pforgfej_tdatum"),
              g.mirrorVouchers);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM pforgtet WHERE pforgtet_jogcim_id = 12 AND pforgtet_albetet_id IS NOT NULL"),
              g.feeCharges);
    // Each title-12 item is priced at jogcim_csekkdij_1 before jogcim_csekkdij_datum and at
    // jogcim_csekkdij_2 from that date on. The sum must equal the charges that carry a reference.
    EXPECT_EQ(Sum(db, "SELECT SUM(kozoskoltseg_osszeg) FROM kozoskoltseg WHERE kozoskoltseg_ref IS NOT NULL"),
              Sum(db, "SELECT SUM(IF(pforgtet_datum < jogcim_csekkdij_datum, jogcim_csekkdij_1, jogcim_csekkdij_2)) "
                      "FROM pforgtet JOIN jogcim ON jogcim_id = pforgtet_jogcim_id WHERE jogcim_id = 12"));

    // Every unit's balance, read back and charged month by month, is the generator's to the fillér.
    const reports::UnitLedgers ledgers = reports::ReadUnitLedgers(db);
    // ASSERT ensures the loop below visits exactly the units the generator balanced.
    ASSERT_EQ(ledgers.keys(), g.unitBalances.keys());
    const DueDateRules rules = RulesOf(db);
    Decimal monthly, single;
    for (auto ledger = ledgers.begin(); ledger != ledgers.end(); ++ledger) {
        // Totals run up to the generator's last day, using the estate's own due-date rules.
        const reports::UnitTotals totals = reports::TotalsUpTo(*ledger, rules, g.lastDay);
        EXPECT_EQ(totals.balance(), g.unitBalances.value(ledger.key())) << "unit " << ledger.key();
        monthly += totals.monthlyCharges;
        single += totals.singleCharges;
    }
    EXPECT_EQ(monthly, g.monthlyChargeTotal);
    EXPECT_EQ(single, g.singleChargeTotal);
    // Every kozoskoltseg row counts as a single charge.
    EXPECT_EQ(single, Sum(db, "SELECT SUM(kozoskoltseg_osszeg) FROM kozoskoltseg"));

    // Reading unit by unit gives the very same ledgers as reading in bulk.
    EXPECT_TRUE(bench::ReadUnitLedgersOneByOne(db) == ledgers);
}

TEST(Generator, TheSameOptionsGiveTheSameRows)
{
    // Scratch databases share one server. The common database is created first, because each
    // generated estate registers in it.
    ScratchDatabases scratch;
    const QString common = scratch.name("common");
    CreateCommonDatabase(scratch.server(), common, ProgramVersion(), CommonDbVersion, 1);
    bench::GeneratorOptions otherSeed = kSmall;
    otherSeed.seed = 8;
    // a and b get the same options under different estate ids; c differs only in its seed.
    bench::CreateGeneratedEstate(scratch.server(), common, 100001, scratch.name("a"), "A", kSmall);
    bench::CreateGeneratedEstate(scratch.server(), common, 100002, scratch.name("b"), "B", kSmall);
    bench::CreateGeneratedEstate(scratch.server(), common, 100003, scratch.name("c"), "C", otherSeed);
    // Each of the three creations adds a hazak row with five units to the common database.
    EXPECT_EQ(Count(scratch.server(), "SELECT COUNT(*) FROM " + db::QuoteName(common) + ".hazak WHERE haz_ossz_albetet = 5"), 3);

    // CHECKSUM TABLE returns the table name and the checksum, so column 1 is read. Without a row
    // the result is an empty string.
    auto checksum = [&](const QString &database, const QString &table) {
        QSqlQuery row = db::Exec(scratch.server(), "CHECKSUM TABLE " + db::QuoteName(database) + "." + table);
        return row.next() ? row.value(1).toString() : QString();
    };
    for (const char *table : {"albetetek", "albetet_leoszt_arany", "partner", "partner_cimek", "partner_bankszla",
                                 "partner_albetet", "meghatalmazott", "tulajkktg", "tulajkktg_tetel", "kozoskoltseg",
                                 "pforgfej", "pforgtet", "hatarozat", "kamat", "jogcim", "penzeszkozok"})
        EXPECT_EQ(checksum(scratch.name("a"), table), checksum(scratch.name("b"), table)) << table;
    // Only the items table is required to differ when the seed changes.
    EXPECT_NE(checksum(scratch.name("a"), "pforgtet"), checksum(scratch.name("c"), "pforgtet"));
}
