/*
 * Tests single charges: checking and storing an individual charge, deleting charges in a date
 * range, and deleting obligation periods. When a unit loses its open period, the last earlier
 * period of that unit is reopened. Each case builds its rows in a fresh scratch estate and
 * compares whole tables afterwards. Rows reads those tables as pipe-joined texts in id order. The
 * last test shows that a period deletion which fails partway leaves every row as it was.
 */
#include "core/db/Db.h"
#include "register/SingleCharges.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/SqlRows.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

using namespace charges;

namespace {

// Every row of a table as "a|b|c" texts ("NULL" for NULL), in id order.
QStringList Rows(const ScratchEstate &estate, const QString &columns, const QString &table)
{
    // The column and table names are pasted into the SQL, so callers pass only fixed names.
    // Ordering by id gives insertion order.
    return SqlRows(estate.db(), "SELECT " + columns + " FROM " + table + " ORDER BY id");
}

QStringList Charges(const ScratchEstate &estate)
{
    return Rows(estate, "kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, kozoskoltseg_jogcim, "
                        "kozoskoltseg_kottipus, kozoskoltseg_ref",
                "kozoskoltseg");
}

QStringList Periods(const ScratchEstate &estate)
{
    return Rows(estate, "id, tulajkktg_albetet_id, dattol, datig", "tulajkktg");
}

} // namespace

TEST(SingleCharges, ChecksOfAnIndividualCharge)
{
    // A unit of -1 means that no unit was chosen.
    struct Case {
        qint64 unit;
        const char *name;
        const char *amount;
        std::optional<QString> fault;
    };
    // The unit is checked before the name and the name before the amount, so a case with every
    // field empty reports kNoUnit. An empty amount and "0" are accepted. "-1 500 Ft" passes
    // because spaces and the " Ft" suffix are ignored and the sign is kept, while "-" and "1-2"
    // fail.
    const Case cases[] = {
        {-1, "Javítás", "1000", kNoUnit},
        {-1, "", "", kNoUnit},
        {3, "", "1000", kNoName},
        {3, "Javítás", "-", kBadAmount},
        {3, "Javítás", "1-2", kBadAmount},
        {3, "Javítás", "", std::nullopt},
        {3, "Javítás", "0", std::nullopt},
        {3, "Javítás", "-1 500 Ft", std::nullopt},
    };
    for (const Case &c : cases) {
        IndividualCharge charge{c.unit, QDate(2026, 1, 15), QString::fromUtf8(c.name), QString::fromUtf8(c.amount)};
        EXPECT_EQ(CheckIndividualCharge(charge), c.fault) << c.name << " / " << c.amount;
    }
    // The same parsing gives -1500 for "-1 500 Ft" and 0 for an empty text.
    EXPECT_EQ(ChargeAmount("-1 500 Ft"), Decimal(-1500));
    EXPECT_EQ(ChargeAmount(""), Decimal(0));
}

TEST(SingleCharges, IndividualChargesAreStoredAsTypedWithKindTwo)
{
    ScratchEstate estate;
    // The amounts are stored as numbers with two decimals, so "1 234 567 Ft" becomes 1234567.00.
    // Each charge gets kind 2 and a NULL ref.
    AddIndividualCharge(estate.db(), {4, QDate(2026, 2, 10), "Ablakcsere", "1 234 567 Ft"});
    AddIndividualCharge(estate.db(), {4, QDate(2026, 2, 11), "Jóváírás", "-2500"});
    AddIndividualCharge(estate.db(), {5, QDate(2026, 2, 12), "Nulla", ""});
    EXPECT_EQ(Charges(estate), QStringList({"4|2026-02-10|1234567.00|Ablakcsere|2|NULL",
                                            "4|2026-02-11|-2500.00|Jóváírás|2|NULL",
                                            "5|2026-02-12|0.00|Nulla|2|NULL"}));
}

TEST(SingleCharges, DeletingChargesKeepsFeesOfVouchersAndOtherKinds)
{
    struct Case {
        const char *name;
        QDate from, to;
        UnitScope unit;
        int deleted;
        QStringList left; // names of the rows left
    };
    // In March every unit loses Egyedi, Víz, Jogi and Víz2, which are kinds 2, 4, 1010 and 11. Díj
    // stays because its ref is set, and Régi stays because it is kind 1. Both ends of the range
    // count, so rows on 03-01 and 03-31 go. Unit 2 loses only Víz2.
    const Case cases[] = {
        {"every unit in March", QDate(2026, 3, 1), QDate(2026, 3, 31), std::nullopt, 4,
         {"Feb", "Díj", "Régi", "Apr"}},
        {"unit 2 in March", QDate(2026, 3, 1), QDate(2026, 3, 31), 2, 1,
         {"Feb", "Egyedi", "Víz", "Jogi", "Díj", "Régi", "Apr"}},
        {"a single day", QDate(2026, 3, 31), QDate(2026, 3, 31), std::nullopt, 1,
         {"Feb", "Egyedi", "Víz", "Jogi", "Díj", "Régi", "Apr"}},
        {"nothing between", QDate(2026, 5, 1), QDate(2026, 5, 31), std::nullopt, 0,
         {"Feb", "Egyedi", "Víz", "Jogi", "Víz2", "Díj", "Régi", "Apr"}},
    };
    for (const Case &c : cases) {
        // A fresh estate for each case, because each deletion changes the rows the next case would
        // see.
        ScratchEstate estate;
        estate.exec("INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, "
                    "kozoskoltseg_jogcim, kozoskoltseg_kottipus, kozoskoltseg_ref) VALUES "
                    "(1, '2026-02-28', 10, 'Feb', 2, NULL), (1, '2026-03-01', 20, 'Egyedi', 2, NULL), "
                    "(1, '2026-03-15', 30, 'Víz', 4, NULL), (1, '2026-03-20', 40, 'Jogi', 1010, NULL), "
                    "(2, '2026-03-31', 50, 'Víz2', 11, NULL), (1, '2026-03-10', 60, 'Díj', 2, 77), "
                    "(1, '2026-03-10', 70, 'Régi', 1, NULL), (1, '2026-04-01', 80, 'Apr', 2, NULL)");
        // The returned count is the number of charge rows deleted.
        EXPECT_EQ(DeleteCharges(estate.db(), c.from, c.to, c.unit), c.deleted) << c.name;
        EXPECT_EQ(Rows(estate, "kozoskoltseg_jogcim", "kozoskoltseg"), c.left) << c.name;
    }
}

TEST(SingleCharges, DeletingPeriodsReopensTheLastEarlierPeriodOfUnitsThatLostOne)
{
    auto fixture = [](const ScratchEstate &estate) {
        // Unit 1: two periods; unit 2: one period that the user ended; unit 3: two periods,
        // the earlier inserted last.
        estate.exec("INSERT INTO tulajkktg (id, tulajkktg_albetet_id, dattol, datig) VALUES "
                    "(1, 1, '2025-01-01', '2025-06-30'), (2, 1, '2025-07-01', NULL), "
                    "(3, 2, '2025-01-01', '2025-12-31'), "
                    "(4, 3, '2025-10-01', NULL), (5, 3, '2025-01-01', '2025-09-30'), (6, 3, '2024-01-01', '2024-12-31')");
        estate.exec("INSERT INTO tulajkktg_tetel (tulajkktg_id, tulajkktg_tetel_tetel_id, osszeg) VALUES "
                    "(1, 1, 1000), (2, 1, 1200), (2, 2, 300), (3, 1, 900), (4, 1, 500), (5, 1, 400)");
    };
    struct Case {
        const char *name;
        QDate from;
        UnitScope unit;
        int deleted;
        QStringList periods;
        QStringList items; // period|amount
    };
    // From 2025-07-01, period 2 of unit 1 and period 4 of unit 3 go, with their items. Period 1
    // and period 5 get a NULL end again. Period 5 is chosen over period 6 by its later start, not
    // by id. Unit 2 lost nothing, so its ended period stays ended.
    const Case cases[] = {
        {"every unit", QDate(2025, 7, 1), std::nullopt, 2,
         {"1|1|2025-01-01|NULL", "3|2|2025-01-01|2025-12-31", "5|3|2025-01-01|NULL", "6|3|2024-01-01|2024-12-31"},
         {"1|1000.00", "3|900.00", "5|400.00"}},
        {"unit 1", QDate(2025, 7, 1), 1, 1,
         {"1|1|2025-01-01|NULL", "3|2|2025-01-01|2025-12-31", "4|3|2025-10-01|NULL", "5|3|2025-01-01|2025-09-30",
          "6|3|2024-01-01|2024-12-31"},
         {"1|1000.00", "3|900.00", "4|500.00", "5|400.00"}},
        {"nothing after", QDate(2026, 1, 1), std::nullopt, 0,
         {"1|1|2025-01-01|2025-06-30", "2|1|2025-07-01|NULL", "3|2|2025-01-01|2025-12-31", "4|3|2025-10-01|NULL",
          "5|3|2025-01-01|2025-09-30", "6|3|2024-01-01|2024-12-31"},
         {"1|1000.00", "2|1200.00", "2|300.00", "3|900.00", "4|500.00", "5|400.00"}},
    };
    for (const Case &c : cases) {
        ScratchEstate estate;
        fixture(estate);
        // The returned count is the number of periods deleted; the items of deleted periods go
        // with them.
        EXPECT_EQ(DeleteObligationPeriods(estate.db(), c.from, c.unit), c.deleted) << c.name;
        EXPECT_EQ(Periods(estate), c.periods) << c.name;
        EXPECT_EQ(Rows(estate, "tulajkktg_id, osszeg", "tulajkktg_tetel"), c.items) << c.name;
    }
}

TEST(SingleCharges, AFailingPeriodDeletionLeavesEverything)
{
    ScratchEstate estate;
    estate.exec("INSERT INTO tulajkktg (id, tulajkktg_albetet_id, dattol, datig) VALUES "
                "(1, 1, '2025-01-01', '2025-06-30'), (2, 1, '2025-07-01', NULL)");
    estate.exec("INSERT INTO tulajkktg_tetel (tulajkktg_id, tulajkktg_tetel_tetel_id, osszeg) VALUES (2, 1, 1200)");
    // Reopening the earlier period fails after the later one was deleted.
    estate.exec("CREATE TRIGGER no_reopen BEFORE UPDATE ON tulajkktg FOR EACH ROW "
                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no reopening'");
    const QStringList periods = Periods(estate);
    EXPECT_THROW(DeleteObligationPeriods(estate.db(), QDate(2025, 7, 1), std::nullopt), db::DbError);
    // Period 2 and its item are still there, so the deletion was undone along with the failed
    // reopening.
    EXPECT_EQ(Periods(estate), periods);
    EXPECT_EQ(Rows(estate, "tulajkktg_id, osszeg", "tulajkktg_tetel"), QStringList({"2|1200.00"}));
}
