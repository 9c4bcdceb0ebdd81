/*
 * Normalises the texts of a raw statement line, and derives from a line its direction letter and
 * its unmatched item.
 */
#include "bank/Statement.h"

#include "core/text/StorableText.h"

namespace {

void KeepText(QString &text, qsizetype width = -1)
{
    text = ToStorableText(text).text;
    // A negative width, the default, leaves the length unchanged; this is how keepTexts keeps the
    // whole remark.
    if (width >= 0)
        text = CutToWidth(text, width);
}

} // namespace

void StatementLine::keepTexts()
{
    KeepText(transactionText, kStatementTextWidth);
    KeepText(bankPartner, kStatementTextWidth);
    KeepText(counterAccount, kStatementTextWidth);
    KeepText(remark);
}

QChar DirectionLetter(const StatementLine &line)
{
    return line.signedAmount.signum() >= 0 ? QLatin1Char('B') : QLatin1Char('E');
}

StatementItem UnmatchedItemOf(const StatementLine &line)
{
    StatementItem item;
    item.date = line.date;
    item.partnerName = QStringLiteral("???");
    item.amount = line.signedAmount.abs();
    // A zero amount counts as income, as in DirectionLetter. An amount of -1500 gives amount 1500,
    // sign -1 and signedAmount -1500.
    item.sign = line.signedAmount.signum() >= 0 ? 1 : -1;
    item.signedAmount = line.signedAmount;
    item.text = line.transactionText;
    item.counterAccount = line.counterAccount.trimmed();
    item.lineId = line.id;
    item.remark = line.remark;
    return item;
}
