#pragma once

#include "core/db/EstateSettings.h"
#include "core/report/ReportModel.h"
#include "core/text/Decimal.h"
#include "reports/Invoices.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The printed form of one stored invoice: issuer, buyer, dates, payment method, number,
// copy label and storno remarks; one row per line; the total; the VAT breakdown by code;
// a signature box.
namespace invoices {

// The four lines of the buyer block: name (upper case), postcode, a blank and the city,
// the address, and "Adószám: " with the tax number.
QStringList BuyerLines(const QString &name, const QString &zip, const QString &city, const QString &address,
                       const QString &taxNumber);

// What the printed invoice shows, read in one go.
struct InvoicePrintData {
    struct Line {
        QString text, ksh, vatCode;
        Decimal quantity;
        QString unit;
        Decimal net, vat, gross; // unit prices
    };
    struct VatTotal {
        QString name; // the VAT code's name
        Decimal base, vat, gross;
    };
    StoredInvoice invoice;
    bool incoming = false; // an invoice type of kind "B"
    QString paymentMethod;
    QList<Line> lines;         // in identifier order
    QList<VatTotal> vatTotals; // per VAT code, as the server sums them
};

// Reads the invoice of that number (throws InvoiceError when there is none).
InvoicePrintData ReadInvoicePrintData(const QSqlDatabase &estate, const QString &number);

// Lays the invoice out on pages; reads nothing. issuer: the current condominium.
report::Document LayOutInvoicePrint(const InvoicePrintData &data, const CurrentEstateValues &issuer,
                                    const QStringList &buyer);

// Builds the invoice of that number (throws InvoiceError when there is none).
report::Document BuildInvoicePrint(const QSqlDatabase &estate, const QString &number,
                                   const CurrentEstateValues &issuer, const QStringList &buyer);

} // namespace invoices
