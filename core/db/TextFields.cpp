#include "core/db/TextFields.h"

#include "core/text/StorableText.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace db {

namespace {

struct Token {
    enum Kind { Name, Placeholder, Literal, Mark } kind;
    QString text;      // a name without its back-quotes; the mark's characters
    qsizetype start;   // where it starts in the SQL text
    qsizetype end;     // one past its end
};

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The statement's names, placeholders, text literals and marks; blanks and comments left out.
QList<Token> Tokens(const QString &sql)
{
    QList<Token> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const qsizetype start = i;
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('#') || (c == QLatin1Char('-') && sql.mid(i, 3).startsWith(QLatin1String("-- ")))) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (sql[i] == QLatin1Char('\\')) {
                    i += 2;
                } else if (sql[i] == c) {
                    ++i;
                    if (i < n && sql[i] == c)
                        ++i; // a doubled quote
                    else
                        break;
                } else {
                    ++i;
                }
            }
            tokens.append({Token::Literal, QString(), start, std::min(i, n)});
        } else if (c == QLatin1Char('`')) {
            const qsizetype close = sql.indexOf(QLatin1Char('`'), i + 1);
            i = close < 0 ? n : close + 1;
            tokens.append({Token::Name, sql.mid(start + 1, i - start - 2), start, i});
        } else if (IsNameChar(c)) {
            while (i < n && IsNameChar(sql[i]))
                ++i;
            tokens.append({Token::Name, sql.mid(start, i - start), start, i});
        } else if (c == QLatin1Char('?')) {
            ++i;
            tokens.append({Token::Placeholder, QStringLiteral("?"), start, i});
        } else {
            ++i;
            // Comparison marks of two or three characters stay together.
            while (i < n && i - start < 3 && QStringLiteral("<>=!").contains(sql[i]) && QStringLiteral("<>=!").contains(c))
                ++i;
            tokens.append({Token::Mark, sql.mid(start, i - start), start, i});
        }
    }
    return tokens;
}

bool IsComparison(const Token &token)
{
    static const QStringList marks = {QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<="),
                                      QStringLiteral(">="), QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<=>")};
    if (token.kind == Token::Mark)
        return marks.contains(token.text);
    return token.kind == Token::Name && token.text.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0;
}

bool IsWord(const Token &token, const char *word)
{
    return token.kind == Token::Name && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool IsMark(const Token &token, const char *mark)
{
    return token.kind == Token::Mark && token.text == QLatin1String(mark);
}

// The column of the value that is token `slot`.
QString ColumnOfToken(const QList<Token> &tokens, qsizetype slot)
{
    if (slot < 0)
        return {};
    // "column = value", "table.column LIKE value"
    if (slot >= 2 && IsComparison(tokens[slot - 1]) && tokens[slot - 2].kind == Token::Name)
        return tokens[slot - 2].text;

    // The VALUES of an INSERT or REPLACE with a column list.
    bool insert = false;
    bool values = false;
    bool inColumns = false;
    QStringList columns;
    int depth = 0;
    int element = 0;
    for (qsizetype i = 0; i < slot; ++i) {
        const Token &t = tokens[i];
        if (depth == 0 && (IsWord(t, "INSERT") || IsWord(t, "REPLACE"))) {
            insert = true;
            values = false;
            columns.clear();
        } else if (depth == 0 && insert && (IsWord(t, "VALUES") || IsWord(t, "VALUE"))) {
            values = true;
        } else if (IsMark(t, "(")) {
            ++depth;
            if (depth == 1 && insert && !values && columns.isEmpty() && i > 0 && tokens[i - 1].kind == Token::Name
                && !IsWord(tokens[i - 1], "SELECT"))
                inColumns = true;
            if (depth == 1 && values)
                element = 0;
        } else if (IsMark(t, ")")) {
            if (depth == 1)
                inColumns = false;
            depth = std::max(0, depth - 1);
        } else if (IsMark(t, ",")) {
            if (depth == 1 && values)
                ++element;
        } else if (inColumns && depth == 1 && t.kind == Token::Name) {
            columns << t.text;
        }
    }
    if (values && depth >= 1 && element < columns.size())
        return columns[element];
    return {};
}

const QHash<QString, QString> &Labels()
{
    static const QHash<QString, QString> labels = {
        // partners
        {QStringLiteral("partner_nev"), QStringLiteral("Partner neve")},
        {QStringLiteral("partner_kod"), QStringLiteral("Telefonszám")},
        {QStringLiteral("partner_email"), QStringLiteral("Email cím")},
        {QStringLiteral("partner_adoszam"), QStringLiteral("Adószám")},
        {QStringLiteral("partner_username"), QStringLiteral("Felhasználónév")},
        {QStringLiteral("partner_cimek_irsz"), QStringLiteral("Irsz")},
        {QStringLiteral("partner_cimek_varos"), QStringLiteral("Város")},
        {QStringLiteral("partner_cimek_cim"), QStringLiteral("Cím")},
        {QStringLiteral("partner_cimek_szoveg"), QStringLiteral("Cím megnevezése")},
        {QStringLiteral("partner_cimek_megjegyzes"), QStringLiteral("Cím megjegyzése")},
        {QStringLiteral("partner_telefon_telefonszam"), QStringLiteral("Telefonszám")},
        {QStringLiteral("partner_telefon_szoveg"), QStringLiteral("Telefonszám megnevezése")},
        {QStringLiteral("partner_bankszla_bankszlsz"), QStringLiteral("Bankszámlaszám")},
        {QStringLiteral("partner_bankszla_nev"), QStringLiteral("Bankszámla neve")},
        {QStringLiteral("partner_megj_megj"), QStringLiteral("Azonosító szöveg")},
        {QStringLiteral("partner_partnermegj_partnermegj"), QStringLiteral("Azonosító szöveg")},
        {QStringLiteral("partner_tranzakcio_szoveg"), QStringLiteral("Azonosító szöveg")},
        // units
        {QStringLiteral("albetet_nev"), QStringLiteral("Albetét megnevezése")},
        {QStringLiteral("albetet_irsz"), QStringLiteral("Irsz")},
        {QStringLiteral("albetet_varos"), QStringLiteral("Város")},
        {QStringLiteral("albetet_cim"), QStringLiteral("Cím")},
        {QStringLiteral("albetet_megjegyzes"), QStringLiteral("Albetét megjegyzése")},
        {QStringLiteral("albetet_hrsz"), QStringLiteral("Helyrajzi szám")},
        // vouchers and statements
        {QStringLiteral("pforgfej_bsz"), QStringLiteral("Bizonylatszám")},
        {QStringLiteral("pforgfej_ebsz"), QStringLiteral("Eredeti bizonylatszám")},
        {QStringLiteral("pforgfej_megjegyzes"), QStringLiteral("Bizonylat megjegyzése")},
        {QStringLiteral("pforgtet_szoveg"), QStringLiteral("Tranzakció szövege")},
        {QStringLiteral("pforgtet_megjegyzes"), QStringLiteral("Tétel megjegyzése")},
        {QStringLiteral("pforgtet_bankszla"), QStringLiteral("Ellenszámla")},
        {QStringLiteral("penzeszkoz_nev"), QStringLiteral("Pénzeszköz neve")},
        {QStringLiteral("penzeszkoz_szla"), QStringLiteral("Számlaszám")},
        {QStringLiteral("penzeszkoz_azonosito"), QStringLiteral("Azonosító")},
        {QStringLiteral("bank_nev"), QStringLiteral("Bank neve")},
        {QStringLiteral("bank_szlsz"), QStringLiteral("Számlaszám")},
        {QStringLiteral("fizmod_nev"), QStringLiteral("Fizetési mód neve")},
        // titles, charges, allocations, resolutions, invoices
        {QStringLiteral("jogcim_kod"), QStringLiteral("Jogcím kódja")},
        {QStringLiteral("jogcim_nev"), QStringLiteral("Jogcím neve")},
        {QStringLiteral("jogcim_csekkdij_nev"), QStringLiteral("Csekkdíj megnevezése")},
        {QStringLiteral("kktg_tetelek_nev"), QStringLiteral("Költségtétel neve")},
        {QStringLiteral("kktg_leoszt_arany_nev"), QStringLiteral("Leosztási arány neve")},
        {QStringLiteral("kktg_leoszt_arany_me"), QStringLiteral("Mértékegység")},
        {QStringLiteral("kktg_leoszt_arany_megjegyzes"), QStringLiteral("Leosztási arány megjegyzése")},
        {QStringLiteral("fogy_tetel_nev"), QStringLiteral("Fogyasztási tétel neve")},
        {QStringLiteral("fogy_tetel_megj"), QStringLiteral("Fogyasztási tétel megjegyzése")},
        {QStringLiteral("hatarozat_nev"), QStringLiteral("Határozat megnevezése")},
        {QStringLiteral("hatarozat_szoveg"), QStringLiteral("Határozat szövege")},
        {QStringLiteral("hatarozat_szama"), QStringLiteral("Határozat száma")},
        {QStringLiteral("vegrehajtas"), QStringLiteral("Végrehajtás")},
        {QStringLiteral("szamla_tetel_szoveg"), QStringLiteral("Számlatétel szövege")},
        {QStringLiteral("szamla_tetel_me"), QStringLiteral("Mértékegység")},
        // condominiums and settings
        {QStringLiteral("haz_nev"), QStringLiteral("Társasház neve")},
        {QStringLiteral("haz_irsz"), QStringLiteral("Irsz")},
        {QStringLiteral("haz_varos"), QStringLiteral("Város")},
        {QStringLiteral("haz_cim"), QStringLiteral("Cím")},
        {QStringLiteral("haz_adoszam"), QStringLiteral("Adószám")},
        {QStringLiteral("haz_hrsz"), QStringLiteral("Helyrajzi szám")},
        {QStringLiteral("bucket_value"), QStringLiteral("Paraméter értéke")},
    };
    return labels;
}

// The column a server message names ("... for column `db`.`t`.`c` at row 1", "Column 'c' cannot be null").
QString ColumnInMessage(const QString &text)
{
    static const QRegularExpression named(QStringLiteral("(?:for column|Column) ([^ ]+)(?: at row| cannot)"));
    const QRegularExpressionMatch match = named.match(text);
    if (!match.hasMatch())
        return {};
    QString column = match.captured(1).split(QLatin1Char('.')).last();
    column.remove(QLatin1Char('`'));
    column.remove(QLatin1Char('\''));
    return column;
}

// The first character of the value in "Incorrect string value: '\xE2\x80\x93...'" that latin2
// cannot hold; 0 when the shown bytes do not tell.
char32_t RefusedInMessage(const QString &text)
{
    static const QRegularExpression value(QStringLiteral("value: '((?:\\\\x[0-9A-Fa-f]{2}|[^'])*)'"));
    const QRegularExpressionMatch match = value.match(text);
    if (!match.hasMatch())
        return 0;
    const QString shown = match.captured(1);
    QByteArray bytes;
    for (qsizetype i = 0; i < shown.size();) {
        if (shown.mid(i, 2) == QLatin1String("\\x") && i + 4 <= shown.size()) {
            bytes.append(static_cast<char>(shown.mid(i + 2, 2).toInt(nullptr, 16)));
            i += 4;
        } else {
            bytes.append(shown.mid(i, 1).toUtf8());
            ++i;
        }
    }
    const QString decoded = QString::fromUtf8(bytes);
    for (const char32_t c : decoded.toUcs4())
        if (c != 0xFFFD && !Latin2Holds(c))
            return c;
    return 0;
}

QString FieldLabel(const QString &column)
{
    return Labels().value(column.toLower(), column);
}

// The label of the column of the placeholder with that index (from 0).
QString FieldOfPlaceholder(const QString &sql, int placeholder)
{
    const QList<Token> tokens = Tokens(sql);
    int seen = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == Token::Placeholder && seen++ == placeholder)
            return FieldLabel(ColumnOfToken(tokens, i));
    return {};
}

bool NeedsLook(QChar c)
{
    return c.unicode() >= 0x80;
}

} // namespace

QString DataErrorMessage(int nativeCode, const QString &serverText)
{
    enum : int {
        kBadNull = 1048,
        kOutOfRange = 1264,
        kTruncated = 1265,
        kWrongValue = 1292,
        kIncorrectValue = 1366,
        kTooLong = 1406,
    };
    const QString column = ColumnInMessage(serverText);
    const QString field = column.isEmpty() ? QStringLiteral("Az egyik mező")
                                           : QStringLiteral("A(z) \"%1\" mező").arg(FieldLabel(column));
    switch (nativeCode) {
    case kIncorrectValue:
        if (serverText.startsWith(QLatin1String("Incorrect string value"))) {
            if (const char32_t refused = RefusedInMessage(serverText))
                return UnstorableTextMessage(FieldLabel(column), refused);
            return field + QStringLiteral(" olyan karaktert tartalmaz, amelyet az adatbázis nem tud tárolni.");
        }
        return field + QStringLiteral(" értéke hibás.");
    case kTooLong:
        return field + QStringLiteral(" szövege hosszabb, mint amit az adatbázis tárolni tud.");
    case kOutOfRange:
        return field + QStringLiteral(" értéke kívül esik a tárolható tartományon.");
    case kTruncated:
    case kWrongValue:
        return column.isEmpty() ? QString() : field + QStringLiteral(" értéke hibás.");
    case kBadNull:
        return field + QStringLiteral(" kitöltése kötelező.");
    default:
        return {};
    }
}

UnstorableText::UnstorableText(const QString &field, char32_t character)
    : DbError(UnstorableTextMessage(field, character))
    , m_field(field)
    , m_character(character)
{
}

DbError ErrorOf(const QSqlError &error)
{
    const int code = error.nativeErrorCode().toInt();
    if (code == kErrDeadlock || code == kErrLockWaitTimeout)
        return DbError(LockConflictMessage(), code);
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    const QString hungarian = DataErrorMessage(code, text);
    return DbError(hungarian.isEmpty() ? text : hungarian, code);
}

QString StorableSql(const QString &sql)
{
    if (std::none_of(sql.cbegin(), sql.cend(), NeedsLook))
        return sql;
    // Each text literal character by character: a character written as a quote is doubled, so
    // that it stays inside its literal.
    QString written;
    written.reserve(sql.size());
    qsizetype copied = 0;
    const QList<Token> tokens = Tokens(sql);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token &literal = tokens[i];
        if (literal.kind != Token::Literal)
            continue;
        const QChar quote = sql[literal.start];
        written += QStringView(sql).mid(copied, literal.start - copied);
        for (qsizetype at = literal.start; at < literal.end; ++at) {
            if (!NeedsLook(sql[at])) {
                written += sql[at];
                continue;
            }
            const bool pair = sql[at].isHighSurrogate() && at + 1 < literal.end;
            const StorableText one = ToStorableText(sql.mid(at, pair ? 2 : 1));
            if (!one.storable())
                throw UnstorableText(FieldLabel(ColumnOfToken(tokens, i)), one.refused);
            written += QString(one.text).replace(quote, QString(2, quote));
            at += pair ? 1 : 0;
        }
        copied = literal.end;
    }
    written += QStringView(sql).mid(copied);
    return written;
}

QVariantList StorableValues(const QString &sql, const QVariantList &values)
{
    QVariantList storable = values; // copied only when a text changes
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values[i].typeId() != QMetaType::QString)
            continue;
        const QString value = values[i].toString();
        if (std::none_of(value.cbegin(), value.cend(), NeedsLook))
            continue;
        const StorableText text = ToStorableText(value);
        if (!text.storable())
            throw UnstorableText(FieldOfPlaceholder(sql, static_cast<int>(i)), text.refused);
        storable[i] = text.text;
    }
    return storable;
}

} // namespace db
