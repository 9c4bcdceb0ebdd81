#pragma once

#include "core/text/Decimal.h"
#include "core/lists/ListTable.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The current account of one partner (or of all partners) for a period: invoices as
// payables (incoming) or receivables (outgoing) on their payment deadline, money-movement
// items as payments made or received, and the two running balances.
namespace partneraccount {

enum class MovementKind { Payable, Receivable, PaymentMade, PaymentReceived }; // "B", "K", "PK", "PB"

struct Movement {
    MovementKind kind = MovementKind::Payable;
    QString number;    // invoice number or voucher number
    QString ownNumber; // the invoice's or statement's own number
    QDate date;
    Decimal amount;
};

struct PartnerAccount {
    Decimal openingPayable;    // incoming invoices less payments made before the period
    Decimal openingReceivable; // outgoing invoices less payments received before the period
    QList<Movement> movements; // in date order
};

// Without a partner, every partner's invoices and payments. Items of cancelled vouchers
// and items that carry multiplier 0 count nowhere; invoices of a kind that is neither
// incoming nor outgoing are left out.
PartnerAccount LoadPartnerAccount(const QSqlDatabase &estate, std::optional<qint64> partnerId, const QDate &from,
                                  const QDate &to);

// A partner name typed without the picker: the partner of that name (letter case ignored)
// among those not deleted, or the message why there is none to take.
struct PartnerByName {
    std::optional<qint64> id;
    QString problem;
};
PartnerByName FindPartnerByName(const QSqlDatabase &estate, const QString &name);

QList<TsGridColProp> PartnerAccountColumns();

// Appends the account's rows to a table set up with PartnerAccountColumns().
void FillPartnerAccount(ListTable &table, const PartnerAccount &account);

} // namespace partneraccount
