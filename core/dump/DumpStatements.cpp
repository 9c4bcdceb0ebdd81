#include "core/dump/DumpStatements.h"

#include "core/db/Db.h"
#include "core/dump/DumpText.h"
#include "core/platform/CodePage.h"

#include <QRegularExpression>
#include <QList>
#include <QSet>
#include <QStringList>

#include <cstring>
#include <optional>

namespace {

using Kind = DumpTokenKind;
using Token = DumpToken;
using Statement = DumpStatement;

struct Fault {
    int line = 0;
    bool afterTrailer = false;
    QString listed = QString(); // a database a row of the list of condominiums names that the file does not load, or names again
    bool again = false; // listed is named again
};

QString Normalized(const QList<Token> &tokens)
{
    QStringList parts;
    for (const Token &token : tokens) {
        switch (token.kind) {
        case Kind::Word: parts << token.text.toString().toUpper(); break;
        case Kind::String: parts << QLatin1Char('\'') + token.text.toString() + QLatin1Char('\''); break;
        case Kind::Name: parts << QLatin1Char('`') + token.text.toString() + QLatin1Char('`'); break;
        default: parts << token.text.toString(); break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

// The SET lines of the dump tools, each read as the lexer reads it.
QSet<QString> SetLines(const QStringList &sql)
{
    static const QStringList charsets = {QStringLiteral("utf8"), QStringLiteral("utf8mb3"), QStringLiteral("utf8mb4"),
                                         QStringLiteral("latin1"), QStringLiteral("latin2"), QStringLiteral("binary")};
    QSet<QString> lines;
    for (const QString &line : sql) {
        for (const QString &charset : charsets) {
            const QString text = QString(line).replace(QLatin1String("%1"), charset) + QLatin1Char(';');
            DumpLexer lexer(text);
            Statement statement;
            lexer.next(statement);
            lines.insert(Normalized(statement.tokens));
        }
    }
    return lines;
}

const QSet<QString> &HeadSets()
{
    static const QSet<QString> lines = SetLines({
        QStringLiteral("SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT"),
        QStringLiteral("SET @OLD_CHARACTER_SET_RESULTS=@@CHARACTER_SET_RESULTS"),
        QStringLiteral("SET @OLD_COLLATION_CONNECTION=@@COLLATION_CONNECTION"),
        QStringLiteral("SET NAMES %1"),
        QStringLiteral("SET @OLD_TIME_ZONE=@@TIME_ZONE"),
        QStringLiteral("SET TIME_ZONE='+00:00'"),
        QStringLiteral("SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0"),
        QStringLiteral("SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0"),
        QStringLiteral("SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO'"),
        QStringLiteral("SET @OLD_SQL_NOTES=@@SQL_NOTES, SQL_NOTES=0"),
        QStringLiteral("SET @OLD_NOTE_VERBOSITY=@@NOTE_VERBOSITY, NOTE_VERBOSITY=0"),
    });
    return lines;
}

const QSet<QString> &TableSets()
{
    static const QSet<QString> lines = SetLines({
        QStringLiteral("SET @saved_cs_client = @@character_set_client"),
        QStringLiteral("SET character_set_client = %1"),
        QStringLiteral("SET character_set_client = @saved_cs_client"),
    });
    return lines;
}

const QSet<QString> &TrailerSets()
{
    static const QSet<QString> lines = SetLines({
        QStringLiteral("SET TIME_ZONE=@OLD_TIME_ZONE"),
        QStringLiteral("SET SQL_MODE=@OLD_SQL_MODE"),
        QStringLiteral("SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS"),
        QStringLiteral("SET UNIQUE_CHECKS=@OLD_UNIQUE_CHECKS"),
        QStringLiteral("SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT"),
        QStringLiteral("SET CHARACTER_SET_RESULTS=@OLD_CHARACTER_SET_RESULTS"),
        QStringLiteral("SET COLLATION_CONNECTION=@OLD_COLLATION_CONNECTION"),
        QStringLiteral("SET SQL_NOTES=@OLD_SQL_NOTES"),
        QStringLiteral("SET NOTE_VERBOSITY=@OLD_NOTE_VERBOSITY"),
    });
    return lines;
}

QSet<QString> Upper(std::initializer_list<const char *> words)
{
    QSet<QString> set;
    for (const char *w : words)
        set.insert(QString::fromLatin1(w));
    return set;
}

// Reads one statement's tokens from left to right.
class Cursor {
public:
    explicit Cursor(const Statement &s)
        : m_tokens(s.tokens)
        , m_line(s.line)
    {
    }

    bool atEnd() const { return m_at >= m_tokens.size(); }
    int at() const { return m_at; }
    void skipAll() { m_at = static_cast<int>(m_tokens.size()); }
    int line() const { return atEnd() ? m_line : m_tokens[m_at].line; }
    const Token *peek(int ahead = 0) const
    {
        return m_at + ahead < m_tokens.size() ? &m_tokens[m_at + ahead] : nullptr;
    }
    bool isWord(const char *word, int ahead = 0) const
    {
        const Token *t = peek(ahead);
        return t && t->kind == Kind::Word && t->text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool word(const char *w)
    {
        if (!isWord(w))
            return false;
        ++m_at;
        return true;
    }
    bool words(std::initializer_list<const char *> list)
    {
        int ahead = 0;
        for (const char *w : list)
            if (!isWord(w, ahead++))
                return false;
        m_at += static_cast<int>(list.size());
        return true;
    }
    // A word of the set (upper case), taken.
    bool wordIn(const QSet<QString> &set)
    {
        const Token *t = peek();
        if (!t || t->kind != Kind::Word || !set.contains(t->text.toString().toUpper()))
            return false;
        ++m_at;
        return true;
    }
    bool isPunct(char c) const
    {
        const Token *t = peek();
        return t && t->kind == Kind::Punct && t->text == QLatin1Char(c);
    }
    bool punct(char c)
    {
        if (!isPunct(c))
            return false;
        ++m_at;
        return true;
    }
    bool kind(Kind k)
    {
        const Token *t = peek();
        if (!t || t->kind != k)
            return false;
        ++m_at;
        return true;
    }
    // A back-quoted name of a table, column or key, unqualified: any characters the server
    // takes in a name (an office's own tables are named freely), as written (a back-quote doubled).
    std::optional<QString> name()
    {
        const Token *t = peek();
        const Token *after = peek(1);
        const bool qualified = after && after->kind == Kind::Punct && after->text == QLatin1String(".");
        if (!t || t->kind != Kind::Name || t->text.isEmpty() || qualified)
            return std::nullopt;
        ++m_at;
        return t->text.toString();
    }
    // A back-quoted database name: letters, digits and "_" only, as everywhere a database is named.
    std::optional<QString> databaseName()
    {
        const Token *t = peek();
        if (!t || t->kind != Kind::Name || !db::IsSafeName(t->text.toString()))
            return std::nullopt;
        return name();
    }
    // A plain word naming a character set, a collation and the like.
    bool plainWord()
    {
        const Token *t = peek();
        if (!t || t->kind != Kind::Word || !db::IsSafeName(t->text.toString()))
            return false;
        ++m_at;
        return true;
    }

private:
    const QList<Token> &m_tokens;
    int m_line;
    int m_at = 0;
};

bool IsPunct(const Token &t, const char *any)
{
    return t.kind == Kind::Punct && std::strchr(any, t.text.front().toLatin1());
}

// Whether the server needs a blank between the two tokens to read them as they are: between
// two words, numbers, texts or names, and between two signs (they could make a comment's "--"
// or "/*", or an operator of two characters) but for brackets, commas and a variable's "@@".
// Elsewhere one is put only to help a reader: after ")" and before a sign that follows a word.
bool BlankBetween(const Token &left, const Token &right)
{
    const bool leftWord = left.kind != Kind::Punct;
    const bool rightWord = right.kind != Kind::Punct;
    if (leftWord && rightWord)
        return true;
    if (!leftWord && !rightWord)
        return !IsPunct(left, "(),") && !IsPunct(right, "(),") && !(IsPunct(left, "=@") && IsPunct(right, "@"));
    if (!leftWord)
        return IsPunct(left, ")");
    return !IsPunct(right, "(),=");
}

// Tokens written again as SQL, as the server reads them; the token at `replaced`, when given,
// written as `replacement`.
QString Written(const QList<Token> &tokens, int from, int to, int replaced = -1, const QString &replacement = {})
{
    QString text;
    for (int k = from; k < to; ++k) {
        const Token &t = tokens[k];
        if (k > from && BlankBetween(tokens[k - 1], t))
            text += QLatin1Char(' ');
        const QChar quote = t.kind == Kind::String ? QLatin1Char('\'') : QLatin1Char('`');
        const bool quoted = t.kind == Kind::String || t.kind == Kind::Name;
        if (k == replaced) {
            text += replacement;
            continue;
        }
        if (quoted)
            text += quote;
        text += t.text;
        if (quoted)
            text += quote;
    }
    return text;
}

// A value of a row as it was read: a literal's token (with a text's character set, a number's
// sign), or NULL.
struct Value {
    const Token *token = nullptr;
    QString introducer; // upper case, "" when none
    bool negative = false;
    bool null = false;

    const Token *text() const { return token && token->kind == Kind::String ? token : nullptr; }
};

// A quoted text's escapes as the server reads them.
QString Unescaped(QStringView written)
{
    QString value;
    value.reserve(written.size());
    for (qsizetype k = 0; k < written.size(); ++k) {
        const QChar c = written[k];
        if (c == QLatin1Char('\\') && k + 1 < written.size()) {
            const QChar e = written[++k];
            switch (e.unicode()) {
            case '0': value += QChar(0); break;
            case 'b': value += QLatin1Char('\b'); break;
            case 'n': value += QLatin1Char('\n'); break;
            case 'r': value += QLatin1Char('\r'); break;
            case 't': value += QLatin1Char('\t'); break;
            case 'Z': value += QChar(26); break;
            case '%': case '_': value += c; value += e; break; // kept with their backslash
            default: value += e; break;
            }
        } else {
            value += c;
            if (c == QLatin1Char('\'') && k + 1 < written.size() && written[k + 1] == c)
                ++k;
        }
    }
    return value;
}

// Bytes of a character set read into a text column of the local server (latin2).
QString FromCharset(const QByteArray &bytes, const QString &charset)
{
    if (charset == QLatin1String("_LATIN1"))
        return QString::fromLatin1(bytes);
    if (charset.isEmpty() || charset.startsWith(QLatin1String("_UTF8")))
        return QString::fromUtf8(bytes);
    const std::optional<QByteArray> utf8 = ToUtf8From(bytes, QByteArrayLiteral("ISO-8859-2"));
    return utf8 ? QString::fromUtf8(*utf8) : QString::fromLatin1(bytes);
}

// A value as a text column stores it; nothing for NULL.
std::optional<QString> StoredText(const Value &value)
{
    if (value.null || !value.token)
        return std::nullopt;
    const QStringView text = value.token->text;
    switch (value.token->kind) {
    case Kind::String:
        // The load sends the text as UTF-8; a character set before a text tells how its bytes are read.
        return value.introducer.isEmpty() ? Unescaped(text) : FromCharset(Unescaped(text).toUtf8(), value.introducer);
    case Kind::Hex:
        if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            return FromCharset(QByteArray::fromHex(text.mid(2).toLatin1()), QStringLiteral("_LATIN2"));
        if (text.startsWith(QLatin1Char('x'), Qt::CaseInsensitive))
            return FromCharset(QByteArray::fromHex(text.mid(2, text.size() - 3).toLatin1()), QStringLiteral("_LATIN2"));
        return text.toString();
    default:
        return value.negative ? QLatin1Char('-') + text.toString() : text.toString();
    }
}

// A value as the dump tool writes it: a text (maybe with its character set), a number, a
// hexadecimal or bit literal, NULL.
bool Literal(Cursor &c, Value *value = nullptr)
{
    static const QSet<QString> introducers = Upper({"_BINARY", "_LATIN1", "_LATIN2", "_UTF8", "_UTF8MB3", "_UTF8MB4"});
    Value read;
    if (c.peek() && c.peek()->kind == Kind::Word && introducers.contains(c.peek()->text.toString().toUpper())) {
        read.introducer = c.peek()->text.toString().toUpper();
        c.wordIn(introducers);
    }
    read.token = c.peek();
    if (!read.introducer.isEmpty() || (c.peek() && c.peek()->kind == Kind::String)) {
        if (!c.kind(Kind::String))
            return false;
    } else if (c.word("NULL")) {
        read.token = nullptr;
        read.null = true;
    } else if (!c.kind(Kind::Hex)) {
        read.negative = c.punct('-');
        if (!read.negative)
            c.punct('+');
        read.token = c.peek();
        if (!c.kind(Kind::Number))
            return false;
    }
    if (value)
        *value = read;
    return true;
}

bool CharsetOption(Cursor &c)
{
    if (c.words({"CHARACTER", "SET"}) || c.word("CHARSET") || c.word("COLLATE")) {
        c.punct('=');
        return c.plainWord();
    }
    return false;
}

// CURRENT_TIMESTAMP, CURRENT_TIMESTAMP() or CURRENT_TIMESTAMP(6).
bool CurrentTimestamp(Cursor &c)
{
    if (!c.word("CURRENT_TIMESTAMP") && !c.word("NOW") && !c.word("LOCALTIMESTAMP"))
        return false;
    if (c.punct('('))
        return (c.punct(')') || (c.kind(Kind::Number) && c.punct(')')));
    return true;
}

// A column as a table is made with it: its name, type and first type argument (a length).
struct Column {
    QString name;
    QString type; // upper case
    qint64 length = -1;
    int line = 0;
};

bool ColumnDefinition(Cursor &c, Column *column)
{
    static const QSet<QString> types = Upper({"TINYINT", "SMALLINT", "MEDIUMINT", "INT", "INTEGER", "BIGINT", "DECIMAL",
                                              "NUMERIC", "DEC", "FIXED", "FLOAT", "DOUBLE", "REAL", "BIT", "BOOL", "BOOLEAN",
                                              "CHAR", "VARCHAR", "BINARY", "VARBINARY", "TINYTEXT", "TEXT", "MEDIUMTEXT",
                                              "LONGTEXT", "TINYBLOB", "BLOB", "MEDIUMBLOB", "LONGBLOB", "ENUM", "SET", "DATE",
                                              "DATETIME", "TIMESTAMP", "TIME", "YEAR"});
    static const QSet<QString> flags = Upper({"NOT", "NULL", "UNSIGNED", "SIGNED", "ZEROFILL", "AUTO_INCREMENT", "BINARY",
                                              "PRIMARY", "UNIQUE", "KEY", "PRECISION"});
    const int line = c.line();
    const std::optional<QString> name = c.name();
    const Token *type = c.peek();
    if (!name || !c.wordIn(types))
        return false;
    *column = Column{*name, type->text.toString().toUpper(), -1, line};
    if (c.punct('(')) {
        do {
            const Token *argument = c.peek();
            if (c.kind(Kind::Number)) {
                if (column->length < 0)
                    column->length = argument->text.toLongLong();
            } else if (!c.kind(Kind::String)) {
                return false;
            }
        } while (c.punct(','));
        if (!c.punct(')'))
            return false;
    }
    while (!c.atEnd() && !c.isPunct(',') && !c.isPunct(')')) {
        if (c.wordIn(flags))
            continue;
        if (c.word("DEFAULT")) {
            if (!CurrentTimestamp(c) && !Literal(c))
                return false;
        } else if (c.words({"ON", "UPDATE"})) {
            if (!CurrentTimestamp(c))
                return false;
        } else if (c.word("COMMENT")) {
            if (!c.kind(Kind::String))
                return false;
        } else if (!CharsetOption(c)) {
            return false;
        }
    }
    return true;
}

// PRIMARY KEY, (UNIQUE|FULLTEXT|SPATIAL) KEY|INDEX, CONSTRAINT ... FOREIGN KEY ... REFERENCES:
// key words, names, and lengths of key parts; nothing that could be an expression.
bool KeyDefinition(Cursor &c)
{
    static const QSet<QString> starts = Upper({"PRIMARY", "KEY", "INDEX", "UNIQUE", "FULLTEXT", "SPATIAL", "CONSTRAINT", "FOREIGN"});
    static const QSet<QString> words = Upper({"PRIMARY", "KEY", "INDEX", "UNIQUE", "FULLTEXT", "SPATIAL", "CONSTRAINT", "FOREIGN",
                                              "REFERENCES", "ON", "DELETE", "UPDATE", "CASCADE", "RESTRICT", "SET", "NULL", "NO",
                                              "ACTION", "USING", "BTREE", "HASH", "ASC", "DESC"});
    const Token *first = c.peek();
    if (!first || first->kind != Kind::Word || !starts.contains(first->text.toString().toUpper()))
        return false;
    int depth = 0;
    while (!c.atEnd() && !(depth == 0 && (c.isPunct(',') || c.isPunct(')')))) {
        if (c.wordIn(words) || c.name() || (depth > 0 && (c.kind(Kind::Number) || c.punct(','))))
            continue;
        if (c.punct('(')) {
            ++depth;
            continue;
        }
        if (depth > 0 && c.punct(')')) {
            --depth;
            continue;
        }
        if (c.word("COMMENT") && c.kind(Kind::String))
            continue;
        return false;
    }
    return depth == 0;
}

bool TableOptions(Cursor &c)
{
    static const QSet<QString> engines = Upper({"INNODB", "MYISAM", "ARIA", "MEMORY", "HEAP", "CSV"});
    static const QSet<QString> numbers = Upper({"AUTO_INCREMENT", "AVG_ROW_LENGTH", "MAX_ROWS", "MIN_ROWS", "PACK_KEYS", "CHECKSUM",
                                                "DELAY_KEY_WRITE", "PAGE_CHECKSUM", "TRANSACTIONAL", "KEY_BLOCK_SIZE",
                                                "STATS_PERSISTENT", "STATS_AUTO_RECALC"});
    static const QSet<QString> rowFormats = Upper({"DEFAULT", "DYNAMIC", "FIXED", "COMPRESSED", "REDUNDANT", "COMPACT", "PAGE"});
    while (!c.atEnd()) {
        if (c.punct(','))
            continue;
        c.word("DEFAULT");
        if (CharsetOption(c))
            continue;
        if (c.word("ENGINE") || c.word("TYPE")) {
            c.punct('=');
            if (!c.wordIn(engines))
                return false;
        } else if (c.wordIn(numbers)) {
            c.punct('=');
            if (!c.kind(Kind::Number) && !c.word("DEFAULT"))
                return false;
        } else if (c.word("ROW_FORMAT")) {
            c.punct('=');
            if (!c.wordIn(rowFormats))
                return false;
        } else if (c.word("COMMENT")) {
            c.punct('=');
            if (!c.kind(Kind::String))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool CreateTable(Cursor &c, std::optional<QString> *table, QList<Column> *columns)
{
    c.words({"IF", "NOT", "EXISTS"});
    *table = c.name();
    if (!*table || !c.punct('('))
        return false;
    do {
        const Token *first = c.peek();
        if (first && first->kind == Kind::Name) {
            Column column;
            if (!ColumnDefinition(c, &column))
                return false;
            *columns << column;
        } else if (!KeyDefinition(c)) {
            return false;
        }
    } while (c.punct(','));
    return c.punct(')') && TableOptions(c);
}

// The rows of an INSERT or REPLACE: its table, the columns it names (none: every column in
// the table's order) and each row's values.
struct Rows {
    bool keepValues = true; // false: the rows are only checked
    std::optional<QString> table;
    QStringList columns;
    QList<QList<Value>> values;
    QList<std::pair<int, int>> spans; // each row's tokens, "(" to ")"
};

// INSERT/REPLACE INTO `t` [(`a`, ...)] VALUES (literal, ...), ...
bool InsertRows(Cursor &c, Rows *rows)
{
    if (!c.word("INTO"))
        return false;
    rows->table = c.name();
    if (!rows->table)
        return false;
    if (c.punct('(')) {
        do {
            const std::optional<QString> column = c.name();
            if (!column)
                return false;
            rows->columns << *column;
        } while (c.punct(','));
        if (!c.punct(')'))
            return false;
    }
    if (!c.word("VALUES"))
        return false;
    do {
        const int from = c.at();
        if (!c.punct('('))
            return false;
        QList<Value> row;
        do {
            Value value;
            if (!Literal(c, &value))
                return false;
            row << value;
        } while (c.punct(','));
        if (!c.punct(')'))
            return false;
        if (rows->keepValues) {
            rows->values << row;
            rows->spans << std::pair{from, c.at()};
        }
    } while (c.punct(','));
    return c.atEnd();
}

// A column of the program's own tables is named in ASCII, and the server matches it in any letter
// case; a name in other characters is none of ours (the server and a Unicode case folding would
// not agree on which column it is).
bool IsAscii(const QString &name)
{
    for (const QChar c : name)
        if (c.unicode() > 127)
            return false;
    return true;
}

bool SameColumn(const QString &name, const char *ours)
{
    return IsAscii(name) && name.compare(QLatin1String(ours), Qt::CaseInsensitive) == 0;
}

// The first column of a statement on the program's own table that is not in ASCII or is named
// again (in any letters), or -1.
qsizetype StrangeColumn(const QStringList &columns)
{
    QSet<QString> named;
    for (qsizetype k = 0; k < columns.size(); ++k) {
        if (!IsAscii(columns[k]) || named.contains(columns[k].toLower()))
            return k;
        named.insert(columns[k].toLower());
    }
    return -1;
}

// The statement that opens a section of the database name.
QString SectionOpening(const QString &name, DumpTextKind kind)
{
    return kind == DumpTextKind::Adding ? QStringLiteral("DROP DATABASE IF EXISTS `%1`;").arg(name)
                                        : QStringLiteral("/*!40000 DROP DATABASE IF EXISTS `%1`*/;").arg(name);
}

// Walks the statements in order: the head, the database sections, (when adding) the update of
// the list of condominiums, the trailer.
class Judge {
public:
    explicit Judge(DumpTextKind kind)
        : m_kind(kind)
    {
    }

    std::optional<Fault> statement(const Statement &s, int index)
    {
        m_index = index;
        Cursor c(s);
        m_blame.reset();
        m_nameToken = -1;
        // A server that passes the statement over loses nothing but a setting.
        if (s.mayBePassedOver && !c.isWord("SET"))
            return Fault{s.line, m_phase == Phase::Trailer};
        m_listFault.reset();
        if (accept(s, c) && c.atEnd())
            return std::nullopt;
        Fault fault{m_blame.value_or(c.line()), m_phase == Phase::Trailer};
        if (m_listFault) {
            fault.listed = m_listFault->first;
            fault.again = m_listFault->second;
        }
        return fault;
    }

    bool finished() const { return m_phase == Phase::Trailer; }
    // The database section being read, "" outside the sections.
    QString section() const { return m_phase == Phase::Sections ? m_section : QString(); }
    // The token of the statement last read that names a database (DROP DATABASE, CREATE DATABASE,
    // USE), or -1.
    int databaseNameToken() const { return m_nameToken; }
    // What was read: the sections (closed where the next part begins), the trailer, the list.
    void take(DumpReading &reading, int statements)
    {
        const int trailer = m_trailer.value_or(statements);
        for (qsizetype k = 0; k < m_sections.size(); ++k)
            m_sections[k].end = k + 1 < m_sections.size() ? m_sections[k + 1].first : m_sectionsEnd.value_or(trailer);
        reading.sections = m_sections;
        reading.trailer = trailer;
        reading.list = m_list;
    }
    // A dump file ends with the common database's section; the text for adding has none.
    bool commonLast() const
    {
        return m_kind == DumpTextKind::Adding || m_section == QLatin1String(kCommonSectionName);
    }

private:
    enum class Phase { Head, Sections, List, Trailer };

    // Table names: the local server folds their case.
    bool same(const std::optional<QString> &a, const QString &b) const
    {
        return a && a->compare(b, Qt::CaseInsensitive) == 0;
    }
    // Database names: a server that does not fold case would take another letter case for another database.
    bool ownSection(const std::optional<QString> &name) const { return name && *name == m_section; }

    bool accept(const Statement &s, Cursor &c)
    {
        if (c.isWord("SET")) {
            c.skipAll(); // the whole line is compared
            const QString line = Normalized(s.tokens);
            if (TrailerSets().contains(line) && m_phase != Phase::Trailer) {
                if (!sectionComplete())
                    return false;
                m_phase = Phase::Trailer;
                m_trailer = m_index;
                if (!m_sectionsEnd)
                    m_sectionsEnd = m_index;
                return true;
            }
            if (m_phase == Phase::Trailer)
                return TrailerSets().contains(line);
            if (m_phase == Phase::Head)
                return HeadSets().contains(line);
            return m_phase == Phase::Sections && TableSets().contains(line);
        }
        if (m_phase == Phase::Trailer)
            return false;
        if (c.words({"DROP", "DATABASE"}))
            return dropDatabase(s, c);
        if (c.word("USE"))
            return use(s, c);
        if (m_phase == Phase::List)
            return listUpdate(c);
        if (m_phase != Phase::Sections)
            return false;
        if (c.words({"CREATE", "DATABASE"})) {
            c.words({"IF", "NOT", "EXISTS"});
            m_nameToken = c.at();
            if (m_created || !ownSection(c.databaseName()))
                return false;
            m_created = true;
            while (!c.atEnd())
                if (!c.word("DEFAULT") && !CharsetOption(c))
                    return false;
            return true;
        }
        if (!m_used) {
            m_blame = m_sectionLine;
            return false;
        }
        if (c.words({"DROP", "TABLE"})) {
            c.words({"IF", "EXISTS"});
            const std::optional<QString> table = c.name();
            if (listOfCommon(table)) {
                m_hazak.reset();
                m_list.clear(); // its rows go with it
                m_listed.clear();
            }
            return table.has_value();
        }
        if (c.words({"CREATE", "TABLE"})) {
            std::optional<QString> table;
            QList<Column> columns;
            if (!CreateTable(c, &table, &columns))
                return false;
            if (listOfCommon(table)) {
                if (m_hazak) // made already: the server would keep the first
                    return false;
                QStringList names;
                for (const Column &column : columns)
                    names << column.name;
                if (const qsizetype strange = StrangeColumn(names); strange >= 0) {
                    m_blame = columns[strange].line;
                    return false;
                }
                m_hazak = columns;
            }
            return true;
        }
        if (c.words({"LOCK", "TABLES"})) {
            do {
                if (!c.name() || !c.word("WRITE"))
                    return false;
            } while (c.punct(','));
            return true;
        }
        if (c.words({"UNLOCK", "TABLES"}))
            return true;
        if (c.words({"ALTER", "TABLE"}))
            return c.name() && (c.words({"DISABLE", "KEYS"}) || c.words({"ENABLE", "KEYS"}));
        if (c.word("INSERT") || c.word("REPLACE")) {
            // Only the list's values are kept; other rows are checked as they come.
            const Token *table = c.peek(1);
            Rows rows;
            rows.keepValues = table && table->kind == Kind::Name && listOfCommon(table->text.toString());
            return InsertRows(c, &rows) && (!listOfCommon(rows.table) || readList(s, rows));
        }
        return false;
    }

    // The list of condominiums of a dump's common database, whose rows name the databases
    // that a later deletion of a condominium drops.
    bool listOfCommon(const std::optional<QString> &table) const
    {
        return m_kind != DumpTextKind::Adding && same(table, QStringLiteral("hazak"))
            && m_section == QLatin1String(kCommonSectionName);
    }

    // Takes the rows put into the list, each value as the server will store it: the identifier a
    // plain number, the database name a plain name in quotes, not longer than its column, or NULL.
    // The columns are the table's own (ASCII, each once; the server refuses a column named twice, and
    // such rows are a fault, not read by the first name). In a File each row names a database the
    // file loads, and none twice.
    bool readList(const Statement &s, const Rows &rows)
    {
        if (!m_hazak)
            return false;
        QStringList columns = rows.columns;
        if (columns.isEmpty())
            for (const Column &column : *m_hazak)
                columns << column.name;
        if (StrangeColumn(columns) >= 0)
            return false;
        const auto place = [&columns](const char *name) {
            for (qsizetype k = 0; k < columns.size(); ++k)
                if (SameColumn(columns[k], name))
                    return static_cast<int>(k);
            return -1;
        };
        const Column *dbColumn = nullptr;
        for (const Column &column : *m_hazak)
            if (SameColumn(column.name, "haz_section_nev"))
                dbColumn = &column;
        const int id = place("haz_id");
        const int dbName = place("haz_section_nev");
        if (!dbColumn || id < 0 || dbName < 0)
            return false;
        static const QSet<QString> texts = Upper({"TINYTEXT", "TEXT", "MEDIUMTEXT", "LONGTEXT"});
        const bool fixed = dbColumn->type == QLatin1String("CHAR") || dbColumn->type == QLatin1String("VARCHAR");
        if (!texts.contains(dbColumn->type) && !(fixed && dbColumn->length > 0))
            return false;
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
        const auto text = [&](const QList<Value> &row, int at) {
            return at < 0 ? std::nullopt : StoredText(row[at]);
        };
        for (qsizetype k = 0; k < rows.values.size(); ++k) {
            const QList<Value> &row = rows.values[k];
            if (row.size() != columns.size())
                return false;
            const Value &idValue = row[id];
            if (!idValue.token || idValue.token->kind != Kind::Number || idValue.negative
                || !digits.match(idValue.token->text).hasMatch())
                return false;
            const Value &dbValue = row[dbName];
            if (!dbValue.null
                && (!dbValue.text() || !db::IsSafeName(dbValue.text()->text.toString())
                    || (fixed && dbValue.text()->text.size() > dbColumn->length)))
                return false;
            DumpListRow listed;
            listed.id = idValue.token->text.toLongLong();
            listed.dbName = text(row, dbName);
            if (listed.dbName && m_kind == DumpTextKind::File && !listedOnce(*listed.dbName)) {
                m_blame = s.tokens[rows.spans[k].first].line;
                return false;
            }
            listed.name = text(row, place("haz_nev"));
            listed.deleted = text(row, place("haz_torolve"));
            listed.units = text(row, place("haz_ossz_albetet"));
            listed.lastExport = text(row, place("haz_last_webexport"));
            listed.columns = columns;
            listed.values = Written(s.tokens, rows.spans[k].first, rows.spans[k].second);
            listed.head = Written(s.tokens, 0, rows.spans.first().first);
            listed.statement = m_index;
            listed.from = s.from;
            listed.to = s.from + s.text.size();
            m_list << listed;
        }
        return true;
    }

    // A database a row of the list names: a condominium's section of this file (letter for letter, as
    // the section names it), not named by another row (as the server compares database names).
    bool listedOnce(const QString &dbName)
    {
        bool loaded = false;
        for (const DumpSection &section : std::as_const(m_sections))
            loaded = loaded || (section.name == dbName && section.name != QLatin1String(kCommonSectionName));
        const bool again = m_listed.contains(dbName.toLower());
        if (!loaded || again) {
            m_listFault = std::pair{dbName, loaded && again};
            return false;
        }
        m_listed.insert(dbName.toLower());
        return true;
    }

    // Opens a section: exactly as the export writes it, or as the text for adding writes it.
    bool dropDatabase(const Statement &s, Cursor &c)
    {
        if ((m_phase != Phase::Head && m_phase != Phase::Sections) || !sectionComplete())
            return false;
        c.words({"IF", "EXISTS"});
        m_nameToken = c.at();
        const std::optional<QString> name = c.databaseName();
        if (!name || m_seen.contains(name->toLower()))
            return false;
        if (s.text != SectionOpening(*name, m_kind))
            return false;
        // The common database's placeholder stands exactly as written (the load puts the name in its
        // place); when adding, the common database has no section.
        const bool common = name->compare(QLatin1String(kCommonSectionName), Qt::CaseInsensitive) == 0;
        if (common && (m_kind == DumpTextKind::Adding || *name != QLatin1String(kCommonSectionName)))
            return false;
        m_seen.insert(name->toLower());
        m_sections << DumpSection{*name, m_index, m_index};
        m_section = *name;
        m_sectionLine = s.line;
        m_created = m_used = false;
        m_phase = Phase::Sections;
        return true;
    }

    bool use(const Statement &s, Cursor &c)
    {
        m_nameToken = c.at();
        const std::optional<QString> name = c.databaseName();
        if (!c.atEnd())
            return false;
        if (m_phase == Phase::Sections && ownSection(name)) {
            m_used = true;
            return true;
        }
        // Adding: the list of condominiums of the common database gets the chosen rows.
        const bool common = same(name, QLatin1String(kCommonSectionName));
        if (m_kind == DumpTextKind::Adding && common && m_phase == Phase::Sections && sectionComplete()
            && s.text == QStringLiteral("USE `%1`;").arg(QLatin1String(kCommonSectionName))) {
            m_phase = Phase::List;
            m_sectionsEnd = m_index;
            return true;
        }
        return false;
    }

    // A section made its database and went into it before the next one begins.
    bool sectionComplete()
    {
        if (m_phase != Phase::Sections || (m_created && m_used))
            return true;
        m_blame = m_sectionLine;
        return false;
    }

    bool listUpdate(Cursor &c)
    {
        const QString hazak = QStringLiteral("hazak");
        if (c.words({"LOCK", "TABLES"}))
            return same(c.name(), hazak) && c.word("WRITE");
        if (c.words({"UNLOCK", "TABLES"}))
            return true;
        Rows rows;
        return c.word("REPLACE") && InsertRows(c, &rows) && same(rows.table, hazak);
    }

    DumpTextKind m_kind;
    Phase m_phase = Phase::Head;
    QString m_section;
    bool m_created = false;
    bool m_used = false;
    QSet<QString> m_seen;
    std::optional<QList<Column>> m_hazak; // the columns of the common database's list, once made
    QList<DumpListRow> m_list;
    QSet<QString> m_listed; // the databases its rows name, lower case
    QList<DumpSection> m_sections;
    std::optional<int> m_sectionsEnd; // where the list's update or the trailer begins
    std::optional<int> m_trailer;
    int m_index = 0; // the statement being read
    int m_nameToken = -1;
    int m_sectionLine = 0;
    std::optional<int> m_blame; // the line to name instead of the statement's: an unfinished section's
    std::optional<std::pair<QString, bool>> m_listFault; // a database the list may not name, and whether named again
};

QString LineText(const QString &text, int line)
{
    qsizetype start = 0;
    for (int l = 1; l < line && start >= 0; ++l) {
        start = text.indexOf(QLatin1Char('\n'), start);
        if (start >= 0)
            ++start;
    }
    if (start < 0)
        return {};
    qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    if (end < 0)
        end = text.size();
    return text.mid(start, end - start).trimmed().left(80);
}

QString FaultText(const QString &text, const Fault &fault)
{
    const QString line = LineText(text, fault.line);
    if (!fault.listed.isEmpty() && fault.again)
        return QStringLiteral("A(z) %1. sor a(z) %2 adatbázist másodszor adja meg a házak listájában: %3")
            .arg(QString::number(fault.line), fault.listed, line);
    if (!fault.listed.isEmpty())
        return QStringLiteral("A(z) %1. sor a(z) %2 adatbázist adja meg a házak listájában, de az nem a mentés egyik ház "
                              "adatbázisa: %3")
            .arg(QString::number(fault.line), fault.listed, line);
    if (fault.afterTrailer)
        return QStringLiteral("A(z) %1. sor a mentés lezárása után áll: %2").arg(fault.line).arg(line);
    return QStringLiteral("A(z) %1. sor nem része egy Omnar adatbázis mentésnek: %2").arg(fault.line).arg(line);
}

// The name of the section a statement opens as a dump file opens one.
std::optional<QString> OpenedSection(const Statement &s)
{
    const std::optional<QString> name = DatabaseNamedBy(s);
    if (name && s.text == SectionOpening(*name, DumpTextKind::File))
        return name;
    return std::nullopt;
}

// Follows the sections as the text opens them, statement by statement and past any fault in what
// they hold: their names, and the version in the rows put into the common database's own
// common_param (the first row that holds 'Omnar_database_version'), which tells a newer program's
// file. A table of that name in a condominium's database is an office's own.
class SectionMarks {
public:
    void read(const Statement &s)
    {
        if (const std::optional<QString> name = OpenedSection(s)) {
            opened << *name;
            m_inCommon = *name == QLatin1String(kCommonSectionName);
            return;
        }
        const QList<Token> &t = s.tokens;
        if (!m_inCommon || version || t.isEmpty())
            return;
        Cursor c(s);
        if (c.isWord("SET") && TrailerSets().contains(Normalized(t))) {
            m_inCommon = false; // the trailer closes the last section
            return;
        }
        if (t.size() < 3 || t[2].kind != Kind::Name || t[2].text.compare(QLatin1String("common_param"), Qt::CaseInsensitive) != 0)
            return;
        Rows rows;
        if (!(c.word("INSERT") || c.word("REPLACE")) || !InsertRows(c, &rows))
            return;
        for (const QList<Value> &row : rows.values)
            for (qsizetype v = 0; v + 1 < row.size() && !version; ++v)
                if (StoredText(row[v]) == QStringLiteral("Omnar_database_version"))
                    version = StoredText(row[v + 1]).value_or(QString());
    }

    QStringList opened;
    std::optional<QString> version;

private:
    bool m_inCommon = false;
};

} // namespace

struct DumpReader::State {
    State(const QString &text, DumpTextKind kind)
        : text(text)
        , lexer(text)
        , judge(kind)
    {
    }

    const QString &text;
    DumpLexer lexer;
    Judge judge;
    DumpStatement statement;
    int index = 0; // the statements that passed
    QString fault;
    QString faultLine;
    QString faultSection;
    bool judged = false; // the judge refused a statement
    bool done = false;
    SectionMarks marks;
};

DumpReader::DumpReader(const QString &text, DumpTextKind kind)
    : d(std::make_unique<State>(text, kind))
{
}

DumpReader::~DumpReader() = default;

const DumpStatement *DumpReader::next()
{
    if (d->done)
        return nullptr;
    if (!d->lexer.next(d->statement)) {
        d->done = true;
        if (const std::optional<int> line = d->lexer.fault()) {
            d->fault = FaultText(d->text, Fault{*line});
            d->faultLine = LineText(d->text, *line);
        }
        return nullptr;
    }
    d->marks.read(d->statement);
    if (const std::optional<Fault> fault = d->judge.statement(d->statement, d->index)) {
        d->fault = FaultText(d->text, *fault);
        d->faultLine = LineText(d->text, fault->line);
        d->faultSection = d->judge.section();
        d->judged = d->done = true;
        return nullptr;
    }
    ++d->index;
    return &d->statement;
}

QString DumpReader::written(const QString &commonDbName) const
{
    const DumpStatement &s = d->statement;
    const int named = d->judge.databaseNameToken();
    const bool common = named >= 0 && s.tokens[named].text == QLatin1String(kCommonSectionName);
    const QString name = common ? db::QuoteName(commonDbName) : QString();
    QString sql;
    sql.reserve(s.text.size() + name.size() + 16);
    if (s.mayBePassedOver) {
        sql += s.versionComment;
        sql += QLatin1Char(' ');
    }
    sql += Written(s.tokens, 0, static_cast<int>(s.tokens.size()), common ? named : -1, name);
    if (s.mayBePassedOver)
        sql += QLatin1String(" */");
    return sql;
}

DumpReading DumpReader::reading()
{
    while (next()) {
    }
    DumpReading reading;
    reading.fault = d->fault;
    reading.faultLine = d->faultLine;
    reading.faultSection = d->faultSection;
    // A newer program's file is told by its version, also when it holds what this one does not know;
    // the sections it opens are followed to its end.
    DumpStatement rest;
    while (d->judged && d->lexer.next(rest))
        d->marks.read(rest);
    if (reading.fault.isEmpty() && !d->judge.finished())
        reading.fault = QStringLiteral("A mentés vége hiányzik!");
    if (reading.fault.isEmpty() && !d->judge.commonLast())
        reading.fault = QStringLiteral("Nem található a közös adatbázis a dumpban!");
    d->judge.take(reading, d->index);
    reading.statements = d->index;
    reading.version = d->marks.version;
    if (!d->lexer.fault())
        reading.opened = d->marks.opened;
    return reading;
}

std::optional<QString> DatabaseNamedBy(const DumpStatement &statement)
{
    Cursor c(statement);
    std::optional<QString> name;
    if (c.words({"DROP", "DATABASE"})) {
        c.words({"IF", "EXISTS"});
        name = c.databaseName();
    } else if (c.words({"CREATE", "DATABASE"})) {
        c.words({"IF", "NOT", "EXISTS"});
        name = c.databaseName();
        while (name && !c.atEnd())
            if (!c.word("DEFAULT") && !CharsetOption(c))
                return std::nullopt;
    } else if (c.word("USE")) {
        name = c.databaseName();
    }
    if (!name || !c.atEnd())
        return std::nullopt;
    return name;
}

QStringList DumpReading::sectionNames() const
{
    QStringList names;
    for (const DumpSection &section : sections)
        names << section.name;
    return names;
}

QStringList DumpReading::listedDatabases() const
{
    QStringList names;
    for (const DumpListRow &row : list)
        if (row.dbName)
            names << *row.dbName;
    return names;
}

DumpReading ReadDump(const QString &text, DumpTextKind kind)
{
    return DumpReader(text, kind).reading();
}
