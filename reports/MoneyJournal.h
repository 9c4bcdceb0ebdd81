#pragma once

#include "core/text/Decimal.h"
#include "core/lists/ListTable.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The cash-flow journal: every money movement of every money account in a period, with
// the account's opening balance, a running balance and the totals.
namespace journal {

struct JournalItem {
    QString text;       // pforgtet_szoveg
    QString voucher;    // pforgfej_bsz
    QString bankNumber; // pforgfej_ebsz
    QDate date;
    QString title;      // jogcim_nev
    QString partner;    // partner_nev
    Decimal amount;
    int multiplier = 1;
    QString note;
};

struct JournalAccount {
    qint64 id = -1;
    QString name;
    Decimal opening; // penzeszkoz_nyito plus every live movement before the period
    QList<JournalItem> items; // in date order
};

// The accounts in the table's order with their items between `from` and `to` (both
// included). Items of cancelled vouchers and items that carry multiplier 0 count nothing.
// Three queries, whatever the number of accounts.
QList<JournalAccount> LoadJournal(const QSqlDatabase &estate, const QDate &from, const QDate &to);

QList<TsGridColProp> JournalColumns();

// Appends the journal's rows to a table set up with JournalColumns().
void FillJournal(ListTable &table, const QList<JournalAccount> &accounts);

// "Időszak: 2026.01.01.-2026.01.31." under the title.
QString PeriodLine(const QString &fromText, const QString &toText);

} // namespace journal
