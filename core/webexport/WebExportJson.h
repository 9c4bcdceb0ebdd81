#pragma once

#include <QString>
#include <QStringList>

#include <string>

// The JSON texts of the web export: escaping of values, the validity check and the
// shape of a document. Values of a document are always JSON strings, written by hand.

// In this order: "\" becomes "\\", a double quote "\"", CR "\r", TAB "\t", LF "\n";
// every other character below code 32 then becomes "#".
QString JsonEscape(const QString &text);

// The value of a field that the documents send with quotes and CR LF escaped: a CR LF
// becomes "\n" and a double quote "\"", as EscapeQuotesAndNewlines does, and every other
// character that a JSON string cannot hold as it is (a backslash, a lone CR or LF, a TAB,
// other control characters) is escaped as JsonEscape does, so no stored text can break
// the document.
QString JsonEscapeLineBreaks(const QString &text);

// Single quotes around the text with every single quote inside doubled (O'Neil gives
// 'O''Neil'). Backslashes stay as they are: the result goes into a JSON string, not SQL.
QString SingleQuoted(const QString &text);

// True when text is one JSON object (nothing before or after it) and holds no TAB.
bool IsValidJsonObject(const QString &text);
// The same for the lines of a document as if joined by CR LF, without joining them.
bool IsValidJsonObject(const QStringList &lines);

// One item of a document: "{" + pairs + "}", a pair being "key": "value" and pairs
// separated by ", ". Values are added already escaped.
class JsonItem {
public:
    JsonItem &add(const QString &key, QStringView value);
    JsonItem &add(const QString &key, const QString &value) { return add(key, QStringView(value)); }
    QString text() const;

private:
    // Built in a plain buffer: documents hold tens of thousands of items, and appending to
    // a QString piece by piece costs several times more.
    std::u16string m_text = u"{";
};

// The lines of a document: "{" + the account body + ",", then "\"" + arrayName + "\": [",
// then one line per item, each but the last followed by ",", and the closing "]}". A
// document without items has an empty line before "]}".
QStringList DocumentLines(const QString &profileBody, const QString &arrayName, QStringList items);

// The lines each followed by CR LF.
QString JoinLines(const QStringList &lines);
