#pragma once

#include "bank/Statement.h"
#include "core/text/Decimal.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Stored bank statements: a pforgfej row of kind "B" with its pforgtet items, found by the
// bank account and the bank's own statement number. Database errors throw db::DbError.

struct StoredStatement {
    qint64 id = 0;
    QDate recordedOn;
    QDate statementDate;
    QList<StatementItem> items; // by date, then as stored
    QString stamp;              // StoredStatementStamp when it was read
};

// What a window's work on a statement started from: the stored statement it loaded (its id
// and stamp), or id 0 when none was stored under the account and number then. Posting and
// deleting write nothing when the stored statement is no longer that one.
struct StatementBasis {
    qint64 id = 0;
    QString stamp;
};

// A text that changes whenever the statement is written: every posting writes its items
// anew (new identifiers), an import removes them, and the dates are part of it.
QString StoredStatementStamp(const QSqlDatabase &estate, qint64 statementId);

// Inside a transaction: the stored statement of the account with this number, read with a
// locking read (exclusive with forUpdate, shared otherwise) that holds it until the end of
// the transaction, so that nobody changes or deletes it meanwhile.
std::optional<qint64> LockStoredStatement(const QSqlDatabase &estate, qint64 accountId, const QString &number,
                                          bool forUpdate);

// The name under which the postings of one statement (account and bank number) are serialised.
QString StatementSeries(qint64 accountId, const QString &number);

// Inside a transaction, with the statement locked: the message telling the user why the
// window's work must not be written (the statement was posted, changed or deleted by another
// user since the window read it), or an empty text.
QString StatementBasisConflict(const QSqlDatabase &estate, const std::optional<qint64> &stored,
                               const StatementBasis &basis);

namespace storetexts {
inline const QString kPostedMeanwhile = QStringLiteral(
    "Ezt a kivonatot időközben egy másik felhasználó rögzítette! A tételek nem lettek rögzítve. "
    "Kérem töltse be újra a kivonatot!");
inline const QString kChangedMeanwhile = QStringLiteral(
    "Ezt a kivonatot időközben egy másik felhasználó módosította! A változtatások nem lettek rögzítve. "
    "Kérem töltse be újra a kivonatot!");
inline const QString kDeletedMeanwhile = QStringLiteral(
    "Ezt a kivonatot időközben egy másik felhasználó törölte! A változtatások nem lettek rögzítve.");
} // namespace storetexts

// The stored statement of the account with this number (the latest statement date first when
// several carry it); nothing for an empty number.
std::optional<qint64> FindStoredStatement(const QSqlDatabase &estate, qint64 accountId, const QString &number);

// The statement with its items; partner and title names are "???" when their row is
// missing, the unit's name empty.
std::optional<StoredStatement> LoadStoredStatement(const QSqlDatabase &estate, qint64 accountId, const QString &number);

// A row of the list of an account's stored statements.
struct StoredStatementRow {
    qint64 id = 0;
    QString number;        // pforgfej_ebsz
    QDate statementDate;
    Decimal balance;       // the sum of its items' signed values
};

// The account's stored statements, the latest statement date first.
QList<StoredStatementRow> ListStoredStatements(const QSqlDatabase &estate, qint64 accountId);

// The sum of the items' signed values.
Decimal StatementTotal(const QList<StatementItem> &items);

// The account's balance before the statement: its opening balance and every item of its
// movements dated up to the statement date, without the stored statement's own items.
Decimal StatementOpeningBalance(const QSqlDatabase &estate, qint64 accountId, const QString &number, const QDate &statementDate);

// Cancels the cash vouchers a statement generated (storno time, multipliers 0) and deletes
// the fees it charged, in the caller's transaction.
void UndoStatementEffects(const QSqlDatabase &estate, qint64 statementId);

// Removes what a stored statement produced: its items, and with them the cash vouchers it
// generated (cancelled) and the fees it charged. The header stays. One transaction.
void ClearStoredStatement(const QSqlDatabase &estate, qint64 statementId);

// Deletes the stored statement of the account with this number together with its items,
// generated cash vouchers (cancelled) and fee charges, in one transaction. False when none is stored.
bool DeleteStoredStatement(const QSqlDatabase &estate, qint64 accountId, const QString &number);

// The same for the statement a window loaded: an empty text when it was deleted (or none was
// stored and none is), otherwise the message of StatementBasisConflict; nothing is written then.
QString DeleteLoadedStatement(const QSqlDatabase &estate, qint64 accountId, const QString &number,
                              const StatementBasis &basis);
