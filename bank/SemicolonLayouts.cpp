// The semicolon-separated statement layouts.

#include "bank/TextRecordParse.h"
#include "core/text/TextUtils.h"

namespace {

// Bank partner and counter-account as most layouts clean them.
QString PartnerText(const QString &field)
{
    // Trims the field before NotAvailableAsEmpty sees it, so surrounding blanks do not affect that
    // check.
    return NotAvailableAsEmpty(field.trimmed());
}

QString CounterAccount(const QString &field)
{
    // Trims the field before AccountDroppingIbanGroup, for the layouts that share this cleaning.
    return AccountDroppingIbanGroup(field.trimmed());
}

} // namespace

namespace text_layouts {

RecordResult BookingAndValueDateLayout(const QString &record, RecordParse &p)
{
    const RecordFields f(record, QLatin1Char(';'));
    // Field 8 is read as the remark below.
    if (f.count() <= 7)
        return p.wrongFieldCount();
    StatementLine &line = p.line;
    line.date = p.date(ReadShortDate(f[1]));
    line.transactionText = f[7];
    line.bankPartner = f[3];
    // This layout drops an IBAN prefix rather than an IBAN group, unlike the layouts that use
    // CounterAccount.
    line.counterAccount = AccountDroppingIbanPrefix(f[4]);
    line.remark = f[8];
    // The debit or credit mark of field 6 is not read: the amount carries its own sign.
    line.signedAmount = p.amount(DotsToCommas(f[5]));
    return p.result();
}

RecordResult Quoted117Layout(const QString &record, RecordParse &p)
{
    const RecordFields f(record, QLatin1Char(';'));
    if (f.count() <= 12)
        return p.wrongFieldCount();
    StatementLine &line = p.line;
    // The counter-account in field 7 is kept exactly as the file gives it, without trimming or
    // IBAN handling.
    line.date = p.date(ReadCompactDate(f[5]));
    line.transactionText = RemoveDoubleQuotes(f[12]);
    line.bankPartner = RemoveDoubleQuotes(f[8]);
    line.counterAccount = f[7];
    line.remark = RemoveDoubleQuotes(f[9]);
    line.signedAmount = p.amount(DotsToCommas(f[2]));
    return p.result();
}

RecordResult BookedItemsLayout(const QString &record, RecordParse &p)
{
    const RecordFields f(record, QLatin1Char(';'));
    if (f.count() <= 7)
        return p.wrongFieldCount();
    // A record with an empty amount field is skipped before any field is parsed.
    if (f[4].isEmpty())
        return RecordResult::Skipped;
    StatementLine &line = p.line;
    // The amount is cleaned in order: dots become commas, the HUF suffix is removed, then blanks
    // and no-break spaces are removed.
    line.signedAmount = p.amount(WithoutNoBreakSpaces(WithoutBlanks(WithoutHufSuffix(DotsToCommas(f[4])))));
    line.date = p.date(ReadPunctuatedDate(f[2]));
    line.transactionText = f[0];
    line.bankPartner = f[6];
    // Field 5 holds the counter-account (empty, or starting with 1-8), or else the remark.
    const QString account = f[5];
    // For example, a field 5 starting with "1" is taken as the account and field 7 as the remark.
    // A field starting with a letter becomes the remark, field 7 is ignored and the
    // counter-account stays empty.
    if (account.isEmpty() || (account[0] >= QLatin1Char('1') && account[0] <= QLatin1Char('8'))) {
        line.counterAccount = account;
        line.remark = f[7];
    } else {
        line.remark = account;
    }
    return p.result();
}

RecordResult AccountCurrencyLayout(const QString &record, RecordParse &p)
{
    // Quotes are removed from the whole record before splitting, so a quoted field holding a
    // semicolon is split as well.
    const RecordFields f(RemoveDoubleQuotes(record), QLatin1Char(';'));
    if (f.count() <= 5)
        return p.wrongFieldCount();
    StatementLine &line = p.line;
    line.date = p.date(ReadCompactDate(f[2]));
    line.transactionText = f[3];
    line.bankPartner = f[4];
    line.counterAccount = f[5];
    line.remark = f[7];
    line.signedAmount = p.amount(DotsToCommas(f[6]));
    return p.result();
}

RecordResult DataSheetLayout(const QString &record, RecordParse &p)
{
    // Ten fields are required here, whereas the plain splits above compare against one less.
    const RecordFields f = FieldsBySemicolonOrComma(record, 10);
    if (f.count() < 10)
        return p.wrongFieldCount();
    if (f[4].isEmpty())
        return RecordResult::Skipped;
    StatementLine &line = p.line;
    line.signedAmount = p.amount(f[4]);
    line.date = p.date(ReadPunctuatedDate(f[2]));
    line.transactionText = f[1];
    line.bankPartner = f[9];
    // The remark may go on in fields 7 and 8; a repeated piece is taken once.
    QString remark = f[6];
    // Each piece is compared only with the one just before it. "A", "A", "B" gives "A\r\nB", but
    // "A", "B", "A" gives "A\r\nB\r\nA".
    if (!f[7].isEmpty() && f[7] != f[6])
        remark += QStringLiteral("\r\n") + f[7];
    if (!f[8].isEmpty() && f[8] != f[7])
        remark += QStringLiteral("\r\n") + f[8];
    line.remark = remark;
    return p.result();
}

RecordResult DescriptionBalanceLayout(const QString &record, RecordParse &p)
{
    const RecordFields f(RemoveDoubleQuotes(record), QLatin1Char(';'));
    if (f.count() <= 3)
        return p.wrongFieldCount();
    StatementLine &line = p.line;
    line.date = p.date(ReadPunctuatedDate(f[0]));
    line.transactionText = f[1];
    // The description field serves both as transaction text and as remark. This layout gives no
    // bank partner and no counter-account.
    line.remark = f[1];
    line.signedAmount = p.amount(WithoutBlanks(DotsToCommas(f[2])));
    return p.result();
}

RecordResult AccountStartDateLayout(const QString &record, RecordParse &p)
{
    // XML entities are unescaped in the whole record before it is split on semicolons.
    const RecordFields f(XmlUnescape(record), QLatin1Char(';'));
    if (f.count() <= 10)
        return p.wrongFieldCount();
    if (f[9].isEmpty())
        return RecordResult::Skipped;
    StatementLine &line = p.line;
    // The amount is read before the currency is checked. A record in another currency is then
    // dropped, while an empty amount field is only skipped.
    line.signedAmount = p.amount(WithoutBlanks(DotsToCommas(f[9])));
    if (!p.isForint(f[10]))
        return RecordResult::Dropped;
    line.date = p.date(ReadCompactDate(f[1]));
    line.transactionText = f[2];
    line.bankPartner = NotAvailableAsEmpty(f[4]);
    line.counterAccount = AccountDroppingIbanGroup(f[5]);
    // The four remark fields are joined with no separator between them.
    line.remark = f[11] + f[12] + f[13] + f[14];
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
    // Field 1 holds the amount and field 2 its currency.
    line.signedAmount = p.amount(WithoutBlanks(DotsToCommas(f[1])));
    if (!p.isForint(f[2]))
        return RecordResult::Dropped;
    line.date = p.date(ReadPunctuatedDate(f[0]));
    line.transactionText = f[5].trimmed();
    line.bankPartner = PartnerText(f[3]);
    line.counterAccount = CounterAccount(f[6]);
    line.remark = f[4].trimmed();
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
    line.signedAmount = p.amount(WithoutBlanks(DotsToCommas(f[5].trimmed())));
    if (!p.isForint(f[6]))
        return RecordResult::Dropped;
    line.date = p.date(ReadCompactDate(f[0]));
    line.transactionText = f[7].trimmed();
    // A credit names the payer (fields 1, 2), a debit the payee (fields 3, 4).
    const bool credit = line.signedAmount.signum() > 0;
    line.bankPartner = PartnerText(credit ? f[2] : f[4]);
    line.counterAccount = CounterAccount(credit ? f[1] : f[3]);
    // The remark repeats the transaction text of field 7.
    line.remark = f[7].trimmed();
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
    line.signedAmount = p.amount(WithoutBlanks(f[2]));
    // Layout 15 reads its date from field 11 and its remark from field 10. Every other layout
    // reading through this function uses fields 9 and 8.
    const QString date = f[layout == 15 ? 11 : 9];
    // A date shorter than ten characters goes through p.shortDateText. Longer ones are read as
    // punctuated dates.
    line.date = date.size() < 10 ? p.shortDateText(date) : p.date(ReadPunctuatedDate(date));
    line.transactionText = f[1];
    line.bankPartner = f[5];
    line.counterAccount = AccountDroppingIbanGroup(f[6]);
    line.remark = f[layout == 15 ? 10 : 8];
    return p.result();
}

RecordResult DetailsFieldLayout(const QString &record, RecordParse &p)
{
    const RecordFields f(RemoveDoubleQuotes(record), QLatin1Char(';'));
    if (f.count() <= 3)
        return p.wrongFieldCount();
    StatementLine &line = p.line;
    line.date = p.date(ReadPunctuatedDate(f[0]));
    line.transactionText = f[1];
    // Field 2 may open with the counter-account, followed by the partner and "Közlemény: ".
    const QString details = f[2];
    // The partner and remark are split out only when a counter-account is found and the marker
    // occurs after the first 27 characters. Otherwise the whole field becomes the remark and the
    // partner stays empty.
    line.counterAccount = ExtractBankAccountNumber(details);
    const QString marker = QStringLiteral("Közlemény:");
    const QString rest = details.mid(27);
    const qsizetype at = rest.indexOf(marker);
    if (!line.counterAccount.isEmpty() && at >= 0) {
        line.bankPartner = rest.left(at);
        // Skips the marker and one more character, the blank that follows it.
        line.remark = rest.mid(at + marker.size() + 1);
    } else {
        line.remark = details;
    }
    line.signedAmount = p.amount(WithoutBlanks(DotsToCommas(f[3])));
    return p.result();
}

// Layouts 9, 11 and 14.
RecordResult OwnAccountLayout(const QString &record, QChar separator, RecordParse &p)
{
    // The separator comes from the caller, so the same field positions serve each layout that
    // calls this function.
    const RecordFields f(record, separator);
    if (f.count() <= 4)
        return p.wrongFieldCount();
    if (f[6].isEmpty())
        return RecordResult::Skipped;
    StatementLine &line = p.line;
    line.signedAmount = p.amount(WithoutBlanks(DotsToCommas(f[6])));
    // As in the other currency layouts, the amount is read first and a record in another currency
    // is dropped.
    if (!p.isForint(f[7]))
        return RecordResult::Dropped;
    line.date = p.date(ReadPunctuatedDate(f[8]));
    line.transactionText = f[3].trimmed();
    line.bankPartner = PartnerText(f[4]);
    line.counterAccount = CounterAccount(f[5]);
    line.remark = f[9].trimmed();
    return p.result();
}

} // namespace text_layouts
