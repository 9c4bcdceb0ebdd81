#pragma once

#include <QList>
#include <QString>

#include <optional>

// A dump text read the way the load tool cuts it into statements (";" outside quotes) and the
// server reads each statement's tokens. Whatever either of them could read another way counts
// as a fault: comments other than whole "-- " lines between statements, backslashes outside
// quotes, double quotes, "#", a ";" inside a version comment, a statement that does not begin
// its line, a NUL character (the load tool stops at it) and a line longer than kLongestDumpLine
// (the load tool would read it in pieces, each as a line of its own).
// The text of "/*!NNNNN ...*/" comments is read as statement text (the server runs it). A server
// passes over the comments of versions it does not know, so a comment that may be passed over
// (a MariaDB "/*M!" one or one of version 50700 and above) must hold a whole statement, and a
// version must have the five or six digits the server reads as one.

inline constexpr qsizetype kLongestDumpLine = 64 * 1024 * 1024;

enum class DumpTokenKind { Word, Number, String, Name, Hex, Punct };

struct DumpToken {
    DumpTokenKind kind = DumpTokenKind::Punct;
    QString text; // strings and names without their quotes, escapes as written
    int line = 0;
    bool inVersion = false; // inside a "/*!...*/" comment
};

struct DumpStatement {
    QList<DumpToken> tokens;
    QString text; // as written, from its first character up to its ";"
    qsizetype from = 0; // where text begins in the text read
    int line = 0;
    bool mayBePassedOver = false; // a whole statement in a version comment a server may pass over
};

// Appends the statements of text to statements; returns the line of the first fault, if any.
std::optional<int> ReadDumpStatements(const QString &text, QList<DumpStatement> &statements);
