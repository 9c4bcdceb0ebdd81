/*
 * Table-driven checks of the plain-text helpers: four character predicates, string conversions,
 * the semicolon repair of one quoted CSV field, bank account extraction, rounding, and two cutting
 * helpers that count a surrogate pair as one character. Each row runs with its input in a
 * SCOPED_TRACE or streamed after the assertion, so a failure names the text that caused it. No
 * test depends on another.
 */
#include "core/text/StorableText.h"
#include "core/text/TextUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

TEST(TextUtils, CharacterTests)
{
    // One row holds a text and the expected answer of each of the four predicates for it, so a
    // single table drives all four.
    struct Case {
        const char *text;
        bool digitsAndDashes;
        bool allDigits;
        bool noParentheses;
        int spaces;
    };
    // The empty text passes all three yes/no tests, since no character breaks them, and has zero
    // spaces; a lone dash counts as digits and dashes but not as all digits. Only the space
    // character is counted: "  x \t " has two, then one, then one after the tab, four in all.
    const Case cases[] = {
        {"", true, true, true, 0},
        {"0123456789", true, true, true, 0},
        {"1234-5678", true, false, true, 0},
        {"-", true, false, true, 0},
        {"12 34", false, false, true, 1},
        {"12a", false, false, true, 0},
        {"(12)", false, false, false, 0},
        {"a)b", false, false, false, 0},
        {"  x \t ", false, false, true, 4}, // a TAB is not a blank
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsDigitsAndDashes(c.text), c.digitsAndDashes);
        EXPECT_EQ(IsAllDigits(c.text), c.allDigits);
        EXPECT_EQ(HasNoParentheses(c.text), c.noParentheses);
        EXPECT_EQ(CountSpaces(c.text), c.spaces);
    }
    // Only 0-9 count as digits, not other scripts' digits.
    EXPECT_FALSE(IsAllDigits(QString::fromUtf8("١٢٣")));
    // A dash between two such digits does not help: the digits-and-dashes test rejects the whole
    // text.
    EXPECT_FALSE(IsDigitsAndDashes(QString::fromUtf8("١-٢")));
}

TEST(TextUtils, Conversions)
{
    // A function pointer per row lets one table mix several helpers, since each takes and returns
    // a QString.
    struct Case {
        QString (*convert)(const QString &);
        const char *text;
        const char *expected;
    };
    // Worked rows: StripLeadingZeros drops zeros only at the very start, so "0000" becomes empty
    // and a leading blank stops it. EscapeQuotesAndNewlines turns only a CR LF pair into
    // backslash-n; in "\r\r\n\n" only the middle pair matches, leaving CR, backslash-n, LF.
    // XmlUnescape leaves an unknown entity such as "&x;" as it is and undoes each entity only
    // once.
    const Case cases[] = {
        {StripLeadingZeros, "000120", "120"},
        {StripLeadingZeros, "0000", ""},
        {StripLeadingZeros, " 012", " 012"},
        {RemoveDoubleQuotes, "\"a\"b\"\"", "ab"},
        {EscapeQuotesAndNewlines, "say \"hi\"\r\nnext", "say \\\"hi\\\"\\nnext"},
        {EscapeQuotesAndNewlines, "lone\rcr and\nlf", "lone\rcr and\nlf"},
        {EscapeQuotesAndNewlines, "\r\r\n\n", "\r\\n\n"},
        {XmlUnescape, "&quot;A&apos;s&quot; &lt;b&gt; &amp; &#38;", "\"A's\" <b> & &"},
        {XmlUnescape, "&amp;lt;", "&lt;"}, // "&amp;" is undone after "&lt;"
        {XmlUnescape, "&amp;amp;", "&amp;"},
        {XmlUnescape, "no entities &x;", "no entities &x;"},
    };
    // The input is streamed after the assertion, since no SCOPED_TRACE names the row here.
    for (const Case &c : cases)
        EXPECT_EQ(c.convert(c.text), c.expected) << c.text;
}

TEST(TextUtils, RemoveSemicolonsInQuotedField)
{
    // The rows expect a field opened by a semicolon followed by a quote and closed by a quote
    // followed by a semicolon. Only the first such field is cleaned. When the first closing pair
    // comes before the first opening pair, or shares its quote with it, the line is returned
    // unchanged.
    const std::pair<const char *, const char *> cases[] = {
        {"2024.01.02;\"Bolt; Kft.; Budapest\";-1200;5000", "2024.01.02;\"Bolt Kft. Budapest\";-1200;5000"},
        {"a;\"x;y\";b;\"p;q\";c", "a;\"xy\";b;\"p;q\";c"}, // only the first quoted field
        {"a;\"plain\";b", "a;\"plain\";b"},
        {"a;b;c", "a;b;c"},
        {"a;\"open;field", "a;\"open;field"},  // no closing quote
        {"a\";b", "a\";b"},                    // no opening quote
        {"a;\";b", "a;\";b"},                  // both share the one quote
        // The closing quote comes first: the line stays as it is.
        {"\"x;y\";\"z\"", "\"x;y\";\"z\""},
        {"\"a\";b;\"c;d\";e", "\"a\";b;\"c;d\";e"},
    };
    for (const auto &[line, expected] : cases)
        EXPECT_EQ(RemoveSemicolonsInQuotedField(line), expected) << line;
}

TEST(TextUtils, ExtractBankAccountNumber)
{
    // The account must be three groups of eight digits joined by dashes, and it is returned as 24
    // digits without the dashes. Text around it is allowed, even a further dash group after it. A
    // missing or short group, a misplaced dash, a non-digit in any group, or the digits without
    // dashes all give an empty string.
    const std::pair<const char *, const char *> cases[] = {
        {"11773016-01234567-00000000", "117730160123456700000000"},
        {"Számla: 11773016-01234567-00000000 Közlemény: x", "117730160123456700000000"},
        {"11773016-01234567-00000000-99", "117730160123456700000000"},
        {"11773016-01234567", ""},            // no third group
        {"11773016-01234567-0000000", ""},    // third group too short
        {"1177301-01234567-00000000", ""},    // first dash at position 8
        {"-11773016-01234567-00000000", ""},  // first dash at position 1
        {"11773016-0123456-700000000", ""},   // second dash at position 8
        {"1177301A-01234567-00000000", ""},
        {"11773016-0123456B-00000000", ""},
        {"11773016-01234567-0000000C", ""},
        {"117730160123456700000000", ""},
        {"", ""},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(ExtractBankAccountNumber(QString::fromUtf8(text)), expected) << text;
}

TEST(TextUtils, RoundPositiveHalfUp)
{
    // Halves round up only above zero: 2.5 gives 3 and 0.5 gives 1. Below zero the rows expect the
    // fraction simply dropped, so -2.5 and -2.7 both give -2 and -0.5 gives 0. 9007199254740991 is
    // 2^53 - 1, the largest integer a double holds exactly.
    const std::pair<double, std::int64_t> cases[] = {
        {2.5, 3},   {2.49, 2},  {0.49, 0},  {0.5, 1},    {0.0, 0},
        {-0.5, 0},  {-2.5, -2}, {-2.7, -2}, {-0.49, 0},  {1234567.5, 1234568},
        {9007199254740991.0, 9007199254740991},
    };
    for (const auto &[x, expected] : cases)
        EXPECT_EQ(RoundPositiveHalfUp(x), expected) << x;
    // NaN, infinity and 1e19 all raise std::domain_error instead of returning a value; 1e19 lies
    // beyond the int64 maximum of about 9.22e18.
    EXPECT_THROW(RoundPositiveHalfUp(std::nan("")), std::domain_error);
    EXPECT_THROW(RoundPositiveHalfUp(std::numeric_limits<double>::infinity()), std::domain_error);
    EXPECT_THROW(RoundPositiveHalfUp(1e19), std::domain_error);
}

TEST(TextUtils, SplitIntoFourPieces)
{
    // Four pieces of 255 characters cover 1020 characters. The text beyond them is dropped, as the
    // Concat4 check against text.left(1020) shows.
    const QString text = QString(255, 'a') + QString(255, 'b') + QString(255, 'c') + QString(255, 'd') + "dropped";
    const auto pieces = SplitIntoFourPieces(text);
    EXPECT_EQ(pieces[0], QString(255, 'a'));
    EXPECT_EQ(pieces[1], QString(255, 'b'));
    EXPECT_EQ(pieces[2], QString(255, 'c'));
    EXPECT_EQ(pieces[3], QString(255, 'd'));
    EXPECT_EQ(Concat4(pieces[0], pieces[1], pieces[2], pieces[3]), text.left(1020));

    // A character beyond the basic plane counts as one and stays whole in its piece.
    const QString smile = QStringLiteral("😀");
    // The first smile is the 255th character of piece 0, so that piece holds 256 UTF-16 units. The
    // 255 b's fill piece 1, and the second smile is alone in piece 2.
    const auto paired = SplitIntoFourPieces(QString(254, 'a') + smile + QString(255, 'b') + smile);
    EXPECT_EQ(paired[0], QString(254, 'a') + smile);
    EXPECT_EQ(paired[1], QString(255, 'b'));
    EXPECT_EQ(paired[2], smile);

    // 300 = 255 + 45: a short text fills the pieces in order and leaves the rest empty.
    const auto shortPieces = SplitIntoFourPieces(QString(300, 'x'));
    EXPECT_EQ(shortPieces[0].size(), 255);
    EXPECT_EQ(shortPieces[1], QString(45, 'x'));
    EXPECT_TRUE(shortPieces[2].isEmpty());
    EXPECT_TRUE(shortPieces[3].isEmpty());
}

// A text cut to a column's width: characters beyond the basic plane count as one and are never
// cut in two.
TEST(TextUtils, CutToWidthKeepsPairsWhole)
{
    const QString smile = QStringLiteral("😀");
    // The first UTF-16 unit of the pair on its own is a lone high surrogate, which the cut counts
    // as one character.
    const QChar high = smile[0];
    // Width counts characters, not UTF-16 units: width 2 over three smiles keeps two of them, four
    // units. A pair that would end past the width is left out whole rather than split, and width 0
    // keeps nothing.
    const struct {
        const char *name;
        QString text;
        qsizetype width;
        QString kept;
    } cases[] = {
        {"shorter", "abc", 35, "abc"},
        {"longer", QString(40, 'a'), 35, QString(35, 'a')},
        {"a pair as the last character that fits", QString(34, 'a') + smile, 35, QString(34, 'a') + smile},
        {"a pair beyond the width", QString(35, 'a') + smile, 35, QString(35, 'a')},
        {"a pair across the width", QString(34, 'a') + smile + "b", 35, QString(34, 'a') + smile},
        {"pairs only", smile + smile + smile, 2, smile + smile},
        {"a lone half is one character", QString(34, 'a') + high + "bc", 35, QString(34, 'a') + high},
        {"nothing", smile, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CutToWidth(c.text, c.width), c.kept);
    }
}
