#include "core/text/Decimal.h"

#include <QMetaType>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <stdexcept>

namespace {

using Units = __int128;

constexpr int kMaxScale = 36;
constexpr int kMaxPower = 38; // 10^38 still fits in 128 bits

constexpr std::array<Units, kMaxPower + 1> kPowers = [] {
    std::array<Units, kMaxPower + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

// 0 <= n <= kMaxPower.
Units Pow10(int n)
{
    return kPowers[static_cast<std::size_t>(n)];
}

bool FitsIn64(Units v)
{
    return v >= INT64_MIN && v <= INT64_MAX;
}

// Drops the trailing zeros of units while scale > 0; returns the scale left. Values that fit
// in 64 bits (nearly all amounts) are done with 64-bit divisions, which are much cheaper.
int StripZeros(Units &units, int scale)
{
    if (FitsIn64(units)) {
        std::int64_t v = static_cast<std::int64_t>(units);
        while (scale > 0 && v % 10 == 0) {
            v /= 10;
            --scale;
        }
        units = v;
        return scale;
    }
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    return scale;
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
    if (n > INT64_MIN && n <= INT64_MAX && d > INT64_MIN && d <= INT64_MAX) {
        const std::int64_t n64 = static_cast<std::int64_t>(n);
        const std::int64_t d64 = static_cast<std::int64_t>(d);
        std::int64_t q = n64 / d64;
        const std::int64_t r = std::abs(n64 % d64);
        if (r >= std::abs(d64) - r)
            q += ((n64 < 0) != (d64 < 0)) ? -1 : 1;
        return q;
    }
    Units q = n / d;
    const Units r = Abs(n % d);
    // |r| >= |d| / 2, written without doubling r (which could overflow).
    if (r >= Abs(d) - r)
        q += ((n < 0) != (d < 0)) ? -1 : 1;
    return q;
}

// Writes the decimal digits of v backwards, ending just before `end`; returns the first digit.
char *WriteDigits(unsigned __int128 v, char *end)
{
    char *p = end;
    // 128-bit division is slow: peel off 19 digits at a time until the rest fits in 64 bits.
    constexpr std::uint64_t kChunk = 10000000000000000000ULL; // 10^19
    while (v > UINT64_MAX) {
        std::uint64_t low = static_cast<std::uint64_t>(v % kChunk);
        v /= kChunk;
        for (int i = 0; i < 19; ++i) {
            *--p = static_cast<char>('0' + low % 10);
            low /= 10;
        }
    }
    std::uint64_t rest = static_cast<std::uint64_t>(v);
    do {
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    return p;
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
    m_scale = StripZeros(m_units, m_scale);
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

namespace {

// The text of units / 10^scale with at least `decimals` digits after the point (none when 0).
QString TextOf(Units units, int scale, int decimals)
{
    // 39 digits at most, the zeros before them when the scale is longer, a sign, a point, the padding.
    const int fraction = std::max(scale, decimals);
    char buffer[42 + kMaxScale + kMaxScale];
    char *end = buffer + 42 + kMaxScale;
    const unsigned __int128 magnitude = units < 0 ? -static_cast<unsigned __int128>(units)
                                                  : static_cast<unsigned __int128>(units);
    char *p = WriteDigits(magnitude, end);
    if (fraction > 0) {
        while (end - p <= scale)
            *--p = '0';
        // Move the whole part one place to the left to make room for the point.
        char *const point = end - scale;
        std::copy(p, point, p - 1);
        --p;
        *(point - 1) = '.';
        for (int i = scale; i < fraction; ++i)
            *end++ = '0';
    }
    if (units < 0)
        *--p = '-';
    return QString::fromLatin1(p, end - p);
}

} // namespace

QString Decimal::toString() const
{
    return TextOf(m_units, m_scale, 0);
}

QString Decimal::toString(int decimals) const
{
    if (decimals < 0)
        throw std::invalid_argument("Decimal: negative number of decimals");
    if (decimals > kMaxScale)
        return toString(kMaxScale) + QString(decimals - kMaxScale, QLatin1Char('0'));
    const Decimal r = rounded(decimals);
    return TextOf(r.m_units, r.m_scale, decimals);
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

std::optional<__int128> Decimal::unitsAt(int scale) const
{
    if (scale < m_scale || scale > kMaxPower)
        return std::nullopt;
    Units units;
    if (__builtin_mul_overflow(m_units, Pow10(scale - m_scale), &units))
        return std::nullopt;
    return units;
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
    // The negation of a normalised value is normalised.
    Decimal result;
    if (__builtin_sub_overflow(Units(0), m_units, &result.m_units))
        Overflow();
    result.m_scale = m_scale;
    return result;
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    if (b.m_units == 0)
        return a;
    if (a.m_units == 0)
        return b;
    if (a.m_scale == b.m_scale)
        return Decimal(Add(a.m_units, b.m_units), a.m_scale);
    const int scale = std::max(a.m_scale, b.m_scale);
    return Decimal(Add(Scale(a.m_units, scale - a.m_scale), Scale(b.m_units, scale - b.m_scale)), scale);
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    if (b.m_units == 0)
        return a;
    if (a.m_scale == b.m_scale) {
        Units units;
        if (__builtin_sub_overflow(a.m_units, b.m_units, &units))
            Overflow();
        return Decimal(units, a.m_scale);
    }
    return a + (-b);
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    Units units = Mul(a.m_units, b.m_units);
    // Both factors are normalised, so only the product's own trailing zeros can go.
    const int scale = StripZeros(units, a.m_scale + b.m_scale);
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
    if (a.m_scale == b.m_scale)
        return a.m_units <=> b.m_units;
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
