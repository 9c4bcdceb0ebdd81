#pragma once

#include <QString>
#include <QStringList>

#include <functional>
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

// True when text can stand between the quotes of a JSON string as it is: no double quote or
// control character, and a backslash only as the start of a valid escape.
bool IsJsonStringContent(QStringView text);

// One item of a document: "{" + pairs + "}", a pair being "key": "value" and pairs
// separated by ", ". Values given to add() are already escaped; addEscaped() escapes raw
// text as JsonEscape does while writing it. Every key and value is checked as it is
// written, so an item knows whether it is a valid JSON object without a parse of its own.
class JsonItem {
public:
    JsonItem &add(const QString &key, QStringView value);
    JsonItem &add(const QString &key, const QString &value) { return add(key, QStringView(value)); }
    JsonItem &addEscaped(const QString &key, QStringView text);
    QString text() const;
    // The text followed by the comma that separates it from the next item in a document.
    QString textAndComma() const;
    // False once a key or value could not stand in a JSON string as it is.
    bool valid() const { return m_valid; }

private:
    // Writes the separator, the key, its colon and the value's opening quote, and leaves
    // room for valueRoom characters after them; returns where the value goes.
    char16_t *openPair(const QString &key, qsizetype valueRoom);

    // Built in a plain buffer: documents hold tens of thousands of items, and appending to
    // a QString piece by piece costs several times more.
    std::u16string m_text = u"{";
    bool m_valid = true;
};

// The items of a document, each one written by JsonItem. A document of items that are all
// valid needs no check beyond its frame (see TWebExporter::AddDocument).
class JsonItems {
public:
    JsonItems() = default;
    // Texts of items written some other way: the document they go into is checked whole.
    JsonItems(QStringList texts)
        : m_texts(std::move(texts))
        , m_valid(false)
        , m_commas(false)
    {
    }

    JsonItems &operator<<(const JsonItem &item);
    // Appends the items of `other`, taking its texts over without a copy of them.
    JsonItems &operator<<(JsonItems &&other);
    void reserve(qsizetype size) { m_texts.reserve(size); }
    qsizetype size() const { return m_texts.size(); }
    // True when every item was written by JsonItem and is valid.
    bool valid() const { return m_valid; }
    // The items' texts, taken over.
    QStringList takeTexts();
    // The same as the item lines of a document: each text but the last followed by a comma.
    QStringList takeLines();

private:
    QStringList m_texts;
    bool m_valid = true;
    // The texts end with their commas: the items written by JsonItem get them as they are
    // written, in whatever thread writes them, and only the last one is taken off.
    bool m_commas = true;
};

// The items 0 .. count-1 of a document written in runs side by side, each run in a thread of
// its own, and joined in order: `write(first, last)` writes the items first .. last-1 and
// needs nothing that another run writes (an item's running number is its index). Large
// documents are written in up to four runs, small ones in one on the calling thread; what a
// run throws is thrown here once every run has ended.
JsonItems ItemsInRuns(qsizetype count, const std::function<JsonItems(qsizetype first, qsizetype last)> &write);

// The lines of a document: "{" + the account body + ",", then "\"" + arrayName + "\": [",
// then one line per item, each but the last followed by ",", and the closing "]}". A
// document without items has an empty line before "]}".
QStringList DocumentLines(const QString &profileBody, const QString &arrayName, QStringList items);
// The same out of items, taken over.
QStringList DocumentLinesOf(const QString &profileBody, const QString &arrayName, JsonItems items);

// The lines each followed by CR LF.
QString JoinLines(const QStringList &lines);
