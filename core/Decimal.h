#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

// An exact decimal number: mantissa × 10^-scale, with up to 18 digits. Amounts and
// other stored figures are kept in it, never in binary floating point.
class Decimal {
public:
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    // mantissa × 10^-scale; scale is clamped to 0..kMaxScale.
    static Decimal fromMantissa(qint64 mantissa, int scale = 0);
    static Decimal fromInt(qint64 value) { return fromMantissa(value, 0); }
    // "-1234.56", "+7", "0.5", ".5"; a decimal comma is accepted too. No exponent,
    // no thousands separators. Empty or malformed text gives nothing.
    static std::optional<Decimal> parse(QStringView text);

    qint64 mantissa() const { return m_mantissa; }
    int scale() const { return m_scale; }
    int sign() const { return m_mantissa > 0 ? 1 : (m_mantissa < 0 ? -1 : 0); }
    bool isZero() const { return m_mantissa == 0; }

    // Rounded (half away from zero) or padded to exactly this many decimals.
    Decimal rounded(int scale) const;
    // Trailing zeros of the decimals dropped.
    Decimal normalized() const;

    // Plain text with a point and exactly scale() decimals: "-1234.50".
    QString toString() const;
    // The nearest double, for file formats that store numbers only as such.
    double toDouble() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b) { return a + (-b); }
    Decimal &operator+=(const Decimal &other) { return *this = *this + other; }
    Decimal &operator-=(const Decimal &other) { return *this = *this - other; }

    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b);
    friend bool operator==(const Decimal &a, const Decimal &b) { return (a <=> b) == 0; }

private:
    qint64 m_mantissa = 0;
    int m_scale = 0;
};

Q_DECLARE_METATYPE(Decimal)
