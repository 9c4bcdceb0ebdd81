#pragma once

#include "core/db/Db.h"

#include <QSqlError>
#include <QString>
#include <QVariantList>

// Texts on their way into the database, and the fields they belong to. A text is made storable
// where it enters a statement: Exec folds every bound value with StorableValues, and QuoteText,
// the one function that writes a text into SQL, folds with StorableString. Typographic
// characters are written as their plain equivalents (ToStorableText); a control character from
// U+0080 to U+009F and half of a surrogate pair are refused at once; any other character latin2
// cannot hold goes to the server as it is, whose strict mode refuses the statement for the
// column it was to fill, and ThrowStatementError names that field as the windows label it
// ("Partner neve" for partner_nev).
namespace db {

// Raised before a statement runs for a text the database cannot keep; the message names the
// field and the character.
class UnstorableText : public DbError {
public:
    UnstorableText(const QString &field, char32_t character, int nativeCode = 0);
    QString field() const { return m_field; }
    char32_t character() const { return m_character; }

private:
    QString m_field;
    char32_t m_character;
};

// The text as it is written into the database; throws UnstorableText, naming no field, for a
// control character or half of a surrogate pair.
QString StorableString(const QString &text);

// For a text compared with a column before it is written there (a number looked up before
// the row that carries it is written): throws UnstorableText naming the column's field, as
// the write would, for a text the column cannot keep.
void RequireStorable(const QString &column, const QString &text);

// The bound values with every text as StorableString writes it.
QVariantList StorableValues(const QVariantList &values);

// Throws the error of a failed statement, run with these values: a text the server refused for
// a character it cannot hold as UnstorableText (naming the field when the server names the
// column), anything else as ErrorOf gives it.
[[noreturn]] void ThrowStatementError(const QSqlError &error, const QString &sql, const QVariantList &values);

// The error of a failed statement: a lock conflict as LockConflictMessage(), a data error in
// Hungarian (DataErrorMessage), anything else with the server's message.
DbError ErrorOf(const QSqlError &error);

// The server's data error in Hungarian, naming the field: a text the column's character set
// cannot hold, a text too long, a value out of range or of the wrong kind, a missing value.
// "" for an error of another kind.
QString DataErrorMessage(int nativeCode, const QString &serverText);

} // namespace db
