/*
 * Reads one item of an XML statement into a StatementLine, for bank statement items, camt entries
 * and report items. Each reader finds its fields by element path and fills the line in place. It
 * returns false when a field is missing or unreadable, and adds a message only for a bad date or
 * amount. An unreadable camt amount throws StatementReadingStopped instead of returning.
 */
#include "bank/XmlStatementItems.h"

#include "bank/StatementMessages.h"
#include "bank/StatementValues.h"
#include "bank/XmlStatementDocument.h"
#include "core/books/Codes.h"

namespace {

// Gives nothing when the path finds no element, while an element without text gives an empty
// string, so the readers can tell a missing field from a blank one.
std::optional<QString> ElementText(const pugi::xml_node &from, const QString &path)
{
    const pugi::xml_node element = FindElement(from, path);
    if (!element)
        return std::nullopt;
    return TextOf(element);
}

} // namespace

QString ExtractNarrText(const QString &text)
{
    const QString open = QStringLiteral("<narr>");
    const qsizetype start = text.indexOf(open);
    // The search starts at the opening tag, so an earlier closing tag is not taken: for
    // "x<narr>abc</narr>y" start is 1 and end is 10, giving mid(7, 3), "abc". Without either tag
    // the text is returned whole.
    const qsizetype end = text.indexOf(QStringLiteral("</narr>"), start < 0 ? 0 : start);
    if (start < 0 || end < 0)
        return text;
    return text.mid(start + open.size(), end - start - open.size());
}

bool ReadBankStatementItem(const pugi::xml_node &item, const QDate &statementDate, StatementLine &line, QStringList &messages)
{
    bool complete = true;
    // A missing element marks the item incomplete without a message and leaves line.date as it
    // was; only an unreadable one is replaced by statementDate.
    if (const auto date = ElementText(item, QStringLiteral("besorszam"))) {
        line.date = ReadShortDate(*date);
        if (!line.date.isValid()) {
            messages.append(statement_messages::BadDate());
            line.date = statementDate;
            complete = false;
        }
    } else {
        complete = false;
    }

    // The product name holds the transaction, the partner and the account in fixed widths,
    // then the remark.
    if (const auto name = ElementText(item, QStringLiteral("termeknev"))) {
        // The parts are characters 0-32, 33-64, 65-96 and 97 on. mid past the end gives an empty
        // or shorter field, so a short name fills only the first parts, with no fault.
        line.transactionText = name->mid(0, 33);
        line.bankPartner = name->mid(33, 32);
        line.counterAccount = name->mid(65, 32);
        line.remark = name->mid(97).trimmed();
    } else {
        complete = false;
    }

    // The gross price wins; the net price is read only when the gross one is absent.
    std::optional<QString> amount = ElementText(item, QStringLiteral("bruttoar"));
    if (!amount)
        amount = ElementText(item, QStringLiteral("nettoar"));
    if (amount) {
        // Dots are thousands separators here: "1.234,50" is read as "1234,50".
        const std::optional<Decimal> value = ReadCommaDecimal(QString(*amount).remove(QLatin1Char('.')));
        if (value) {
            // A charge for business forms is a debit written without its sign.
            line.signedAmount = line.transactionText.startsWith(QStringLiteral("ÜGYVITELI NYOMTATVÁNY")) ? -*value : *value;
        } else {
            messages.append(statement_messages::BadAmount());
            complete = false;
        }
    } else {
        complete = false;
    }
    return complete;
}

bool ReadCamtEntry(const pugi::xml_node &entry, int kind, StatementLine &line, QStringList &messages)
{
    bool complete = true;
    if (const auto date = ElementText(entry, QStringLiteral("ValDt"))) {
        line.date = ReadShortDate(QString(*date).replace(QLatin1Char('-'), QLatin1Char('.')));
        // This reader is given no statement date, so an unreadable date stays invalid on the line.
        if (!line.date.isValid()) {
            messages.append(QStringLiteral("Hibás dátum a kivonatban !"));
            complete = false;
        }
    } else {
        complete = false;
    }

    const std::optional<QString> mark = ElementText(entry, QStringLiteral("CdtDbtInd"));
    if (!mark)
        complete = false;
    // A missing indicator compares unequal to "DBIT", so the entry is read as a credit, though it
    // is already marked incomplete.
    const bool debit = mark == QStringLiteral("DBIT");
    line.transactionText = debit ? QStringLiteral("KIADÁS") : QStringLiteral("BEVÉTEL");

    // Additional information replaces the credit or debit text; in camt.052 only the part between
    // the narr tags is kept.
    if (auto info = ElementText(entry, QStringLiteral("NtryDtls/TxDtls/AddtlTxInf"))) {
        info->replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (info->startsWith(QLatin1String("+IZV")))
            line.transactionText = QStringLiteral("FORINT ÁTUTALÁS");
        else
            line.transactionText = kind == xml_statement_kinds::kCamt052 ? ExtractNarrText(*info) : *info;
    }

    // The counterparty: the debtor of a credit, the creditor of a debit.
    const QString party = debit ? QStringLiteral("Cdtr") : QStringLiteral("Dbtr");
    // Both lookups give an empty string when the party's element is absent, and that is no fault.
    line.bankPartner = ElementText(entry, QStringLiteral("NtryDtls/TxDtls/RltdPties/%1/Nm").arg(party)).value_or(QString());
    const QString account = ElementText(entry, QStringLiteral("NtryDtls/TxDtls/RltdPties/%1Acct/Id").arg(party)).value_or(QString());
    // A Hungarian IBAN loses its country code and check digits.
    line.counterAccount = account.size() >= 7 && account.startsWith(QLatin1String("HU")) ? account.mid(4) : account;

    if (auto remark = ElementText(entry, QStringLiteral("NtryDtls/TxDtls/RmtInf/Ustrd")))
        line.remark = remark->replace(QLatin1Char('\n'), QStringLiteral("\r\n"));

    if (const auto amount = ElementText(entry, QStringLiteral("Amt"))) {
        // The decimal point becomes a comma, so ReadCommaDecimal reads "12.50" as 12,50.
        const QString text = QString(*amount).replace(QLatin1Char('.'), QLatin1Char(','));
        const std::optional<Decimal> value = ReadCommaDecimal(text);
        // An amount that cannot be read is no fault of one line: no item of the statement
        // could be trusted, so the whole reading stops.
        if (!value)
            throw StatementReadingStopped(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        line.signedAmount = debit ? -*value : *value;
    } else {
        complete = false;
    }
    return complete;
}

namespace {

// The amount in the attribute at index 2 of the element; 0 when the element is absent.
std::optional<Decimal> ReportAmount(const pugi::xml_node &item, const QString &name)
{
    const pugi::xml_node element = FindElement(item, name);
    if (!element)
        return Decimal();
    // A present element that lacks a third attribute, or whose attribute is no comma decimal,
    // gives nothing, which ReadReportItem reports as a bad amount.
    const std::optional<QString> text = AttributeText(element, 2);
    return text ? ReadCommaDecimal(*text) : std::nullopt;
}

// The partner, account and remark of "F_LINES": "...:partner,account;...;remark".
void ReadReportLines(const QString &text, StatementLine &line)
{
    // Each mark is the first one in the whole text: for "a:P,1-2;t;r" the partner is "P", the
    // account "1-2" becomes "12", and the remark is "r", after the second semicolon. With no
    // second semicolon the remark is everything after the first.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
    if (colon >= 0 && comma > colon)
        line.bankPartner = text.mid(colon + 1, comma - colon - 1).trimmed();
    if (comma >= 0 && semicolon > comma)
        line.counterAccount = text.mid(comma + 1, semicolon - comma - 1).trimmed().remove(QLatin1Char('-'));
    if (semicolon >= 0) {
        const QString rest = text.mid(semicolon + 1);
        line.remark = rest.mid(rest.indexOf(QLatin1Char(';')) + 1).trimmed();
    }
}

} // namespace

bool ReadReportItem(const pugi::xml_node &item, const QDate &statementDate, StatementLine &line, QStringList &messages)
{
    bool complete = true;
    if (const pugi::xml_node dateElement = FindElement(item, QStringLiteral("F_DAT1"))) {
        // The date is the element's second attribute; a missing attribute reads as an empty,
        // invalid date.
        line.date = ReadShortDate(AttributeText(dateElement, 1).value_or(QString()));
        if (!line.date.isValid()) {
            messages.append(statement_messages::BadDate());
            line.date = statementDate;
            complete = false;
        }
    } else {
        complete = false;
    }

    if (const auto name = ElementText(item, QStringLiteral("F_NAME")))
        line.transactionText = *name;

    // Debits are written with their minus sign, so the two add up to the signed amount.
    for (const QString &name : {QStringLiteral("F_CREDITDEC"), QStringLiteral("F_DEBITDEC")}) {
        const std::optional<Decimal> value = ReportAmount(item, name);
        if (!value) {
            messages.append(statement_messages::BadAmount());
            complete = false;
            // Stops at the first unreadable amount, so a bad credit leaves the debit unread and
            // adds only one message.
            break;
        }
        // Each value is added onto the amount the line already holds, not assigned.
        line.signedAmount += *value;
    }

    const QString lines = ElementText(item, QStringLiteral("F_LINES")).value_or(QString());
    // An absent or empty F_LINES leaves partner, account and remark as they were and is no fault.
    if (!lines.isEmpty())
        ReadReportLines(lines, line);
    return complete;
}
