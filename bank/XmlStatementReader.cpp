/*
 * Recognises which of four XML statement kinds a parsed document is, then reads its header and its
 * transactions. ReadXmlHeader probes each kind's header element in turn and reads the account,
 * number and date through that kind's HeaderLayout, turning the account number into an account id
 * through the caller's finder. ReadXmlItems walks the transaction elements of a given kind and
 * hands each one to the matching item reader. It dispatches on the same kind values as the header,
 * so it expects the kind that ReadXmlHeader recognised.
 */
#include "bank/XmlStatementReader.h"

#include "bank/StatementMessages.h"
#include "bank/StatementValues.h"
#include "bank/XmlStatementItems.h"

using namespace xml_statement_kinds;

namespace {

// Where the header fields of one kind sit below its header element, and the texts of its two
// refusals; the account number is set between unknownAccountMessage and unknownAccountEnd.
struct HeaderLayout {
    QString accountPath;
    QString numberPath;
    QString datePath;
    QString unknownAccountMessage; // the account text goes between its two parts
    QString unknownAccountEnd;
    QString incompleteMessage;
};

// Any kind other than kBankStatement and kCamt053 gets the report layout; ReadXmlHeader returns
// before asking for kBankReport, so this is reached only for the three kinds with account headers.
const HeaderLayout &LayoutOf(int kind)
{
    static const HeaderLayout bankStatement{
        QStringLiteral("szamlatipusa"), QStringLiteral("sorszam"), QStringLiteral("teljdatum"),
        QStringLiteral("A számlaszámhoz ("), QStringLiteral(") tartozó OTP bank nincs a pénzeszközök között."),
        QStringLiteral("Hiba az OTP XML fejléc beolvasása során: hiányzó mező.")};
    static const HeaderLayout statement{
        QStringLiteral("Acct/Id/Othr/Id"), QStringLiteral("Id"), QStringLiteral("FrToDt/ToDtTm"),
        QStringLiteral("A számlaszámhoz ("), QStringLiteral(") tartozó bank nincs a pénzeszközök között."),
        QStringLiteral("Hiba az Unicredit/Takarékszövetkezet XML fejléc beolvasása során: hiányzó mező.")};
    // The report layout copies the statement's paths and account texts and differs only in its
    // incomplete message; statement is already built here because function statics are initialised
    // in the order control reaches them.
    static const HeaderLayout report{
        statement.accountPath, statement.numberPath, statement.datePath,
        statement.unknownAccountMessage, statement.unknownAccountEnd,
        QStringLiteral("Hiba az OTP számlatörténet XML fejléc beolvasása során: hiányzó mező.")};
    return kind == kBankStatement ? bankStatement : kind == kCamt053 ? statement : report;
}

// The element whose presence marks the kind; a null node for any other kind value, which ends the
// probing in ReadXmlHeader as "not this kind".
pugi::xml_node HeaderElement(const XmlStatementDocument &document, int kind)
{
    switch (kind) {
    case kBankStatement:
        return FindElement(document.document(), QStringLiteral("szamla/fejlec/szamlainfo"));
    case kCamt053:
        return FindElement(document.document(), QStringLiteral("Document/BkToCstmrStmt/Stmt"));
    case kCamt052:
        return FindElement(document.document(), QStringLiteral("BkToCstmrAcctRpt/Rpt"));
    case kBankReport:
        return FindElement(document.document(), QStringLiteral("REPORT/G_STAAC/F_ACNUM"));
    default:
        return {};
    }
}

// An empty set for an unknown kind, so ReadXmlItems then gives no lines and no summary message.
pugi::xpath_node_set TransactionElements(const XmlStatementDocument &document, int kind)
{
    switch (kind) {
    case kBankStatement:
        return FindElements(document.document(), QStringLiteral("szamla/tetelek/tetel"));
    case kCamt053:
        return FindElements(document.document(), QStringLiteral("Document/BkToCstmrStmt/Stmt/Ntry"));
    case kCamt052:
        return FindElements(document.document(), QStringLiteral("BkToCstmrAcctRpt/Rpt/Ntry"));
    case kBankReport:
        return FindElements(document.document(), QStringLiteral("REPORT/R_STATEMENT/R_STAAC/R_TR/R_TRSUM/G_TR"));
    default:
        return {};
    }
}

// The bank statement's date is read as it stands; a camt date-time has its dashes turned into dots
// and is cut to ten characters first, e.g. "YYYY-MM-DDThh:mm:ss" becomes "YYYY.MM.DD".
QDate HeaderDate(int kind, const QString &text)
{
    if (kind == kBankStatement)
        return ReadShortDate(text);
    return ReadShortDate(QString(text).replace(QLatin1Char('-'), QLatin1Char('.')).left(10));
}

} // namespace

XmlStatementHeader ReadXmlHeader(const XmlStatementDocument &document, const BankAccountFinder &findAccount)
{
    XmlStatementHeader header;
    // The kinds are tried in their order; the first whose header element exists decides.
    int kind = kBankStatement - 1;
    pugi::xml_node element;
    // The pre-increment makes the first probe kBankStatement, and every integer value up to
    // kBankReport is tried until one has a header element.
    while (!element && kind < kBankReport)
        element = HeaderElement(document, ++kind);
    // No kind matched: kind stays kUnrecognised and fault stays empty, the silent case.
    if (!element)
        return header;
    // The bank report's header is not read here; only its kind is set.
    if (kind == kBankReport) {
        header.kind = kind;
        return header;
    }

    const HeaderLayout &layout = LayoutOf(kind);
    bool complete = true;
    // An unknown account refuses at once with its own message, before the number and date are
    // looked at, and the kind stays kUnrecognised.
    if (const pugi::xml_node account = FindElement(element, layout.accountPath)) {
        const QString number = TextOf(account);
        header.accountId = findAccount(number);
        if (!header.accountId) {
            header.fault = layout.unknownAccountMessage + number + layout.unknownAccountEnd;
            return header;
        }
    } else {
        // A missing field only marks the header incomplete, so the fields after it are still read
        // into the header.
        complete = false;
    }
    if (const pugi::xml_node number = FindElement(element, layout.numberPath))
        header.bankNumber = TextOf(number);
    else
        complete = false;
    // A date element whose text cannot be read does not mark the header incomplete.
    if (const pugi::xml_node date = FindElement(element, layout.datePath))
        header.statementDate = HeaderDate(kind, TextOf(date));
    else
        complete = false;

    if (!complete) {
        header.fault = layout.incompleteMessage;
        return header;
    }
    // The kind is set only on success, so every refused header reports kUnrecognised.
    header.kind = kind;
    return header;
}

StatementReading ReadXmlItems(const XmlStatementDocument &document, int kind, const QDate &statementDate)
{
    StatementReading reading;
    for (const pugi::xpath_node &node : TransactionElements(document, kind)) {
        StatementLine line;
        // Every transaction read is appended, so the id is one more than the lines kept so far: 1,
        // 2, 3 in document order with no gaps.
        line.id = static_cast<int>(reading.lines.size()) + 1;
        bool complete = false;
        // Only StatementReadingStopped is caught; any other exception leaves this function.
        try {
            if (kind == kBankStatement)
                complete = ReadBankStatementItem(node.node(), statementDate, line, reading.messages);
            else if (kind == kBankReport)
                complete = ReadReportItem(node.node(), statementDate, line, reading.messages);
            else
                complete = ReadCamtEntry(node.node(), kind, line, reading.messages);
        } catch (const StatementReadingStopped &stop) {
            // The stopping transaction's line is dropped, the earlier lines are kept, and the
            // summary message is not added.
            reading.stoppedBy = QString::fromStdString(stop.what());
            return reading;
        }
        line.keepTexts();
        reading.lines.append(line);
        // An incomplete line is kept all the same; faulty only makes the summary message follow.
        if (!complete)
            reading.faulty = true;
    }
    // The summary comes once, after all the per-transaction messages.
    if (reading.faulty)
        reading.messages << statement_messages::ReadingHadFaults();
    return reading;
}
