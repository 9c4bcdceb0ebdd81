#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "tests/support/ScratchEstate.h"

#include <gtest/gtest.h>

TEST(RowReader, ReadsColumnsByNameWhereverTheyStand)
{
    ScratchEstate estate;
    const QSqlDatabase db = estate.db();

    // Two rows whose columns stand in another order than they are read; names match
    // regardless of case, as the server's do.
    db::RowReader row(db::Exec(db, "SELECT NULL AS semmi, '2024-02-29' + INTERVAL 0 DAY AS datum, "
                                   "CAST('-12.05' AS DECIMAL(12,2)) AS osszeg, 'Ős' AS nev, 9000000000 AS id "
                                   "UNION ALL SELECT 5, NULL, NULL, '', 1"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.integer("ID"), 9000000000LL);
    EXPECT_EQ(row.text("nev"), QStringLiteral("Ős"));
    EXPECT_EQ(row.decimal("osszeg").toString(), QStringLiteral("-12.05"));
    EXPECT_EQ(row.date("datum"), QDate(2024, 2, 29));
    EXPECT_TRUE(row.isNull("semmi"));
    EXPECT_EQ(row.index("semmi"), 0);
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.int32("semmi"), 5);
    EXPECT_TRUE(row.decimal("osszeg").isZero());
    EXPECT_FALSE(row.date("datum").isValid());
    EXPECT_FALSE(row.next());

    // A name the result lacks, or holds twice, fails at its first read instead of reading
    // another column.
    db::RowReader twice(db::Exec(db, "SELECT 1 AS a, 2 AS A, 3 AS b"));
    ASSERT_TRUE(twice.next());
    EXPECT_EQ(twice.integer("b"), 3);
    EXPECT_THROW(twice.value("a"), db::DbError);
    EXPECT_THROW(twice.value("c"), db::DbError);

    // A name in a buffer that later holds another name reads the other column then.
    char name[] = "b";
    EXPECT_EQ(twice.integer(name), 3);
    db::RowReader other(db::Exec(db, "SELECT 1 AS x, 2 AS y"));
    ASSERT_TRUE(other.next());
    name[0] = 'x';
    EXPECT_EQ(other.integer(name), 1);
    name[0] = 'y';
    EXPECT_EQ(other.integer(name), 2);
    name[0] = 'x';
    EXPECT_EQ(other.integer(name), 1);

    // A query the caller keeps is read afresh after each run.
    QSqlQuery kept(db);
    kept.prepare("SELECT ? AS n");
    db::RowReader again(kept);
    for (int n : {4, 6}) {
        kept.addBindValue(n);
        ASSERT_TRUE(kept.exec());
        ASSERT_TRUE(again.next());
        EXPECT_EQ(again.integer("n"), n);
    }
}
