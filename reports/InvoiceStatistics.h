#pragma once

#include "core/text/Decimal.h"
#include "core/lists/ListTable.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The incoming or outgoing invoices recorded in a period, optionally of one payment
// method, with their net, VAT and gross totals. Storno invoices are listed like any
// other, so an invoice and its storno cancel out in the totals.
namespace invoicestats {

struct StatQuery {
    QDate from;                            // recording date, both ends included
    QDate to;
    bool incoming = true;                  // szlatip.Tipus "B"; otherwise "K"
    std::optional<qint64> paymentMethodId; // only invoices of this method
};

struct StatRow {
    QString number;       // szamla_szlsz
    QString issuerNumber; // szamla_ebsz
    QString partnerName;
    QDate recorded;
    QDate fulfilled;
    QDate deadline;
    QString paymentMethodName;
    Decimal net;
    Decimal vat;
    Decimal gross;
    QString stornoNumber;
};

// In invoice number order.
QList<StatRow> LoadInvoiceStatistics(const QSqlDatabase &estate, const StatQuery &query);

// 11 columns for incoming invoices, 10 for outgoing ones (without the issuer's number).
QList<TsGridColProp> InvoiceStatColumns(bool incoming);

// Appends the rows and the total row to a table set up with InvoiceStatColumns(incoming).
void FillInvoiceStatistics(ListTable &table, const QList<StatRow> &rows, bool incoming);

struct StatTitles {
    QString title;       // print title and list heading
    QStringList lines;   // print header and the list's detail
    QString excelHeader; // lines separated by "\n"
};
// typeItem: the chosen direction's caption; paymentMethodName: given when the filter is on.
StatTitles InvoiceStatTitles(const QString &fromText, const QString &toText, const QString &typeItem,
                             const std::optional<QString> &paymentMethodName);

} // namespace invoicestats
