#pragma once

#include <QtGlobal>

// The ledger titles (jogcim_id) that every condominium starts with and that the bookkeeping
// rules single out by identifier.
namespace ledger_titles {

// Payments of common cost: by bank transfer, paid in at a bank, by postal cheque, in cash.
inline constexpr qint64 kCommonCostTransfer = 4;
inline constexpr qint64 kCommonCostBankDeposit = 11;
inline constexpr qint64 kCommonCostPostalPayment = 12;
inline constexpr qint64 kCommonCostCashPayment = 13;
// Common cost paid back to an owner.
inline constexpr qint64 kCommonCostRefund = 117;

// Cash between the bank and the cash desk: withdrawn from and paid into the bank (on the
// statement), and the cash desk's mirror vouchers of the two.
inline constexpr qint64 kCashWithdrawal = 42;
inline constexpr qint64 kCashDeposit = 66;
inline constexpr qint64 kCashDeskIncomeFromBank = 70;
inline constexpr qint64 kCashDeskExpenseToBank = 71;

// Transfers between the condominium's own accounts.
inline constexpr qint64 kTransferFromOwnAccount = 93;
inline constexpr qint64 kTransferToOwnAccount = 94;

} // namespace ledger_titles
