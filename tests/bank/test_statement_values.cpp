/*
 * Table-driven checks of the single-value readers behind statement import: three date forms,
 * comma-decimal amounts, counter-account normalisers, turning a raw statement line into an
 * unmatched item, and code-page conversion. Each table row pairs an input text with its expected
 * result. A single loop walks the rows, and SCOPED_TRACE tags any failure with the row's form and
 * input text.
 */
#include "bank/Statement.h"
#include "bank/StatementValues.h"
#include "core/platform/CodePage.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

// The short form accepts dots with an optional trailing dot, surrounding blanks, one-digit parts
// and a two-digit year. It rejects dashes, impossible days such as 2024.02.30, a trailing time and
// missing parts. The compact and punctuated forms pass over text after the date, and the
// punctuated form rejects dots.
TEST(StatementValues, Dates)
{
    using Reader = std::function<QDate(const QString &)>;
    // Each row names the form for the failure trace, the reader under test, its input and the
    // expected ISO date.
    const struct {
        const char *form;
        Reader read;
        const char *text;
        const char *date; // "" when unreadable
    } cases[] = {
        {"short", ReadShortDate, "2024.01.31.", "2024-01-31"},
        {"short", ReadShortDate, " 2024.1.5 ", "2024-01-05"},
        {"short", ReadShortDate, "24.01.31", "2024-01-31"},
        {"short", ReadShortDate, "2024-01-31", ""},
        {"short", ReadShortDate, "2024.02.30", ""},
        {"short", ReadShortDate, "2024.01.31 10:00", ""},
        {"short", ReadShortDate, "2024.01", ""},
        {"short", ReadShortDate, "", ""},
        {"compact", ReadCompactDate, "20240131", "2024-01-31"},
        {"compact", ReadCompactDate, "20240131 10:22", "2024-01-31"},
        {"compact", ReadCompactDate, "2024013", ""},
        {"compact", ReadCompactDate, "2024AB31", ""},
        {"punctuated", ReadPunctuatedDate, "2024-01-31", "2024-01-31"},
        {"punctuated", ReadPunctuatedDate, "2024/01/31 10:22", "2024-01-31"},
        {"punctuated", ReadPunctuatedDate, "2024.1.31.", ""},
        {"punctuated", ReadPunctuatedDate, "2024.1.31", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.form) + " '" + c.text + "'");
        // An unreadable text gives an invalid QDate, whose ISO string is empty, so the same
        // comparison checks rejection against an empty expectation.
        EXPECT_EQ(c.read(QString::fromUtf8(c.text)).toString(Qt::ISODate), QString::fromLatin1(c.date));
    }
}

// Only a single comma is a decimal mark. A dot, a second comma, blank or no-break-space grouping
// and a lone sign are rejected, a leading comma reads as 0.5, and a plus sign is dropped.
TEST(StatementValues, CommaDecimals)
{
    // Expected values use a dot and go through Decimal::parse, so Decimals are compared rather
    // than texts.
    const struct {
        const char *text;
        const char *value; // nullptr when unreadable
    } cases[] = {
        {"1234,50", "1234.5"}, {"-1500", "-1500"}, {"+3", "3"},      {" 12,5 ", "12.5"}, {",5", "0.5"},
        {"0,01", "0.01"},      {"1,234,50", nullptr}, {"12.5", nullptr}, {"", nullptr},  {"1 000", nullptr},
        {"1\u00A0000", nullptr}, {"abc", nullptr},  {"-", nullptr},
        // Ten whole digits at most, as the amount columns hold.
        {"9999999999,99", "9999999999.99"}, {"-9999999999,99", "-9999999999.99"}, {"10000000000", nullptr},
        {"-10000000000,5", nullptr}, {"99999999999999999999999999999999999999", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        // A null expectation asserts an empty optional. Otherwise the two optionals are compared
        // whole, so an empty result fails the equality.
        const std::optional<Decimal> value = ReadCommaDecimal(QString::fromUtf8(c.text));
        if (c.value)
            EXPECT_EQ(value, Decimal::parse(QString::fromLatin1(c.value)));
        else
            EXPECT_FALSE(value.has_value());
    }
}

// Dashes vanish from the longer inputs, while the 8-character input comes back unchanged. The
// group form drops the leading "HU42 " group and blanks, and gives an empty string for inputs as
// short as "7" or "HU". The country-code form drops "HU " and the separators.
TEST(StatementValues, CounterAccounts)
{
    using Form = std::function<QString(const QString &)>;
    const struct {
        const char *name;
        Form form;
        const char *text;
        const char *account;
    } cases[] = {
        {"iban prefix", AccountDroppingIbanPrefix, "HU42117730161111101800000000", "117730161111101800000000"},
        {"iban prefix", AccountDroppingIbanPrefix, "11773016-11111018", "1177301611111018"},
        {"iban prefix", AccountDroppingIbanPrefix, "1177-301", "1177-301"}, // 8 characters stay
        {"iban group", AccountDroppingIbanGroup, "HU42 1177 3016 1111 1018 0000 0000", "117730161111101800000000"},
        {"iban group", AccountDroppingIbanGroup, "11773016-11111018", "1177301611111018"},
        {"iban group", AccountDroppingIbanGroup, "7", ""},
        {"iban group", AccountDroppingIbanGroup, "HU", ""},
        {"country code", AccountDroppingCountryCode, "HU 11600006 00000009", "1160000600000009"},
        {"country code", AccountDroppingCountryCode, "11600006-00000009", "1160000600000009"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " '" + c.text + "'");
        EXPECT_EQ(c.form(QString::fromUtf8(c.text)), QString::fromUtf8(c.account));
    }
}

// A negative signed amount makes the line a debit with direction letter E.
TEST(StatementValues, ItemOfARawLine)
{
    StatementLine line;
    line.id = 4;
    line.date = QDate(2024, 1, 5);
    line.transactionText = "Átutalás";
    line.counterAccount = " 11773016-1 ";
    line.signedAmount = *Decimal::parse(u"-1500.25");
    line.remark = "Közös költség";
    EXPECT_EQ(DirectionLetter(line), QLatin1Char('E'));

    const StatementItem item = UnmatchedItemOf(line);
    EXPECT_EQ(item.date, QDate(2024, 1, 5));
    EXPECT_EQ(item.partnerId, -1);
    EXPECT_EQ(item.partnerName, "???");
    EXPECT_EQ(item.titleId, -1);
    EXPECT_EQ(item.unitId, -1);
    // amount holds the magnitude and sign the direction, so sign × amount gives back signedAmount:
    // -1 × 1500.25 = -1500.25.
    EXPECT_EQ(item.amount, *Decimal::parse(u"1500.25"));
    EXPECT_EQ(item.sign, -1);
    EXPECT_EQ(item.signedAmount, line.signedAmount);
    EXPECT_EQ(item.text, "Átutalás");
    // The counter-account is trimmed of its surrounding blanks but keeps its dash.
    EXPECT_EQ(item.counterAccount, "11773016-1");
    EXPECT_EQ(item.lineId, 4);
    EXPECT_EQ(item.remark, "Közös költség");

    // A zero amount counts as a credit, letter B and sign 1, so only amounts below zero are
    // debits.
    line.signedAmount = Decimal();
    EXPECT_EQ(DirectionLetter(line), QLatin1Char('B'));
    EXPECT_EQ(UnmatchedItemOf(line).sign, 1);
}

TEST(StatementValues, CodePages)
{
    // A byte-order mark and characters Windows-1250 lacks become "?"; a broken sequence
    // costs only its own bytes.
    EXPECT_EQ(FromUtf8ThroughWindows1250("\xEF\xBB\xBFŐsz ✓ €"), "?Ősz ? €");
    // The lone high byte is not valid UTF-8, so only it becomes "?" and the rest of the text
    // survives.
    EXPECT_EQ(FromUtf8ThroughWindows1250("K\xF6nyv;x"), "K?nyv;x");
    // A lead byte cut off at the end of the input still yields exactly one "?".
    EXPECT_EQ(FromUtf8ThroughWindows1250("a\xC3"), "a?");
    EXPECT_EQ(ToUtf8From("\xD5sz \xFB", "ISO-8859-2"), QByteArray("Ősz ű"));
    // An unknown code-page name gives an empty optional rather than a conversion.
    EXPECT_FALSE(ToUtf8From("x", "NO-SUCH-CODE-PAGE").has_value());
}
