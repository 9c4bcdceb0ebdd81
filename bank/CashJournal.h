#pragma once

#include "core/text/Decimal.h"
#include "core/report/ReportModel.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The cash journal: the valid voucher lines of one cash account in a period, with the
// balance before the period, the income and expense totals and the closing balance.
// Cancelled vouchers count nowhere. Mirror vouchers of bank statements count like the
// cash desk's own. Every line counts with its signed value (amount × multiplier), as the
// opening balance does: a negative correction line lowers its column instead of adding to
// it, so a period closes on the balance the next one opens with.

enum class CashJournalKind { All, Expense, Income };

struct CashJournalLine {
    QString number; // pforgfej_bsz
    QString kind;   // pforgfej_biztip: "L" income, "K" expense
    QDate date;
    QString partnerName;
    QString titleName;
    Decimal amount; // as stored
    Decimal value;  // its effect on the balance: amount × multiplier
    QString text;

    // What the line shows under its kind's column: the value of an income line, the value of
    // an expense line with its sign turned; nothing for another kind.
    Decimal columnAmount() const;
};

struct CashJournal {
    Decimal opening;
    Decimal income;
    Decimal expense;
    Decimal closing; // opening + income - expense of the listed lines
    QList<CashJournalLine> lines;

    Decimal balance() const { return income - expense; }
};

// The account's opening balance plus every valid item dated before the day.
Decimal CashJournalOpening(const QSqlDatabase &estate, qint64 accountId, const QDate &firstDay);

// The lines of the period (both days included) in date order, filtered by kind, with the
// totals of the lines taken. A reversed period gives no lines.
CashJournal CollectCashJournal(const QSqlDatabase &estate, qint64 accountId, const QDate &firstDay,
                               const QDate &lastDay, CashJournalKind kind = CashJournalKind::All);

// One printed line's computed cells: income, expense and the running balance after it;
// all empty for a line of another kind, which leaves the balance as it was.
struct CashJournalPrintCells {
    QString income;
    QString expense;
    QString balance;
};
QList<CashJournalPrintCells> CashJournalRunningCells(const CashJournal &journal);

// The condominium's postcode, city and address joined by single blanks, as the cash prints
// show the issuer.
QString EstateAddressLine(const QString &zip, const QString &city, const QString &address);

struct CashReportHeading {
    QString estateName;
    QString estateAddress; // postcode, city and address joined by blanks
    QString periodText;    // "Időszak: 2026.01.01.-2026.01.31."
    QDate printDate;
};

// "Pénztárjelentés": A4 portrait, the heading and column titles on every page, one row per
// line with its running balance, the totals and the closing balance at the end.
report::Document BuildCashReport(const CashJournal &journal, const CashReportHeading &heading);
