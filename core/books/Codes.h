#pragma once

#include <QtGlobal>

// The codes that the books store as numbers, each named once. The tables of the common
// database (partnertipus, cimtipus) and the seed rows of a condominium's database hold the
// same numbers with their names.

// The ledger titles (jogcim_id) that every condominium starts with and that the bookkeeping
// rules single out by identifier.
namespace ledger_titles {

// The two roots of the title tree, at level 0.
inline constexpr qint64 kIncomeRoot = 1;
inline constexpr qint64 kExpenseRoot = 2;
// Titles below this identifier come with the condominium's database and have fixed roles.
inline constexpr qint64 kFirstOrdinary = 118;

// The income and the expense side of the transfers between money accounts, whose sums
// cancel out in the statistics.
inline constexpr qint64 kTransfersIncome = 65;
inline constexpr qint64 kTransfersExpense = 40;
// Parents of two branches that an upgrade removed; the rule windows never offer a title below them.
inline constexpr qint64 kRemovedBranchParents[] = {25, 97};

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

// Everyday income and expenses among the titles a condominium starts with.
inline constexpr qint64 kBankInterestReceived = 19;
inline constexpr qint64 kElectricalWork = 15;
inline constexpr qint64 kElectricity = 16;
inline constexpr qint64 kWater = 17;
inline constexpr qint64 kWasteCollection = 24;
inline constexpr qint64 kBankCharges = 28;
inline constexpr qint64 kLocksmith = 33;
inline constexpr qint64 kPlumbing = 34;
inline constexpr qint64 kStationery = 36;
inline constexpr qint64 kPaintingAndGlazing = 45;
inline constexpr qint64 kInsurance = 50;
inline constexpr qint64 kGas = 76;
inline constexpr qint64 kCaretaker = 82;
inline constexpr qint64 kCleaning = 83;
inline constexpr qint64 kManagementFee = 84;
inline constexpr qint64 kPestControl = 85;
inline constexpr qint64 kRoofAndFacade = 86;
inline constexpr qint64 kGateRepair = 87;
inline constexpr qint64 kRenovationWork = 91;
inline constexpr qint64 kTelephone = 100;
inline constexpr qint64 kSewage = 101;
inline constexpr qint64 kLiftMaintenance = 108;
inline constexpr qint64 kLiftInspection = 109;
inline constexpr qint64 kHeatingMaintenance = 111;
inline constexpr qint64 kBookkeeping = 113;
inline constexpr qint64 kChimneySweeping = 114;
inline constexpr qint64 kGardening = 115;

} // namespace ledger_titles

// Partner kinds (partner_tip_id, table partnertipus).
namespace partner_kinds {
inline constexpr int kOwner = 1;
inline constexpr int kServiceProvider = 2;
inline constexpr int kSupplier = 3;
} // namespace partner_kinds

// Money-account kinds (penzeszkoz_penzeszkoztip_id).
namespace money_account_kinds {
inline constexpr int kBankAccount = 1;
inline constexpr int kCashDesk = 2;
} // namespace money_account_kinds

// Address kinds (partner_cimek_cimtip_id, table cimtipus).
namespace address_kinds {
inline constexpr int kHome = 1;
inline constexpr int kMailing = 2;
inline constexpr int kSeat = 3;
inline constexpr int kSite = 4;
} // namespace address_kinds

// Kinds of one-off obligations (kozoskoltseg_kottipus): 2 an individual charge or, with a
// causing voucher in kozoskoltseg_ref, a fee of that voucher; a consumption-based charge its
// item's identifier + 3; a legal charge its item's identifier + 1003.
namespace obligation_kinds {
inline constexpr int kIndividual = 2;
inline constexpr int kConsumptionOffset = 3;
inline constexpr int kLegalOffset = 1003;
// The ranges of kinds that the summaries of consumption-based and of legal charges read.
inline constexpr int kConsumptionFirst = 3;
inline constexpr int kConsumptionLast = 999;
inline constexpr int kLegalFirst = 1000;
inline constexpr int kLegalLast = 2000;
} // namespace obligation_kinds

// Kinds of charge item (fogy_tetel_tipus): consumption-based and legal charges.
namespace charge_item_kinds {
inline constexpr int kConsumption = 3;
inline constexpr int kLegal = 4;
} // namespace charge_item_kinds

// Kinds of XML statement file.
namespace xml_statement_kinds {
inline constexpr int kUnrecognised = -1;
inline constexpr int kBankStatement = 1; // a bank's own statement ("szamla")
inline constexpr int kCamt053 = 2;       // an ISO 20022 statement
inline constexpr int kCamt052 = 3;       // an ISO 20022 account report
inline constexpr int kBankReport = 4;    // a bank's own report ("REPORT")
} // namespace xml_statement_kinds
