#include "core/dump/DumpLexer.h"

namespace {

using Kind = DumpTokenKind;
using Token = DumpToken;
using Statement = DumpStatement;

// The line newer dump tools write first; the load tool takes it as the switch to its sandbox mode.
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

class Lexer {
public:
    explicit Lexer(const QString &text)
        : t(text)
        , n(text.size())
    {
    }

    std::optional<int> run(QList<Statement> &out)
    {
        if (const std::optional<int> fault = unreadableLine())
            return fault;
        if (t.startsWith(QChar(0xFEFF)))
            i = 1; // a byte order mark, which the load tool passes over
        if (QStringView(t).mid(i).startsWith(kSandboxLine)) {
            i += kSandboxLine.size();
            while (i < n && IsBlank(t[i]))
                ++i;
            if (i < n && t[i] != QLatin1Char('\n'))
                return 1;
        }
        while (i < n) {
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
                current = Statement{};
                current.line = line;
                statementStart = i;
            }
            if (dashComment || c == QLatin1Char('#') || c == QLatin1Char('\\') || c == QLatin1Char('"'))
                return line;
            if (c == QLatin1Char(';')) {
                if (inVersion || current.tokens.isEmpty())
                    return line;
                ++i;
                current.text = t.mid(statementStart, i - statementStart);
                current.from = statementStart;
                out << current;
                begun = false;
                continue;
            }
            if (c == QLatin1Char('\'')) {
                const int at = line;
                const qsizetype end = quoted(QLatin1Char('\''), true);
                if (end < 0)
                    return at;
                const QString body = t.mid(i + 1, end - i - 1);
                // Inside a version comment a text holds nothing a reader could take for its end.
                if (inVersion && (body.contains(QLatin1String("*/")) || body.contains(QLatin1String("/*")) || body.contains(QLatin1Char(';'))))
                    return at;
                add(Kind::String, body, at);
                i = end + 1;
                continue;
            }
            if (c == QLatin1Char('`')) {
                const int at = line;
                const qsizetype end = quoted(QLatin1Char('`'), false);
                const QString body = end < 0 ? QString() : t.mid(i + 1, end - i - 1);
                if (end < 0 || body.contains(QLatin1Char('\n')))
                    return at;
                add(Kind::Name, body, at);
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
                passedOver = maria || k - digits != 5 || t.mid(digits, 5).toInt() >= 50700;
                if (passedOver) {
                    if (!current.tokens.isEmpty() || statementStart != i)
                        return line;
                    current.mayBePassedOver = true;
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
                    add(Kind::Hex, t.mid(i, k - i), line);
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
                add(Kind::Number, t.mid(i, k - i), line);
                i = k;
                continue;
            }
            if (IsWordStart(c)) {
                qsizetype k = i;
                while (k < n && IsWordChar(t[k]))
                    ++k;
                const QString word = t.mid(i, k - i);
                if (k < n && t[k] == QLatin1Char('\'') && (word.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0
                                                            || word.compare(QLatin1String("b"), Qt::CaseInsensitive) == 0)) {
                    i = k;
                    const qsizetype end = quoted(QLatin1Char('\''), false);
                    if (end < 0)
                        return line;
                    add(Kind::Hex, word + t.mid(k, end - k + 1), line);
                    i = end + 1;
                    continue;
                }
                add(Kind::Word, word, line);
                i = k;
                continue;
            }
            if (c.unicode() > 32 && c.unicode() < 127) {
                add(Kind::Punct, QString(c), line);
                ++i;
                continue;
            }
            return line;
        }
        if (begun)
            return current.line;
        return std::nullopt;
    }

private:
    // The line of the first NUL character or overlong line, if any.
    std::optional<int> unreadableLine() const
    {
        int at = 1;
        qsizetype lineStart = 0;
        for (qsizetype k = 0; k <= n; ++k) {
            if (k < n && t[k].unicode() == 0)
                return at;
            if (k == n || t[k] == QLatin1Char('\n')) {
                if (k - lineStart > kLongestDumpLine)
                    return at;
                ++at;
                lineStart = k + 1;
            }
        }
        return std::nullopt;
    }

    void add(Kind kind, const QString &text, int at) { current.tokens << Token{kind, text, at, inVersion}; }

    // The position of the quote closing the one at i, or -1. Doubled quotes stand for one;
    // with escapes, a backslash takes the next character. Counts the lines passed.
    qsizetype quoted(QChar quote, bool escapes)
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

    const QString &t;
    const qsizetype n;
    qsizetype i = 0;
    int line = 1;
    bool lineStart = true;
    bool inVersion = false;
    bool passedOver = false; // inside a version comment a server may pass over
    bool begun = false;
    qsizetype statementStart = 0;
    Statement current;
};

} // namespace

std::optional<int> ReadDumpStatements(const QString &text, QList<DumpStatement> &statements)
{
    return Lexer(text).run(statements);
}
