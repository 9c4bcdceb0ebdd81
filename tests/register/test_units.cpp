/*
 * Tests for the units module. They cover the name checks the dialog shows, saving a unit with its
 * ratio values, and failed saves that must leave no rows behind. They also cover parsing and
 * formatting ratio values, the owners that block a deletion, and the soft delete that marks and
 * renames a unit. Unit builds a unit with a fixed address, Ratios fills values into the rows
 * LoadUnitRatios returns, and StoredValues reads the stored values back as "ratio=value" text.
 */
#include "core/db/Db.h"
#include "register/Units.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

namespace {

// The default id -1 marks a unit not yet saved; the cases below pass a1's id when a stored unit is
// edited.
UnitData Unit(const QString &name, qint64 id = -1)
{
    UnitData unit;
    unit.id = id;
    unit.name = name;
    unit.zip = "6720";
    unit.city = "Szeged";
    unit.address = "Tisza utca 5.";
    return unit;
}

// The ratio rows of a new unit with some values set (ratio id, value text).
QList<UnitRatioValue> Ratios(const ScratchEstate &estate, std::initializer_list<std::pair<qint64, const char *>> values,
                             qint64 unitId = -1)
{
    // For -1 the rows hold the ratios' defaults; for a saved unit they hold its stored values.
    QList<UnitRatioValue> ratios = units::LoadUnitRatios(estate.db(), unitId);
    for (const auto &[ratio, text] : values)
        for (UnitRatioValue &r : ratios)
            if (r.ratioId == ratio)
                r.value = D(text);
    return ratios;
}

// "ratio=value" for every stored value of a unit, in ratio order.
QStringList StoredValues(const ScratchEstate &estate, qint64 unitId)
{
    QSqlQuery query = db::Exec(estate.db(),
                               "SELECT albetet_leoszt_arany_leoszt_arany_id, albetet_leoszt_arany_szam FROM albetet_leoszt_arany "
                               "WHERE albetet_leoszt_arany_albetet_id = ? ORDER BY albetet_leoszt_arany_leoszt_arany_id",
                               {unitId});
    QStringList values;
    while (query.next())
        values << query.value(0).toString() + "=" + Decimal::fromSql(query.value(1)).toString();
    return values;
}

int Count(const ScratchEstate &estate, const QString &sql)
{
    return db::Scalar(estate.db(), sql).toInt();
}

} // namespace

TEST(Units, DialogChecksWithTheirMessages)
{
    ScratchEstate estate;
    // C3 is saved and then soft-deleted so that its name can be tested as free again.
    const qint64 a1 = units::SaveUnit(estate.db(), Unit("A1"), {});
    units::SaveUnit(estate.db(), Unit("B2"), {});
    const qint64 c3 = units::SaveUnit(estate.db(), Unit("C3"), {});
    units::SoftDeleteUnit(estate.db(), c3, estate.clock().now());

    const struct {
        const char *trace;
        qint64 id;
        const char *name;
        const char *shownName;
        std::optional<QString> fault;
    } cases[] = {
        {"empty name", -1, "", "", units::kEmptyName},
        {"blanks only", -1, "   ", "", units::kEmptyName},
        {"taken, in another case", -1, "a1", "", units::kNameTaken},
        {"taken, trailing blank", -1, "B2 ", "", units::kNameTaken},
        {"a deleted unit's name is free", -1, "C3", "", std::nullopt},
        {"a new name", -1, "D4", "", std::nullopt},
        {"kept name", a1, "A1", "A1", std::nullopt},
        {"renamed in letter case only", a1, "a1", "A1", std::nullopt},
        {"renamed to another unit in another case", a1, "b2", "A1", units::kNameTaken},
        {"emptied while changing", a1, "", "A1", units::kEmptyName},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.trace);
        // shownName is empty for the new units and "A1" for the edits of a1. A new name equal to
        // an existing one apart from case or a trailing blank counts as taken, but a1 may change
        // the case of its own name.
        EXPECT_EQ(units::CheckUnit(estate.db(), Unit(QString::fromUtf8(c.name), c.id), QString::fromUtf8(c.shownName)), c.fault);
    }
}

TEST(Units, SavingWritesTheUnitAndItsNonZeroRatioValues)
{
    ScratchEstate estate;
    // A new unit starts from the ratios' defaults: 1 for the unit count, 0 elsewhere.
    const QList<UnitRatioValue> fresh = units::LoadUnitRatios(estate.db(), -1);
    // The seed has five ratios. Index 0 is the unit count, and ratio 2 shows "/ 10000" with a
    // default total of "10000".
    ASSERT_EQ(fresh.size(), 5);
    EXPECT_EQ(fresh[0].name, "Albetétek száma");
    EXPECT_EQ(fresh[0].value, Decimal(1));
    EXPECT_EQ(fresh[1].unit, "/ 10000");
    EXPECT_EQ(fresh[1].defaultTotal, "10000");
    EXPECT_TRUE(fresh[2].value.isZero());

    UnitData unit = Unit("A/1");
    unit.parcel = "1234/A/1";
    unit.note = "Sarok 'lakás' \\ tároló";
    // Ratio 3 set to 0 gets no row, 10.004 is stored as 10, and ratio 1 keeps its default 1.
    const qint64 id = units::SaveUnit(estate.db(), unit, Ratios(estate, {{2, "125.5"}, {3, "0"}, {4, "10.004"}}));
    EXPECT_EQ(StoredValues(estate, id), QStringList({"1=1", "2=125.5", "4=10"}));
    const std::optional<UnitData> stored = units::LoadUnit(estate.db(), id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, "A/1");
    EXPECT_EQ(stored->zip, "6720");
    EXPECT_EQ(stored->parcel, "1234/A/1");
    EXPECT_EQ(stored->note, unit.note);
    // The new unit's albetet_alapterulet, albetet_tulajhanyad and albetet_legkobm are written as
    // 0.
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM albetetek WHERE albetet_alapterulet = 0 AND albetet_tulajhanyad = 0 "
                            "AND albetet_legkobm = 0"),
              1);

    // A change rewrites the values as a whole: a value set to 0 loses its row.
    QList<UnitRatioValue> changed = units::LoadUnitRatios(estate.db(), id);
    // Loading a saved unit returns its stored values, and 0 for a ratio with no row.
    EXPECT_EQ(changed[1].value, D("125.5"));
    EXPECT_TRUE(changed[2].value.isZero());
    // An empty Decimal for ratio 2 removes its row, while ratio 3 gains one with 42.25.
    changed[1].value = Decimal();
    changed[2].value = D("42.25");
    unit.id = id;
    unit.name = "A/1 B";
    units::SaveUnit(estate.db(), unit, changed);
    EXPECT_EQ(StoredValues(estate, id), QStringList({"1=1", "3=42.25", "4=10"}));
    EXPECT_EQ(units::LoadUnit(estate.db(), id)->name, "A/1 B");

    units::SaveUnitNote(estate.db(), id, "új megjegyzés");
    EXPECT_EQ(units::LoadUnit(estate.db(), id)->note, "új megjegyzés");
}

TEST(Units, AFailedSaveLeavesNothingBehind)
{
    ScratchEstate estate;
    // A value beyond the column's range fails after the unit's row was written.
    EXPECT_THROW(units::SaveUnit(estate.db(), Unit("A1"), Ratios(estate, {{3, "100000000000"}})), db::DbError);
    // Neither the unit row nor any ratio row survives the failed save.
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM albetetek"), 0);
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM albetet_leoszt_arany"), 0);

    const qint64 id = units::SaveUnit(estate.db(), Unit("B2"), Ratios(estate, {{3, "50"}}));
    // The failing change keeps both the old name B2 and the old values 1 and 50.
    EXPECT_THROW(units::SaveUnit(estate.db(), Unit("B2 új", id), Ratios(estate, {{2, "100000000000"}}, id)), db::DbError);
    EXPECT_EQ(units::LoadUnit(estate.db(), id)->name, "B2");
    EXPECT_EQ(StoredValues(estate, id), QStringList({"1=1", "3=50"}));

    // A text the server's character set cannot hold is refused, not stored changed.
    EXPECT_THROW(units::SaveUnit(estate.db(), Unit("C3 \u4e2d"), {}), db::DbError);
    // Only B2 remains from all the saves in this test.
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM albetetek"), 1);
}

TEST(Units, RatioDefaultsAndValueTexts)
{
    const struct {
        const char *text;
        const char *value;
    } defaults[] = {{"", "0"}, {"1", "1"}, {"2,5", "2.5"}, {" 1 200 ", "1200"}, {"1.2.3", "0"}, {"abc", "0"}};
    // RatioDefault reads a comma as the decimal mark and drops blanks, so " 1 200 " gives 1200.
    // Text it cannot read, such as "1.2.3" or "abc", gives 0.
    for (const auto &d : defaults)
        EXPECT_EQ(units::RatioDefault(QString::fromLatin1(d.text)), D(d.value)) << d.text;

    const struct {
        const char *text;
        std::optional<const char *> value;
    } typed[] = {{"10,5", "10.5"}, {"10.5", "10.5"}, {"1 200", "1200"}, {"", "0"}, {"-3", "-3"}, {"1,2,3", std::nullopt}, {"x", std::nullopt}};
    for (const auto &t : typed) {
        // Unlike RatioDefault, ParseValue accepts either a point or a comma and returns nothing
        // for unreadable text. Empty text gives 0, and "-3" gives -3.
        const auto parsed = units::ParseValue(QString::fromLatin1(t.text));
        ASSERT_EQ(parsed.has_value(), t.value.has_value()) << t.text;
        if (parsed) {
            EXPECT_EQ(*parsed, D(*t.value)) << t.text;
        }
    }
    // Trailing zeros are dropped and a comma is used, so 52.50 gives "52,5".
    EXPECT_EQ(units::ValueText(D("52.50")), "52,5");
    EXPECT_EQ(units::ValueText(Decimal(1)), "1");
}

TEST(Units, OwnersWhoseTermHasNotEndedBlockDeletion)
{
    ScratchEstate estate;
    const QDate today = estate.clock().now().date();
    const qint64 id = units::SaveUnit(estate.db(), Unit("A1"), Ratios(estate, {{3, "52.5"}}));
    const qint64 other = units::SaveUnit(estate.db(), Unit("B2"), {});
    estate.seedPartners({{10, "Kovács Anna"}, {11, "Nagy Béla"}, {12, "Szabó Cecília"}, {13, "Tóth Dénes"},
                         {14, "Kiss Elek"}});
    auto link = [&](int partner, qint64 unit, const QVariant &start, const QVariant &end, bool deleted = false) {
        estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, partner_albetet_tulajhanyad, "
                    "partner_albetet_ervkezd, partner_albetet_ervvege, partner_albetet_torolve) VALUES (?, ?, 100, ?, ?, ?)",
                    {partner, unit, start, end, deleted ? QVariant(estate.clock().now()) : QVariant(QMetaType::fromType<QDateTime>())});
    };
    const QVariant none(QMetaType::fromType<QDate>());
    link(10, id, none, today);               // ends today: still blocks
    link(11, id, none, today.addDays(-1));   // ended yesterday
    link(12, id, today.addDays(30), none);   // begins later: blocks
    link(13, id, none, none, true);          // deleted link
    link(14, other, none, none);             // another unit's owner

    // The blockers are live links whose end is today or later, or whose start is still to come,
    // listed by name.
    const QStringList blockers = units::DeletionBlockers(estate.db(), id, today);
    EXPECT_EQ(blockers, QStringList({"Kovács Anna", "Szabó Cecília"}));
    EXPECT_EQ(units::DeletionBlockedMessage(blockers),
              "Az albetét nem törölhető mert a következő tulajdonos(ok) érvényességi ideje még nem járt le: Kovács Anna, Szabó Cecília"
              "\r\nAz albetét törléséhez kérem zárja le a tulajdonosk érvényességi idejét!");
    // A day later, Kovács Anna's end of today has passed, while Szabó Cecília's start 30 days
    // ahead still blocks.
    EXPECT_TRUE(units::DeletionBlockers(estate.db(), id, today.addDays(1)).contains("Szabó Cecília"));
    EXPECT_FALSE(units::DeletionBlockers(estate.db(), id, today.addDays(1)).contains("Kovács Anna"));

    // Deleting marks the unit and renames it; its ratio values and links stay.
    units::SoftDeleteUnit(estate.db(), id, estate.clock().now());
    // The stored name is wrapped as "** A1 **", and the deletion time is the clock's now.
    QSqlQuery row = db::Exec(estate.db(), "SELECT albetet_nev, albetet_torolve FROM albetetek WHERE albetet_id = ?", {id});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), "** A1 **");
    EXPECT_EQ(row.value(1).toDateTime(), estate.clock().now());
    EXPECT_FALSE(units::LoadUnit(estate.db(), id));
    EXPECT_EQ(StoredValues(estate, id), QStringList({"1=1", "3=52.5"}));
    // All five links remain, including the deleted link and the other unit's owner.
    EXPECT_EQ(Count(estate, "SELECT COUNT(*) FROM partner_albetet"), 5);
    // A second deletion changes nothing.
    units::SoftDeleteUnit(estate.db(), id, estate.clock().now().addDays(1));
    EXPECT_EQ(db::Scalar(estate.db(), "SELECT albetet_nev FROM albetetek WHERE albetet_id = ?", {id}).toString(), "** A1 **");
}

TEST(Units, ALongNameStillFitsWhenDeleted)
{
    ScratchEstate estate;
    // Even a name of full kNameLength is saved. When wrapped, it is cut to 58 characters so that
    // "** " + name + " **" still fits.
    const QString name = QString(units::kNameLength, 'X');
    const qint64 id = units::SaveUnit(estate.db(), Unit(name), {});
    units::SoftDeleteUnit(estate.db(), id, estate.clock().now());
    const QString deleted = db::Scalar(estate.db(), "SELECT albetet_nev FROM albetetek WHERE albetet_id = ?", {id}).toString();
    EXPECT_EQ(deleted, "** " + QString(58, 'X') + " **");
    EXPECT_EQ(units::DeletedUnitName("A1"), "** A1 **");
}
