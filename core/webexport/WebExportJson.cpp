/*
 * Builds and checks the JSON text of the web-export documents. JsonEscape, JsonEscapeLineBreaks
 * and SingleQuoted prepare field texts. JsonItem writes one object's pairs straight into its own
 * char16_t buffer and keeps a validity flag from IsJsonStringContent checks on each key and value.
 * JsonItems collects item texts, each stored with or without a trailing comma, and ItemsInRuns
 * builds them in runs and joins them in index order. DocumentLinesOf wraps the items into a
 * document's lines, JoinLines joins those with CR LF, and IsValidJsonObject checks the result's
 * syntax line by line without joining it.
 */
#include "core/webexport/WebExportJson.h"

#include "core/platform/InParts.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

QString JsonEscape(const QString &text)
{
    // Most texts hold nothing to escape: they are returned as they are, without a copy.
    const auto plain = [](QChar c) { return c.unicode() >= 32 && c != QLatin1Char('\\') && c != QLatin1Char('"'); };
    // With nothing to escape the same QString is returned; reserve adds an eighth on top of the
    // size for escapes.
    if (std::all_of(text.cbegin(), text.cend(), plain))
        return text;
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': result += QLatin1String("\\\\"); break;
        case '"': result += QLatin1String("\\\""); break;
        case '\r': result += QLatin1String("\\r"); break;
        case '\t': result += QLatin1String("\\t"); break;
        case '\n': result += QLatin1String("\\n"); break;
        default:
            // NUL included: a JSON string cannot hold any control character as it is.
            result += c.unicode() < 32 ? QChar(QLatin1Char('#')) : c;
        }
    }
    return result;
}

QString JsonEscapeLineBreaks(const QString &text)
{
    QString joined = text;
    // A Windows line break is first folded into LF, so "a\r\nb" becomes "a\\nb" rather than
    // "a\\r\\nb".
    joined.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return JsonEscape(joined);
}

QString SingleQuoted(const QString &text)
{
    QString inner = text;
    // Quotes are doubled the SQL way, so O'Neil becomes 'O''Neil'.
    inner.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

namespace {

// A JSON syntax check of UTF-16 text (RFC 8259: objects, arrays, strings with their
// escapes, numbers and the three literals), without building anything. Nesting is kept
// on a stack of its own, so deep documents cannot exhaust the call stack. The text may come
// in lines, read as if joined by CR LF: no token can hold a line break, so only the blanks
// between tokens step from one line to the next.
class JsonSyntax {
public:
    JsonSyntax(const QString *lines, qsizetype count)
        : m_line(lines)
        , m_lastLine(lines + count - 1)
    {
        if (count > 0) {
            m_at = m_line->cbegin();
            m_end = m_line->cend();
        }
    }

    // Nesting is an explicit stack of '{' and '[' with a single wantValue flag. Trace of {"a": 1}:
    // '{' is pushed and key() reads "a" and the colon while wantValue stays true; 1 is read as a
    // number and wantValue turns false; '}' matches and is popped; the stack is empty and the text
    // is at its end, so the result is true.
    bool valid()
    {
        std::vector<char16_t> open; // '{' or '['
        bool wantValue = true;
        for (;;) {
            blanks();
            if (wantValue) {
                if (m_at == m_end)
                    return false;
                switch (m_at->unicode()) {
                case '{':
                    ++m_at;
                    blanks();
                    // An empty object or array is a finished value at once and is never pushed.
                    if (m_at != m_end && *m_at == QLatin1Char('}')) {
                        ++m_at;
                        break;
                    }
                    open.push_back(u'{');
                    if (!key())
                        return false;
                    continue;
                case '[':
                    ++m_at;
                    blanks();
                    if (m_at != m_end && *m_at == QLatin1Char(']')) {
                        ++m_at;
                        break;
                    }
                    open.push_back(u'[');
                    continue;
                case '"':
                    if (!string())
                        return false;
                    break;
                case 't':
                    if (!word(u"true"))
                        return false;
                    break;
                case 'f':
                    if (!word(u"false"))
                        return false;
                    break;
                case 'n':
                    if (!word(u"null"))
                        return false;
                    break;
                default:
                    if (!number())
                        return false;
                }
                wantValue = false;
                continue;
            }
            if (open.empty())
                return m_at == m_end;
            if (m_at == m_end)
                return false;
            const char16_t c = m_at->unicode();
            if (c == u',') {
                ++m_at;
                // In an object, a comma must be followed by a key before the next value. A
                // trailing comma as in [1,] fails, because ']' then reaches number(), which
                // refuses it.
                if (open.back() == u'{' && !key())
                    return false;
                wantValue = true;
            } else if ((c == u'}' && open.back() == u'{') || (c == u']' && open.back() == u'[')) {
                ++m_at;
                open.pop_back();
            } else {
                return false;
            }
        }
    }

private:
    void blanks()
    {
        for (;;) {
            // A TAB is no blank here: the documents refuse it anywhere, and inside a string it
            // is a control character.
            while (m_at != m_end && (*m_at == QLatin1Char(' ') || *m_at == QLatin1Char('\n')
                                     || *m_at == QLatin1Char('\r')))
                ++m_at;
            // The next line is taken only when the current one is used up and it is not the last,
            // so at the end m_at == m_end stays reliable.
            if (m_at != m_end || m_line >= m_lastLine)
                return;
            ++m_line;
            m_at = m_line->cbegin();
            m_end = m_line->cend();
        }
    }

    // A member's name and its colon.
    bool key()
    {
        blanks();
        if (m_at == m_end || *m_at != QLatin1Char('"') || !string())
            return false;
        blanks();
        if (m_at == m_end || *m_at != QLatin1Char(':'))
            return false;
        ++m_at;
        return true;
    }

    bool word(const char16_t *literal)
    {
        for (; *literal; ++literal, ++m_at)
            if (m_at == m_end || m_at->unicode() != *literal)
                return false;
        return true;
    }

    bool digits()
    {
        const QChar *start = m_at;
        while (m_at != m_end && m_at->unicode() >= u'0' && m_at->unicode() <= u'9')
            ++m_at;
        return m_at != start;
    }

    bool number()
    {
        if (*m_at == QLatin1Char('-'))
            ++m_at;
        if (m_at == m_end)
            return false;
        // A leading zero takes no more digits: in "01" only "0" is read, and valid() then refuses
        // the '1' where a comma or closing bracket must come. "-", "1." and "1e" each fail on a
        // missing digit.
        if (*m_at == QLatin1Char('0'))
            ++m_at;
        else if (!digits())
            return false;
        if (m_at != m_end && *m_at == QLatin1Char('.')) {
            ++m_at;
            if (!digits())
                return false;
        }
        if (m_at != m_end && (*m_at == QLatin1Char('e') || *m_at == QLatin1Char('E'))) {
            ++m_at;
            if (m_at != m_end && (*m_at == QLatin1Char('+') || *m_at == QLatin1Char('-')))
                ++m_at;
            if (!digits())
                return false;
        }
        return true;
    }

    // The four hex digits of a \u escape; -1 when they are not.
    int hex4()
    {
        int code = 0;
        // m_at advances past each digit that is read, so after success it stands just after the
        // four hex digits.
        for (int i = 0; i < 4; ++i, ++m_at) {
            if (m_at == m_end)
                return -1;
            const char16_t c = m_at->unicode();
            int digit;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            else
                return -1;
            code = code * 16 + digit;
        }
        return code;
    }

    // Skips plain characters of a string (no quote, backslash or control character) eight at
    // a time where the processor compares eight at once; the rest goes character by character.
    void plainRun()
    {
#ifdef __SSE2__
        const __m128i quote = _mm_set1_epi16('"');
        const __m128i backslash = _mm_set1_epi16('\\');
        // XOR with 0x8000 maps unsigned order onto signed order, so a signed compare below 0x8020
        // finds every character below 0x20.
        const __m128i flip = _mm_set1_epi16(short(0x8000)); // unsigned order as signed order
        const __m128i space = _mm_set1_epi16(short(0x8000 | 0x20));
        while (m_end - m_at >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m_at));
            const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, backslash)),
                                                 _mm_cmplt_epi16(_mm_xor_si128(v, flip), space));
            const int mask = _mm_movemask_epi8(special);
            if (mask != 0) {
                // movemask yields two bits per 16-bit lane, so the lowest set bit halved is the
                // lane index; a mask of 0x0030 gives 4 / 2, which moves two characters ahead.
                // Without SSE2 nothing is skipped here and the loop in string() does all the work.
                m_at += __builtin_ctz(unsigned(mask)) / 2;
                return;
            }
            m_at += 8;
        }
#endif
    }

    // From the opening quote through the closing one. Control characters must be escaped;
    // an escaped surrogate must be one of a pair.
    bool string()
    {
        ++m_at;
        for (;;) {
            plainRun();
            // The plain characters in one tight run; most letters lie above the backslash.
            while (m_at != m_end) {
                const char16_t c = m_at->unicode();
                // One compare accepts everything above the backslash; below it, only characters
                // from 0x20 up that are not a quote count as plain.
                if (c > u'\\' || (c >= 0x20 && c != u'"' && c != u'\\'))
                    ++m_at;
                else
                    break;
            }
            if (m_at == m_end)
                return false;
            const char16_t c = m_at->unicode();
            if (c == u'"') {
                ++m_at;
                return true;
            }
            if (c < 0x20)
                return false;
            ++m_at;
            if (c != u'\\')
                continue;
            if (m_at == m_end)
                return false;
            switch (m_at->unicode()) {
            case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
                ++m_at;
                break;
            case 'u': {
                ++m_at;
                const int code = hex4();
                if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF))
                    return false;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    if (!word(u"\\u"))
                        return false;
                    const int low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF)
                        return false;
                }
                break;
            }
            default:
                return false;
            }
        }
    }

    const QString *m_line;
    const QString *m_lastLine;
    const QChar *m_at = nullptr;
    const QChar *m_end = nullptr;
};

// Valid JSON whose first character after the blanks opens an object; tabs are refused.
bool IsValidJsonObjectLines(const QString *lines, qsizetype count)
{
    // The first non-blank character across all lines decides. Anything but '{' is refused at once,
    // so a valid "[1]" fails and so does a leading TAB. If every line is blank, the check falls
    // through to JsonSyntax, which finds no value and returns false.
    if (count == 0)
        return false;
    for (qsizetype i = 0; i < count; ++i) {
        for (const QChar c : lines[i]) {
            if (c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                continue;
            if (c != QLatin1Char('{'))
                return false;
            return JsonSyntax(lines, count).valid();
        }
    }
    return JsonSyntax(lines, count).valid();
}

} // namespace

bool IsValidJsonObject(const QString &text)
{
    return IsValidJsonObjectLines(&text, 1);
}

bool IsValidJsonObject(const QStringList &lines)
{
    return IsValidJsonObjectLines(lines.constData(), lines.size());
}

namespace {

int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The code of the four hex digits at `at`; -1 when they are not.
int Hex4(QStringView text, qsizetype at)
{
    if (text.size() - at < 4)
        return -1;
    int code = 0;
    for (qsizetype i = at; i < at + 4; ++i) {
        const int digit = HexDigit(text[i].unicode());
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    return code;
}

// How many characters from the start need no escape in a JSON string: no double quote,
// backslash or control character. Eight at a time where the processor compares eight at once.
qsizetype PlainLength(QStringView text)
{
    // Returns the index of the first character needing an escape, or the whole size: "ab\"c" gives
    // 2.
    const char16_t *const begin = text.utf16();
    const char16_t *const end = begin + text.size();
    const char16_t *at = begin;
#ifdef __SSE2__
    const __m128i quote = _mm_set1_epi16('"');
    const __m128i backslash = _mm_set1_epi16('\\');
    const __m128i flip = _mm_set1_epi16(short(0x8000)); // unsigned order as signed order
    const __m128i space = _mm_set1_epi16(short(0x8000 | 0x20));
    for (; end - at >= 8; at += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, backslash)),
                                             _mm_cmplt_epi16(_mm_xor_si128(v, flip), space));
        const int mask = _mm_movemask_epi8(special);
        if (mask != 0)
            return (at - begin) + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    for (; at != end; ++at)
        if (*at < 0x20 || *at == u'"' || *at == u'\\')
            break;
    return at - begin;
}

} // namespace

// text is what goes between a string's quotes; an unescaped quote, a raw control character or a
// trailing lone backslash makes it invalid.
bool IsJsonStringContent(QStringView text)
{
    const qsizetype size = text.size();
    for (qsizetype i = PlainLength(text); i < size;) {
        const char16_t c = text[i].unicode();
        if (c > u'\\' || (c >= 0x20 && c != u'"' && c != u'\\')) {
            ++i;
            continue;
        }
        if (c != u'\\' || ++i == size)
            return false;
        switch (text[i].unicode()) {
        case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
            ++i;
            break;
        case 'u': {
            const int code = Hex4(text, i + 1);
            // i moves past "u" and the four digits even when Hex4 failed; the -1 check just below
            // then refuses.
            i += 5;
            if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF))
                return false;
            if (code >= 0xD800 && code <= 0xDBFF) {
                // An escaped high surrogate must be followed by an escaped low one.
                if (size - i < 2 || text[i] != QLatin1Char('\\') || text[i + 1] != QLatin1Char('u'))
                    return false;
                const int low = Hex4(text, i + 2);
                if (low < 0xDC00 || low > 0xDFFF)
                    return false;
                i += 6;
            }
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

JsonItem &JsonItem::operator=(const JsonItem &other)
{
    // The guard avoids copying the buffer onto itself after m_size has been reset to 0.
    if (this == &other)
        return *this;
    m_size = 0;
    // With m_size at 0, extend hands back room for exactly other's characters from the buffer's
    // start.
    std::memcpy(extend(other.m_size), other.m_data, size_t(other.m_size) * sizeof(char16_t));
    m_valid = other.m_valid;
    return *this;
}

void JsonItem::grow(qsizetype needed)
{
    // Capacity at least doubles: 64 with 70 needed becomes 128, while 64 with 300 needed becomes
    // 300.
    const qsizetype capacity = std::max(needed, 2 * m_capacity);
    auto heap = std::make_unique<char16_t[]>(size_t(capacity));
    // The copy comes before m_heap is replaced, because m_data may point into the old heap block,
    // which is freed by that assignment.
    std::memcpy(heap.get(), m_data, size_t(m_size) * sizeof(char16_t));
    m_heap = std::move(heap);
    m_data = m_heap.get();
    m_capacity = capacity;
}

char16_t *JsonItem::openPair(const QString &key, qsizetype valueRoom)
{
    m_valid = m_valid && IsJsonStringContent(key);
    const bool first = m_size == 1;
    const qsizetype keySize = key.size();
    // Room is the quote (plus ", " when this is not the first pair), the key, then '"', ':', ' '
    // and the value's opening '"'. A first key "haz_id" with value "12" takes 1 + 6 + 4 + 3 = 14
    // characters: "haz_id": "12". An m_size of 1 is taken to mean the item has no pair yet. The
    // value's room already counts in m_size, as writeEscaped relies on.
    char16_t *p = extend((first ? 1 : 3) + keySize + 4 + valueRoom);
    if (!first) {
        *p++ = u',';
        *p++ = u' ';
    }
    *p++ = u'"';
    std::memcpy(p, key.constData(), size_t(keySize) * sizeof(char16_t));
    p += keySize;
    *p++ = u'"';
    *p++ = u':';
    *p++ = u' ';
    *p++ = u'"';
    return p;
}

JsonItem &JsonItem::add(const QString &key, QStringView value)
{
    // value must already be escaped: it is copied as it is, and content that is not valid string
    // content only clears m_valid.
    m_valid = m_valid && IsJsonStringContent(value);
    const qsizetype valueSize = value.size();
    char16_t *p = openPair(key, valueSize + 1);
    if (valueSize > 0)
        std::memcpy(p, value.utf16(), size_t(valueSize) * sizeof(char16_t));
    p[valueSize] = u'"';
    return *this;
}

JsonItem &JsonItem::addEscaped(const QString &key, QStringView text)
{
    // Two characters are reserved per character of text, the worst case, plus one for the closing
    // quote.
    return writeEscaped(openPair(key, 2 * text.size() + 1), text);
}

JsonItem &JsonItem::writeEscaped(char16_t *start, QStringView text)
{
    // openPair left room for the worst case, every character escaped in two; what is not
    // written is given back at the end. Less room would be written past, over the item itself.
    if (m_data + m_size - start < 2 * text.size() + 1)
        throw std::logic_error("JsonItem: no room left for an escaped value");
    // The plain prefix is copied in one block and the rest is escaped character by character.
    const qsizetype plain = PlainLength(text);
    if (plain > 0)
        std::memcpy(start, text.utf16(), size_t(plain) * sizeof(char16_t));
    char16_t *p = start + plain;
    for (const QChar ch : text.sliced(plain)) {
        const char16_t c = ch.unicode();
        if (c >= 32 && c != u'\\' && c != u'"') {
            *p++ = c;
            continue;
        }
        switch (c) {
        case u'\\': *p++ = u'\\'; *p++ = u'\\'; break;
        case u'"': *p++ = u'\\'; *p++ = u'"'; break;
        case u'\r': *p++ = u'\\'; *p++ = u'r'; break;
        case u'\t': *p++ = u'\\'; *p++ = u't'; break;
        case u'\n': *p++ = u'\\'; *p++ = u'n'; break;
        default: *p++ = u'#'; // see JsonEscape
        }
    }
    *p++ = u'"';
    // Unused room is given back here: "a\"b" had 7 characters reserved, wrote a\"b" in 5, and so 2
    // return.
    m_size = p - m_data;
    return *this;
}

QString JsonItem::text() const
{
    // Room for the comma that follows an item in its document.
    QString text;
    // The reserve leaves room for the comma takeLines may append later, so that append needs no
    // reallocation.
    text.reserve(m_size + 2);
    text.resize(m_size + 1);
    char16_t *out = std::copy(m_data, m_data + m_size, reinterpret_cast<char16_t *>(text.data()));
    *out = u'}';
    return text;
}

QString JsonItem::textAndComma() const
{
    // The closing brace and the comma are written together into a text sized exactly for them.
    QString text(m_size + 2, Qt::Uninitialized);
    char16_t *out = std::copy(m_data, m_data + m_size, reinterpret_cast<char16_t *>(text.data()));
    out[0] = u'}';
    out[1] = u',';
    return text;
}

JsonItems &JsonItems::operator<<(const JsonItem &item)
{
    // m_commas decides whether each stored text already ends in a comma, and every text in the
    // list follows the same rule.
    if (m_commas)
        m_texts << item.textAndComma();
    else
        m_texts << item.text();
    m_valid = m_valid && item.valid();
    return *this;
}

JsonItems &JsonItems::operator<<(JsonItems &&other)
{
    // When this list is empty and too small for the other's texts, it takes the other's list
    // whole, together with its comma mode.
    if (m_texts.isEmpty()) {
        if (m_texts.capacity() < other.m_texts.size()) {
            m_texts = std::move(other.m_texts);
            m_valid = m_valid && other.m_valid;
            m_commas = other.m_commas;
            other.m_texts.clear();
            return *this;
        }
        m_commas = other.m_commas;
    }
    // Texts in the other mode are converted one by one, gaining or losing the trailing comma,
    // before they are appended.
    if (other.m_commas != m_commas) {
        for (QString &text : other.m_texts) {
            if (m_commas)
                text += QLatin1Char(',');
            else
                text.chop(1);
        }
    }
    m_texts.append(std::move(other.m_texts));
    m_valid = m_valid && other.m_valid;
    other.m_texts.clear();
    return *this;
}

QStringList JsonItems::takeTexts()
{
    // Commas are stripped so that each text is a bare object.
    if (m_commas)
        for (QString &text : m_texts)
            text.chop(1);
    m_commas = false;
    return std::move(m_texts);
}

QStringList JsonItems::takeLines()
{
    // Afterwards every line but the last ends in a comma: three items give "{...},", "{...}," and
    // "{...}".
    if (m_commas) {
        if (!m_texts.isEmpty())
            m_texts.last().chop(1);
    } else {
        // An item that is not shared gets its comma in place.
        for (qsizetype i = 0; i + 1 < m_texts.size(); ++i)
            m_texts[i] += QLatin1Char(',');
    }
    m_commas = true;
    return std::move(m_texts);
}

JsonItems ItemsInRuns(qsizetype count, const std::function<JsonItems(qsizetype first, qsizetype last)> &write)
{
    constexpr qsizetype kItemsARun = 2048;
    // Each run's items by where the run starts, joined in that order.
    std::mutex lock;
    // Runs are stored under a lock and keyed by their first index, so they are joined in index
    // order whatever order they finish in.
    std::map<qsizetype, JsonItems> runs;
    InParts(count, [&](qsizetype first, qsizetype last) {
        JsonItems run = write(first, last);
        const std::lock_guard<std::mutex> hold(lock);
        runs.emplace(first, std::move(run));
    }, kItemsARun);
    JsonItems items;
    items.reserve(count);
    for (auto &[first, run] : runs)
        items << std::move(run);
    return items;
}

QStringList DocumentLines(const QString &profileBody, const QString &arrayName, QStringList items)
{
    return DocumentLinesOf(profileBody, arrayName, JsonItems(std::move(items)));
}

// The lines are "{" + profileBody + ",", then "\"hazak\": [" for arrayName hazak, then the items,
// then "]}". profileBody and arrayName are inserted without escaping.
QStringList DocumentLinesOf(const QString &profileBody, const QString &arrayName, JsonItems items)
{
    QStringList itemLines = items.takeLines();
    QStringList lines;
    lines.reserve(itemLines.size() + 4);
    lines << QLatin1Char('{') + profileBody + QLatin1Char(',');
    lines << QLatin1Char('"') + arrayName + QLatin1String("\": [");
    if (itemLines.isEmpty())
        lines << QString();
    lines.append(std::move(itemLines));
    lines << QStringLiteral("]}");
    return lines;
}

QString JoinLines(const QStringList &lines)
{
    QString text;
    qsizetype size = 0;
    // Each line counts two extra characters for its CR LF, so the text is allocated once.
    for (const QString &line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        // The last line also gets CR LF, and these are the same breaks JsonSyntax reads between
        // lines.
        text += QLatin1String("\r\n");
    }
    return text;
}
