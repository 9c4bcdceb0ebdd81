#pragma once

#include "bank/Statement.h"
#include "bank/StatementTextFile.h"
#include "bank/XmlStatementDocument.h"
#include "bank/XmlStatementReader.h"

#include <QDate>
#include <QString>

#include <optional>

// A statement file recognised for import: an XML statement of a known kind, or else a text
// statement of a known layout.
struct RecognisedStatementFile {
    enum class Format { Unrecognised, Xml, Text };
    Format format = Format::Unrecognised;
    int code = -1;                   // the XML kind (1-4) or the text layout (1-18)
    XmlStatementHeader xmlHeader;    // account, number and date an XML header gives (Xml only)
    std::optional<XmlStatementDocument> xml;
    std::optional<StatementTextFile> text;
    // The error box of a refused XML header; "" when none.
    QString xmlHeaderFault;
    // The text of an error that broke off the XML attempt (the account could not be looked
    // up, or the file holds a NUL character), for the plain message box; "" when none.
    QString xmlFailure;
    // The plain message box of a text statement refused for a NUL byte, naming its line; the
    // file then counts as not recognised. "" when none.
    QString textFailure;
};

// Tries the file as XML first and as text next. After a refused XML header (xmlHeaderFault)
// or an error that broke off the XML attempt (xmlFailure) the text layouts are tried. An
// error while testing the text layouts counts as not recognised, and so does a text statement
// that holds a NUL byte (textFailure). The caller shows the XML attempt's box first, then
// textFailure, and UnrecognisedStatementFileMessage() for an unrecognised file.
RecognisedStatementFile RecogniseStatementFile(const QString &path, const BankAccountFinder &findAccount);

// Reads the recognised file's raw lines with the messages of their faults; an unreadable line
// date becomes statementDate.
StatementReading ReadRecognisedStatement(const RecognisedStatementFile &file, const QDate &statementDate);

// The error box of a file that is neither a known XML nor a known text statement.
QString UnrecognisedStatementFileMessage();
