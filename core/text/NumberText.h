#pragma once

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
