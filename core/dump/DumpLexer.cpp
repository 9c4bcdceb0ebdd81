#include "core/dump/DumpLexer.h"

namespace {

using Kind = DumpTokenKind;

// The line newer dump tools write first; the load tool of earlier versions took it as the switch
// to its sandbox mode. A server would pass it over.
const QLatin1String kSandboxLine("/*M!999999\\- enable the sandbox mode */");

bool IsWordStart(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsHexDigit(QChar c)
{
    return IsDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool IsWordChar(QChar c)
{
    return IsWordStart(c) || IsDigit(c);
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

// The body of x'...': pairs of hexadecimal digits; of b'...': binary digits.
bool IsLiteralBody(QStringView body, bool hex)
{
    if (hex && body.size() % 2 != 0)
        return false;
    for (const QChar c : body)
        if (hex ? !IsHexDigit(c) : (c != QLatin1Char('0') && c != QLatin1Char('1')))
            return false;
    return true;
}

// The line of the first NUL character, if any.
std::optional<int> NulLine(const QString &t)
{
    int at = 1;
    for (const QChar c : t) {
        if (c.unicode() == 0)
            return at;
        if (c == QLatin1Char('\n'))
            ++at;
    }
    return std::nullopt;
}

} // namespace

DumpLexer::DumpLexer(const QString &text)
    : t(text)
    , n(text.size())
{
    m_fault = NulLine(t);
    if (t.startsWith(QChar(0xFEFF)))
        i = 1; // a byte order mark
    if (!m_fault && QStringView(t).mid(i).startsWith(kSandboxLine)) {
        i += kSandboxLine.size();
        while (i < n && IsBlank(t[i]))
            ++i;
        if (i < n && t[i] != QLatin1Char('\n'))
            m_fault = 1;
    }
    ended = m_fault.has_value();
}

bool DumpLexer::next(DumpStatement &statement)
{
    if (ended)
        return false;
    // The tokens of a long statement are let go rather than kept for the next one.
    if (statement.tokens.capacity() > 65536)
        statement.tokens = {};
    statement.tokens.clear();
    m_fault = read(statement);
    if (m_fault)
        ended = true;
    return !ended;
}

std::optional<int> DumpLexer::read(DumpStatement &s)
{
    bool begun = false;
    bool inVersion = false;
    bool passedOver = false; // inside a version comment a server may pass over
    qsizetype start = 0;
    const auto token = [&](Kind kind, qsizetype from, qsizetype size, int at) {
        s.tokens.append(DumpToken{QStringView(t).mid(from, size), at, kind, inVersion});
    };
    while (i < n) {
        if (begun && (i - start > kLongestDumpStatement || s.tokens.size() > kMostDumpStatementTokens))
            return s.line;
        const QChar c = t[i];
        if (c == QLatin1Char('\n')) {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        const bool startsLine = lineStart;
        lineStart = false;
        const QChar next = i + 1 < n ? t[i + 1] : QChar();
        const bool dashComment = c == QLatin1Char('-') && next == QLatin1Char('-')
            && (i + 2 >= n || t[i + 2].isSpace() || t[i + 2].unicode() < 32);
        if (!begun) {
            if (!startsLine)
                return line;
            if (dashComment) {
                while (i < n && t[i] != QLatin1Char('\n'))
                    ++i;
                continue;
            }
            begun = true;
            s.line = line;
            s.from = start = i;
            s.mayBePassedOver = false;
            s.versionComment = {};
        }
        if (dashComment || c == QLatin1Char('#') || c == QLatin1Char('\\') || c == QLatin1Char('"'))
            return line;
        if (c == QLatin1Char(';')) {
            if (inVersion || s.tokens.isEmpty())
                return line;
            ++i;
            s.text = QStringView(t).mid(start, i - start);
            return std::nullopt;
        }
        if (c == QLatin1Char('\'')) {
            const int at = line;
            const qsizetype end = quoted(QLatin1Char('\''), true);
            if (end < 0)
                return at;
            const QStringView body = QStringView(t).mid(i + 1, end - i - 1);
            // Inside a version comment a text holds nothing a reader could take for its end.
            if (inVersion && (body.contains(QLatin1String("*/")) || body.contains(QLatin1String("/*")) || body.contains(QLatin1Char(';'))))
                return at;
            token(Kind::String, i + 1, end - i - 1, at);
            i = end + 1;
            continue;
        }
        if (c == QLatin1Char('`')) {
            const int at = line;
            const qsizetype end = quoted(QLatin1Char('`'), false);
            if (end < 0 || QStringView(t).mid(i + 1, end - i - 1).contains(QLatin1Char('\n')))
                return at;
            token(Kind::Name, i + 1, end - i - 1, at);
            i = end + 1;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            qsizetype k = i + 2;
            const bool maria = k < n && t[k] == QLatin1Char('M');
            if (maria)
                ++k;
            if (inVersion || k >= n || t[k] != QLatin1Char('!'))
                return line; // a plain or a nested comment
            const qsizetype digits = ++k;
            while (k < n && IsDigit(t[k]))
                ++k;
            // The server reads five or six digits as the version; fewer, or a seventh, it runs as text.
            if (k - digits != 5 && k - digits != 6)
                return line;
            // Every server runs the comments of versions before 5.7; others it may pass over.
            passedOver = maria || k - digits != 5 || QStringView(t).mid(digits, 5).toInt() >= 50700;
            if (passedOver) {
                if (!s.tokens.isEmpty() || start != i)
                    return line;
                s.mayBePassedOver = true;
                s.versionComment = QStringView(t).mid(i, k - i);
            }
            inVersion = true;
            i = k;
            continue;
        }
        if (c == QLatin1Char('*') && next == QLatin1Char('/') && inVersion) {
            // What a server may pass over is a whole statement: its ";" follows at once.
            if (passedOver && (i + 2 >= n || t[i + 2] != QLatin1Char(';')))
                return line;
            inVersion = false;
            passedOver = false;
            i += 2;
            continue;
        }
        if (IsDigit(c)) {
            qsizetype k = i;
            if (c == QLatin1Char('0') && (next == QLatin1Char('x') || next == QLatin1Char('X'))) {
                for (k = i + 2; k < n && IsHexDigit(t[k]);)
                    ++k;
                if (k == i + 2 || (k < n && IsWordChar(t[k])))
                    return line;
                token(Kind::Hex, i, k - i, line);
                i = k;
                continue;
            }
            while (k < n && IsDigit(t[k]))
                ++k;
            if (k + 1 < n && t[k] == QLatin1Char('.') && IsDigit(t[k + 1]))
                for (k += 2; k < n && IsDigit(t[k]);)
                    ++k;
            if (k < n && (t[k] == QLatin1Char('e') || t[k] == QLatin1Char('E'))) {
                qsizetype e = k + 1;
                if (e < n && (t[e] == QLatin1Char('+') || t[e] == QLatin1Char('-')))
                    ++e;
                if (e < n && IsDigit(t[e]))
                    for (k = e; k < n && IsDigit(t[k]);)
                        ++k;
            }
            if (k < n && IsWordChar(t[k]))
                return line;
            token(Kind::Number, i, k - i, line);
            i = k;
            continue;
        }
        if (IsWordStart(c)) {
            qsizetype k = i;
            while (k < n && IsWordChar(t[k]))
                ++k;
            const QStringView word = QStringView(t).mid(i, k - i);
            const bool hex = word.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0;
            if (k < n && t[k] == QLatin1Char('\'') && (hex || word.compare(QLatin1String("b"), Qt::CaseInsensitive) == 0)) {
                const qsizetype from = i;
                i = k;
                const qsizetype end = quoted(QLatin1Char('\''), false);
                if (end < 0 || !IsLiteralBody(QStringView(t).mid(k + 1, end - k - 1), hex))
                    return line;
                token(Kind::Hex, from, end + 1 - from, line);
                i = end + 1;
                continue;
            }
            token(Kind::Word, i, k - i, line);
            i = k;
            continue;
        }
        if (c.unicode() > 32 && c.unicode() < 127) {
            token(Kind::Punct, i, 1, line);
            ++i;
            continue;
        }
        return line;
    }
    if (begun)
        return s.line;
    ended = true;
    return std::nullopt;
}

// The position of the quote closing the one at i, or -1. Doubled quotes stand for one;
// with escapes, a backslash takes the next character. Counts the lines passed.
qsizetype DumpLexer::quoted(QChar quote, bool escapes)
{
    for (qsizetype k = i + 1; k < n; ++k) {
        const QChar c = t[k];
        if (c == QLatin1Char('\n'))
            ++line;
        if (escapes && c == QLatin1Char('\\')) {
            if (k + 1 < n && t[k + 1] == QLatin1Char('\n'))
                ++line;
            ++k;
        } else if (c == quote) {
            if (k + 1 < n && t[k + 1] == quote)
                ++k;
            else
                return k;
        }
    }
    return -1;
}
