#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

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

// A key of a document's items written in the code: checked when the program is compiled, so
// the items that take it need not look at it as they are written.
class JsonKey {
public:
    template <qsizetype N>
    consteval JsonKey(const char16_t (&key)[N])
        : m_key(key)
        , m_size(N - 1)
    {
        for (qsizetype i = 0; i + 1 < N; ++i)
            if (key[i] < 0x20 || key[i] == u'"' || key[i] == u'\\')
                throw "a key of a document cannot hold a quote, a backslash or a control character";
    }
    const char16_t *data() const { return m_key; }
    qsizetype size() const { return m_size; }

private:
    const char16_t *m_key;
    qsizetype m_size;
};

// One item of a document: "{" + pairs + "}", a pair being "key": "value" and pairs
// separated by ", ". Values given to add() are already escaped; addEscaped() escapes raw
// text as JsonEscape does while writing it. Every key and value is checked as it is
// written (a JsonKey when the program is compiled), so an item knows whether it is a valid
// JSON object without a parse of its own.
class JsonItem {
public:
    JsonItem() { m_data[0] = u'{'; }
    JsonItem(const JsonItem &other) { *this = other; }
    JsonItem &operator=(const JsonItem &other);
    JsonItem &add(const QString &key, QStringView value);
    JsonItem &add(const QString &key, const QString &value) { return add(key, QStringView(value)); }
    JsonItem &add(JsonKey key, QStringView value)
    {
        // Copied and looked at in one pass: a value with nothing to escape (most of them) is
        // valid as it is; the others are checked for their escapes.
        char16_t *p = openPair(key, value.size() + 1);
        const char16_t *from = value.utf16();
        bool plain = true;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const char16_t c = from[i];
            p[i] = c;
            plain &= c >= 0x20 && c != u'"' && c != u'\\';
        }
        p[value.size()] = u'"';
        if (!plain)
            m_valid = m_valid && IsJsonStringContent(value);
        return *this;
    }
    JsonItem &add(JsonKey key, const QString &value) { return add(key, QStringView(value)); }
    JsonItem &addEscaped(const QString &key, QStringView text);
    JsonItem &addEscaped(JsonKey key, QStringView text) { return writeEscaped(openPair(key, 2 * text.size() + 1), text); }
    QString text() const;
    // The text followed by the comma that separates it from the next item in a document.
    QString textAndComma() const;
    // False once a key or value could not stand in a JSON string as it is.
    bool valid() const { return m_valid; }

private:
    static void CopyChars(char16_t *to, const char16_t *from, qsizetype count)
    {
        for (qsizetype i = 0; i < count; ++i)
            to[i] = from[i];
    }

    // Makes room for `more` characters after the text and returns where they go; the text's
    // size counts them.
    char16_t *extend(qsizetype more)
    {
        if (m_size + more > m_capacity)
            grow(m_size + more);
        char16_t *at = m_data + m_size;
        m_size += more;
        return at;
    }
    void grow(qsizetype needed);

    // Writes the separator, the key, its colon and the value's opening quote, and leaves
    // room for valueRoom characters after them; returns where the value goes.
    char16_t *openPair(JsonKey key, qsizetype valueRoom)
    {
        const bool first = m_size == 1;
        char16_t *p = extend((first ? 1 : 3) + key.size() + 4 + valueRoom);
        if (!first) {
            *p++ = u',';
            *p++ = u' ';
        }
        *p++ = u'"';
        CopyChars(p, key.data(), key.size());
        p += key.size();
        *p++ = u'"';
        *p++ = u':';
        *p++ = u' ';
        *p++ = u'"';
        return p;
    }
    char16_t *openPair(const QString &key, qsizetype valueRoom);
    // Writes the text escaped at `start`, where openPair left room for it, and its closing quote.
    JsonItem &writeEscaped(char16_t *start, QStringView text);

    // Written in a buffer of the item's own, on the heap only for a long item: documents hold
    // tens of thousands of items, and appending to a QString piece by piece costs several times
    // more. The characters beyond the text are not set.
    static constexpr qsizetype kOwnRoom = 512;
    char16_t m_own[kOwnRoom];
    std::unique_ptr<char16_t[]> m_heap;
    char16_t *m_data = m_own;
    qsizetype m_size = 1;
    qsizetype m_capacity = kOwnRoom;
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
