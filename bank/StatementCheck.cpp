/*
 * Judges a bank statement in memory against facts read once from the database.
 * LoadStatementPostingFacts gathers the two built-in partners, the cash desk, the title sets and
 * the fee table. CheckStatement first records the statement's own refusals, then runs CheckItem on
 * each item in order. All faults, side totals, fee charges and mirror entries go into one
 * StatementCheck. Its refusal() turns those faults into the first refusal or into the balance
 * check's refusal, and warnings() lists the texts that are only shown.
 */
#include "bank/StatementCheck.h"

#include "bank/StatementPosting.h"
#include "core/books/Codes.h"
#include "core/db/Db.h"
#include "core/text/DateText.h"
#include "register/Partners.h"

namespace pt = postingtexts;

namespace {

// Every balance note starts with this break, so the notes that refusal() joins each begin on a
// line of their own after the balance-check text.
const QString kBreak = QStringLiteral("\r\n");

// The partner of exactly this name (deleted ones count), or nothing.
std::optional<qint64> PartnerIdByName(const QSqlDatabase &estate, const QString &name)
{
    // When several partners share the name, ORDER BY with LIMIT 1 picks the lowest id. No row or a
    // NULL id gives nothing, and CheckStatement then refuses the statement.
    const QVariant id = db::Scalar(
        estate, QStringLiteral("SELECT partner_id FROM partner WHERE partner_nev=? ORDER BY partner_id LIMIT 1"), {name});
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

// Builds a refused result: posted stays false and warnings stays empty.
StatementPostingResult Refused(const QString &error, StatementPostingResult::Focus focus, int item)
{
    StatementPostingResult result;
    result.error = error;
    result.focus = focus;
    result.faultyItem = item;
    return result;
}

// The faults of one item, in the order the rules judge them.
void CheckItem(const StatementPostingFacts &facts, const StatementHeader &header, const StatementItem &item, int index,
               StatementCheck &check)
{
    const auto fault = [&](StatementFault::Kind kind, const QString &text,
                           StatementPostingResult::Focus focus = StatementPostingResult::None) {
        check.faults.append({kind, text, focus, index});
    };
    // Date faults refuse the item itself rather than becoming balance notes. One item can collect
    // both: a date later than the statement's, and a year earlier than the statement's year.
    if (item.date > header.statementDate)
        fault(StatementFault::Refusal, pt::kDateAfterStatement, StatementPostingResult::ItemDate);
    if (item.date.year() < header.statementDate.year())
        fault(StatementFault::Refusal,
              pt::kYearBeforeStatement + QString::number(header.statementDate.year()) + QStringLiteral(")!"),
              StatementPostingResult::ItemDate);

    (item.sign == -1 ? check.debitSide : check.creditSide) += item.amount;
    // For example, text "Rent" with amount 1200 gives " Rent, 1200 Ft", in whatever form
    // Decimal::toString prints the amount.
    const QString tail = ' ' + item.text + QStringLiteral(", ") + item.amount.toString() + QStringLiteral(" Ft");
    // A title in the expense set must carry sign -1, and one in the income set sign 1. The sides
    // count every item by its sign, but only titles in these sets add to the title totals. So an
    // item whose title is in neither set leaves a difference between side and titles, which
    // refusal() weighs against the tolerance.
    if (ByteSetContains(facts.titles.expense, item.titleId)) {
        check.expenseTitles += item.amount;
        if (item.sign != -1)
            fault(StatementFault::BalanceNote,
                  kBreak + QStringLiteral("Előjel hiba: ") + DateText(item.date) + ' ' + item.titleName + tail);
    } else if (ByteSetContains(facts.titles.income, item.titleId)) {
        check.incomeTitles += item.amount;
        if (item.sign != 1)
            fault(StatementFault::BalanceNote,
                  kBreak + QStringLiteral("Előjel hiba: ") + DateText(item.date) + ' ' + item.titleName + tail);
    }
    // A missing title (id below 1) is only a note, yet any note makes refusal() refuse through the
    // balance check.
    if (item.titleId < 1)
        fault(StatementFault::BalanceNote, kBreak + QStringLiteral("Nincs jogcím: ") + DateText(item.date) + tail);

    // A payment of common cost names its unit, except from the built-in partner of unknown payers.
    const auto checkPartner = [&](const std::optional<qint64> &builtIn, const QString &withUnit, const QString &missing) {
        if (!builtIn)
            return; // the statement is refused for the missing partner already
        QString error;
        // With the built-in partner, a unit is refused: partner equal to *builtIn with unit 5
        // gives withUnit. With any other partner, both a partner and a unit are needed: partner 12
        // with unit 0 gives missing.
        if (item.partnerId == *builtIn)
            error = item.unitId >= 1 ? withUnit : QString();
        else
            error = item.partnerId < 1 || item.unitId < 1 ? missing : QString();
        if (!error.isEmpty())
            fault(StatementFault::Refusal, error, StatementPostingResult::Unit);
    };
    if (item.titleId == ledger_titles::kCommonCostTransfer || item.titleId == ledger_titles::kCommonCostBankDeposit)
        checkPartner(facts.unknownPartner, pt::kUnknownPartnerWithUnit, pt::kUnknownPartnerMissing);
    if (item.titleId == ledger_titles::kCommonCostPostalPayment)
        checkPartner(facts.chequePartner, pt::kChequePartnerWithUnit, pt::kChequePartnerMissing);
    if (item.titleId == ledger_titles::kCommonCostRefund && item.unitId < 1)
        fault(StatementFault::BalanceNote,
              kBreak + QStringLiteral("A közös költség visszafizetése jogcímhez nincs albetét hozzárendelve: ") +
                  DateText(item.date) + tail);

    // The fee is looked up at midnight of the item's date. A non-zero fee is charged to the item's
    // unit, dated the day after the item. An item without a unit charges nothing, even when the
    // fee is non-zero.
    const CheckFeeDue due = CheckFeeOf(facts.fees, item.titleId, QDateTime(item.date, QTime(0, 0)));
    if (due.fee != 0 && item.unitId >= 1)
        check.charges.append({item.unitId, item.date.addDays(1), due.fee, due.name});

    // Without a cash desk, a cash item only warns and gets no mirror. With one, a withdrawal from
    // the bank gets an income ("L") mirror and a deposit gets an expense ("K") mirror. Each mirror
    // refers back to its item by index.
    if (item.titleId == ledger_titles::kCashWithdrawal || item.titleId == ledger_titles::kCashDeposit) {
        if (!facts.cash.exists())
            fault(StatementFault::Warning, pt::kNoCashDesk);
        else if (item.titleId == ledger_titles::kCashWithdrawal)
            check.mirrors.append({QStringLiteral("L"), ledger_titles::kCashDeskIncomeFromBank, index});
        else
            check.mirrors.append({QStringLiteral("K"), ledger_titles::kCashDeskExpenseToBank, index});
    }
    // Titles that belong to the cash desk's own side may not be chosen on a bank statement.
    if (item.titleId == ledger_titles::kCommonCostCashPayment)
        fault(StatementFault::Refusal, pt::kCashPayment, StatementPostingResult::Title);
    if (item.titleId == ledger_titles::kCashDeskIncomeFromBank || item.titleId == ledger_titles::kCashDeskExpenseToBank)
        fault(StatementFault::Refusal, pt::kCashTransfer, StatementPostingResult::Title);
}

} // namespace

// Gathers in one place everything the checks need, so CheckStatement itself reads nothing. A
// partner that is not found stays empty, and CheckStatement refuses it.
StatementPostingFacts LoadStatementPostingFacts(const QSqlDatabase &estate, const QDateTime &now)
{
    StatementPostingFacts facts;
    facts.unknownPartner = PartnerIdByName(estate, kUnknownBankPartner);
    facts.chequePartner = PartnerIdByName(estate, kPostalChequePartner);
    facts.cash = FindCashAccount(estate);
    facts.titles = LoadTitleSets(estate);
    facts.fees = LoadCheckFees(estate, now);
    return facts;
}

QStringList StatementCheck::warnings() const
{
    QStringList texts;
    for (const StatementFault &fault : faults)
        if (fault.kind == StatementFault::Warning)
            texts << fault.text;
    return texts;
}

std::optional<StatementPostingResult> StatementCheck::refusal() const
{
    // The statement's own refusals are appended before any item's, so they win over item refusals.
    for (const StatementFault &fault : faults)
        if (fault.kind == StatementFault::Refusal)
            return Refused(fault.text, fault.focus, fault.item);

    QString notes;
    int firstFaulty = -1;
    for (const StatementFault &fault : faults) {
        if (fault.kind != StatementFault::BalanceNote)
            continue;
        notes += fault.text;
        if (firstFaulty < 0)
            firstFaulty = fault.item;
    }
    // The balance check runs only when nothing is refused. Any note refuses, even when both sides
    // match their titles within the tolerance.
    const Decimal tolerance = Decimal::fromFiller(50);
    if ((debitSide - expenseTitles).abs() > tolerance || (creditSide - incomeTitles).abs() > tolerance ||
        !notes.isEmpty()) {
        // The focus stays None. faultyItem is the item of the first note, or -1 when only the
        // totals differ.
        StatementPostingResult refused = Refused(pt::kBalanceCheck + notes, StatementPostingResult::None, firstFaulty);
        refused.warnings = warnings();
        return refused;
    }
    return std::nullopt;
}

StatementCheck CheckStatement(const StatementPostingFacts &facts, const StatementHeader &header,
                              const QList<StatementItem> &items)
{
    StatementCheck check;
    const auto refuse = [&check](const QString &text, StatementPostingResult::Focus focus = StatementPostingResult::None) {
        check.faults.append({StatementFault::Refusal, text, focus, -1});
    };
    if (items.isEmpty())
        refuse(pt::kNoItems, StatementPostingResult::ItemDate);
    if (header.bankNumber.isEmpty())
        refuse(pt::kNoNumber, StatementPostingResult::Number);
    if (!facts.unknownPartner)
        refuse(pt::kNoUnknownPartner);
    if (!facts.chequePartner)
        refuse(pt::kNoChequePartner);
    // Items are judged even after a statement-level refusal, so the totals, charges and mirrors
    // are filled in for every item.
    for (int i = 0; i < items.size(); ++i)
        CheckItem(facts, header, items[i], i, check);
    return check;
}
