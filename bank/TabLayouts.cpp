// The TAB-separated statement layouts.

#include "bank/TextRecordParse.h"
#include "core/TextUtils.h"

namespace {

RecordResult Layout10(const QString &record, RecordParse &p)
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

} // namespace

RecordResult ParseTabLayout(int layout, const QString &record, RecordParse &parse)
{
    return layout == 10 ? Layout10(record, parse) : ParseOwnAccountLayout(record, QLatin1Char('\t'), parse);
}
