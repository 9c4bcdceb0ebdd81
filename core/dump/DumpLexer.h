#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// A dump text read statement by statement, each statement's tokens as the server reads them.
// This is the one reading of a dump: the statements the load sends are written from these
// tokens (DumpStatements.h), so whatever could be read another way counts as a fault: comments
// other than whole "-- " lines between statements, backslashes outside quotes, double quotes,
// "#", a ";" inside a version comment, a statement that does not begin its line, a NUL
// character, a hexadecimal literal x'...' of anything but pairs of hexadecimal digits, a bit
// literal b'...' of anything but 0 and 1, and a statement longer than kLongestDumpStatement
// characters or kMostDumpStatementTokens tokens.
// The text of "/*!NNNNN ...*/" comments is read as statement text (the server runs it). A server
// passes over the comments of versions it does not know, so a comment that may be passed over
// (a MariaDB "/*M!" one or one of version 50700 and above) must hold a whole statement, and a
// version must have the five or six digits the server reads as one.

// The dump tool writes statements of about a megabyte (a row longer than that in one of its
// own); a statement's tokens are held while it is read, so a longer one is refused.
inline constexpr qsizetype kLongestDumpStatement = 16 * 1024 * 1024;
inline constexpr qsizetype kMostDumpStatementTokens = 4 * 1024 * 1024;

enum class DumpTokenKind : quint8 { Word, Number, String, Name, Hex, Punct };

struct DumpToken {
    QStringView text; // in the text read; strings and names without their quotes, escapes as written
    int line = 0;
    DumpTokenKind kind = DumpTokenKind::Punct;
    bool inVersion = false; // inside a "/*!...*/" comment
};

struct DumpStatement {
    QList<DumpToken> tokens;
    QStringView text;   // as written, from its first character up to its ";"
    qsizetype from = 0; // where text begins in the text read
    int line = 0;
    bool mayBePassedOver = false; // a whole statement in a version comment a server may pass over
    QStringView versionComment;   // then the comment's opening, "/*M!100616" or "/*!50700"
};

// Reads the statements of a text one at a time; the text must stay as it is while the lexer
// and the statements it gave are in use.
class DumpLexer {
public:
    explicit DumpLexer(const QString &text);

    // The next statement into statement (what it held before is let go); false at the end of
    // the text and at a fault.
    bool next(DumpStatement &statement);
    // The line of the fault that ended the reading, if any.
    std::optional<int> fault() const { return m_fault; }

private:
    std::optional<int> read(DumpStatement &s);
    qsizetype quoted(QChar quote, bool escapes);

    const QString &t;
    const qsizetype n;
    qsizetype i = 0;
    int line = 1;
    bool lineStart = true;
    bool ended = false;
    std::optional<int> m_fault;
};
