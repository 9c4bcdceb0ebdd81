/*
 * Checks the allocation-ratio rules against a scratch estate database. It covers reading a share's
 * total from its unit, the order of the dialog's checks, which built-in ratios may be edited or
 * deleted, and inserting, updating and deleting ratios. Ratio builds a ratio with only its id,
 * name and unit set. Count reads a single number back from the database. Each test that writes
 * makes its own ScratchEstate, so no test sees another's rows.
 */
#include "core/db/Db.h"
#include "register/AllocationRatios.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <gtest/gtest.h>

namespace {

// Fields other than id, name and unit keep their default values, so each case states only what its
// check reads.
AllocationRatio Ratio(qint64 id, const QString &name, const QString &unit)
{
    AllocationRatio r;
    r.id = id;
    r.name = name;
    r.unit = unit;
    return r;
}

int Count(const ScratchEstate &estate, const QString &sql)
{
    // Takes the first value the query returns as an int, so the query must yield a single count.
    return db::Scalar(estate.db(), sql).toInt();
}

} // namespace

TEST(AllocationRatios, ShareUnitNamesItsTotal)
{
    // A nullopt total means ShareTotal must return no value. The unit is a slash, an optional
    // single space and a number with commas allowed. A total of 1, a thousands space, a double
    // space, a missing slash, a trailing letter and bare commas are all refused.
    const struct {
        const char *unit;
        std::optional<const char *> total;
    } cases[] = {
        {"/ 10000", "10000"}, {"/10000", "10000"}, {"/100", "100"},      {"/ 1,5", "1,5"},
        {"/ 1", std::nullopt}, {"/ 10 000", std::nullopt}, {"/  100", std::nullopt}, {"10000", std::nullopt},
        {"/ 1000x", std::nullopt}, {"/ ,,", std::nullopt}, {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        const auto total = ratios::ShareTotal(QString::fromLatin1(c.unit));
        // ASSERT stops the case on a presence mismatch, before the optional is dereferenced.
        ASSERT_EQ(total.has_value(), c.total.has_value());
        if (total) {
            EXPECT_EQ(*total, QString::fromLatin1(*c.total));
        }
    }
    // The dialog's total follows the share's unit only.
    EXPECT_EQ(ratios::TotalForUnit(ratios::kShare, "/ 1000", "10000"), "1000");
    // A share unit that gives no total clears the total instead of keeping the old one.
    EXPECT_EQ(ratios::TotalForUnit(ratios::kShare, "/ 1", "10000"), "");
    // Any ratio other than the share keeps the total it was given, whatever its unit says.
    EXPECT_EQ(ratios::TotalForUnit(4, "/ 1000", "7"), "7");
    EXPECT_EQ(ratios::TotalForUnit(-1, "/ 1000", ""), "");
}

TEST(AllocationRatios, DialogChecksInOrder)
{
    using F = ratios::RatioFault;
    // The cases show the order of the checks: the name first (blank counts as empty), then an
    // empty unit, then the share's unit rule, which applies only to id kShare.
    const struct {
        const char *trace;
        AllocationRatio ratio;
        std::optional<F::Field> field;
        QString message;
    } cases[] = {
        {"empty name", Ratio(-1, "", ""), F::Name, ratios::kEmptyName},
        {"blank name", Ratio(4, "  ", "m2"), F::Name, ratios::kEmptyName},
        {"empty unit", Ratio(-1, "Erkély", ""), F::Unit, ratios::kEmptyUnit},
        {"share with a bad unit", Ratio(ratios::kShare, "Tulajdoni hányad", "/ 1"), F::Unit, ratios::kBadShareUnit},
        {"share with a good unit", Ratio(ratios::kShare, "Tulajdoni hányad", "/1000"), std::nullopt, {}},
        {"a new ratio never takes the share's rule", Ratio(-1, "Erkély", "/ 1"), std::nullopt, {}},
        {"another ratio", Ratio(4, "Fűtött légtér", "m3"), std::nullopt, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.trace);
        const auto fault = ratios::CheckRatio(c.ratio);
        ASSERT_EQ(fault.has_value(), c.field.has_value());
        if (fault) {
            EXPECT_EQ(fault->field, *c.field);
            EXPECT_EQ(fault->message, c.message);
        }
    }
    // Ids 1 to 3 are the built-in ratios. Of these, only the share's unit stays editable, and a
    // new ratio (-1) may be named freely.
    EXPECT_TRUE(ratios::IsBuiltIn(3));
    EXPECT_FALSE(ratios::IsBuiltIn(4));
    EXPECT_FALSE(ratios::NameEditable(3));
    EXPECT_TRUE(ratios::NameEditable(-1));
    EXPECT_TRUE(ratios::UnitEditable(2));
    EXPECT_FALSE(ratios::UnitEditable(1));
}

TEST(AllocationRatios, InsertUpdateAndTheBuiltInRules)
{
    ScratchEstate estate;
    AllocationRatio balcony = Ratio(-1, "Erkély", "m2");
    balcony.perUnit = true;
    balcony.defaultValue = "2,5";
    balcony.defaultTotal = "99"; // a new ratio has no total
    balcony.note = "Az erkélyek 'területe'";
    const qint64 id = ratios::InsertRatio(estate.db(), balcony);
    // The scratch estate starts with five ratios, so the new one gets id 6.
    EXPECT_EQ(id, 6);
    auto stored = ratios::LoadRatio(estate.db(), id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "Erkély");
    EXPECT_TRUE(stored->perUnit);
    EXPECT_EQ(stored->defaultValue, "2,5");
    // The total of 99 set on the new ratio is dropped on insert.
    EXPECT_EQ(stored->defaultTotal, "");
    EXPECT_EQ(stored->note, balcony.note);

    // Built-in names and units stay; the share's total follows its unit; others keep theirs.
    estate.exec("UPDATE kktg_leoszt_arany SET kktg_leoszt_arany_default_ossz = '120' WHERE kktg_leoszt_arany_id = 4");
    // Renaming built-in 1 and changing its unit are both ignored, as the first row of the list
    // shows.
    ratios::UpdateRatio(estate.db(), Ratio(1, "Darab", "x"));
    // The share keeps its name, takes the new unit and derives its total from it: "/1000" gives
    // "1000".
    ratios::UpdateRatio(estate.db(), Ratio(2, "Hányad", "/1000"));
    AllocationRatio heated = Ratio(4, "Légtér", "m3");
    heated.defaultTotal = "5";
    // Ratio 4's name changes, but its total stays at the 120 written above and ignores the 5
    // passed in.
    ratios::UpdateRatio(estate.db(), heated);
    // The indexes below take the list in id order, so all[3] is ratio 4.
    const QList<AllocationRatio> all = ratios::LoadRatios(estate.db());
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(all[0].name, "Albetétek száma");
    EXPECT_EQ(all[0].unit, "db");
    EXPECT_EQ(all[1].name, "Tulajdoni hányad");
    EXPECT_EQ(all[1].unit, "/1000");
    EXPECT_EQ(all[1].defaultTotal, "1000");
    EXPECT_EQ(all[3].name, "Légtér");
    EXPECT_EQ(all[3].defaultTotal, "120");

    // A built-in ratio's note can still be saved even though its name cannot.
    ratios::SaveRatioNote(estate.db(), 3, "Négyzetméter");
    EXPECT_EQ(ratios::LoadRatio(estate.db(), 3)->note, "Négyzetméter");
}

TEST(AllocationRatios, DeletionKeepsTheBuiltInOnesAndRemovesTheUnitsValues)
{
    ScratchEstate estate;
    // Ratio 3 gets one unit value and ratio 4 gets two, and an allocation line refers to ratio 4.
    estate.exec("INSERT INTO albetet_leoszt_arany (albetet_leoszt_arany_albetet_id, albetet_leoszt_arany_leoszt_arany_id, "
                "albetet_leoszt_arany_szam) VALUES (1, 3, 50), (1, 4, 120), (2, 4, 80)");
    estate.exec("INSERT INTO kktg_leoszt (kktg_leoszt_leoszt_num, kktg_leoszt_ervkezd, kktg_leoszt_tetel_id, "
                "kktg_leoszt_leoszt_arany_id, kktg_leoszt_arany) VALUES (1, '2025-01-01', 1, 4, 10)");
    // Deleting a built-in ratio returns false and leaves it in place.
    for (qint64 id : {1, 2, 3})
        EXPECT_FALSE(ratios::DeleteRatio(estate.db(), id)) << id;
    EXPECT_TRUE(ratios::DeleteRatio(estate.db(), 4));
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM kktg_leoszt_arany"), 4);
    EXPECT_FALSE(ratios::LoadRatio(estate.db(), 4));
    // Only ratio 3's unit value remains, because deletion removes the deleted ratio's unit values.
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM albetet_leoszt_arany"), 1);
    // The allocation line that refers to ratio 4 is not removed with it.
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM kktg_leoszt"), 1);
}
