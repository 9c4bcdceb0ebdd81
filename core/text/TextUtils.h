#pragma once

#include <QString>

#include <array>
#include <cstdint>

// Small text tests and conversions used by the statement readers, the data
// dialogs and the web export. "Digit" always means one of 0-9.

// Every character is a digit or "-" (true for an empty text).
bool IsDigitsAndDashes(const QString &text);

// Every character is a digit (true for an empty text).
bool IsAllDigits(const QString &text);

// The text holds neither "(" nor ")".
bool HasNoParentheses(const QString &text);

// The number of blanks (code 32).
int CountSpaces(const QString &text);

// The text without its leading "0" characters ("" for a text of zeros only).
QString StripLeadingZeros(const QString &text);

// The text with every double quote removed.
QString RemoveDoubleQuotes(const QString &text);

// Every " becomes \" and then every CR LF becomes the two characters \n;
// a lone CR or LF stays.
QString EscapeQuotesAndNewlines(const QString &text);

// Replaces &quot; &apos; &gt; &lt; &amp; and &#38;, one after the other, each over
// the whole text (so "&amp;lt;" ends as "&lt;").
QString XmlUnescape(const QString &text);

// A statement line whose one quoted field holds semicolons: with P the first ";"
// followed by a double quote and Q the first double quote followed by ";", the
// semicolons between P and Q are removed. The line is returned unchanged when
// either is missing or when Q comes before P.
QString RemoveSemicolonsInQuotedField(const QString &line);

// The 24 digits of a bank account written as three dash-separated groups of eight
// digits (11111111-22222222-33333333) somewhere in text; "" when there is none.
QString ExtractBankAccountNumber(const QString &text);

// The whole part of x (cut toward zero), plus 1 when the fractional part is at
// least 0.5. Negative values are therefore always cut toward zero (-2.5 gives -2).
// Throws std::domain_error for a value that has no 64-bit whole part (NaN, infinite, huge).
std::int64_t RoundPositiveHalfUp(double x);

QString Concat4(const QString &a, const QString &b, const QString &c, const QString &d);

// Characters 1-255, 256-510, 511-765 and 766-1020 of text; the rest is dropped.
std::array<QString, 4> SplitIntoFourPieces(const QString &text);
