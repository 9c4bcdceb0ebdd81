#pragma once

#include "core/db/EstateSettings.h"
#include "core/report/ReportModel.h"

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

// Builds the invoice of that number (throws InvoiceError when there is none). issuer: the
// current condominium.
report::Document BuildInvoicePrint(const QSqlDatabase &estate, const QString &number,
                                   const CurrentEstateValues &issuer, const QStringList &buyer);

} // namespace invoices
