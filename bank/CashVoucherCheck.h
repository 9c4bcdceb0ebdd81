#pragma once

#include "bank/CashVouchers.h"
#include "core/books/CheckFees.h"
#include "core/books/TitleSets.h"
#include "core/text/Decimal.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Judging a cash voucher before it is recorded: the title trees and fees are read once, then
// every line is judged in memory without the database.

// What the rules of a voucher need from the condominium.
struct CashVoucherFacts {
    TitleSets titles;
    CheckFeeTable fees;
};

// Throws db::DbError.
CashVoucherFacts LoadCashVoucherFacts(const QSqlDatabase &estate, const QDateTime &now);

// One fault of a voucher or of one of its lines.
struct CashVoucherFault {
    enum Kind {
        Refusal,     // refuses the voucher on its own
        BalanceNote, // a line of the balance check's box
    };
    Kind kind = Refusal;
    QString text;
    CashVoucherResult::Focus focus = CashVoucherResult::None;
    int line = -1; // -1: the voucher as a whole (its sum, its cashier)
};

// A fee that a line charges to its unit.
struct CashVoucherFee {
    qint64 unitId = 0;
    int fee = 0;
    QString name;
};

struct CashVoucherCheck {
    QList<CashVoucherFault> faults; // the voucher's own first, then line by line in the order judged
    Decimal expenseSide, incomeSide, expenseTitles, incomeTitles;
    QList<CashVoucherFee> charges;

    // The refused attempt, or nothing when the voucher may be written: the first refusal;
    // without one the balance check, when the sides differ from the titles by more than the
    // tolerance or a line has a note.
    std::optional<CashVoucherResult> refusal() const;
    // Whether the voucher as a whole is refused (before its cashier is remembered).
    bool refusedAsAWhole() const;
};

// Judges the voucher and every line; reads nothing.
CashVoucherCheck CheckCashVoucher(const CashVoucherFacts &facts, const CashVoucherInput &input);
