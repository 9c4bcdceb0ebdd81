#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <cstdint>
#include <optional>
#include <type_traits>

// An exact decimal number for amounts, ratios and rates: an integer count of units of
// 10^-scale. Every figure of the books is computed with it; binary floating point never
// holds money. Sums, differences and products are exact; rounding happens only where a
// caller asks for it (rounded(), RoundAmount, divide()).
//
// The value is kept normalised (no trailing zero decimals), so equal values compare equal
// whatever form they were written in. Results that leave the range (about 1.7e38 units)
// throw std::overflow_error rather than wrap.
class Decimal {
public:
    // The finest scale that list fields and texts use.
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    // A whole number.
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    Decimal(T whole) // NOLINT: an integer is a decimal
        : m_units(static_cast<Units>(whole))
    {
    }
    // Binary fractions are never amounts: write the number as a text or in units.
    Decimal(double) = delete;

    // units × 10^-scale, for example (12345, 2) is 123.45. scale 0 to 36.
    static Decimal fromUnits(std::int64_t units, int scale);
    // Whole fillér (hundredths of a forint).
    static Decimal fromFiller(std::int64_t filler) { return fromUnits(filler, 2); }
    static Decimal fromInt(std::int64_t value) { return Decimal(value); }

    // A decimal text with a point: an optional sign, digits, optionally "." and more
    // digits ("-1234.50", "+3", "0.125", ".5", "7."). Blanks around it are allowed;
    // anything else (commas, exponents, thousands separators) gives no value.
    static std::optional<Decimal> parse(QStringView text);
    // A number read from the database with the high-precision policy: a decimal text or
    // an integer. NULL counts as 0, as in every sum of the books. Floating-point values and
    // texts that are not numbers throw std::invalid_argument.
    static Decimal fromSql(const QVariant &value);

    // The shortest exact text with a point: "12.5", "-0.05", "3". Suitable for SQL.
    QString toString() const;
    // Rounded (half away from zero) to exactly this many decimals: "12.50".
    QString toString(int decimals) const;

    // Half away from zero to this many decimals (0: whole number; negative: tens, hundreds...).
    Decimal rounded(int decimals = 0) const;
    // The value in whole fillér; throws std::domain_error when it has a finer part.
    std::int64_t toFiller() const;
    // The value as a whole count of 10^-scale (scale 0 to 38), for integer arithmetic on one
    // fixed scale; none when it has a finer part or the count does not fit in 128 bits.
    std::optional<__int128> unitsAt(int scale) const;
    // The whole value; throws std::domain_error when it has a fractional part or does not fit.
    std::int64_t toInt64() const;

    int signum() const { return m_units > 0 ? 1 : m_units < 0 ? -1 : 0; }
    bool isZero() const { return m_units == 0; }
    bool isWhole() const { return m_scale == 0; }
    int scale() const { return m_scale; }
    Decimal abs() const;
    // Only for writers whose format stores binary numbers (spreadsheet cells).
    double toDouble() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    Decimal &operator+=(const Decimal &other) { return *this = *this + other; }
    Decimal &operator-=(const Decimal &other) { return *this = *this - other; }
    Decimal &operator*=(const Decimal &other) { return *this = *this * other; }

    // a / b rounded half away from zero to this many decimals; std::domain_error when b is 0.
    static Decimal divide(const Decimal &a, const Decimal &b, int decimals);

    friend bool operator==(const Decimal &a, const Decimal &b) { return a.m_units == b.m_units && a.m_scale == b.m_scale; }
    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b);

private:
    using Units = __int128;
    Decimal(Units units, int scale);
    void normalise();

    Units m_units = 0;
    int m_scale = 0;
};

Q_DECLARE_METATYPE(Decimal)

// The bookkeeping rounding to whole forints: half away from zero, so 2.5 gives 3,
// -2.5 gives -3, -0.5 gives -1 and 0.49 gives 0. Used for allocation shares, invoice
// VAT and totals, and the opening balances of the balance run.
Decimal RoundAmount(const Decimal &x);

// The whole part of x (cut toward zero), plus 1 when x is positive and its fraction is at
// least one half: 2.5 gives 3, while negatives are always cut toward zero (-2.5 and -2.7
// give -2). The rounding of the totals the allocation window shows.
Decimal RoundPositiveHalfUp(const Decimal &x);
