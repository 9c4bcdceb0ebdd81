// The semicolon-separated statement layouts.

#include "bank/TextRecordParse.h"
#include "core/text/TextUtils.h"

namespace {

// Bank partner and counter-account as most layouts clean them.
QString PartnerText(const QString &field)
{
    return NotAvailableAsEmpty(field.trimmed());
}

QString CounterAccount(const QString &field)
{
    return AccountDroppingIbanGroup(field.trimmed());
}

} // namespace

namespace text_layouts {

RecordResult BookingAndValueDateLayout(const QString &record, RecordParse &p)
{
    const RecordFields f(record, QLatin1Char(';'));
    if (f.count() <= 7)
        return p.wrongFieldCount();
    StatementLine &line = p.line;
    line.datum = p.date(ReadShortDate(f[1]));
    line.tranzakcio = f[7];
    line.bankpartner = f[3];
    line.ellenszla = AccountDroppingIbanPrefix(f[4]);
    line.kozlemeny = f[8];
    // The debit or credit mark of field 6 is not read: the amount carries its own sign.
    line.utalertek = p.amount(DotsToCommas(f[5]));
    return p.result();
}

RecordResult Quoted117Layout(const QString &record, RecordParse &p)
{
    const RecordFields f(record, QLatin1Char(';'));
    if (f.count() <= 12)
        return p.wrongFieldCount();
    StatementLine &line = p.line;
    line.datum = p.date(ReadCompactDate(f[5]));
    line.tranzakcio = RemoveDoubleQuotes(f[12]);
    line.bankpartner = RemoveDoubleQuotes(f[8]);
    line.ellenszla = f[7];
    line.kozlemeny = RemoveDoubleQuotes(f[9]);
    line.utalertek = p.amount(DotsToCommas(f[2]));
    return p.result();
}

RecordResult BookedItemsLayout(const QString &record, RecordParse &p)
{
    const RecordFields f(record, QLatin1Char(';'));
    if (f.count() <= 7)
        return p.wrongFieldCount();
    if (f[4].isEmpty())
        return RecordResult::Skipped;
    StatementLine &line = p.line;
    line.utalertek = p.amount(WithoutNoBreakSpaces(WithoutBlanks(WithoutHufSuffix(DotsToCommas(f[4])))));
    line.datum = p.date(ReadPunctuatedDate(f[2]));
    line.tranzakcio = f[0];
    line.bankpartner = f[6];
    // Field 5 holds the counter-account (empty, or starting with 1-8), or else the remark.
    const QString account = f[5];
    if (account.isEmpty() || (account[0] >= QLatin1Char('1') && account[0] <= QLatin1Char('8'))) {
        line.ellenszla = account;
        line.kozlemeny = f[7];
    } else {
        line.kozlemeny = account;
    }
    return p.result();
}

RecordResult AccountCurrencyLayout(const QString &record, RecordParse &p)
{
    const RecordFields f(RemoveDoubleQuotes(record), QLatin1Char(';'));
    if (f.count() <= 5)
        return p.wrongFieldCount();
    StatementLine &line = p.line;
    line.datum = p.date(ReadCompactDate(f[2]));
    line.tranzakcio = f[3];
    line.bankpartner = f[4];
    line.ellenszla = f[5];
    line.kozlemeny = f[7];
    line.utalertek = p.amount(DotsToCommas(f[6]));
    return p.result();
}

RecordResult DataSheetLayout(const QString &record, RecordParse &p)
{
    const RecordFields f = FieldsBySemicolonOrComma(record, 10);
    if (f.count() < 10)
        return p.wrongFieldCount();
    if (f[4].isEmpty())
        return RecordResult::Skipped;
    StatementLine &line = p.line;
    line.utalertek = p.amount(f[4]);
    line.datum = p.date(ReadPunctuatedDate(f[2]));
    line.tranzakcio = f[1];
    line.bankpartner = f[9];
    // The remark may go on in fields 7 and 8; a repeated piece is taken once.
    QString remark = f[6];
    if (!f[7].isEmpty() && f[7] != f[6])
        remark += QStringLiteral("\r\n") + f[7];
    if (!f[8].isEmpty() && f[8] != f[7])
        remark += QStringLiteral("\r\n") + f[8];
    line.kozlemeny = remark;
    return p.result();
}

RecordResult DescriptionBalanceLayout(const QString &record, RecordParse &p)
{
    const RecordFields f(RemoveDoubleQuotes(record), QLatin1Char(';'));
    if (f.count() <= 3)
        return p.wrongFieldCount();
    StatementLine &line = p.line;
    line.datum = p.date(ReadPunctuatedDate(f[0]));
    line.tranzakcio = f[1];
    line.kozlemeny = f[1];
    line.utalertek = p.amount(WithoutBlanks(DotsToCommas(f[2])));
    return p.result();
}

RecordResult AccountStartDateLayout(const QString &record, RecordParse &p)
{
    const RecordFields f(XmlUnescape(record), QLatin1Char(';'));
    if (f.count() <= 10)
        return p.wrongFieldCount();
    if (f[9].isEmpty())
        return RecordResult::Skipped;
    StatementLine &line = p.line;
    line.utalertek = p.amount(WithoutBlanks(DotsToCommas(f[9])));
    if (!p.isForint(f[10]))
        return RecordResult::Dropped;
    line.datum = p.date(ReadCompactDate(f[1]));
    line.tranzakcio = f[2];
    line.bankpartner = NotAvailableAsEmpty(f[4]);
    line.ellenszla = AccountDroppingIbanGroup(f[5]);
    line.kozlemeny = f[11] + f[12] + f[13] + f[14];
    return p.result();
}

RecordResult DateAmountCurrencyLayout(const QString &record, RecordParse &p)
{
    const RecordFields f(record, QLatin1Char(';'));
    if (f.count() <= 4)
        return p.wrongFieldCount();
    if (f[1].isEmpty())
        return RecordResult::Skipped;
    StatementLine &line = p.line;
    line.utalertek = p.amount(WithoutBlanks(DotsToCommas(f[1])));
    if (!p.isForint(f[2]))
        return RecordResult::Dropped;
    line.datum = p.date(ReadPunctuatedDate(f[0]));
    line.tranzakcio = f[5].trimmed();
    line.bankpartner = PartnerText(f[3]);
    line.ellenszla = CounterAccount(f[6]);
    line.kozlemeny = f[4].trimmed();
    return p.result();
}

RecordResult PayerPayeeLayout(const QString &record, RecordParse &p)
{
    const RecordFields f(RemoveDoubleQuotes(record), QLatin1Char(';'));
    if (f.count() <= 4)
        return p.wrongFieldCount();
    if (f[5].isEmpty())
        return RecordResult::Skipped;
    StatementLine &line = p.line;
    line.utalertek = p.amount(WithoutBlanks(DotsToCommas(f[5].trimmed())));
    if (!p.isForint(f[6]))
        return RecordResult::Dropped;
    line.datum = p.date(ReadCompactDate(f[0]));
    line.tranzakcio = f[7].trimmed();
    // A credit names the payer (fields 1, 2), a debit the payee (fields 3, 4).
    const bool credit = line.utalertek.signum() > 0;
    line.bankpartner = PartnerText(credit ? f[2] : f[4]);
    line.ellenszla = CounterAccount(credit ? f[1] : f[3]);
    line.kozlemeny = f[7].trimmed();
    return p.result();
}

RecordResult AccountHistoryLayout(int layout, const QString &record, RecordParse &p)
{
    const RecordFields f = FieldsBySemicolonOrComma(record, 10);
    if (f.count() < 10)
        return p.wrongFieldCount();
    if (f[2].isEmpty())
        return RecordResult::Skipped;
    StatementLine &line = p.line;
    line.utalertek = p.amount(WithoutBlanks(f[2]));
    const QString date = f[layout == 15 ? 11 : 9];
    line.datum = date.size() < 10 ? p.shortDateText(date) : p.date(ReadPunctuatedDate(date));
    line.tranzakcio = f[1];
    line.bankpartner = f[5];
    line.ellenszla = AccountDroppingIbanGroup(f[6]);
    line.kozlemeny = f[layout == 15 ? 10 : 8];
    return p.result();
}

RecordResult DetailsFieldLayout(const QString &record, RecordParse &p)
{
    const RecordFields f(RemoveDoubleQuotes(record), QLatin1Char(';'));
    if (f.count() <= 3)
        return p.wrongFieldCount();
    StatementLine &line = p.line;
    line.datum = p.date(ReadPunctuatedDate(f[0]));
    line.tranzakcio = f[1];
    // Field 2 may open with the counter-account, followed by the partner and "Közlemény: ".
    const QString details = f[2];
    line.ellenszla = ExtractBankAccountNumber(details);
    const QString marker = QStringLiteral("Közlemény:");
    const QString rest = details.mid(27);
    const qsizetype at = rest.indexOf(marker);
    if (!line.ellenszla.isEmpty() && at >= 0) {
        line.bankpartner = rest.left(at);
        line.kozlemeny = rest.mid(at + marker.size() + 1);
    } else {
        line.kozlemeny = details;
    }
    line.utalertek = p.amount(WithoutBlanks(DotsToCommas(f[3])));
    return p.result();
}

// Layouts 9, 11 and 14.
RecordResult OwnAccountLayout(const QString &record, QChar separator, RecordParse &p)
{
    const RecordFields f(record, separator);
    if (f.count() <= 4)
        return p.wrongFieldCount();
    if (f[6].isEmpty())
        return RecordResult::Skipped;
    StatementLine &line = p.line;
    line.utalertek = p.amount(WithoutBlanks(DotsToCommas(f[6])));
    if (!p.isForint(f[7]))
        return RecordResult::Dropped;
    line.datum = p.date(ReadPunctuatedDate(f[8]));
    line.tranzakcio = f[3].trimmed();
    line.bankpartner = PartnerText(f[4]);
    line.ellenszla = CounterAccount(f[5]);
    line.kozlemeny = f[9].trimmed();
    return p.result();
}

} // namespace text_layouts
