/*
 * Tests the script helpers: SplitStatements cuts a script at semicolons outside quotes, backticks
 * and comments and throws db::DbError when a quote or comment is left open; FillPlaceholders puts
 * escaped values in place of ## names; Run executes the statements in order on one connection. The
 * run test checks that the first failing statement ends the run, that its text and native code
 * reach the DbError, and that statements before it stay applied.
 */
#include "core/db/Db.h"
#include "core/db/SqlScript.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

namespace {

// One splitting example: statements is the expected list, trimmed, without the semicolons, and
// empty when the script holds only whitespace and comments.
struct SplitCase {
    const char *script;
    QStringList statements;
};

} // namespace

TEST(SqlScript, SplitsAtSemicolonsOutsideQuotesAndComments)
{
    const SplitCase cases[] = {
        {"SELECT 1; SELECT 2", {"SELECT 1", "SELECT 2"}},
        {"INSERT INTO t VALUES ('a;b', \"c;d\", `e;f`);", {"INSERT INTO t VALUES ('a;b', \"c;d\", `e;f`)"}},
        {"SELECT 'it''s;'; SELECT 'back\\';slash'", {"SELECT 'it''s;'", "SELECT 'back\\';slash'"}},
        {"SELECT `a``;b`; SELECT 2", {"SELECT `a``;b`", "SELECT 2"}},
        {"-- note; here\nSELECT 1; # other; note\nSELECT 2", {"SELECT 1", "SELECT 2"}},
        {"SELECT /* a; b */ 1;", {"SELECT   1"}},
        {"SELECT 1--1; SELECT '-- text'", {"SELECT 1--1", "SELECT '-- text'"}},
        {"/*!40101 SET @x=1 */; ;;\n SELECT 3;\n-- end", {"/*!40101 SET @x=1 */", "SELECT 3"}},
        {"  \n-- only a comment\n", {}},
    };
    for (const SplitCase &c : cases)
        EXPECT_EQ(sqlscript::SplitStatements(QString::fromUtf8(c.script)), c.statements) << c.script;
}

TEST(SqlScript, UnterminatedQuoteOrCommentIsRefused)
{
    // In "SELECT 'a\\'" the backslash escapes the closing quote, so that literal is never closed
    // either.
    for (const char *script : {"SELECT 'abc; SELECT 2", "SELECT `x", "SELECT 'a\\'", "SELECT 1 /* open; SELECT 2"})
        EXPECT_THROW(sqlscript::SplitStatements(QString::fromUtf8(script)), db::DbError) << script;
}

TEST(SqlScript, PlaceholdersAreFilledOnceAndEscaped)
{
    // ##NAME is a prefix of ##NAME_X, yet ##NAME_X is filled whole, and the ##NAME inside its
    // value stays as it is, so each placeholder is filled in one pass. Its quote and backslash
    // come out doubled; the "##" in the comment is left alone.
    const QMap<QString, QString> values{{"##NAME", "db_1"}, {"##NAME_X", "it's \\ ##NAME"}};
    EXPECT_EQ(sqlscript::FillPlaceholders("USE `##NAME`; # note ## here\nSELECT '##NAME_X', '##NAME';", values),
              "USE `db_1`; # note ## here\nSELECT 'it''s \\\\ ##NAME', 'db_1';");
    // A ## name that has no value throws instead of staying in the text.
    EXPECT_THROW(sqlscript::FillPlaceholders("SELECT '##MISSING'", values), db::DbError);
}

TEST(SqlScript, RunStopsAtTheFirstFailingStatementAndNamesIt)
{
    ScratchDatabases scratch;
    const QString name = scratch.name("run");
    // A latin2 database, so the accented text in the script has to reach it unchanged.
    db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1 CHARACTER SET latin2").arg(db::QuoteName(name)));
    // The semicolon inside the quoted text must not split its statement. The fourth statement
    // names a table that does not exist, and the fifth must never run, which the GROUP_CONCAT
    // check confirms by finding only the one row.
    const QString script = QStringLiteral("USE `%1`;\n"
                                          "CREATE TABLE t (s varchar(20)) ENGINE=InnoDB DEFAULT CHARSET=latin2;\n"
                                          "INSERT INTO t VALUES ('Árvíztűrő; tükör');\n"
                                          "INSERT INTO nowhere VALUES (1);\n"
                                          "INSERT INTO t VALUES ('never');")
                               .arg(name);
    try {
        sqlscript::Run(scratch.server(), script);
        FAIL() << "the failing statement went unnoticed";
    } catch (const db::DbError &error) {
        EXPECT_TRUE(error.message().contains("INSERT INTO nowhere VALUES (1)")) << error.what();
        EXPECT_EQ(error.nativeCode(), 1146); // no such table
    }
    EXPECT_EQ(db::Scalar(scratch.server(), QStringLiteral("SELECT GROUP_CONCAT(s) FROM `%1`.t").arg(name)).toString(),
              QString::fromUtf8("Árvíztűrő; tükör"));
}
