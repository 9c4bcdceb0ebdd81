#pragma once

#include "core/books/Codes.h"
#include "core/text/Decimal.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// One-off charges of a unit (table kozoskoltseg): the individual charges typed in by the
// user and the bulk deletion of one-off charges in a date range or of obligation periods
// (tulajkktg) from a date on.
//
// A row's kind (kozoskoltseg_kottipus, obligation_kinds) tells where it comes from.
namespace charges {

// Length of kozoskoltseg_jogcim.
inline constexpr int kNameLength = 80;

inline const QString kNoUnit = QStringLiteral("Kérem az albetétet kiválasztani!");
inline const QString kNoName = QStringLiteral("Kérem töltse ki a megnevezést!");
inline const QString kBadAmount = QStringLiteral("Hibás összeg!");

struct IndividualCharge {
    qint64 unitId = -1; // -1: no unit chosen
    QDate date;
    QString name;
    QString amountText; // as typed: "-1 500 Ft", "" (0)
};

// The amount of a typed text: its digits, sign and decimal point (CleanNumberText), so
// "1 500 Ft" is 1500 and "" is 0; nullopt when what is left is not one number ("-", "1-2").
std::optional<Decimal> ChargeAmount(const QString &amountText);

// The first fault of the entry (kNoUnit, kNoName, kBadAmount), or nullopt. 0 and negative
// amounts are valid: a negative amount is a credit.
std::optional<QString> CheckIndividualCharge(const IndividualCharge &charge);

// Stores a checked entry as an individual charge (kind 2, no causing voucher); returns its id.
qint64 AddIndividualCharge(const QSqlDatabase &estate, const IndividualCharge &charge);

// The unit condition of the bulk deletions: one unit, or every unit when empty.
using UnitScope = std::optional<qint64>;

// Deletes the individual, consumption-based and legal charges (kind 2 or more, without a
// causing voucher) due between from and to, both included; returns how many went.
int DeleteCharges(const QSqlDatabase &estate, const QDate &from, const QDate &to, UnitScope unit);

// Deletes the obligation periods starting on or after `from` with their item rows, then
// reopens, for every unit that lost a period, its last period starting before `from`
// (latest start; the higher id among equal starts). Units that lost nothing keep their
// periods as they are. All in one transaction; returns the number of periods deleted.
int DeleteObligationPeriods(const QSqlDatabase &estate, const QDate &from, UnitScope unit);

// Texts of the bulk deletion window.
inline const QString kBadRange = QStringLiteral("Hibás dátum intervallum!");
inline const QString kAskCharges =
    QStringLiteral("Az egyedi, fogyasztásfüggő és jogi kötelezettségek a két dátum között\r\nvéglegesen törlődni fognak! Biztos benne?");
inline const QString kAskPeriods = QStringLiteral("A közös költség előírások a megadott dátumtól véglegesen törlődni fognak "
                                                  "és az azelőtti előírások lesznek érvényesek!\r\n Biztos benne?");
QString ChargesDeletedMessage(int count);
QString PeriodsDeletedMessage(int count);

} // namespace charges
