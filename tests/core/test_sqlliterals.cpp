#include "core/db/Db.h"
#include "core/db/SqlLiterals.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <initializer_list>

namespace {

ByteSet SetOf(std::initializer_list<int> members)
{
    ByteSet set;
    for (int m : members)
        IncludeInByteSet(set, m);
    return set;
}

} // namespace

TEST(SqlLiterals, Dates)
{
    struct Case {
        QDate date;
        const char *dotText;
        const char *literal;
    };
    const Case cases[] = {
        {QDate(2015, 6, 1), "2015.06.01.", "'2015.06.01.'"},
        {QDate(2016, 3, 5), "2016.03.05.", "'2016.03.05.'"},
        {QDate(1999, 12, 31), "1999.12.31.", "'1999.12.31.'"},
        {QDate(), "NULL", "NULL"},
        {QDate(2015, 2, 30), "NULL", "NULL"}, // not a date: the empty date
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dotText);
        EXPECT_EQ(DateToDotText(c.date), c.dotText);
        EXPECT_EQ(DateToSqlLiteral(c.date), c.literal);
    }
}

TEST(SqlLiterals, IntegerTexts)
{
    struct Case {
        const char *text;
        const char *literal;
        int value;
    };
    const Case cases[] = {
        {"", "NULL", 0},
        {"12", "12", 12},
        {"-7", "-7", -7},
        {"+5", "5", 5},
        {"007", "7", 7},
        {" 42 ", "42", 42},
        {"12a", "NULL", 0},
        {"a", "NULL", 0},
        {"1.5", "NULL", 0},
        {"1 000", "NULL", 0},
        {"2147483647", "2147483647", 2147483647},
        {"2147483648", "NULL", 0}, // beyond a 32-bit integer
        {"-", "NULL", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IntTextOrNull(c.text), c.literal);
        EXPECT_EQ(StrToIntOrZero(c.text), c.value);
    }
}

TEST(SqlLiterals, SqlTextOrNull)
{
    const std::pair<const char *, const char *> cases[] = {
        {"", "NULL"},
        {"''", "NULL"},
        {"'x'", "'x'"},
        {"''''", "''''"}, // a quoted single quote is not empty
        {"0", "0"},
        {"NULL", "NULL"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(SqlTextOrNull(text), expected) << text;
}

TEST(SqlLiterals, ByteSetLists)
{
    const std::pair<ByteSet, const char *> cases[] = {
        {SetOf({3}), "(3)"},
        {SetOf({7, 1, 5}), "(1,5,7)"},
        {SetOf({0, 255}), "(0,255)"},
        {SetOf({-1, 256, 300}), ")"}, // outside 0..255 nothing is a member; the empty set gives ")"
        {ByteSet(), ")"},
    };
    for (const auto &[set, expected] : cases)
        EXPECT_EQ(ByteSetToSqlList(set), expected);

    const ByteSet set = SetOf({0, 255});
    EXPECT_TRUE(ByteSetContains(set, 255));
    EXPECT_FALSE(ByteSetContains(set, 1));
    EXPECT_FALSE(ByteSetContains(set, 256 + 255));
    EXPECT_FALSE(ByteSetContains(set, -1));
}

TEST(SqlLiterals, QuotedTextDoublesQuotesAndBackslashes)
{
    const std::pair<QString, QString> cases[] = {
        {"", "''"},
        {"abc", "'abc'"},
        {"O'Brien", "'O''Brien'"},
        {"C:\\adat", "'C:\\\\adat'"},
        {"\\'", "'\\\\'''"},
    };
    for (const auto &[text, expected] : cases) {
        EXPECT_EQ(QuotedText(text), expected) << text.toStdString();
        EXPECT_EQ(db::QuoteText(text), QuotedText(text));
    }
}

// Values written through the literal helpers reach the server unchanged.
TEST(SqlLiterals, LiteralsRoundTripThroughTheServer)
{
    ScratchDatabases scratch;
    const QString name = scratch.name("lit");
    db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
    QString connection;
    {
        QSqlDatabase database = ConnectTestServer(name);
        connection = database.connectionName();
        db::Exec(database, "CREATE TABLE t (n INT NOT NULL, s VARCHAR(100) NULL, d DATE NULL, i INT NULL) ENGINE=InnoDB");

        const QString texts[] = {
            "O'Brien",
            "back\\slash",
            "ends with a backslash\\",
            "\\'; DROP TABLE t; --",
            "''",
            "\\n is not a line break",
            "\"double\" and 'single'",
            "%_ wildcards",
            "árvíztűrő tükörfúrógép ŐŰ",
            "",
        };
        const QDate dates[] = {QDate(2016, 3, 5), QDate(), QDate(2000, 2, 29)};
        const QString numbers[] = {"-12", "x", ""};
        int n = 0;
        for (const QString &text : texts) {
            const QDate date = dates[n % 3];
            const QString number = numbers[n % 3];
            db::Exec(database, QStringLiteral("INSERT INTO t (n, s, d, i) VALUES (%1, %2, %3, %4)")
                                   .arg(n)
                                   .arg(QuotedText(text), DateToSqlLiteral(date), IntTextOrNull(number)));
            ++n;
        }

        QSqlQuery rows = db::Exec(database, "SELECT n, s, d, i FROM t ORDER BY n");
        n = 0;
        while (rows.next()) {
            SCOPED_TRACE(texts[n].toStdString());
            EXPECT_EQ(rows.value(1).toString(), texts[n]);
            EXPECT_EQ(rows.value(2).toDate(), dates[n % 3]);
            EXPECT_EQ(rows.value(2).isNull(), !dates[n % 3].isValid());
            const QString number = numbers[n % 3];
            EXPECT_EQ(rows.value(3).isNull(), number != "-12");
            if (!rows.value(3).isNull()) {
                EXPECT_EQ(rows.value(3).toInt(), -12);
            }
            ++n;
        }
        EXPECT_EQ(n, static_cast<int>(std::size(texts)));
    }
    db::Drop(connection);
}
