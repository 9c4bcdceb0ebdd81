#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <array>

// The postal-cheque fee of a ledger title: firstFee before feeDate, secondFee from it on.
struct CheckFee {
    QDateTime feeDate; // invalid: the title has no fee date, which counts as earlier than every day
    int firstFee = 0;
    int secondFee = 0;
    QString name;
};

// The fees of ledger titles 0 to 255, indexed by title identifier.
using CheckFeeTable = std::array<CheckFee, 256>;

// Reads the fees of every live title up to 255. Titles without a row keep the fee date
// now, no fees and no name. Database errors are thrown as db::DbError.
CheckFeeTable LoadCheckFees(const QSqlDatabase &estate, const QDateTime &now);

// The fee and its name that a title charges at a moment: none for titles outside 0..255.
struct CheckFeeDue {
    int fee = 0; // 0: no fee
    QString name;
};
CheckFeeDue CheckFeeOf(const CheckFeeTable &fees, qint64 titleId, const QDateTime &when);
