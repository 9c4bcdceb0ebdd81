/*
 * Checks the Decimal value type and the text helpers with table-driven gtest cases. The cases
 * cover parsing and writing exact text, rounding when a value is written to fixed places,
 * arithmetic and division, and conversion to hundredths, to whole integers and to 128-bit unit
 * counts. They also cover reading SQL variants, RoundAmount, the number-cleaning functions and
 * padded counters. Each table pairs an input with its expected text or value, and SCOPED_TRACE or
 * a streamed message names the failing input.
 */
#include "core/text/Decimal.h"
#include "core/text/NumberText.h"
#include "tests/support/Amounts.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

TEST(Decimal, ParsesAndWritesExactTexts)
{
    // A null written marks text that parse must reject. Otherwise toString writes the shortest
    // form, dropping leading and trailing zeros, a bare point and the sign of zero: "000120.000"
    // becomes "120" and "-0" becomes "0". Group separators, commas, exponents and units are all
    // refused.
    const struct {
        const char *text;
        const char *written; // nullptr: not a number
    } cases[] = {
        {"1234.50", "1234.5"}, {"-0.05", "-0.05"}, {" +7. ", "7"}, {".5", "0.5"},   {"-0", "0"},
        {"000120.000", "120"}, {"25000001.01", "25000001.01"},   {"", nullptr},    {"-", nullptr},
        {".", nullptr},        {"1,5", nullptr},                 {"1e3", nullptr}, {"1 234", nullptr},
        {"1.2.3", nullptr},    {"12 Ft", nullptr},
        // Beyond 64 bits, and the longest fraction.
        {"-123456789012345678901.000000000000000001", "-123456789012345678901.000000000000000001"},
        {"100000000000000000000000000000000000000", "100000000000000000000000000000000000000"},
        {"-0.000000000000000001", "-0.000000000000000001"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = Decimal::parse(QString::fromLatin1(c.text));
        ASSERT_EQ(value.has_value(), c.written != nullptr);
        if (value) {
            EXPECT_EQ(value->toString(), c.written);
        }
    }
    // Writing to fixed places rounds half away from zero: 2.005 becomes 2.01 and -2.005 becomes
    // -2.01. A value of -0.004 rounds to zero and is written without a minus sign.
    EXPECT_EQ(D("2.005").toString(2), "2.01");
    EXPECT_EQ(D("-2.005").toString(2), "-2.01");
    EXPECT_EQ(D("3").toString(2), "3.00");
    EXPECT_EQ(D("-0.004").toString(2), "0.00");
    EXPECT_EQ(D("1.5").toString(0), "2");
    EXPECT_EQ(D("-12.3").toString(4), "-12.3000");
    EXPECT_EQ(D("-0.5").toString(0), "-1");
    // A carry can run through every digit and lengthen the integer part: twenty-three nines and
    // .9995, written to three places, become 1 followed by 23 zeros.
    EXPECT_EQ(D("99999999999999999999999.9995").toString(3), "100000000000000000000000.000");
    EXPECT_EQ(D("0.5").toString(40), "0.5000000000000000000000000000000000000000");
}

TEST(Decimal, ComputesExactly)
{
    EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
    EXPECT_EQ(D("25000001.00") - D("0.01"), D("25000000.99"));
    EXPECT_EQ(D("54.35") * D("123.456"), D("6709.8336"));
    EXPECT_EQ(D("-1.50") * 4, Decimal(-6));
    EXPECT_EQ(D("1.50"), Decimal::fromUnits(15, 1));
    EXPECT_EQ(Decimal::fromFiller(-1234), D("-12.34"));
    EXPECT_LT(D("-1"), D("-0.5"));
    EXPECT_LT(D("-0.5"), Decimal());
    EXPECT_GT(D("0.49"), Decimal());
    EXPECT_GT(D("10"), D("9.999999"));
    EXPECT_EQ(D("-3.25").abs(), D("3.25"));

    // Quotients are rounded half away from zero to the given places: 2/3 gives 0.67, and -10/4 =
    // -2.5 gives -3 at no places.
    const struct {
        const char *a;
        const char *b;
        int decimals;
        const char *quotient;
    } divisions[] = {
        {"1", "3", 2, "0.33"}, {"2", "3", 2, "0.67"}, {"-2", "3", 2, "-0.67"},
        {"10", "4", 0, "3"},   {"-10", "4", 0, "-3"}, {"1000.50", "0.25", 1, "4002"},
    };
    for (const auto &c : divisions)
        EXPECT_EQ(Decimal::divide(D(c.a), D(c.b), c.decimals), D(c.quotient)) << c.a << " / " << c.b;
    EXPECT_THROW(Decimal::divide(D("1"), Decimal(), 2), std::domain_error);

    // toFiller counts hundredths, so 12.34 gives 1234 and -7 gives -700. A third decimal place
    // throws instead of being rounded.
    EXPECT_EQ(D("12.34").toFiller(), 1234);
    EXPECT_EQ(D("-7").toFiller(), -700);
    EXPECT_THROW(D("12.345").toFiller(), std::domain_error);
    EXPECT_EQ(D("42").toInt64(), 42);
    EXPECT_THROW(D("42.5").toInt64(), std::domain_error);
    const Decimal big(INT64_MAX);
    EXPECT_THROW(big * big * big, std::overflow_error);

    // Whole counts on a fixed scale: none for a finer part or a count beyond 128 bits.
    EXPECT_EQ(D("-12.34").unitsAt(12), std::optional<__int128>(__int128(-1234) * 10000000000));
    EXPECT_EQ(D("7").unitsAt(0), std::optional<__int128>(7));
    EXPECT_EQ(Decimal().unitsAt(38), std::optional<__int128>(0));
    EXPECT_EQ(D("0.125").unitsAt(2), std::nullopt);
    // 2 at 38 places is 2×10^38, above the largest __int128 of about 1.70×10^38, so no count comes
    // back. 1 at 39 places is 10^39 and fails the same way.
    EXPECT_EQ(D("2").unitsAt(38), std::nullopt);
    EXPECT_EQ(D("1").unitsAt(39), std::nullopt);
}

TEST(Decimal, ReadsDatabaseValues)
{
    // A NULL variant reads as zero. String and integer variants are read exactly, including an
    // unsigned value above INT64_MAX. A double variant throws even for 0.5, and so does text that
    // is not a number.
    EXPECT_EQ(Decimal::fromSql(QVariant()), Decimal());
    EXPECT_EQ(Decimal::fromSql(QVariant(QStringLiteral("1234.50"))), D("1234.5"));
    EXPECT_EQ(Decimal::fromSql(QVariant(qlonglong(-7))), Decimal(-7));
    EXPECT_EQ(Decimal::fromSql(QVariant(qulonglong(18446744073709551615ULL))).toString(), "18446744073709551615");
    EXPECT_THROW(Decimal::fromSql(QVariant(0.5)), std::invalid_argument);
    EXPECT_THROW(Decimal::fromSql(QVariant(QStringLiteral("abc"))), std::invalid_argument);
}

TEST(RoundAmount, HalfAwayFromZeroToWholeForints)
{
    const struct {
        const char *x;
        const char *rounded;
    } cases[] = {
        {"2.5", "3"},   {"-2.5", "-3"},      {"-0.5", "-1"},
        {"0.49", "0"},  {"-0.49", "0"},      {"0.5", "1"},
        {"2.4999999", "2"}, {"-7", "-7"},    {"1234567890123.5", "1234567890124"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoundAmount(D(c.x)), D(c.rounded)) << c.x;
    // An allocation share: ratio value × price, rounded once at the end.
    EXPECT_EQ(RoundAmount(D("54.35") * D("123.456")), Decimal(6710));
    // A negative count rounds to a power of ten left of the point: -2 rounds to hundreds, so
    // 1234.5 becomes 1200.
    EXPECT_EQ(D("1234.5").rounded(-2), Decimal(1200));
}

TEST(NumberText, CleaningAndDecimalPoints)
{
    // CleanNumberText strips spaces, no-break spaces and "Ft" and turns a comma into a point, and
    // text with no digits becomes "0". CommaToPoint only swaps the comma and keeps the spaces.
    const struct {
        QString (*convert)(const QString &);
        QString text;
        const char *expected;
    } cases[] = {
        {CleanNumberText, "1 234,50", "1234.50"},
        {CleanNumberText, QString::fromUtf8("1\u00a0234,5 Ft"), "1234.5"},
        {CleanNumberText, "-12 Ft", "-12"},
        {CleanNumberText, "", "0"},
        {CleanNumberText, "abc", "0"},
        {CleanNumberText, "1.234,5", "1.234.5"}, // not one number any more: callers check
        {CommaToPoint, "12,5", "12.5"},
        {CommaToPoint, "1 234,5", "1 234.5"},
        {CommaToPoint, "", "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.convert(c.text), c.expected) << c.text.toStdString();
}

TEST(NumberText, IncPaddedNumber)
{
    const struct {
        const char *text;
        int delta;
        int width;
        const char *expected;
    } cases[] = {
        {"000009", 1, 6, "000010"}, {"0", 1, 6, "000001"},    {"999999", 1, 6, "1000000"},
        {" 42 ", -2, 3, "040"},     {"1000000", 1, 6, "1000001"},
    };
    // The result is zero-padded to width but never cut, so 999999 + 1 grows to seven digits.
    // Surrounding spaces are trimmed first: " 42 " with -2 gives "040".
    for (const auto &c : cases)
        EXPECT_EQ(IncPaddedNumber(c.text, c.delta, c.width), c.expected) << c.text;
    for (const char *bad : {"", "12a", "1.5", "0x10"})
        EXPECT_THROW(IncPaddedNumber(bad, 1, 6), std::invalid_argument) << bad;
}
