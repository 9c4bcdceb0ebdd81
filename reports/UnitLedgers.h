#pragma once

#include "core/text/Decimal.h"
#include "core/books/DueDates.h"
#include "core/webexport/MoneyItems.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>


// What the balance run needs of every unit: its obligation periods with their monthly
// totals, its single charges and the valid money-movement items booked to it, read in bulk
// (one query per table for the whole condominium) or for one unit. The first step of the
// balances' road (LiveBalances.h): these functions only read.
namespace reports {

struct LedgerPeriod {
    QDate from;
    QDate to; // invalid: running
    Decimal monthly;
    bool operator==(const LedgerPeriod &) const = default;
};

struct LedgerCharge {
    QDate date;
    Decimal amount; // positive for a charge, negative for a credit
    QString name;
    bool operator==(const LedgerCharge &) const = default;
};

struct LedgerMovement {
    QDate date;
    Decimal amount; // signed: a payment is positive
    QString partner;
    QString title;
    qint64 titleId = 0;
    bool operator==(const LedgerMovement &) const = default;
};

struct UnitLedger {
    QString name; // albetet_nev
    bool deleted = false; // albetet_torolve is set
    QList<LedgerPeriod> periods;     // by start date
    QList<LedgerCharge> charges;     // by date
    QList<LedgerMovement> movements; // by date
    bool operator==(const UnitLedger &) const = default;
};

// By unit identifier; every unit of albetetek is present, deleted ones too.
using UnitLedgers = QMap<qint64, UnitLedger>;

// Every unit's ledger, in bulk. The reads only read: what is computed from the ledgers is
// computed once they are read (LiveBalances.h: read, compute every unit, then the consumers).
UnitLedgers ReadUnitLedgers(const QSqlDatabase &estate);
// The same with the money movements taken from the condominium's items, read once for an export.
UnitLedgers ReadUnitLedgers(const QSqlDatabase &estate, const QList<MoneyItem> &items);
// The same ledgers with what only the sums need: the periods as they are, the single
// charges summed by unit, day and sign, the money movements summed by unit and day, with no
// names and no titles. Every balance, interest booking and period sum computed from them
// equals the one from ReadUnitLedgers (each summed row keeps its day, so the interest still
// accrues over the same stretches of days); far fewer rows cross the connection.
UnitLedgers ReadUnitLedgerSums(const QSqlDatabase &estate);
// The ledgers for a balance of the period from..to: its single charges and money movements
// in full, as ReadUnitLedgers gives them, those before and after it summed as
// ReadUnitLedgerSums sums them. Every balance of the period computed from them (its rows,
// opening, months and interest) equals the one from ReadUnitLedgers.
UnitLedgers ReadUnitLedgersOfPeriod(const QSqlDatabase &estate, const QDate &from, const QDate &to);
// One unit's ledger; an unknown unit gives an empty one.
UnitLedger ReadUnitLedger(const QSqlDatabase &estate, qint64 unitId);

// The number of rows a ledger holds.
qint64 RowCount(const UnitLedgers &ledgers);

// A unit's sums up to the day `to`. The monthly charges run from the month of its first
// obligation, payment or charge through the month of `to`, each month charging the
// period that runs on the month's due date.
struct UnitTotals {
    Decimal monthlyCharges;
    Decimal singleCharges;
    Decimal payments;
    // The owner's side: payments minus charges; negative is a debt.
    Decimal balance() const { return payments - monthlyCharges - singleCharges; }
};
UnitTotals TotalsUpTo(const UnitLedger &ledger, const DueDateRules &rules, const QDate &to);

} // namespace reports

// The ledgers' rows hold implicitly shared texts and plain numbers: they are moved in memory as
// they are, which lets the lists of them grow and fill without a copy of each.
Q_DECLARE_TYPEINFO(reports::LedgerPeriod, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(reports::LedgerCharge, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(reports::LedgerMovement, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(reports::UnitLedger, Q_RELOCATABLE_TYPE);
