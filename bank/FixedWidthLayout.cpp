// The fixed-width statement layout: one record of at least 926 characters per item.

#include "bank/StatementMessages.h"
#include "bank/TextRecordParse.h"
#include "core/text/TextUtils.h"

namespace {

// Characters first to last, counted from 1.
QString Chars(const QString &record, int first, int last)
{
    return record.mid(first - 1, last - first + 1);
}

constexpr qsizetype kShortestRecord = 926;

} // namespace

RecordResult text_layouts::FixedWidthLayout(const QString &record, RecordParse &p)
{
    if (record.size() < kShortestRecord)
        return p.dropped(statement_messages::WrongRecordLength());
    if (Chars(record, 1, 2) != QLatin1String("12"))
        return RecordResult::Skipped;

    StatementLine &line = p.line;
    const bool debit = Chars(record, 24, 24) == QLatin1String("-");
    QString whole = StripLeadingZeros(Chars(record, 25, 37));
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    const QString decimals = Chars(record, 38, 39);
    QString amount = (debit ? QStringLiteral("-") : QString()) + whole;
    if (decimals != QLatin1String("00"))
        amount += QLatin1Char(',') + decimals;
    line.signedAmount = p.amount(amount);
    if (!p.isForint(Chars(record, 40, 42)))
        return RecordResult::Dropped;

    // A debit carries its date and the payee's account in other positions than a credit.
    line.date = p.date(ReadCompactDate(debit ? Chars(record, 919, 926) : Chars(record, 868, 875)));
    line.transactionText = Chars(record, 9, 23).trimmed();
    line.bankPartner = (Chars(record, 183, 217) + Chars(record, 218, 252)).trimmed();
    line.counterAccount = AccountDroppingCountryCode((debit ? Chars(record, 777, 810) : Chars(record, 323, 356)).trimmed());
    line.remark = (Chars(record, 357, 391) + Chars(record, 392, 426)).trimmed();
    return p.result();
}
