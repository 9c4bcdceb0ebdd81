/*
 * Checks the JSON writing and checking behind the web export: the escapers, the validity check
 * over one text or over lines, the JsonItem and JsonItems builders, runs of items joined by
 * ItemsInRuns, document lines, the account object and the parsing of the service's answers. Most
 * tests compare two paths that must agree: a builder's own check against the full
 * IsValidJsonObject check, a list of lines against the same lines joined by CR LF, and items
 * written in runs against items written in one go. A FakeClock fixes the time, so the account
 * texts can be compared exactly.
 */
#include "core/webexport/settings/JsonHandler.h"
#include "core/webexport/ServiceAnswer.h"
#include "core/webexport/WebExportFields.h"
#include "core/webexport/WebExportJson.h"
#include "tests/support/FakeClock.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

TEST(WebExportJson, EscapersTurnEveryTextIntoAValidJsonString)
{
    // Each case gives the raw text, what JsonEscape makes of it and what JsonEscapeLineBreaks
    // makes of it; the two differ only on a CR LF pair, which the second turns into one \n
    // ("a\r\nb" gives "a\\nb" against "a\\r\\nb"), while a lone CR or LF is escaped alike by both.
    struct Case {
        QString text, escaped, lineBreaks;
    };
    // Control characters other than CR, LF and TAB, NUL included, become '#' in both escapers, so
    // the case with VT, FF, ESC and NUL gives "v#f#e#n#"; the empty text stays empty.
    const QList<Case> cases = {
        {"Fő utca 1.", "Fő utca 1.", "Fő utca 1."},
        {"say \"hi\"", "say \\\"hi\\\"", "say \\\"hi\\\""},
        {"a\r\nb", "a\\r\\nb", "a\\nb"},
        {"a\rb\nc", "a\\rb\\nc", "a\\rb\\nc"},
        {"C:\\dir\\\"x", "C:\\\\dir\\\\\\\"x", "C:\\\\dir\\\\\\\"x"},
        {"a\tb", "a\\tb", "a\\tb"},
        {QString("v\x0B" "f\x0C" "e\x1B" "n") + QChar(0), "v#f#e#n#", "v#f#e#n#"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(JsonEscape(c.text), c.escaped) << c.text.toStdString();
        EXPECT_EQ(JsonEscapeLineBreaks(c.text), c.lineBreaks) << c.text.toStdString();
        // Wrapping each result in an object and running the full check shows the escapers' output
        // is valid string content, not only equal to the expected text.
        EXPECT_TRUE(IsValidJsonObject("{\"k\": \"" + JsonEscape(c.text) + "\"}"));
        EXPECT_TRUE(IsValidJsonObject("{\"k\": \"" + JsonEscapeLineBreaks(c.text) + "\"}"));
    }
    // SingleQuoted doubles an inner apostrophe and leaves a backslash as it is, so O'Neil becomes
    // 'O''Neil' and the empty text becomes two apostrophes.
    EXPECT_EQ(SingleQuoted("O'Neil"), "'O''Neil'");
    EXPECT_EQ(SingleQuoted("a\\b"), "'a\\b'");
    EXPECT_EQ(SingleQuoted(""), "''");
}

TEST(WebExportJson, ValidityCheckWantsOneObjectWithoutTabs)
{
    // Valid means exactly one object, followed at most by blanks such as a CR LF; a TAB between
    // tokens, a raw line break inside a string, a second object, a trailing comma, a lone
    // surrogate escape or a number like 01 or 1. makes the text fail, while repeated member names
    // pass. The last case opens 5000 arrays and closes none.
    const QList<std::pair<QString, bool>> cases = {
        {"{}", true},
        {"{\"a\": \"b\", \"a\": \"c\"}\r\n", true}, // repeated members are allowed
        {"{\"a\": [\r\n\r\n]}", true},
        {"[1, 2]", false},
        {"\"text\"", false},
        {"{\"a\": \"b\"} {\"c\": \"d\"}", false},
        {"{\"a\": \"b\"", false},
        {"{\"a\":\t\"b\"}", false},
        {"{\"a\": \"line\nbreak\"}", false},
        {"", false},
        // The whole grammar: nesting, numbers, literals and escapes.
        {R"({"a": [1, -0.5, 2e10, 3E-2, true, false, null, {"b": []}, [[]]]})", true},
        {R"({"a": "\" \\ \/ \b \f \n \r \u00e9 \ud83d\ude00"})", true},
        {R"({"a": 01})", false},
        {R"({"a": 1.})", false},
        {R"({"a": -})", false},
        {R"({"a": tru})", false},
        {R"({"a": "\x"})", false},
        {R"({"a": "\ud83d"})", false}, // a lone surrogate
        {R"({"a": "\ude00"})", false},
        {R"({"a": [1, 2,]})", false},
        {R"({"a": 1,})", false},
        {R"({"a" 1})", false},
        {R"({1: 2})", false},
        {R"({"a": [1}})", false},
        {QString(5000, '[').prepend("{\"a\": "), false}, // deep and unclosed
    };
    for (const auto &[text, valid] : cases) {
        EXPECT_EQ(IsValidJsonObject(text), valid) << text.toStdString();
        // Splitting each text at CR LF and checking the list must give the same answer as the
        // whole text; a text without CR LF becomes a list of one line.
        EXPECT_EQ(IsValidJsonObject(text.split("\r\n")), valid) << text.toStdString();
    }
}

// A character that ends, escapes or breaks a string counts wherever it stands in a long one,
// and the characters beside those (space, '!', '#', '[', ']', letters above them) stay plain.
TEST(WebExportJson, EveryCharacterOfALongStringCounts)
{
    // Each character is put at every place from 0 to 10 in a string of ten 'a's, so it stands
    // first, inside and last; NUL, 0x1F, LF, the quote and the backslash must spoil the string,
    // while the others, including 0x151 and 0xFFFF, must pass.
    const QList<std::pair<QChar, bool>> characters = {
        {QChar(0), false},     {QChar(0x1f), false}, {QChar('\n'), false}, {QChar('"'), false},
        {QChar('\\'), false}, {QChar(' '), true},   {QChar('!'), true},    {QChar('#'), true},
        {QChar('['), true},    {QChar(']'), true},   {QChar(0x151), true},  {QChar(0x8022), true},
        {QChar(0xffff), true},
    };
    for (const auto &[c, plain] : characters)
        for (int at = 0; at < 11; ++at) {
            QString value(10, QChar('a'));
            value.insert(at, c);
            const QString text = "{\"k\": \"" + value + "\"}";
            EXPECT_EQ(IsValidJsonObject(text), plain) << "character " << int(c.unicode()) << " at " << at;
        }
}

TEST(WebExportJson, NumberTextIsTheUsualText)
{
    // NumberText must match QString::number on zero, negatives and both ends of qint64, the
    // minimum among them.
    for (const qint64 n : {qint64(0), qint64(7), qint64(-1), qint64(10), qint64(-100001), qint64(1234567890123),
                           std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()})
        EXPECT_EQ(webexport::NumberText(n), QString::number(n));
}

TEST(WebExportJson, FillerTextIsTheDecimalsText)
{
    // FillerView's text must equal Decimal::fromFiller's text for the same integer; the list
    // covers signs, values around 10 and 100, and the qint64 maximum and minimum plus one.
    // SCOPED_TRACE names the value in any failure.
    for (const qint64 filler : {qint64(0), qint64(1), qint64(-1), qint64(5), qint64(10), qint64(-10), qint64(99), qint64(100),
                                qint64(-100), qint64(101), qint64(110), qint64(1250050), qint64(-1250005), qint64(1234567800),
                                std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min() + 1}) {
        SCOPED_TRACE(filler);
        EXPECT_EQ(webexport::FillerView(filler).view().toString(), Decimal::fromFiller(filler).toString());
    }
}

TEST(WebExportJson, AmountTextIsTheDecimalsText)
{
    // AmountView's text must equal Decimal's own toString of each parsed value, for fractions of
    // up to ten digits, a negative of fifteen integer digits and an eighteen-digit integer.
    for (const char *text : {"0", "12.5", "-0.01", "1500", "99999999999999.99", "-100000000000000", "0.001",
                             "-12.3456789012", "123456789012345678"}) {
        SCOPED_TRACE(text);
        const Decimal value = *Decimal::parse(QString::fromLatin1(text));
        EXPECT_EQ(webexport::AmountView(value).view().toString(), value.toString());
    }
}

// Each list is checked as lines and again joined by CR LF, and both answers must match: a break
// between tokens is fine, but "tr"/"ue" is no literal, "1"/"5" is two numbers and a break inside a
// string is a raw line break, so those fail both ways.
TEST(WebExportJson, LinesAreCheckedAsIfJoinedByLineBreaks)
{
    // A line break is a blank between tokens and ends any token it falls into.
    const QList<QStringList> cases = {
        {},
        {""},
        {"", "{}", ""},
        {"{\"a\":", "1", "}"},
        {"{\"a\"", ":", "[1,", "2]}"},
        {"{\"a\": tr", "ue}"},
        {"{\"a\": \"x", "y\"}"},
        {"{\"a\": \"x\\", "y\"}"},
        {"{\"a\": -", "1}"},
        {"{\"a\": 1.", "5}"},
        {"{\"a\": 1", "5}"},
        {"{\"a\": \"\\u00", "e9\"}"},
        {"{}", "x"},
        {"{", "\t}"},
    };
    for (const QStringList &lines : cases)
        EXPECT_EQ(IsValidJsonObject(lines), IsValidJsonObject(lines.join("\r\n"))) << lines.join("|").toStdString();
}

TEST(WebExportJson, DocumentShapeWithAndWithoutItems)
{
    const QString body = "\"profil\":{\"email\":\"\"}";
    // With no items the array holds one empty line, "[\r\n\r\n]", and JoinLines ends the whole
    // text with CR LF.
    EXPECT_EQ(JoinLines(DocumentLines(body, "naplo", {})),
              "{\"profil\":{\"email\":\"\"},\r\n\"naplo\": [\r\n\r\n]}\r\n");

    const QString a = JsonItem().add("haz_id", "7").add("nev", JsonEscape("\"A\"")).text();
    EXPECT_EQ(a, "{\"haz_id\": \"7\", \"nev\": \"\\\"A\\\"\"}");
    const QStringList lines = DocumentLines(body, "naplo", {a, "{\"b\": \"1\"}"});
    // The lines are the body with a trailing comma, the array's opening, each item (all but the
    // last with a comma) and "]}", without CR LF until they are joined.
    EXPECT_EQ(lines, QStringList({"{\"profil\":{\"email\":\"\"},", "\"naplo\": [", a + ",", "{\"b\": \"1\"}", "]}"}));
    EXPECT_TRUE(IsValidJsonObject(lines.join("\r\n")));
}

// An item checks what it writes as the full check would, and writes raw text escaped
// exactly as JsonEscape does.
TEST(WebExportJson, ItemsCheckWhatTheyWrite)
{
    const QStringList values = {"", "Fő utca 1.", "say \\\"hi\\\"", "a \"quoted\" name", "C:\\\\dir", "C:\\dir",
                                "ends in \\", "\\/ \\b \\f \\n \\r \\t", "\\x", "\\u00e9", "\\u00g9", "\\u00e",
                                "\\ud83d\\ude00", "\\ud83d", "\\ude00", "\\ud83d\\u0041", "\\ud83dx", "a\tb",
                                "line\nbreak", QString("nul") + QChar(0), QString(QChar(0xd83d)), "#[]!"};
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        const bool valid = IsValidJsonObject("{\"k\": \"" + value + "\"}");
        EXPECT_EQ(IsJsonStringContent(value), valid);
        EXPECT_EQ(JsonItem().add("haz_id", "7").add("k", value).valid(), valid);
        EXPECT_EQ(JsonItem().add(value, "7").valid(), valid); // keys too
        // Keys written in the code are checked when it is compiled; the values as ever.
        const JsonItem known = JsonItem().add(u"haz_id", u"7").add(u"k", value);
        EXPECT_EQ(known.valid(), valid);
        EXPECT_EQ(known.text(), JsonItem().add("haz_id", "7").add("k", value).text());
        EXPECT_EQ(JsonItem().add(u"haz_id", u"7").addEscaped(u"k", value).text(),
                  JsonItem().add("haz_id", "7").addEscaped("k", value).text());

        // addEscaped passes the value through JsonEscape first, so every value in the list, valid
        // or not as raw content, yields a valid item.
        const JsonItem escaped = JsonItem().add("haz_id", "7").addEscaped("k", value);
        EXPECT_EQ(escaped.text(), JsonItem().add("haz_id", "7").add("k", JsonEscape(value)).text());
        EXPECT_TRUE(escaped.valid());
        EXPECT_TRUE(IsValidJsonObject(escaped.text()));
    }
    // Items longer than the writer's own buffer.
    const QString longText = QString(3000, QChar(0x151)) + "\"";
    EXPECT_EQ(JsonItem().addEscaped("k", longText).add("n", longText).text(),
              "{\"k\": \"" + JsonEscape(longText) + "\", \"n\": \"" + longText + "\"}");
    const JsonItem longItem = JsonItem().addEscaped(u"k", longText).add(u"n", longText);
    EXPECT_EQ(JsonItem(longItem).text(), "{\"k\": \"" + JsonEscape(longText) + "\", \"n\": \"" + longText + "\"}");
    EXPECT_FALSE(longItem.valid());

    JsonItems items;
    items << JsonItem().add("a", "1") << JsonItem().add("b", "2");
    // JsonItems is valid only while each of its items is; one item with a raw quote spoils the
    // whole, yet takeTexts still hands back every text as it was written.
    EXPECT_TRUE(items.valid());
    items << JsonItem().add("c", "\"");
    EXPECT_FALSE(items.valid());
    EXPECT_EQ(items.takeTexts(), QStringList({"{\"a\": \"1\"}", "{\"b\": \"2\"}", "{\"c\": \"\"\"}"}));
    // A collection made from plain texts reports itself invalid, even when its one text is "{}".
    EXPECT_FALSE(JsonItems(QStringList{"{}"}).valid()); // texts written elsewhere are checked whole
}

// An item written up to each place near the end of its own buffer takes a value whose escapes
// make it twice as long (quotes, backslashes, line breaks, a TAB), whichever way its key is
// given: the value is written whole and the item goes on after it.
TEST(WebExportJson, AnItemNearTheEndOfItsBufferTakesAValueEscapedWhole)
{
    // The value is 30 characters: 12 quotes, 12 backslashes, CR, LF, TAB, character 1, 'ő' and a
    // quote. Each is doubled by escaping except character 1, which becomes '#', and 'ő', which
    // stays, giving 2 * 30 - 2 = 58.
    const QString value = QString(12, '"') + QString(12, '\\') + "\r\n\t" + QChar(1) + "ő\"";
    const QString escaped = JsonEscape(value);
    ASSERT_EQ(escaped.size(), 2 * value.size() - 2);
    for (qsizetype filled = 440; filled < 520; ++filled) {
        SCOPED_TRACE(filled);
        // The opening brace, the key "f" with its quotes, colon, blank and opening quote take 7
        // characters and the closing quote 1, so a filler of filled - 8 makes the first pair
        // exactly filled characters and the escaped value starts at each length from 440 to 519.
        const QString filler(filled - 8, 'x'); // "{", the first pair and its quotes: `filled` characters
        const QString expected = "{\"f\": \"" + filler + "\", \"k\": \"" + escaped + "\", \"n\": \"1\"}";
        EXPECT_EQ(JsonItem().add(u"f", filler).addEscaped(u"k", value).add(u"n", u"1").text(), expected);
        EXPECT_EQ(JsonItem().add("f", filler).addEscaped("k", value).add("n", "1").text(), expected);
    }
}

// Items written in runs side by side are the items written in one run, in their order and
// numbered by their place, whatever the count; the runs' validity and failures count.
TEST(WebExportJson, ItemsWrittenInRunsAreTheItemsWrittenWhole)
{
    // write builds the items from first up to last - 1, and item 7777 gets a raw quote, so any
    // count above 7777 makes the result invalid.
    const auto write = [](qsizetype first, qsizetype last) {
        JsonItems items;
        for (qsizetype i = first; i < last; ++i)
            items << JsonItem().add("id", QString::number(i)).add("v", i == 7777 ? "\"" : "x");
        return items;
    };
    const QString body = "\"profil\":{}";
    for (const qsizetype count : {qsizetype(0), qsizetype(1), qsizetype(2048), qsizetype(4097), qsizetype(20001)}) {
        SCOPED_TRACE(count);
        JsonItems whole = write(0, count);
        // ItemsInRuns calls write on ranges and joins the results; its size, validity and document
        // lines must equal those of one call over the whole range, for none, one and thousands of
        // items.
        JsonItems inRuns = ItemsInRuns(count, write);
        EXPECT_EQ(inRuns.size(), count);
        EXPECT_EQ(inRuns.valid(), count <= 7777); // one item of a later run is no valid text
        EXPECT_EQ(inRuns.valid(), whole.valid());
        const QStringList lines = DocumentLinesOf(body, "a", std::move(inRuns));
        EXPECT_EQ(lines, DocumentLines(body, "a", whole.takeTexts()));
        if (count > 0) {
            // lines[0] is the body and lines[1] the array's opening, so lines[2] is item 0, with a
            // comma only if more follow; the line before "]}" is the last item, without a comma.
            EXPECT_EQ(lines[2], "{\"id\": \"0\", \"v\": \"x\"}" + QString(count > 1 ? "," : ""));
            EXPECT_EQ(lines[lines.size() - 2], "{\"id\": \"" + QString::number(count - 1) + "\", \"v\": \"x\"}");
        }
    }

    // Items written elsewhere join those written by JsonItem, each line with its comma.
    JsonItems mixed;
    mixed << JsonItem().add("a", "1");
    // The two plain texts sit between the JsonItem texts, every line but the last taking a comma,
    // and their presence makes the whole invalid.
    mixed << JsonItems(QStringList{"{\"b\": 2}", "{\"c\": 3}"});
    mixed << JsonItem().add("d", "4");
    EXPECT_FALSE(mixed.valid());
    EXPECT_EQ(mixed.takeLines(), QStringList({"{\"a\": \"1\"},", "{\"b\": 2},", "{\"c\": 3},", "{\"d\": \"4\"}"}));

    // A run that throws throws once every run has ended.
    EXPECT_THROW(ItemsInRuns(20000,
                             [&](qsizetype first, qsizetype last) {
                                 // Every run that does not start at 0 throws, and ItemsInRuns must
                                 // let a std::runtime_error out.
                                 if (first > 0)
                                     throw std::runtime_error("a run failed");
                                 return write(first, last);
                             }),
                 std::runtime_error);
}

TEST(WebExportJson, AccountObjectKeepsItsMemberOrder)
{
    FakeClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 3)));
    TJsonHandler handler;
    // The ProfileId set before SetCredentials does not show: the object holds email, the escaped
    // password, omnar_id and timestamp in that order, with the hour unpadded, "9:05:03".
    handler.ProfileId = "stale";
    handler.SetCredentials("kezelo@example.org", "jel\"szo", 123456789);
    EXPECT_TRUE(handler.Initialized);
    EXPECT_EQ(handler.ProfileJson(), "{\"profil\":{\"email\":\"kezelo@example.org\",\"password\":\"jel\\\"szo\","
                                     "\"omnar_id\":\"123456789\",\"timestamp\":\"2026.03.04. 9:05:03\"}}");

    // A ProfileId set afterwards appears as profil_id between omnar_id and timestamp;
    // ProfileJsonBody is the same members without the outer braces, and the timestamp follows the
    // moved clock.
    handler.ProfileId = "55";
    clock.set(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)));
    EXPECT_EQ(handler.ProfileJsonBody(), "\"profil\":{\"email\":\"kezelo@example.org\",\"password\":\"jel\\\"szo\","
                                         "\"omnar_id\":\"123456789\",\"profil_id\":\"55\","
                                         "\"timestamp\":\"2026.12.31. 23:59:58\"}");
}

TEST(WebExportJson, ServiceAnswers)
{
    struct Case {
        QString answer;
        bool success;
        qint64 code;
        QString message;
    };
    // Only a boolean true counts as success, the string "true" does not. A missing message reads
    // "*" on success and "**" on failure; the code in parentheses always follows a failure but
    // follows a success only when error_code is given, and the code is kept only on failure, so a
    // success with code 3 yields 0. error_code may be a number or a numeric string, and a handle
    // is added in brackets.
    const QList<Case> cases = {
        {R"({"success":false})", false, 0, "** (0)"},
        {R"({"success":true, "message":"Rendben", "handle":"h-17"})", true, 0, "Rendben [h-17]"},
        {R"({"success":true, "error_code":3})", true, 0, "* (3)"},
        {R"({"success":true, "message":"Rendben", "error_code":3, "handle":"x"})", true, 0, "Rendben (3) [x]"},
        {R"({"success":false, "message":"Hibás jelszó", "error_code":17})", false, 17, "Hibás jelszó (17)"},
        {R"({"success":false, "message":"Tele", "error_code":"9", "handle":"h"})", false, 9, "Tele (9) [h]"},
        {R"({"message":"Nincs success"})", false, 0, "Nincs success (0)"},
        {R"({"success":"true"})", false, 0, "** (0)"},
        {R"({"success":false, "error_code":500, "message":"Internal Server Error"})", false, 500,
         "Internal Server Error (500)"},
        {"<html>Bad gateway</html>", false, 0, "Response is in invalid format"},
        {"[true]", false, 0, "Response is in invalid format"},
        {"", false, 0, "Response is in invalid format"},
    };
    for (const Case &c : cases) {
        qint64 profile = -1, code = -1;
        QString message;
        EXPECT_EQ(ParseServiceAnswer(c.answer, profile, code, message), c.success) << c.answer.toStdString();
        EXPECT_EQ(message, c.message) << c.answer.toStdString();
        // For text that is no object the code is left unchecked.
        if (c.message != "Response is in invalid format") {
            EXPECT_EQ(code, c.code) << c.answer.toStdString();
        }
        // Without profil_id in the answer, profile keeps its starting -1.
        EXPECT_EQ(profile, -1);
    }

    qint64 profile = 0, code = -1;
    QString message;
    // profil_id given as the string "42" sets profile to 42, and a success without error_code sets
    // code to 0.
    EXPECT_TRUE(ParseServiceAnswer(R"({"success":true, "profil_id":"42"})", profile, code, message));
    EXPECT_EQ(profile, 42);
    EXPECT_EQ(code, 0);
}

TEST(WebExportJson, EmptyAnswerIsReplacedByAFailure)
{
    // EmptyAnswerText builds a failure object from the status and reason, escaping a quote in the
    // reason, so parsing it back gives the reason followed by " (502)".
    EXPECT_EQ(EmptyAnswerText(500, "Internal Server Error"),
              R"({"success":false, "error_code":500, "message":"Internal Server Error"})");
    EXPECT_EQ(EmptyAnswerText(502, "Bad \"gate\""), R"({"success":false, "error_code":502, "message":"Bad \"gate\""})");
    qint64 profile = 0, code = 0;
    QString message;
    EXPECT_FALSE(ParseServiceAnswer(EmptyAnswerText(502, "Bad \"gate\""), profile, code, message));
    EXPECT_EQ(message, "Bad \"gate\" (502)");
}
