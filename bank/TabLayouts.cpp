// The TAB-separated statement layouts.

#include "bank/TextRecordParse.h"
#include "core/text/TextUtils.h"

namespace text_layouts {

RecordResult TabBookingDateLayout(const QString &record, RecordParse &p)
{
    const RecordFields f(record, QLatin1Char('\t'));
    if (f.count() <= 12)
        return p.wrongFieldCount();
    StatementLine &line = p.line;
    line.datum = p.date(ReadShortDate(f[0]));
    line.tranzakcio = RemoveDoubleQuotes(f[2]);
    line.bankpartner = RemoveDoubleQuotes(f[6]);
    line.ellenszla = AccountDroppingIbanPrefix(f[5]);
    line.kozlemeny = RemoveDoubleQuotes(f[9]);
    line.utalertek = p.amount(DotsToCommas(f[7]));
    return p.result();
}

} // namespace text_layouts
