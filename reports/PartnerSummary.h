#pragma once

#include "core/text/Decimal.h"
#include "core/lists/ListTable.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// Per partner with invoices: what the condominium owes on incoming and is owed on outgoing
// invoices, less all the partner's payments out and in, with the overdue part of each.
// The overdue part also subtracts all of the partner's payments, not only those made for
// overdue invoices.
namespace partnersummary {

struct PartnerSums {
    QString name;
    Decimal incoming;        // gross of incoming invoices (szlatip.Tipus "B")
    Decimal incomingOverdue; // of those, due on today or earlier
    Decimal outgoing;        // gross of outgoing invoices ("K")
    Decimal outgoingOverdue;
    Decimal paidOut;         // money-movement items with multiplier below 0
    Decimal paidIn;          // above 0
};

// Partners whose incoming or outgoing invoice total is not 0, by name. Storno invoices
// count with the invoices they cancel; cancelled payment items (multiplier 0) count nowhere.
QList<PartnerSums> LoadPartnerSums(const QSqlDatabase &estate, const QDate &today);

struct PartnerBalance {
    QString name;
    Decimal payable;         // tart_egy
    Decimal payableOverdue;  // tart_lejart
    Decimal receivable;      // kov_egy
    Decimal receivableOverdue; // kov_lejart
    Decimal balance;         // osszegy: receivable − payable
    Decimal balanceOverdue;  // osszegy_lej
};
PartnerBalance Balance(const PartnerSums &sums);

QList<TsGridColProp> PartnerSummaryColumns();

// Appends a row per partner and the total row ("Összesen egyenleg") to a table set up
// with PartnerSummaryColumns().
void FillPartnerSummary(ListTable &table, const QList<PartnerSums> &partners);

// The radio group's items; the chosen one is the list's header line.
QStringList BalanceFilterItems();

} // namespace partnersummary
