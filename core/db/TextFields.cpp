/*
 * Prepares texts for a latin2 database and turns failed statements into Hungarian messages that
 * name the field by its window label. Bound values go through StorableValues and StorableString,
 * which fold with ToStorableText and throw UnstorableText at once for U+0080–U+009F and unpaired
 * surrogates; other characters latin2 lacks go to the server. On failure, ThrowStatementError and
 * ErrorOf read the server's message: ColumnInMessage finds the column, FieldLabel maps it through
 * the label table, RefusedInMessage recovers the refused character, and DataErrorMessage picks the
 * wording by code, falling back to the server text.
 */
#include "core/db/TextFields.h"

#include "core/text/StorableText.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace db {

namespace {

// The server's data errors.
enum : int {
    kErrBadNull = 1048,
    // Handled only by ThrowStatementError, where the server names no column; DataErrorMessage has
    // no case for it, so through ErrorOf it keeps the server text.
    kErrIllegalMixOfCollations = 1267,
    kErrOutOfRange = 1264,
    kErrTruncated = 1265,
    kErrWrongValue = 1292,
    kErrIncorrectValue = 1366,
    kErrTooLong = 1406,
};

// The control characters from U+0080 to U+009F: latin2 gives them bytes, so the server would
// keep them, but they are never text.
bool IsControl(QChar c)
{
    return c.unicode() >= 0x80 && c.unicode() <= 0x9F;
}

const QHash<QString, QString> &Labels()
{
    // Built once on first use; keys are lower case because FieldLabel lowers the column before the
    // lookup, and several columns share one label.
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
    // Example: "Data too long for column `db`.`t`.`c` at row 1" captures "`db`.`t`.`c`", the part
    // after the last dot is "`c`", and without backticks "c"; "Column 'c' cannot be null" gives
    // "c" the same way. A message of neither form gives "", which callers treat as no field named.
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
        // Each \xHH escape (four characters) becomes one byte from its hex digits; any other
        // character is appended as its UTF-8 bytes, and a "\x" without two characters after it is
        // copied as text.
        if (shown.mid(i, 2) == QLatin1String("\\x") && i + 4 <= shown.size()) {
            bytes.append(static_cast<char>(shown.mid(i + 2, 2).toInt(nullptr, 16)));
            i += 4;
        } else {
            bytes.append(shown.mid(i, 1).toUtf8());
            ++i;
        }
    }
    // An invalid or cut-short sequence decodes to U+FFFD, which is passed over; the first code
    // point Latin2Holds rejects is the answer, and 0 means every decoded character is held.
    const QString decoded = QString::fromUtf8(bytes);
    for (const char32_t c : decoded.toUcs4())
        if (c != 0xFFFD && !Latin2Holds(c))
            return c;
    return 0;
}

QString FieldLabel(const QString &column)
{
    // Falls back to the column itself: "PARTNER_NEV" gives "Partner neve", an unlisted "x_col"
    // gives "x_col", and "" gives "".
    return Labels().value(column.toLower(), column);
}

} // namespace

QString DataErrorMessage(int nativeCode, const QString &serverText)
{
    const QString column = ColumnInMessage(serverText);
    // Built once for most cases below; with no column named it is a generic phrase instead of a
    // quoted label.
    const QString field = column.isEmpty() ? QStringLiteral("Az egyik mező")
                                           : QStringLiteral("A(z) \"%1\" mező").arg(FieldLabel(column));
    switch (nativeCode) {
    case kErrIncorrectValue:
        if (serverText.startsWith(QLatin1String("Incorrect string value"))) {
            // With a recovered character the wording is the one UnstorableText carries;
            // FieldLabel("") is "", so a message naming no column names the character alone.
            if (const char32_t refused = RefusedInMessage(serverText))
                return UnstorableTextMessage(FieldLabel(column), refused);
            return field + QStringLiteral(" olyan karaktert tartalmaz, amelyet az adatbázis nem tud tárolni.");
        }
        return field + QStringLiteral(" értéke hibás.");
    case kErrTooLong:
        return field + QStringLiteral(" szövege hosszabb, mint amit az adatbázis tárolni tud.");
    case kErrOutOfRange:
        return field + QStringLiteral(" értéke kívül esik a tárolható tartományon.");
    case kErrTruncated:
    case kErrWrongValue:
        // Without a column these give "", as the default does, so ErrorOf shows the server's own
        // text rather than a sentence naming no field.
        return column.isEmpty() ? QString() : field + QStringLiteral(" értéke hibás.");
    case kErrBadNull:
        return field + QStringLiteral(" kitöltése kötelező.");
    default:
        return {};
    }
}

// nativeCode stays 0 for a refusal raised before any statement ran, and holds the server's code
// when ThrowStatementError builds one from a failure.
UnstorableText::UnstorableText(const QString &field, char32_t character, int nativeCode)
    : DbError(UnstorableTextMessage(field, character), nativeCode)
    , m_field(field)
    , m_character(character)
{
}

DbError ErrorOf(const QSqlError &error)
{
    // A code that is not a number becomes 0, which no case here or in DataErrorMessage matches, so
    // the error keeps the server text; lock conflicts are checked first and never get a data-error
    // wording.
    const int code = error.nativeErrorCode().toInt();
    if (code == kErrDeadlock || code == kErrLockWaitTimeout)
        return DbError(LockConflictMessage(), code);
    // The server's own wording is preferred because DataErrorMessage parses it; text() stands in
    // when it is empty.
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    const QString hungarian = DataErrorMessage(code, text);
    return DbError(hungarian.isEmpty() ? text : hungarian, code);
}

QString StorableString(const QString &text)
{
    // Only the folded text is scanned and returned; characters ToStorableText reports as refused
    // are not checked here and reach the server.
    const StorableText folded = ToStorableText(text);
    const QString &written = folded.text;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QChar c = written[i];
        // A high surrogate followed by a low one is a whole pair and both are skipped; a high
        // surrogate at the end, or a low one alone, throws.
        if (c.isHighSurrogate() && i + 1 < written.size() && written[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // A half of a pair would reach the server as "?".
        if (IsControl(c) || c.isSurrogate())
            throw UnstorableText(QString(), c.unicode());
    }
    return written;
}

void RequireStorable(const QString &column, const QString &text)
{
    const QString field = FieldLabel(column);
    try {
        // Called only for its throw; its field-less UnstorableText is rethrown with the column's
        // label.
        StorableString(text);
    } catch (const UnstorableText &refused) {
        throw UnstorableText(field, refused.character());
    }
    // Runs after the check above, so a text holding both a control character and a character
    // latin2 lacks reports the control character.
    if (const char32_t refused = ToStorableText(text).refused)
        throw UnstorableText(field, refused);
}

QVariantList StorableValues(const QVariantList &values)
{
    QVariantList storable = values; // copied only when a text changes
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Only QString values are folded; numbers, dates and other types pass unchanged, and a
        // refused text throws from StorableString.
        if (values[i].typeId() != QMetaType::QString)
            continue;
        const QString value = values[i].toString();
        const QString text = StorableString(value);
        if (text != value)
            storable[i] = text;
    }
    return storable;
}

void ThrowStatementError(const QSqlError &error, const QString &sql, const QVariantList &values)
{
    const int code = error.nativeErrorCode().toInt();
    const QString text = error.databaseText();
    // The server's refusal names the column, so it comes first; when no character can be recovered
    // from its message, the error goes on to the checks below.
    if (code == kErrIncorrectValue && text.startsWith(QLatin1String("Incorrect string value"))) {
        if (const char32_t refused = RefusedInMessage(text))
            throw UnstorableText(FieldLabel(ColumnInMessage(text)), refused, code);
    }
    if (code == kErrIllegalMixOfCollations) {
        // A text compared with a column that cannot hold one of its characters: the server
        // names no column, so the refusal names the character alone.
        QStringList texts{sql};
        // The SQL is searched before the values because a quoted text is written into it; the
        // first text with a refused character decides, and if none has one the error falls to
        // ErrorOf.
        for (const QVariant &value : values)
            if (value.typeId() == QMetaType::QString)
                texts << value.toString();
        for (const QString &one : texts)
            if (const char32_t refused = ToStorableText(one).refused)
                throw UnstorableText(QString(), refused, code);
    }
    throw ErrorOf(error);
}

} // namespace db
