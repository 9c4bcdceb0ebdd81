#pragma once

#include "core/text/Decimal.h"

#include <QString>

#include <cstdint>

// Number texts as the windows type them and as SQL and the web export want them.

// Keeps every character of "-0123456789.", turns every "," into "." and drops the rest
// (blanks, thousands separators, currency signs): "1 234,50 Ft" gives "1234.50".
// "0" when nothing is left. The result is not checked to be one number ("1.2.3" stays).
QString CleanNumberText(const QString &text);

// Every "," becomes "."; "0" for an empty text.
QString CommaToPoint(const QString &text);

// The integer in text plus delta, in decimal, padded on the left with "0" to width
// characters when shorter; a longer result is kept whole ("999999" + 1 gives "1000000").
// text must be an integer (blanks around it allowed); otherwise std::invalid_argument.
QString IncPaddedNumber(const QString &text, std::int64_t delta, int width);

// The number format of every window, print and file: a blank between thousands and a decimal
// comma, as the local number settings write them.
inline constexpr char16_t kListThousandsSeparator = u' ';
inline constexpr char16_t kListDecimalSign = u',';

// A number in that format: thousands separators, `decimals` decimals, at most `width`
// significant digits (more integer digits than that switch to exponent form, "1,2345E15").
QString FormatListNumber(const Decimal &value, int width, int decimals);

// An amount as the windows show it: whole forints without decimals ("25 000"), anything else
// with two ("1 234,50").
QString MoneyText(const Decimal &value);

// MoneyText followed by " Ft": "25 000 Ft", "1 234,50 Ft".
QString ForintText(const Decimal &value);

// An amount rounded to whole forints (half away from zero): "1 234 567", "-1 500".
QString WholeAmountText(const Decimal &value);

// A share, a rate or an area with two decimals: "13,35", "1 234,50".
QString ShareText(const Decimal &value);

// A ratio value or a weight with every decimal it has and no more: "1 234,5", "83,325", "1".
QString ExactNumberText(const Decimal &value);
