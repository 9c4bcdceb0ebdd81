/*
 * Turns typed number texts into point-decimal texts and writes Decimal values in the list format
 * of the windows. FormatListNumber does all the formatting on one 128-bit magnitude. It reads the
 * value's digits from Decimal::toString and rounds them half away from zero to the decimals it
 * keeps. It then writes either the grouped integer part with a padded fraction or, when the
 * integer digits exceed the width, an exponent form. The money, share and exact texts each call it
 * with width kMaxScale and a chosen decimal count.
 */
#include "core/text/NumberText.h"

#include <stdexcept>

namespace {

using Wide = __int128;

// 10^exponent by repeated multiplication; 1 for an exponent of 0 or less.
Wide Power10(int exponent)
{
    Wide result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// The decimal digits of a non-negative magnitude; the do-while gives "0" for zero.
QString Digits(Wide magnitude)
{
    QString text;
    do {
        text.prepend(QChar(u'0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude > 0);
    return text;
}

// A separator goes before each digit whose remaining digit count is a multiple of three: "1234567"
// gives "1 234 567".
QString Grouped(const QString &digits)
{
    QString result;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            result += QChar(kListThousandsSeparator);
        result += digits.at(i);
    }
    return result;
}

} // namespace

QString CleanNumberText(const QString &text)
{
    static const QString kKept = QStringLiteral("-0123456789.");
    QString result;
    result.reserve(text.size());
    // The comma test comes before kKept, so a decimal comma survives as a point instead of being
    // dropped.
    for (QChar c : text) {
        if (c == QLatin1Char(','))
            result += QLatin1Char('.');
        else if (kKept.contains(c))
            result += c;
    }
    return result.isEmpty() ? QStringLiteral("0") : result;
}

QString CommaToPoint(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("0");
    QString result = text;
    return result.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString IncPaddedNumber(const QString &text, std::int64_t delta, int width)
{
    bool ok = false;
    // toLongLong refuses an empty text, a fraction or a value beyond 64 bits, and the builtin
    // catches a sum that would overflow; both end in the same exception.
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    qint64 sum = 0;
    if (!ok || __builtin_add_overflow(value, static_cast<qint64>(delta), &sum))
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return QString::number(sum).rightJustified(width, QLatin1Char('0'));
}

QString FormatListNumber(const Decimal &value, int width, int decimals)
{
    // Clamping decimals to 0..kMaxScale bounds the fraction padding below.
    width = qMax(width, 1);
    decimals = qBound(0, decimals, Decimal::kMaxScale);
    const bool negative = value.signum() < 0;
    // The digits of the value without its point, as one whole number.
    Wide magnitude = 0;
    // The sign is kept apart; the digits of abs().toString(), skipping the point, form one whole
    // count: 1234.567 gives 1234567 with scale 3.
    for (const QChar c : value.abs().toString())
        if (c.isDigit())
            magnitude = magnitude * 10 + c.digitValue();
    const int scale = value.scale();

    // Decimals kept: as asked, but no more significant digits than the width allows.
    const int integerDigits = magnitude == 0 ? 0 : int(Digits(magnitude).size()) - scale;
    // kept goes negative when the integer digits exceed the width, which rounds to tens, hundreds
    // and so on.
    const int kept = qMin(decimals, width - integerDigits);
    Wide rounded;
    // Example, 1234.567 with two decimals: divisor 10, 1234567 / 10 is 123456, the remainder 7
    // doubled is 14 >= 10, so 123457. Working on the magnitude makes the rounding half away from
    // zero.
    if (kept >= scale) {
        rounded = magnitude * Power10(kept - scale);
    } else {
        const Wide divisor = Power10(scale - kept);
        rounded = magnitude / divisor;
        if ((magnitude % divisor) * 2 >= divisor)
            ++rounded;
    }
    // No sign when the value rounds to zero, so -0.001 with two decimals gives "0,00" and not
    // "-0,00".
    const QString sign = negative && rounded != 0 ? QStringLiteral("-") : QString();
    const QString digits = Digits(rounded);
    const int roundedIntegerDigits = rounded == 0 ? 0 : int(digits.size()) - kept;

    // Example, 123456 at width 4: kept is -2, rounded is 1235, its integer digits count 6 > 4, so
    // the text is "1,235E5".
    if (roundedIntegerDigits > width) {
        // Too many integer digits for the width: "1,2345E15".
        QString significant = digits;
        while (significant.size() > 1 && significant.endsWith(u'0'))
            significant.chop(1);
        QString text = sign + significant.left(1);
        if (significant.size() > 1)
            text += QChar(kListDecimalSign) + significant.mid(1);
        return text + QLatin1Char('E') + QString::number(roundedIntegerDigits - 1);
    }

    QString integerPart;
    QString fraction;
    if (kept >= 0) {
        const Wide unit = Power10(kept);
        integerPart = Digits(rounded / unit);
        fraction = Digits(rounded % unit).rightJustified(kept, u'0');
        if (kept == 0)
            fraction.clear();
    } else {
        integerPart = Digits(rounded * Power10(-kept));
    }
    // When the width limited kept below the asked decimals, the missing places are shown as
    // trailing zeros.
    fraction = fraction.leftJustified(decimals, u'0');
    QString text = sign + Grouped(integerPart);
    if (decimals > 0)
        text += QChar(kListDecimalSign) + fraction;
    return text;
}

QString MoneyText(const Decimal &value)
{
    // A whole value gets no decimals; any fraction is rounded to two.
    return FormatListNumber(value, Decimal::kMaxScale, value.isWhole() ? 0 : 2);
}

QString ForintText(const Decimal &value)
{
    return MoneyText(value) + QStringLiteral(" Ft");
}

QString WholeAmountText(const Decimal &value)
{
    return FormatListNumber(value, Decimal::kMaxScale, 0);
}

QString ShareText(const Decimal &value)
{
    return FormatListNumber(value, Decimal::kMaxScale, 2);
}

QString ExactNumberText(const Decimal &value)
{
    // The normalised scale is the exact count of decimals the value has, so all show and none is
    // added; FormatListNumber clamps a scale above kMaxScale.
    return FormatListNumber(value, Decimal::kMaxScale, value.scale());
}
