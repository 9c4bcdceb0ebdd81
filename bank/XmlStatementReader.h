#pragma once

#include "bank/Statement.h"
#include "bank/XmlStatementDocument.h"
#include "core/books/Codes.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

// The bank account (penzeszkoz_id) whose number is the given text, or nothing.
using BankAccountFinder = std::function<std::optional<qint64>(const QString &accountNumber)>;

// What an XML statement's header says (kind: xml_statement_kinds); every kind but the bank's
// own report names the account, the statement number and the statement date.
struct XmlStatementHeader {
    int kind = xml_statement_kinds::kUnrecognised;
    std::optional<qint64> accountId; // the money account the file's account number names
    QString bankNumber;              // "" when the file gives none
    QDate statementDate;             // null when the file gives none or it cannot be read
    QString fault;                   // the error box of a refused header; "" when none
};

// Recognises the kind and reads the header. A file of no known kind gives kUnrecognised
// silently. An account number that names no money account, or a missing header field, gives
// kUnrecognised too (with what was found before it) and the fault's error box text.
XmlStatementHeader ReadXmlHeader(const XmlStatementDocument &document, const BankAccountFinder &findAccount);

// Reads every transaction of the kind into a raw line, with ids from 1 in document order; a
// transaction with a missing or unreadable field still gives a line with what was read.
// Each fault adds its message as it is met, and the summary message follows the reading when
// any transaction was incomplete. A camt amount that cannot be read stops the reading there
// (stoppedBy), keeping the lines before it.
StatementReading ReadXmlItems(const XmlStatementDocument &document, int kind, const QDate &statementDate);
