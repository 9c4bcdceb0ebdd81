/*
 * Reads the date and decimal-comma amount forms of statement files and cleans up amount and
 * account texts. The three date readers cut the text into year, month and day pieces at different
 * places and share DateOfParts. DateOfParts takes only short runs of digits and lets QDate reject
 * impossible dates, so each reader gives a null QDate for anything it cannot read.
 */
#include "bank/StatementValues.h"

#include "core/text/TextUtils.h"

#include <QStringList>

namespace {

// A whole number of digits only, blanks before it allowed; -1 when there is none.
int ReadNumberPart(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == QLatin1Char(' '))
        ++start;
    const QString digits = text.mid(start);
    // Only leading blanks are skipped, and at most four digits are taken, enough for a year; "" or
    // "ab" gives -1.
    if (digits.isEmpty() || digits.size() > 4 || !IsAllDigits(digits))
        return -1;
    return digits.toInt();
}

QDate DateOfParts(const QString &year, const QString &month, const QString &day)
{
    const int y = ReadNumberPart(year);
    const int m = ReadNumberPart(month);
    const int d = ReadNumberPart(day);
    // Year 0 is refused here, while a month or day of 0 passes on and QDate makes the date
    // invalid.
    if (y < 1 || m < 0 || d < 0)
        return {};
    return QDate(y, m, d); // invalid for a month or day out of range
}

} // namespace

QDate ReadShortDate(const QString &text)
{
    QStringList parts = text.trimmed().split(QLatin1Char('.'));
    // A "." after the day leaves an empty fourth piece: "2024.01.31." splits into four with ""
    // last, which is dropped here.
    if (parts.size() == 4 && parts.last().isEmpty())
        parts.removeLast();
    if (parts.size() != 3)
        return {};
    QString year = parts[0].trimmed();
    // Example: "24.1.31" has year "24", which becomes 2024; a year of "5" becomes 2005.
    if (year.size() <= 2 && IsAllDigits(year) && !year.isEmpty())
        year = QString::number(2000 + year.toInt());
    const QDate date = DateOfParts(year, parts[1].trimmed(), parts[2].trimmed());
    return date.isValid() ? date : QDate();
}

QDate ReadCompactDate(const QString &text)
{
    if (text.size() < 8)
        return {};
    const QDate date = DateOfParts(text.mid(0, 4), text.mid(4, 2), text.mid(6, 2));
    return date.isValid() ? date : QDate();
}

QDate ReadPunctuatedDate(const QString &text)
{
    if (text.size() < 10)
        return {};
    const QDate date = DateOfParts(text.mid(0, 4), text.mid(5, 2), text.mid(8, 2));
    return date.isValid() ? date : QDate();
}

std::optional<Decimal> ReadCommaDecimal(const QString &text)
{
    QString trimmed = text;
    while (trimmed.startsWith(QLatin1Char(' ')))
        trimmed.remove(0, 1);
    while (trimmed.endsWith(QLatin1Char(' ')))
        trimmed.chop(1);
    // The point is refused before the replace below, where it could no longer be told from the
    // converted comma; "1.234,5" gives nothing.
    if (trimmed.contains(QLatin1Char('.')) || trimmed.count(QLatin1Char(',')) > 1)
        return std::nullopt;
    for (QChar c : trimmed)
        if (c.isSpace())
            return std::nullopt;
    trimmed.replace(QLatin1Char(','), QLatin1Char('.'));
    // The amount columns hold ten whole digits; beyond them sums could no longer be exact.
    static const Decimal kLimit = Decimal::fromInt(10'000'000'000);
    const std::optional<Decimal> value = Decimal::parse(trimmed);
    if (value && value->abs() >= kLimit)
        return std::nullopt;
    return value;
}

QString DotsToCommas(const QString &text)
{
    QString result = text;
    return result.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString WithoutBlanks(const QString &text)
{
    QString result = text;
    return result.remove(QLatin1Char(' '));
}

QString WithoutHufSuffix(const QString &text)
{
    QString result = text;
    return result.remove(QStringLiteral(" HUF"));
}

QString WithoutNoBreakSpaces(const QString &text)
{
    QString result = text;
    return result.remove(QChar(0xA0));
}

QString AccountDroppingIbanPrefix(const QString &text)
{
    if (text.size() <= 8)
        return text;
    // Example: "HU4211773000-12345678" loses "HU42" and then its "-", giving "1177300012345678";
    // an IBAN's blanks are kept here.
    QString result = text.startsWith(QLatin1String("HU")) ? text.mid(4) : text;
    return result.remove(QLatin1Char('-'));
}

namespace {

QString AccountDroppingIban(const QString &text, int ibanPrefixLength)
{
    // Unlike AccountDroppingIbanPrefix, a text of 0 or 1 character gives "" instead of itself.
    if (text.size() <= 1)
        return {};
    QString result = text;
    // Example: "HU42 1177 3000" with 5 gives "11773000", and with 2 gives "4211773000"; an IBAN
    // keeps its "-" and loses only blanks.
    if (text.startsWith(QLatin1String("HU")))
        return result.mid(ibanPrefixLength).remove(QLatin1Char(' '));
    return result.remove(QLatin1Char('-'));
}

} // namespace

QString AccountDroppingIbanGroup(const QString &text)
{
    return AccountDroppingIban(text, 5);
}

QString AccountDroppingCountryCode(const QString &text)
{
    return AccountDroppingIban(text, 2);
}

QString NotAvailableAsEmpty(const QString &text)
{
    // Only the exact text "N/A" is emptied; " N/A" or "n/a" stays.
    return text == QLatin1String("N/A") ? QString() : text;
}
