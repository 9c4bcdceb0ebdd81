/*
 * Implements Decimal's arithmetic with a 128-bit intermediate. Each operation aligns the operands
 * to one scale by multiplying with Power10, computes in __int128 and returns through Narrow, which
 * throws std::overflow_error when the result no longer fits in 64 bits. Rounding goes through
 * DivideRounded, half away from zero. parse builds the mantissa digit by digit and gives nothing
 * instead of throwing, while toString rebuilds the text from the magnitude and the scale.
 */
#include "core/Decimal.h"

#include <limits>
#include <stdexcept>

namespace {

using Wide = __int128;

// The exponents passed here are differences of scales, 0 to kMaxScale, so 10^18 fits easily in 128
// bits.
Wide Power10(int exponent)
{
    Wide result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

qint64 Narrow(Wide value)
{
    if (value > std::numeric_limits<qint64>::max() || value < std::numeric_limits<qint64>::min())
        throw std::overflow_error("Decimal: the number has too many digits");
    return static_cast<qint64>(value);
}

// value / divisor rounded half away from zero.
Wide DivideRounded(Wide value, Wide divisor)
{
    // Integer division truncates toward zero, so the remainder has the sign of value, and doubling
    // its magnitude tests whether it reaches half the divisor. Example: 125/10 is 12 remainder 5;
    // 10 >= 10 gives 13. Likewise -125/10 is -12 remainder -5, giving -13.
    Wide quotient = value / divisor;
    const Wide remainder = value % divisor;
    const Wide twice = (remainder < 0 ? -remainder : remainder) * 2;
    if (twice >= divisor)
        quotient += value < 0 ? -1 : 1;
    return quotient;
}

} // namespace

Decimal Decimal::fromMantissa(qint64 mantissa, int scale)
{
    Decimal result;
    result.m_mantissa = mantissa;
    result.m_scale = qBound(0, scale, kMaxScale);
    return result;
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (text.front() == u'-' || text.front() == u'+') {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    Wide mantissa = 0;
    int scale = 0;
    bool point = false;
    int digits = 0;
    for (const QChar c : text) {
        // Either a point or a comma is the decimal separator. A second one of either makes the
        // text invalid, as in "1.2,3".
        if (c == u'.' || c == u',') {
            if (point)
                return std::nullopt;
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Decimals beyond kMaxScale are dropped without rounding, but they must still be digits.
        if (point && scale == kMaxScale)
            continue; // further decimals are beyond what is kept
        mantissa = mantissa * 10 + (c.unicode() - u'0');
        // The check runs after each digit, so the 128-bit value itself never overflows. Text above
        // the 64-bit maximum gives nothing.
        if (mantissa > std::numeric_limits<qint64>::max())
            return std::nullopt;
        ++digits;
        if (point)
            ++scale;
    }
    // A sign or a separator alone, such as "-" or ".", has no digits and gives nothing.
    if (digits == 0)
        return std::nullopt;
    return fromMantissa(static_cast<qint64>(negative ? -mantissa : mantissa), scale);
}

Decimal Decimal::rounded(int scale) const
{
    scale = qBound(0, scale, kMaxScale);
    // Padding multiplies: 1.5 (15, scale 1) at scale 3 becomes 1500. Reducing divides with
    // rounding: 1.25 (125, scale 2) at scale 1 becomes 13, that is 1.3.
    if (scale >= m_scale)
        return fromMantissa(Narrow(Wide(m_mantissa) * Power10(scale - m_scale)), scale);
    return fromMantissa(Narrow(DivideRounded(m_mantissa, Power10(m_scale - scale))), scale);
}

Decimal Decimal::normalized() const
{
    Decimal result = *this;
    // Example: 1.500 (1500, scale 3) becomes 15 at scale 1. Zero at any scale ends at scale 0.
    while (result.m_scale > 0 && result.m_mantissa % 10 == 0) {
        result.m_mantissa /= 10;
        --result.m_scale;
    }
    return result;
}

QString Decimal::toString() const
{
    const bool negative = m_mantissa < 0;
    // The magnitude is taken in 128 bits so that the smallest qint64 can also be negated.
    Wide magnitude = m_mantissa;
    if (negative)
        magnitude = -magnitude;
    QString digits = QString::number(static_cast<quint64>(magnitude));
    // Zeros are padded so that one digit stays before the point: 5 at scale 3 becomes "0005" and
    // then "0.005".
    if (digits.size() <= m_scale)
        digits.prepend(QString(m_scale - digits.size() + 1, u'0'));
    if (m_scale > 0)
        digits.insert(digits.size() - m_scale, u'.');
    return negative ? u'-' + digits : digits;
}

double Decimal::toDouble() const
{
    // Parsing the exact decimal text gives the double nearest to the value, rather than dividing
    // the mantissa by a power of ten.
    return toString().toDouble();
}

Decimal Decimal::operator-() const
{
    return fromMantissa(Narrow(-Wide(m_mantissa)), m_scale);
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    const int scale = qMax(a.m_scale, b.m_scale);
    const Wide sum = Wide(a.m_mantissa) * Power10(scale - a.m_scale) + Wide(b.m_mantissa) * Power10(scale - b.m_scale);
    return Decimal::fromMantissa(Narrow(sum), scale);
}

std::strong_ordering operator<=>(const Decimal &a, const Decimal &b)
{
    // Both sides are compared at a common scale, so 1.50 and 1.5 compare equal.
    const int scale = qMax(a.m_scale, b.m_scale);
    const Wide left = Wide(a.m_mantissa) * Power10(scale - a.m_scale);
    const Wide right = Wide(b.m_mantissa) * Power10(scale - b.m_scale);
    return left < right ? std::strong_ordering::less
        : (left > right ? std::strong_ordering::greater : std::strong_ordering::equal);
}
