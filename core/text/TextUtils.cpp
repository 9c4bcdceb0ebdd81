/*
 * Small checks and rewrites on statement lines and field texts, working on UTF-16 units with plain
 * QString searches. ExtractBankAccountNumber relies on the digit test, and SplitIntoFourPieces
 * relies on CutToWidth from the storable-text code. The other functions stand alone.
 */
#include "core/text/TextUtils.h"

#include "core/text/StorableText.h"

#include <cmath>
#include <stdexcept>

namespace {

bool IsDigit(QChar c)
{
    // Only ASCII 0-9; QChar::isDigit would also accept the digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool IsDigitsAndDashes(const QString &text)
{
    for (QChar c : text)
        if (!IsDigit(c) && c != QLatin1Char('-'))
            return false;
    return true;
}

bool IsAllDigits(const QString &text)
{
    for (QChar c : text)
        if (!IsDigit(c))
            return false;
    return true;
}

bool HasNoParentheses(const QString &text)
{
    return !text.contains(QLatin1Char('(')) && !text.contains(QLatin1Char(')'));
}

int CountSpaces(const QString &text)
{
    return static_cast<int>(text.count(QLatin1Char(' ')));
}

QString StripLeadingZeros(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char('0'))
        ++i;
    return text.mid(i);
}

QString RemoveDoubleQuotes(const QString &text)
{
    QString result = text;
    result.remove(QLatin1Char('"'));
    return result;
}

QString EscapeQuotesAndNewlines(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("\""), QLatin1String("\\\""));
    result.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    return result;
}

QString XmlUnescape(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("&quot;"), QLatin1String("\""));
    result.replace(QLatin1String("&apos;"), QLatin1String("'"));
    result.replace(QLatin1String("&gt;"), QLatin1String(">"));
    result.replace(QLatin1String("&lt;"), QLatin1String("<"));
    result.replace(QLatin1String("&amp;"), QLatin1String("&"));
    result.replace(QLatin1String("&#38;"), QLatin1String("&"));
    return result;
}

QString RemoveSemicolonsInQuotedField(const QString &line)
{
    const qsizetype p = line.indexOf(QLatin1String(";\""));
    const qsizetype q = line.indexOf(QLatin1String("\";"));
    if (p < 0 || q < 0 || q < p)
        return line;
    // The field runs from the opening quote through the closing one, and line.mid(q + 1) starts at
    // the ";" after it, so both delimiters are kept. For a;"x;y";b, p is 1 and q is 6, giving
    // a;"xy";b.
    QString field = line.mid(p + 1, q - p);
    field.remove(QLatin1Char(';'));
    return line.left(p + 1) + field + line.mid(q + 1);
}

QString ExtractBankAccountNumber(const QString &text)
{
    constexpr qsizetype kGroup = 8;
    // Only the first dash is used and it needs at least eight characters before it; a missing dash
    // (-1) fails the same test.
    const qsizetype firstDash = text.indexOf(QLatin1Char('-'));
    if (firstDash < kGroup)
        return {};
    const QString group1 = text.mid(firstDash - kGroup, kGroup);
    const QString rest = text.mid(firstDash + 1);
    const qsizetype secondDash = rest.indexOf(QLatin1Char('-'));
    // The second dash is searched after the first, with eight characters before it and eight after
    // it. For "Account 11111111-22222222-33333333" the first dash is at 16, so group1 is mid(8,
    // 8).
    if (secondDash < kGroup || rest.size() < secondDash + 1 + kGroup)
        return {};
    const QString group2 = rest.mid(secondDash - kGroup, kGroup);
    const QString group3 = rest.mid(secondDash + 1, kGroup);
    // The groups are checked for digits only after slicing, so whatever stands before the first
    // group or after the third is ignored.
    if (!IsAllDigits(group1) || !IsAllDigits(group2) || !IsAllDigits(group3))
        return {};
    return group1 + group2 + group3;
}

std::int64_t RoundPositiveHalfUp(double x)
{
    // trunc cuts toward zero; the range check before the cast keeps NaN, infinities and magnitudes
    // of 2^63 or more from reaching the conversion.
    const double whole = std::trunc(x);
    // 2^63 is exactly representable; every double below it in magnitude fits.
    if (!std::isfinite(whole) || std::fabs(whole) >= 9223372036854775808.0)
        throw std::domain_error("RoundPositiveHalfUp: value out of range");
    std::int64_t result = static_cast<std::int64_t>(whole);
    // For a negative x the difference lies in (-1, 0], so the increment applies only to positive
    // values.
    if (x - whole >= 0.5)
        ++result;
    return result;
}

QString Concat4(const QString &a, const QString &b, const QString &c, const QString &d)
{
    return a + b + c + d;
}

std::array<QString, 4> SplitIntoFourPieces(const QString &text)
{
    constexpr qsizetype kPiece = 255;
    std::array<QString, 4> pieces;
    qsizetype from = 0;
    for (QString &piece : pieces) {
        // Taking 510 units lets 255 characters fit even when every one is a surrogate pair. from
        // then advances by the units actually kept, so no pair is split between pieces.
        piece = CutToWidth(text.mid(from, 2 * kPiece), kPiece);
        from += piece.size();
    }
    return pieces;
}
