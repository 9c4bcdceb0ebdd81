#include "core/db/Db.h"
#include "core/db/SqlLiterals.h"
#include "core/db/TextFields.h"
#include "core/text/StorableText.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include <functional>

#include <initializer_list>
#include <tuple>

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

// Every text on its way into the database: typographic characters that latin2 lacks are
// written as their plain equivalents, whatever latin2 holds is written as typed, and any
// other character stops the statement before it reaches the server.
TEST(SqlLiterals, TextsAreWrittenAsTheDatabaseKeepsThem)
{
    ScratchDatabases scratch;
    const QString name = scratch.name("txt");
    db::Exec(scratch.server(), QStringLiteral("CREATE DATABASE %1").arg(db::QuoteName(name)));
    QString connection;
    {
        QSqlDatabase database = ConnectTestServer(name);
        connection = database.connectionName();
        db::Exec(database, "CREATE TABLE t (n INT NOT NULL, partner_nev VARCHAR(400) NULL, rovid VARCHAR(8) NULL) ENGINE=InnoDB");

        // Every character of latin2's upper half but the no-break space.
        QString latin2Half;
        for (char16_t c : u"Ą˘Ł¤ĽŚ§¨ŠŞŤŹ\u00ADŽŻ°ą˛ł´ľśˇ¸šşťź˝žżŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖ×ŘŮÚŰÜÝŢßŕáâăäĺćçčéęëěíîďđńňóôőö÷řůúűüýţ˙")
            if (c)
                latin2Half += QChar(c);
        ASSERT_EQ(latin2Half.size(), 95);
        const std::pair<QString, QString> written[] = {
            {"Kovács – Tóth", "Kovács - Tóth"},              // en dash
            {"2024—2025", "2024-2025"},                      // em dash
            {"a‐b‑c‒d―e", "a-b-c-d-e"},                      // hyphens, figure dash, horizontal bar
            {"−1 500", "-1 500"},                            // minus sign
            {"„Idézet” és “más”", "\"Idézet\" és \"más\""},  // Hungarian and English double quotes
            {"‘egy’ ‚két‛", "'egy' 'két'"},                  // single quotes
            {"»belső« ‹kis›", "\"belső\" 'kis'"},            // guillemets
            {"Folytatás…", "Folytatás..."},                  // ellipsis
            {"1\u00A0000\u202F000\u2009Ft", "1 000 000 Ft"}, // no-break, narrow and thin spaces
            {"árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP", "árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP"},
            {latin2Half, latin2Half},
            {"sor\tés\r\nsor", "sor\tés\r\nsor"},
            {"’); DELETE FROM t; -- ’\\’", "'); DELETE FROM t; -- '\\'"}, // a quote it becomes stays in its literal
            {"x\\’, (SELECT USER()))#", "x\\', (SELECT USER()))#"},     // a backslash before a quote it becomes
            {"", ""},
        };
        // However the statement around it is written, a literal holds the text as folded.
        const QString shapes[] = {
            "INSERT INTO t (n, partner_nev) VALUES (%1, %2)",
            "INSERT INTO t (n, partner_nev) VALUES (%1, /*!100000 %2 */)",
            "INSERT INTO t (n, partner_nev) VALUES (%1, %2) --\t'",
        };
        int n = 0;
        for (const auto &[typed, kept] : written) {
            SCOPED_TRACE(typed.toStdString());
            // Bound as a value, and written into the statement's text as a literal.
            const int first = n;
            db::Exec(database, "INSERT INTO t (n, partner_nev) VALUES (?, ?)", {n++, typed});
            for (const QString &shape : shapes)
                db::Exec(database, shape.arg(n++).arg(QuotedText(typed)));
            for (int i = first; i < n; ++i)
                EXPECT_EQ(db::Scalar(database, "SELECT partner_nev FROM t WHERE n = ?", {i}).toString(), kept);
        }

        // A character the database cannot hold is refused by the server for the column it was to
        // fill, which names the field; a control character, which latin2 would keep as a byte,
        // is refused before the statement is sent, naming no field.
        const std::tuple<QString, char32_t, QString> refused[] = {
            {"Díj: 5 €", U'€', "Partner neve"},
            {"• pont", U'•', "Partner neve"},
            {"Kovács – Győző ☺", U'☺', "Partner neve"},
            {"õ helyett ő", U'õ', "Partner neve"},
            {"Ω", U'Ω', "Partner neve"},
            {"mosoly 😀", U'😀', "Partner neve"},
            {"Kovács \u0096 \u0084díj\u0094", U'\u0096', ""},
            {"„Díj” \u0085", U'\u0085', ""},
            {"utolsó \u009F", U'\u009F', ""}, // the last control character
            {QString("félbe ") + QChar(0xD83D), 0xD83D, ""}, // half of a pair, which would arrive as "?"
        };
        const int rows = db::Scalar(database, "SELECT COUNT(*) FROM t").toInt();
        const auto expectRefusal = [](const QString &field, char32_t character, const std::function<void()> &write) {
            try {
                write();
                ADD_FAILURE() << "written";
            } catch (const db::UnstorableText &refusal) {
                EXPECT_EQ(refusal.field(), field);
                EXPECT_EQ(refusal.character(), character);
                EXPECT_EQ(refusal.message(), UnstorableTextMessage(field, character));
            }
        };
        for (const auto &[typed, character, field] : refused) {
            SCOPED_TRACE(typed.toStdString());
            expectRefusal(field, character, [&] { db::Exec(database, "INSERT INTO t (n, rovid, partner_nev) VALUES (?, ?, ?)", {99, "x", typed}); });
            expectRefusal(field, character, [&] { db::Exec(database, QStringLiteral("INSERT INTO t (n, partner_nev) VALUES (99, %1)").arg(QuotedText(typed))); });
            expectRefusal(field, character, [&] { db::Exec(database, "UPDATE t SET rovid = 'y', t.partner_nev = ? WHERE n = 0", {typed}); });
            // Compared with a column, the text cannot match; the server names no column.
            expectRefusal("", character, [&] { db::Exec(database, "SELECT COUNT(*) FROM t WHERE partner_nev = ?", {typed}); });
        }
        // A statement's own text goes to the server as it is written: a backslash escapes the
        // quote after it there, and the character it leaves in the literal is refused.
        expectRefusal("Partner neve", U'’', [&] {
            db::Exec(database, "INSERT INTO t (n, partner_nev, rovid) VALUES (98, 'x\\’, (SELECT USER()))#', 'zz')");
        });
        EXPECT_EQ(db::Scalar(database, "SELECT COUNT(*) FROM t").toInt(), rows);
        EXPECT_EQ(db::Scalar(database, "SELECT COUNT(*) FROM t WHERE rovid IS NOT NULL").toInt(), 0);
        EXPECT_EQ(UnstorableTextMessage("Partner neve", U'€'),
                  "A(z) \"Partner neve\" mező olyan karaktert tartalmaz, amelyet az adatbázis nem tud tárolni: \"€\" (U+20AC). "
                  "Kérem javítsa!");

        // The server's own data errors read in Hungarian, naming the field.
        const auto serverError = [&](const QString &sql) {
            try {
                db::Exec(database, sql);
            } catch (const db::DbError &error) {
                return error.message();
            }
            return QString();
        };
        EXPECT_EQ(serverError("INSERT INTO t (n, rovid) VALUES (1, 'kilenc betű')"),
                  "A(z) \"rovid\" mező szövege hosszabb, mint amit az adatbázis tárolni tud.");
        EXPECT_EQ(serverError("INSERT INTO t (n) VALUES (NULL)"), "A(z) \"n\" mező kitöltése kötelező.");
        EXPECT_EQ(serverError("INSERT INTO t (n) VALUES (99999999999)"),
                  "A(z) \"n\" mező értéke kívül esik a tárolható tartományon.");
        // A text the server itself refuses (a statement that did not come through db::Exec).
        QSqlQuery raw(database);
        ASSERT_FALSE(raw.exec(QStringLiteral("INSERT INTO t (n, partner_nev) VALUES (1, 'a – b')")));
        EXPECT_EQ(db::ErrorOf(raw.lastError()).message(), UnstorableTextMessage("Partner neve", U'–'));
        EXPECT_EQ(db::DataErrorMessage(1366, "Incorrect string value: '\\xE2\\x80\\x93...' for column "
                                             "`omnar_x`.`pforgtet`.`pforgtet_megjegyzes` at row 1"),
                  UnstorableTextMessage("Tétel megjegyzése", U'–'));
    }
    db::Drop(connection);
}
