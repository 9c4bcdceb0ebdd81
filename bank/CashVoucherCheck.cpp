/*
 * Judges a cash voucher against the condominium's title sets and check fees before it is written.
 * CheckCashVoucher records the whole-voucher refusals first. It then lets CheckLine add each
 * line's refusals, balance notes, side and title sums and fee charges. refusal() afterwards picks
 * what, if anything, stops the voucher.
 */
#include "bank/CashVoucherCheck.h"

#include "core/books/Codes.h"
#include "core/text/DateText.h"

namespace {

const QString kBreak = QStringLiteral("\r\n");

// The faults of one line, in the order the rules judge them.
void CheckLine(const CashVoucherFacts &facts, const CashVoucherLine &line, int multiplier, const QDateTime &feeMoment,
               int index, CashVoucherCheck &check)
{
    const auto fault = [&](CashVoucherFault::Kind kind, const QString &text,
                           CashVoucherResult::Focus focus = CashVoucherResult::None) {
        check.faults.append({kind, text, focus, index});
    };
    // Bank, transfer and own-account titles are refused outright on a cash voucher; common-cost
    // cash titles need both a partner and a unit, and each one missing gives its own refusal.
    switch (line.titleId) {
    case ledger_titles::kCommonCostTransfer: case ledger_titles::kCommonCostBankDeposit: case ledger_titles::kCommonCostPostalPayment:
        fault(CashVoucherFault::Refusal, cashtexts::kBankPayment, CashVoucherResult::Title);
        break;
    case ledger_titles::kCashWithdrawal: case ledger_titles::kCashDeposit: case ledger_titles::kCashDeskIncomeFromBank: case ledger_titles::kCashDeskExpenseToBank:
        fault(CashVoucherFault::Refusal, cashtexts::kBankTransfer);
        break;
    case ledger_titles::kTransferFromOwnAccount: case ledger_titles::kTransferToOwnAccount:
        fault(CashVoucherFault::Refusal, cashtexts::kTransferTitles);
        break;
    case ledger_titles::kCommonCostCashPayment: case ledger_titles::kCommonCostRefund:
        if (line.partnerId < 1)
            fault(CashVoucherFault::Refusal, cashtexts::kPartnerRequired);
        if (line.unitId < 1)
            fault(CashVoucherFault::Refusal, cashtexts::kUnitRequired);
        break;
    default:
        break;
    }

    (multiplier == -1 ? check.expenseSide : check.incomeSide) += line.amount;
    const QString tail = QStringLiteral(", ") + line.amount.toString() + QStringLiteral(" Ft");
    const QString signError =
        kBreak + QStringLiteral("Előjel hiba: ") + DateText(line.date) + ' ' + line.titleName + ' ' + line.text + tail;
    QString note;
    // The sides sum every line by the voucher's multiplier, while the titles sum only lines whose
    // title is in the expense or income set; a line in the wrong set also gets a sign note, e.g.
    // 1000 under an income title on an expense voucher.
    if (ByteSetContains(facts.titles.expense, line.titleId)) {
        check.expenseTitles += line.amount;
        if (multiplier != -1)
            note = signError;
    } else if (ByteSetContains(facts.titles.income, line.titleId)) {
        check.incomeTitles += line.amount;
        if (multiplier != 1)
            note = signError;
    }
    // A missing title replaces any sign note with its own note.
    if (line.titleId == 0)
        note = kBreak + QStringLiteral("Nincs jogcím: ") + DateText(line.date) + ' ' + line.text + tail;
    if (!note.isEmpty())
        fault(CashVoucherFault::BalanceNote, note);

    // Fees are looked up at midnight of the voucher's date and are charged only to a line that has
    // a unit.
    const CheckFeeDue due = CheckFeeOf(facts.fees, line.titleId, feeMoment);
    if (due.fee != 0 && line.unitId >= 1)
        check.charges.append({line.unitId, due.fee, due.name});
}

CashVoucherResult Refused(const QString &error, CashVoucherResult::Focus focus)
{
    CashVoucherResult result;
    result.error = error;
    result.focus = focus;
    return result;
}

} // namespace

CashVoucherFacts LoadCashVoucherFacts(const QSqlDatabase &estate, const QDateTime &now)
{
    return {LoadTitleSets(estate), LoadCheckFees(estate, now)};
}

bool CashVoucherCheck::refusedAsAWhole() const
{
    // Only the first fault is looked at, and whole-voucher faults are appended before any line's,
    // so this is true exactly when the sum or the cashier was refused.
    return !faults.isEmpty() && faults.first().kind == CashVoucherFault::Refusal && faults.first().line < 0;
}

std::optional<CashVoucherResult> CashVoucherCheck::refusal() const
{
    for (const CashVoucherFault &fault : faults)
        if (fault.kind == CashVoucherFault::Refusal)
            return Refused(fault.text, fault.focus);

    // No refusal got this far, so every fault is a balance note; their texts are joined and the
    // line of the first one is reported.
    QString notes;
    int firstFaulty = -1;
    for (const CashVoucherFault &fault : faults) {
        notes += fault.text;
        if (firstFaulty < 0)
            firstFaulty = fault.line;
    }
    const Decimal tolerance = Decimal::fromFiller(50);
    if ((expenseSide - expenseTitles).abs() > tolerance || (incomeSide - incomeTitles).abs() > tolerance ||
        !notes.isEmpty()) {
        CashVoucherResult refused = Refused(cashtexts::kBalanceCheck + notes, CashVoucherResult::None);
        refused.faultyLine = firstFaulty;
        return refused;
    }
    return std::nullopt;
}

CashVoucherCheck CheckCashVoucher(const CashVoucherFacts &facts, const CashVoucherInput &input)
{
    CashVoucherCheck check;
    // A zero or negative sum refuses the voucher.
    if (VoucherSum(input.lines).signum() <= 0)
        check.faults.append({CashVoucherFault::Refusal, cashtexts::kZeroVoucher, CashVoucherResult::Amount, -1});
    if (input.cashierId < 1)
        check.faults.append({CashVoucherFault::Refusal, cashtexts::kNoCashier, CashVoucherResult::Cashier, -1});
    const int multiplier = VoucherMultiplier(input.kind);
    const QDateTime feeMoment(input.date, QTime(0, 0));
    for (int i = 0; i < input.lines.size(); ++i)
        CheckLine(facts, input.lines[i], multiplier, feeMoment, i, check);
    return check;
}
