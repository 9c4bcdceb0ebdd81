/*
 * Turns batch rows held in memory into invoices and posts them. CheckBatchRow gates each row
 * before it joins the list, and BatchTotal sums the list for display. PostBatch loads the rates of
 * the VAT codes valid today, builds each invoice with BatchInvoice and hands the whole list to
 * PostInvoices in a single call. DefaultBatchVatCode supplies the code a new row starts with.
 */
#include "reports/InvoiceBatch.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/books/VatCodes.h"

#include <QHash>
#include <QSqlQuery>

namespace invoices {

QString CheckBatchRow(const std::optional<qint64> &partnerId, const Decimal &gross, const QString &issuerNumber)
{
    // The checks run in a fixed order: partner, then amount, then issuer number. Only the first
    // failure is reported, and an empty string means the row passes.
    if (!partnerId)
        return QStringLiteral("Nincs partner kiválasztva!");
    if (gross.isZero())
        return QStringLiteral("Nincs összeg megadva!");
    if (issuerNumber.isEmpty())
        return QStringLiteral("Kérem az eredeti számlaszámot megadni!");
    return {};
}

BatchTotals BatchTotal(const QList<BatchRow> &rows)
{
    BatchTotals totals;
    totals.count = int(rows.size());
    for (const BatchRow &row : rows)
        totals.gross += row.gross;
    return totals;
}

NewInvoice BatchInvoice(const BatchRow &row, const Decimal &ratePercent)
{
    NewInvoice invoice;
    InvoiceHeader &h = invoice.header;
    h.type = QStringLiteral("B");
    h.issuerNumber = row.issuerNumber;
    h.recorded = row.entered;
    h.fulfilled = row.deadline;
    h.deadline = row.deadline;
    h.partnerId = row.partnerId;
    h.paymentMethodId = row.paymentMethodId;
    InvoiceLine line;
    line.text = row.text;
    line.vatId = row.vatId;
    line.ratePercent = ratePercent;
    // FromGrossPrice splits the gross amount by the rate; the line takes its net, VAT and gross
    // from that split.
    const UnitAmounts unit = FromGrossPrice(row.gross, ratePercent);
    line.net = unit.net;
    line.vat = unit.vat;
    line.gross = unit.gross;
    invoice.lines = {line};
    return invoice;
}

QStringList PostBatch(const QSqlDatabase &estate, const QList<BatchRow> &rows, const QDate &today, const QVariant &userId)
{
    QHash<qint64, Decimal> rates;
    db::RowReader q(db::Exec(estate, QStringLiteral("SELECT afa_id, afa_szaz FROM afakodok WHERE ") + VatCodeFilter(today)));
    while (q.next())
        rates.insert(q.integer("afa_id"), q.decimal("afa_szaz"));
    QList<NewInvoice> batch;
    for (const BatchRow &row : rows)
        batch.append(BatchInvoice(row, rates.value(row.vatId)));
    return PostInvoices(estate, batch, userId);
}

std::optional<qint64> DefaultBatchVatCode(const QSqlDatabase &estate, const QDate &day)
{
    // LIMIT 1 after ORDER BY afa_id picks the lowest matching id. When no row matches, the result
    // is an invalid or null QVariant, and both cases map to nullopt below.
    const QVariant id = db::Scalar(estate, QStringLiteral("SELECT afa_id FROM afakodok WHERE egysz_szla_afa='1' AND ")
                                               + VatCodeFilter(day) + QStringLiteral(" ORDER BY afa_id LIMIT 1"));
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

} // namespace invoices
