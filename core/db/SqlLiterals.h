#pragma once

#include "core/text/ByteSet.h"

#include <QDate>
#include <QString>

// Literal forms in which values are written into SQL text. None of them fails:
// a value that cannot be converted becomes NULL (or 0 for StrToIntOrZero).
// A null or invalid QDate is the empty date.

// "2015.06.01." for 1 June 2015; "NULL" for the empty date.
QString DateToDotText(const QDate &date);

// DateToDotText in single quotes ('2015.06.01.'); "NULL" without quotes for the empty date.
QString DateToSqlLiteral(const QDate &date);

// The decimal text of the integer that text holds; "NULL" for an empty text or one
// that is not a (32-bit) integer. Blanks around the number are allowed.
QString IntTextOrNull(const QString &text);

// "NULL" for an empty text and for '' (two single quotes, an empty quoted text);
// otherwise text unchanged. Usually given a text that QuotedText has quoted.
QString SqlTextOrNull(const QString &text);

// "(1,5,7)" for the set {1, 5, 7}. The empty set gives ")" alone: the list is
// written with a "," after every member and the last character is then removed,
// which for an empty set is the "(". Callers keep their sets non-empty.
QString ByteSetToSqlList(const ByteSet &set);

// The integer that text holds; 0 for an empty text or one that is not a (32-bit) integer.
int StrToIntOrZero(const QString &text);

// A text value in single quotes with each ' doubled and each \ doubled (the server
// reads a backslash as an escape), folded as the database keeps it first. The same routine as
// db::QuoteText, and like it the one of these that can fail: it throws db::UnstorableText for a
// control character or half of a surrogate pair.
QString QuotedText(const QString &text);
