#pragma once

#include "core/text/Decimal.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>

// Invoices of the current condominium: the header in szamla, the lines in szamla_tetel.
// Incoming types "B", "T", "J"; outgoing "C", "R", "X". Numbers are "/", the type letter,
// "/" and a six-digit running number counted per type ("/B/000042").
namespace invoices {

// A refusal or failure with the text the user sees.
class InvoiceError : public std::runtime_error {
public:
    explicit InvoiceError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

extern const char *const kRecordingFailed; // "Hiba történt a bizonylat rögzítése közben! ..."

// The cash payment method: its deadline is the fulfilment date.
inline constexpr qint64 kCashPayment = 1;

// The next number of type letter type: "/T/000001" for the first. Inside a transaction the
// type's series stays locked until the transaction ends.
QString NextInvoiceNumber(const QSqlDatabase &estate, const QString &type);

// The name under which the numbers of a type are serialised (db::LockSeries).
QString InvoiceSeries(const QString &type);

// Net, VAT and gross of one unit.
struct UnitAmounts {
    Decimal net;
    Decimal vat;
    Decimal gross;
};
// Net price entered: VAT rounded to whole forints (half away from zero), gross = net + VAT.
UnitAmounts FromNetPrice(const Decimal &net, const Decimal &ratePercent);
// Gross price entered: VAT = gross × r / (100 + r) to the fillér, net = gross − VAT.
UnitAmounts FromGrossPrice(const Decimal &gross, const Decimal &ratePercent);
// The values of a line of quantity q shown by the editor: gross q × gross price, VAT
// q × r × gross / (100 + r) to the fillér, net the difference.
UnitAmounts LineValues(const Decimal &quantity, const Decimal &grossPrice, const Decimal &ratePercent);

struct InvoiceLine {
    QString text;
    Decimal quantity = 1;
    QString unit = QStringLiteral("db");
    QString ksh;
    qint64 vatId = 0;
    Decimal ratePercent;
    Decimal net;   // unit amounts
    Decimal vat;
    Decimal gross;
};

// Σ quantity × unit amount over the lines, to the fillér.
UnitAmounts InvoiceTotals(const QList<InvoiceLine> &lines);

// The line check of the editor: empty when the line may be added.
QString CheckLine(const Decimal &quantity);

struct InvoiceHeader {
    QString number;        // empty for a new invoice
    QString type;          // szlatip letter
    QString issuerNumber;  // szamla_ebsz
    QDate recorded;
    QDate fulfilled;
    QDate deadline;
    std::optional<qint64> partnerId;
    std::optional<qint64> paymentMethodId;
};

// The checks of posting, in order; the first failing message or empty. incoming: the
// type's szlatip.Tipus is "B".
QString CheckInvoice(const InvoiceHeader &header, const QList<InvoiceLine> &lines, bool incoming);

// szlatip.Tipus ("B", "K", "N") and Maxsor of a type; Tipus empty when the type is unknown.
struct InvoiceType {
    QString tipus;
    int maxLines = 0;
};
InvoiceType LoadInvoiceType(const QSqlDatabase &estate, const QString &type);

// Writes a new invoice with its lines in one transaction and returns its number.
// Checks as CheckInvoice; refusals and failures throw InvoiceError, database errors db::DbError.
QString PostInvoice(const QSqlDatabase &estate, const InvoiceHeader &header, const QList<InvoiceLine> &lines,
                    const QVariant &userId);

// Rewrites the stored invoice header.number and replaces its lines, in one transaction.
// An invoice with a storno link (cancelled or a storno) is not changed.
void UpdateInvoice(const QSqlDatabase &estate, const InvoiceHeader &header, const QList<InvoiceLine> &lines,
                   const QVariant &userId);

struct StoredInvoice {
    InvoiceHeader header;
    QList<InvoiceLine> lines; // as stored, in identifier order
    QString stornoNumber;     // szamla_sztorno_szlsz
    QDate stornoDate;         // szamla_sztorno_datum
    int copy = 0;             // szamla_peldany
    UnitAmounts totals;       // as stored
    bool isStorno() const { return !stornoNumber.isEmpty() && stornoDate.isNull(); }
    bool isCancelled() const { return !stornoNumber.isEmpty() && stornoDate.isValid(); }
};
// Throws InvoiceError(kRecordingFailed) when there is no invoice of that number.
StoredInvoice LoadInvoice(const QSqlDatabase &estate, const QString &number);

// The remark the window shows for a stored invoice's storno link, empty without one.
QString StornoRemark(const StoredInvoice &invoice);

// The storno lines of stored lines: same quantity, negated gross price, net and VAT
// recomputed from the gross price.
QList<InvoiceLine> StornoLines(const QList<InvoiceLine> &lines);

// Cancels invoice number with a storno invoice of the same type dated today (deadline today
// for cash, otherwise today + 10 days), and links both, in one transaction. Returns the
// storno invoice's number. An invoice that already has a storno link is refused.
QString StornoInvoice(const QSqlDatabase &estate, const QString &number, const QDate &today, const QVariant &userId);

// One invoice as the search list shows it.
struct InvoiceListRow {
    QString number;       // szamla_szlsz
    QString issuerNumber; // szamla_ebsz
    QDate recorded;
    QDate fulfilled;
    QDate deadline;
    QString partnerName;       // "" without a partner
    QString paymentMethodName; // "" without a method
    UnitAmounts totals;
    QString stornoNumber;
    QDate stornoDate;
};
// The invoices of one type, by number. Database errors are thrown as db::DbError.
QList<InvoiceListRow> InvoicesOfType(const QSqlDatabase &estate, const QString &type);

} // namespace invoices

namespace invoices {

// The identifier written into szamla_user_id: the numeric id of the logged-in system user,
// the same person whose login name the cash desk records. NULL when it does not fit the column.
QVariant InvoiceUserId();

// One invoice of a batch: its header (the number is taken on posting) and its lines.
struct NewInvoice {
    InvoiceHeader header;
    QList<InvoiceLine> lines;
};

// Writes every invoice of the batch, numbered in the batch's order, in one transaction:
// a refusal or failure of any of them leaves none stored. Returns the numbers.
// Checks as PostInvoice; refusals throw InvoiceError, database errors db::DbError.
QStringList PostInvoices(const QSqlDatabase &estate, const QList<NewInvoice> &batch, const QVariant &userId);

} // namespace invoices
