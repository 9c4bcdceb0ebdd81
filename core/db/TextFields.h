#pragma once

#include "core/db/Db.h"

#include <QSqlError>
#include <QString>
#include <QVariantList>

// Texts on their way into the database, and the fields they belong to. Every statement Exec
// runs passes StorableSql and StorableValues: the text literals of its SQL and its bound values
// are written as ToStorableText gives them, and a character latin2 cannot hold stops the
// statement before anything is sent. The refusal names the field by the column the statement
// gives the value ("column = value", or the VALUES of an INSERT with a column list), as the
// windows label it ("Partner neve" for partner_nev), or by the column's own name.
namespace db {

// Raised before a statement runs for a text the database cannot keep; the message names the
// field and the character.
class UnstorableText : public DbError {
public:
    UnstorableText(const QString &field, char32_t character);
    QString field() const { return m_field; }
    char32_t character() const { return m_character; }

private:
    QString m_field;
    char32_t m_character;
};

QString StorableSql(const QString &sql);
QVariantList StorableValues(const QString &sql, const QVariantList &values);

// The error of a failed statement: a lock conflict as LockConflictMessage(), a data error in
// Hungarian (DataErrorMessage), anything else with the server's message.
DbError ErrorOf(const QSqlError &error);

// The server's data error in Hungarian, naming the field: a text the column's character set
// cannot hold, a text too long, a value out of range or of the wrong kind, a missing value.
// "" for an error of another kind.
QString DataErrorMessage(int nativeCode, const QString &serverText);

} // namespace db
