#pragma once

#include "core/text/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>

// The forms in which statement files write dates, amounts and account numbers, and the
// clean-ups the readers apply to them. A date or amount that cannot be read gives a null
// QDate or no value.

// The program's short date form: year, month and day separated by ".", a "." after the day
// allowed ("2024.01.31." or "2024.1.31"); a year of one or two digits is of this century.
QDate ReadShortDate(const QString &text);
// Characters 1-4 year, 5-6 month, 7-8 day ("20240131"); what follows is not read.
QDate ReadCompactDate(const QString &text);
// Characters 1-4 year, 6-7 month, 9-10 day, whatever stands at 5 and 8 ("2024-01-31");
// what follows is not read.
QDate ReadPunctuatedDate(const QString &text);

// A number written with the decimal comma: an optional sign, digits and an optional ","
// with decimals; blanks around it allowed. A point or any other character makes it unreadable,
// and so does a number of more than ten whole digits, which no statement amount holds.
std::optional<Decimal> ReadCommaDecimal(const QString &text);

// Clean-ups of amount texts.
QString DotsToCommas(const QString &text);
QString WithoutBlanks(const QString &text);
QString WithoutHufSuffix(const QString &text);    // every " HUF" removed
QString WithoutNoBreakSpaces(const QString &text); // every character 160 removed

// Counter-account numbers. An IBAN loses its country code and check digits, a domestic
// number its separators:
// - longer than 8 characters: "HU" and two check digits dropped, then every "-" removed;
//   a shorter text stays;
QString AccountDroppingIbanPrefix(const QString &text);
// - "HU", the check digits and the separator after them dropped and every blank removed;
//   any other text loses every "-"; a text of 0 or 1 character gives "";
QString AccountDroppingIbanGroup(const QString &text);
// - as AccountDroppingIbanGroup, but only the letters "HU" are dropped from an IBAN.
QString AccountDroppingCountryCode(const QString &text);

// The bank partner "N/A" means none.
QString NotAvailableAsEmpty(const QString &text);
