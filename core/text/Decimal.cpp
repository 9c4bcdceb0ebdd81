#include "core/text/Decimal.h"

#include <QMetaType>

#include <algorithm>
#include <stdexcept>

namespace {

using Units = __int128;

constexpr int kMaxScale = 36;
constexpr int kMaxPower = 38; // 10^38 still fits in 128 bits

Units Pow10(int n)
{
    Units result = 1;
    for (int i = 0; i < n; ++i)
        result *= 10;
    return result;
}

[[noreturn]] void Overflow()
{
    throw std::overflow_error("Decimal: the value is out of range");
}

Units Mul(Units a, Units b)
{
    Units result;
    if (__builtin_mul_overflow(a, b, &result))
        Overflow();
    return result;
}

Units Add(Units a, Units b)
{
    Units result;
    if (__builtin_add_overflow(a, b, &result))
        Overflow();
    return result;
}

Units Scale(Units units, int by)
{
    if (by > kMaxPower)
        Overflow();
    return Mul(units, Pow10(by));
}

Units Abs(Units v)
{
    return v < 0 ? -v : v;
}

// n / d rounded half away from zero; d is not 0.
Units DivideRounded(Units n, Units d)
{
    Units q = n / d;
    const Units r = Abs(n % d);
    // |r| >= |d| / 2, written without doubling r (which could overflow).
    if (r >= Abs(d) - r)
        q += ((n < 0) != (d < 0)) ? -1 : 1;
    return q;
}

QString DigitsOf(Units v)
{
    // v >= 0
    if (v == 0)
        return QStringLiteral("0");
    QString digits;
    while (v > 0) {
        digits.prepend(QLatin1Char(static_cast<char>('0' + static_cast<int>(v % 10))));
        v /= 10;
    }
    return digits;
}

} // namespace

Decimal::Decimal(Units units, int scale)
    : m_units(units)
    , m_scale(scale)
{
    normalise();
}

void Decimal::normalise()
{
    while (m_scale > 0 && m_units % 10 == 0) {
        m_units /= 10;
        --m_scale;
    }
    if (m_units == 0)
        m_scale = 0;
    if (m_scale > kMaxScale)
        Overflow();
}

Decimal Decimal::fromUnits(std::int64_t units, int scale)
{
    if (scale < 0 || scale > kMaxScale)
        throw std::invalid_argument("Decimal: scale out of range");
    return Decimal(static_cast<Units>(units), scale);
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    Units units = 0;
    int scale = 0;
    int digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        if (__builtin_mul_overflow(units, Units(10), &units)
            || __builtin_add_overflow(units, Units(c.unicode() - '0'), &units))
            return std::nullopt;
        ++digits;
        if (point)
            ++scale;
    }
    if (digits == 0)
        return std::nullopt;
    // Trailing zeros beyond the largest scale are harmless; strip them before the check.
    while (scale > kMaxScale && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    if (scale > kMaxScale)
        return std::nullopt;
    return Decimal(negative ? -units : units, scale);
}

Decimal Decimal::fromSql(const QVariant &value)
{
    if (value.isNull())
        return Decimal();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return Decimal(static_cast<Units>(value.toLongLong()), 0);
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return Decimal(static_cast<Units>(value.toULongLong()), 0);
    case QMetaType::QString:
    case QMetaType::QByteArray:
        if (const auto parsed = parse(value.toString()))
            return *parsed;
        throw std::invalid_argument(("Decimal: not a number: " + value.toString()).toStdString());
    default:
        throw std::invalid_argument(std::string("Decimal: the value must be read as text or integer, not ")
                                    + value.typeName());
    }
}

QString Decimal::toString() const
{
    QString digits = DigitsOf(Abs(m_units));
    if (m_scale > 0) {
        if (digits.size() <= m_scale)
            digits.prepend(QString(m_scale - digits.size() + 1, QLatin1Char('0')));
        digits.insert(digits.size() - m_scale, QLatin1Char('.'));
    }
    return m_units < 0 ? QLatin1Char('-') + digits : digits;
}

QString Decimal::toString(int decimals) const
{
    if (decimals < 0)
        throw std::invalid_argument("Decimal: negative number of decimals");
    const Decimal r = rounded(decimals);
    QString text = r.toString();
    if (decimals == 0)
        return text;
    if (r.m_scale == 0)
        text += QLatin1Char('.');
    return text + QString(decimals - r.m_scale, QLatin1Char('0'));
}

Decimal Decimal::rounded(int decimals) const
{
    if (m_scale <= decimals)
        return *this;
    const int drop = m_scale - decimals;
    if (drop > kMaxPower)
        return Decimal(); // |units| < 10^39 / 2: rounds to 0
    const Units whole = DivideRounded(m_units, Pow10(drop));
    if (decimals >= 0)
        return Decimal(whole, decimals);
    return Decimal(Scale(whole, -decimals), 0);
}

std::int64_t Decimal::toFiller() const
{
    if (m_scale > 2)
        throw std::domain_error(("Decimal: not a whole number of fillér: " + toString()).toStdString());
    const Units filler = Scale(m_units, 2 - m_scale);
    if (filler > INT64_MAX || filler < INT64_MIN)
        Overflow();
    return static_cast<std::int64_t>(filler);
}

std::int64_t Decimal::toInt64() const
{
    if (m_scale > 0)
        throw std::domain_error(("Decimal: not a whole number: " + toString()).toStdString());
    if (m_units > INT64_MAX || m_units < INT64_MIN)
        Overflow();
    return static_cast<std::int64_t>(m_units);
}

Decimal Decimal::abs() const
{
    return m_units < 0 ? -*this : *this;
}

Decimal Decimal::operator-() const
{
    return Decimal(Mul(m_units, -1), m_scale);
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    return Decimal(Add(Scale(a.m_units, scale - a.m_scale), Scale(b.m_units, scale - b.m_scale)), scale);
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    return a + (-b);
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    Units units = Mul(a.m_units, b.m_units);
    int scale = a.m_scale + b.m_scale;
    // Both factors are normalised, so only the product's own trailing zeros can go.
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    return Decimal(units, scale);
}

Decimal Decimal::divide(const Decimal &a, const Decimal &b, int decimals)
{
    if (b.m_units == 0)
        throw std::domain_error("Decimal: division by zero");
    if (decimals < 0 || decimals > kMaxScale)
        throw std::invalid_argument("Decimal: number of decimals out of range");
    // a / b = (ua / 10^sa) / (ub / 10^sb); at scale d: ua * 10^(sb + d - sa) / ub.
    const int exponent = b.m_scale + decimals - a.m_scale;
    Units numerator = a.m_units;
    Units denominator = b.m_units;
    if (exponent >= 0)
        numerator = Scale(numerator, exponent);
    else
        denominator = Scale(denominator, -exponent);
    return Decimal(DivideRounded(numerator, denominator), decimals);
}

std::strong_ordering operator<=>(const Decimal &a, const Decimal &b)
{
    if (a.signum() != b.signum())
        return a.signum() <=> b.signum();
    return (a - b).signum() <=> 0;
}

Decimal RoundAmount(const Decimal &x)
{
    return x.rounded(0);
}

Decimal RoundPositiveHalfUp(const Decimal &x)
{
    const Decimal nearest = x.rounded(0);
    if (x.signum() >= 0)
        return nearest;
    // Half away from zero lands one beyond the whole part when it rounds a negative up in size.
    return nearest < x ? nearest + 1 : nearest;
}

double Decimal::toDouble() const
{
    return toString().toDouble();
}
