// The TAB-separated statement layouts.

#include "bank/TextRecordParse.h"
#include "core/text/TextUtils.h"

namespace text_layouts {

RecordResult TabBookingDateLayout(const QString &record, RecordParse &p)
{
    const RecordFields f(record, QLatin1Char('\t'));
    // At least 13 fields are required, although none past the tenth is read; a shorter record is
    // dropped with its message.
    if (f.count() <= 12)
        return p.wrongFieldCount();
    StatementLine &line = p.line;
    line.date = p.date(ReadShortDate(f[0]));
    line.transactionText = RemoveDoubleQuotes(f[2]);
    line.bankPartner = RemoveDoubleQuotes(f[6]);
    line.counterAccount = AccountDroppingIbanPrefix(f[5]);
    line.remark = RemoveDoubleQuotes(f[9]);
    // The amount is written with a decimal point, so it is turned into comma form first; a bad
    // date or amount is replaced and flagged by p.
    line.signedAmount = p.amount(DotsToCommas(f[7]));
    return p.result();
}

} // namespace text_layouts
