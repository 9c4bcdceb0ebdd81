#pragma once

#include "reports/Invoices.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// A batch of incoming invoices collected in memory and posted together: each row becomes
// an invoice of type "B" with one line of quantity 1.
namespace invoices {

struct BatchRow {
    std::optional<qint64> partnerId;
    QString partnerName;
    QString text;        // the line's text
    QDate entered;       // the day the row was entered: the invoice's recording date
    QDate deadline;      // payment deadline, also the fulfilment date
    Decimal gross;
    QString issuerNumber;
    std::optional<qint64> paymentMethodId;
    QString paymentMethodName;
    qint64 vatId = 0;    // 0: no VAT code
    QString vatName;
};

// The checks of a row before it joins the list, in order; the first failing message or empty.
QString CheckBatchRow(const std::optional<qint64> &partnerId, const Decimal &gross, const QString &issuerNumber);

struct BatchTotals {
    int count = 0;
    Decimal gross;
};
BatchTotals BatchTotal(const QList<BatchRow> &rows);

// The invoice a row becomes, the VAT code's rate given: VAT = gross × r / (100 + r) to the
// fillér, net = gross − VAT.
NewInvoice BatchInvoice(const BatchRow &row, const Decimal &ratePercent);

// Posts the rows as invoices in the list's order, all in one transaction (nothing is stored
// when one fails). A row's rate is that of its VAT code among the codes valid on today, 0
// when the code is not among them. Returns the numbers; errors as PostInvoices.
QStringList PostBatch(const QSqlDatabase &estate, const QList<BatchRow> &rows, const QDate &today, const QVariant &userId);

// The VAT code a new row starts with: the first code valid on day marked for batch entry.
std::optional<qint64> DefaultBatchVatCode(const QSqlDatabase &estate, const QDate &day);

} // namespace invoices
