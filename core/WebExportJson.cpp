/*
 * Escapes text for JSON string values and SQL single-quoted literals, checks that a text is a JSON
 * object, and assembles an export document as lines. JsonItem::add places key and value between
 * quotes exactly as given, so values go through JsonEscape first or a quote in them would end the
 * string. DocumentLines wraps a profile body and the finished items into one object holding a
 * single named array, and JoinLines ends every line with CRLF.
 */
#include "core/WebExportJson.h"

#include <nlohmann/json.hpp>

QString JsonEscape(const QString &text)
{
    QString result;
    // Leaves about one extra character in eight for escapes: 80 characters reserve 90.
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
    // Each CRLF pair becomes one "\n" escape rather than "\r\n": "a\r\nb" gives a\nb.
    joined.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return JsonEscape(joined);
}

QString SingleQuoted(const QString &text)
{
    QString inner = text;
    // Apostrophes are doubled inside the quotes: O'Neil becomes 'O''Neil'.
    inner.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

bool IsValidJsonObject(const QString &text)
{
    if (text.contains(QLatin1Char('\t')))
        return false;
    // Checked without building the document in memory: valid JSON whose first character
    // after the blanks opens an object.
    const QByteArray utf8 = text.toUtf8();
    if (!nlohmann::json::accept(utf8.cbegin(), utf8.cend()))
        return false;
    // Skips spaces, line feeds and carriage returns (tabs are already rejected); the first other
    // byte decides, and only '{' passes.
    for (const char c : utf8)
        if (c != ' ' && c != '\n' && c != '\r')
            return c == '{';
    return false;
}

JsonItem &JsonItem::add(const QString &key, const QString &value)
{
    // Appended piece by piece: documents hold tens of thousands of items.
    if (m_pairs.isEmpty())
        m_pairs.reserve(256);
    else
        m_pairs += QLatin1String(", ");
    m_pairs += QLatin1Char('"');
    m_pairs += key;
    m_pairs += QLatin1String("\": \"");
    m_pairs += value;
    m_pairs += QLatin1Char('"');
    return *this;
}

QStringList DocumentLines(const QString &profileBody, const QString &arrayName, const QStringList &items)
{
    QStringList lines;
    lines.reserve(items.size() + 4);
    // The profile body goes between "{" and "," as it is, so it must be the object's key-value
    // pairs without braces.
    lines << QLatin1Char('{') + profileBody + QLatin1Char(',');
    lines << QLatin1Char('"') + arrayName + QLatin1String("\": [");
    // With no items, an empty line stands between the "[" line and "]}".
    if (items.isEmpty())
        lines << QString();
    for (qsizetype i = 0; i < items.size(); ++i)
        lines << (i + 1 < items.size() ? items[i] + QLatin1Char(',') : items[i]);
    lines << QStringLiteral("]}");
    return lines;
}

QString JoinLines(const QStringList &lines)
{
    QString text;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}
