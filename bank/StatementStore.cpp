/*
 * Reads, locks, compares and deletes stored bank statements (pforgfej rows of kind "B" with their
 * pforgtet items), and undoes what a posting wrote beside them. A statement is found by its
 * account and the bank's own number. StatementSeries and LockStoredStatement give the posting and
 * deletion paths their locks. StoredStatementStamp gives the stamp that StatementBasisConflict
 * compares with what the window loaded. Balances are sums of amount times sign, so undoing a
 * mirror sets its items' sign to 0 instead of deleting them.
 */
#include "bank/StatementStore.h"

#include "core/books/Codes.h"
#include "core/platform/Clock.h"
#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "core/db/TextFields.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// The column of the bank's own statement number, which a statement is looked up by.
const QString kNumberColumn = QStringLiteral("pforgfej_ebsz");

QString NameOr(const QSqlDatabase &estate, const QString &sql, qint64 id, const QString &missing)
{
    const QVariant name = db::Scalar(estate, sql, {id});
    return name.isValid() ? name.toString() : missing;
}

// A SUM over no rows is NULL and counts as zero here.
Decimal SumOrZero(const QVariant &value) { return value.isNull() ? Decimal() : Decimal::fromSql(value); }

StoredStatement ReadStoredStatement(const QSqlDatabase &estate, qint64 id)
{
    StoredStatement statement;
    statement.id = id;
    db::RowReader header(db::Exec(estate, QStringLiteral("SELECT pforgfej_rdatum, pforgfej_tdatum FROM pforgfej WHERE pforgfej_id = ?"), {id}));
    // A missing header leaves both dates at their defaults, and the items are still read.
    if (header.next()) {
        statement.recordedOn = header.date("pforgfej_rdatum");
        statement.statementDate = header.date("pforgfej_tdatum");
    }
    db::RowReader rows(db::Exec(estate,
                                QStringLiteral("SELECT pforgtet_osszeg, pforgtet_datum, pforgtet_szorzo, pforgtet_szoveg, pforgtet_megjegyzes, "
                                               "pforgtet_partner_id, pforgtet_jogcim_id, pforgtet_bankszla, pforgtet_albetet_id "
                                               "FROM pforgtet WHERE pforgtet_pforgfej_id = ? ORDER BY pforgtet_datum, id"),
                                {id}));
    // Rows arrive ordered by item date, and by id within one date.
    while (rows.next()) {
        StatementItem item;
        item.amount = rows.decimal("pforgtet_osszeg");
        item.date = rows.date("pforgtet_datum");
        item.sign = rows.int32("pforgtet_szorzo");
        // signedAmount is the amount times the stored sign, so a cancelled mirror item of sign 0
        // gets 0.
        item.signedAmount = item.amount * Decimal::fromInt(item.sign);
        item.text = rows.text("pforgtet_szoveg");
        item.remark = rows.text("pforgtet_megjegyzes");
        // NULL ids read back as 0, the reverse of how IdOrNull stores ids below 1 as NULL.
        item.partnerId = rows.isNull("pforgtet_partner_id") ? 0 : rows.integer("pforgtet_partner_id");
        item.titleId = rows.isNull("pforgtet_jogcim_id") ? 0 : rows.integer("pforgtet_jogcim_id");
        item.counterAccount = rows.text("pforgtet_bankszla");
        item.unitId = rows.isNull("pforgtet_albetet_id") ? 0 : rows.integer("pforgtet_albetet_id");
        statement.items << item;
    }
    // Names are looked up only after every row has been read, with one query per item and name.
    for (StatementItem &item : statement.items) {
        item.partnerName = NameOr(estate, QStringLiteral("SELECT partner_nev FROM partner WHERE partner_id = ?"), item.partnerId,
                                 QStringLiteral("???"));
        item.titleName = NameOr(estate, QStringLiteral("SELECT jogcim_nev FROM jogcim WHERE jogcim_id = ?"), item.titleId,
                                QStringLiteral("???"));
        item.unitName = NameOr(estate, QStringLiteral("SELECT albetet_nev FROM albetetek WHERE albetet_id = ?"), item.unitId, {});
    }
    // The stamp is taken in the same transaction as the read, so the basis describes exactly the
    // rows that were loaded.
    statement.stamp = StoredStatementStamp(estate, id);
    return statement;
}

// Removes the header, its items, and then its mirrors and fee charges; the caller holds the locks.
void DeleteStatementRows(const QSqlDatabase &estate, qint64 id)
{
    db::Exec(estate, QStringLiteral("DELETE FROM pforgfej WHERE pforgfej_id = ?"), {id});
    db::Exec(estate, QStringLiteral("DELETE FROM pforgtet WHERE pforgtet_pforgfej_id = ?"), {id});
    UndoStatementEffects(estate, id);
}

} // namespace

void UndoStatementEffects(const QSqlDatabase &estate, qint64 statementId)
{
    const QDateTime now = Now();
    // Items of mirror vouchers that are not yet cancelled get the cancellation time and sign 0.
    // Their rows stay but drop out of every amount-times-sign sum, such as
    // StatementOpeningBalance.
    db::Exec(estate,
             QStringLiteral("UPDATE pforgtet SET pforgtet_storno = ?, pforgtet_szorzo = 0 WHERE pforgtet_pforgfej_id IN "
                            "(SELECT pforgfej_id FROM pforgfej WHERE pforgfej_ruser_id = '1' AND pforgfej_ref = ? "
                            "AND pforgfej_storno IS NULL)"),
             {now, statementId});
    // Then every mirror header that refers to the statement is given the cancellation time.
    db::Exec(estate, QStringLiteral("UPDATE pforgfej SET pforgfej_storno = ? WHERE pforgfej_ruser_id = '1' AND pforgfej_ref = ?"),
             {now, statementId});
    // Fee charges are deleted outright rather than cancelled.
    db::Exec(estate, QStringLiteral("DELETE FROM kozoskoltseg WHERE kozoskoltseg_kottipus = ? AND kozoskoltseg_ref = ?"),
             {obligation_kinds::kIndividual, statementId});
}

std::optional<qint64> FindStoredStatement(const QSqlDatabase &estate, qint64 accountId, const QString &number)
{
    // An empty number finds nothing, before it is checked or queried.
    if (number.isEmpty())
        return std::nullopt;
    db::RequireStorable(kNumberColumn, number);
    // When several statements share the account and number, the one with the latest statement date
    // wins, and among equal dates the lowest id.
    const QVariant id = db::Scalar(estate,
                                   QStringLiteral("SELECT pforgfej_id FROM pforgfej WHERE pforgfej_ebsz = ? AND pforgfej_penzeszkoz_id = ? "
                                                  "AND pforgfej_biztip = 'B' ORDER BY pforgfej_tdatum DESC, pforgfej_id"),
                                   {number, accountId});
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

std::optional<qint64> LockStoredStatement(const QSqlDatabase &estate, qint64 accountId, const QString &number, bool forUpdate)
{
    if (number.isEmpty())
        return std::nullopt;
    db::RequireStorable(kNumberColumn, number);
    // Same lookup as FindStoredStatement, but as a locking read within the caller's transaction.
    // FOR UPDATE is for writers; LOCK IN SHARE MODE is for readers.
    const QVariant id = db::Scalar(estate,
                                   QStringLiteral("SELECT pforgfej_id FROM pforgfej WHERE pforgfej_penzeszkoz_id = ? AND pforgfej_ebsz = ? "
                                                  "AND pforgfej_biztip = 'B' ORDER BY pforgfej_tdatum DESC, pforgfej_id %1")
                                       .arg(forUpdate ? QLatin1String("FOR UPDATE") : QLatin1String("LOCK IN SHARE MODE")),
                                   {accountId, number});
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

QString StatementSeries(qint64 accountId, const QString &number)
{
    // For example, account 7 with number "12/A" gives "pforgfej statement 7 12/A".
    return QStringLiteral("pforgfej statement %1 ").arg(accountId) + number;
}

QString StoredStatementStamp(const QSqlDatabase &estate, qint64 statementId)
{
    // Locking reads: they see what other transactions committed, whatever this one read before.
    db::RowReader header(db::Exec(estate,
                                  QStringLiteral("SELECT pforgfej_rdatum, pforgfej_tdatum FROM pforgfej WHERE pforgfej_id = ? "
                                                 "LOCK IN SHARE MODE"),
                                  {statementId}));
    if (!header.next())
        return {};
    db::RowReader items(db::Exec(estate,
                                 QStringLiteral("SELECT COUNT(*) AS items, COALESCE(MAX(id), 0) AS last_id FROM pforgtet WHERE pforgtet_pforgfej_id = ? "
                                                "LOCK IN SHARE MODE"),
                                 {statementId}));
    items.next();
    // With 3 items whose highest id is 540, the stamp ends in "3 540". With no items it ends in "0
    // 0" through COALESCE. A missing header gives an empty stamp.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(header.date("pforgfej_rdatum").toString(Qt::ISODate), header.date("pforgfej_tdatum").toString(Qt::ISODate),
             items.text("items"), items.text("last_id"));
}

QString StatementBasisConflict(const QSqlDatabase &estate, const std::optional<qint64> &stored, const StatementBasis &basis)
{
    // A basis id of 0 means the window loaded no stored statement, so any statement now stored
    // under the number was posted in the meantime.
    if (basis.id == 0)
        return stored ? storetexts::kPostedMeanwhile : QString();
    // A statement that is gone, or stored under another id, counts as deleted even when a new
    // statement has taken the number.
    if (!stored || *stored != basis.id)
        return storetexts::kDeletedMeanwhile;
    // The same id with a different stamp means its dates, item count or last item id changed.
    if (StoredStatementStamp(estate, *stored) != basis.stamp)
        return storetexts::kChangedMeanwhile;
    return {};
}

std::optional<StoredStatement> LoadStoredStatement(const QSqlDatabase &estate, qint64 accountId, const QString &number)
{
    // The statement is held with a shared lock while it is read, so a posting or deletion by
    // another user is seen either wholly or not at all.
    return db::RunTransaction(estate, [&]() -> std::optional<StoredStatement> {
        // The shared lock makes this read wait for a posting or deletion that holds the statement
        // exclusively.
        const std::optional<qint64> id = LockStoredStatement(estate, accountId, number, false);
        if (!id)
            return std::nullopt;
        return ReadStoredStatement(estate, *id);
    });
}

QList<StoredStatementRow> ListStoredStatements(const QSqlDatabase &estate, qint64 accountId)
{
    // One row per statement: statements carry no voucher number of their own, so grouping by it
    // would fold them into one.
    db::RowReader rows(db::Exec(estate,
                                QStringLiteral("SELECT pforgfej_id, pforgfej_ebsz, pforgfej_tdatum, SUM(pforgtet_osszeg * pforgtet_szorzo) AS egyenleg "
                                               "FROM pforgfej LEFT JOIN pforgtet ON pforgfej_id = pforgtet_pforgfej_id "
                                               "WHERE pforgfej_penzeszkoz_id = ? AND pforgfej_biztip = 'B' "
                                               "GROUP BY pforgfej_id, pforgfej_ebsz, pforgfej_tdatum ORDER BY pforgfej_tdatum DESC, pforgfej_id"),
                                {accountId}));
    QList<StoredStatementRow> list;
    // The LEFT JOIN keeps statements without items; their NULL sum becomes zero.
    while (rows.next())
        list << StoredStatementRow{rows.integer("pforgfej_id"), rows.text("pforgfej_ebsz"), rows.date("pforgfej_tdatum"), SumOrZero(rows.value("egyenleg"))};
    return list;
}

Decimal StatementTotal(const QList<StatementItem> &items)
{
    Decimal total;
    for (const StatementItem &item : items)
        total = total + item.signedAmount;
    return total;
}

Decimal StatementOpeningBalance(const QSqlDatabase &estate, qint64 accountId, const QString &number, const QDate &statementDate)
{
    db::RequireStorable(kNumberColumn, number);
    // The opening balance is the account's opening amount plus all its signed items up to and
    // including the statement date. For example, 100000 opening plus 30000 of items gives 130000.
    Decimal balance = SumOrZero(
        db::Scalar(estate, QStringLiteral("SELECT penzeszkoz_nyito FROM penzeszkozok WHERE penzeszkoz_id = ?"), {accountId}));
    balance = balance + SumOrZero(db::Scalar(estate,
                                             QStringLiteral("SELECT SUM(pforgtet_osszeg * pforgtet_szorzo) FROM pforgtet "
                                                            "LEFT JOIN pforgfej ON pforgtet_pforgfej_id = pforgfej_id "
                                                            "WHERE pforgfej_penzeszkoz_id = ? AND pforgtet_datum <= ?"),
                                             {accountId, statementDate}));
    // If a statement is stored under this number, its own items up to the date are taken out
    // again. If 5000 of the 30000 above belong to it, the result is 125000, the balance before
    // this statement.
    const QVariant stored = db::Scalar(estate,
                                       QStringLiteral("SELECT pforgfej_id FROM pforgfej WHERE pforgfej_penzeszkoz_id = ? AND pforgfej_ebsz = ?"),
                                       {accountId, number});
    if (stored.isValid())
        balance = balance - SumOrZero(db::Scalar(estate,
                                                 QStringLiteral("SELECT SUM(pforgtet_osszeg * pforgtet_szorzo) FROM pforgtet "
                                                                "WHERE pforgtet_pforgfej_id = ? AND pforgtet_datum <= ?"),
                                                 {stored, statementDate}));
    return balance;
}

void ClearStoredStatement(const QSqlDatabase &estate, qint64 statementId)
{
    db::RunTransaction(estate, [&] {
        // The header row is locked first. It stays; only its items, mirrors and fee charges go.
        db::Exec(estate, QStringLiteral("SELECT pforgfej_id FROM pforgfej WHERE pforgfej_id = ? FOR UPDATE"), {statementId});
        db::Exec(estate, QStringLiteral("DELETE FROM pforgtet WHERE pforgtet_pforgfej_id = ?"), {statementId});
        UndoStatementEffects(estate, statementId);
    });
}

bool DeleteStoredStatement(const QSqlDatabase &estate, qint64 accountId, const QString &number)
{
    if (number.isEmpty())
        return false;
    return db::RunTransaction(estate, [&] {
        // This is the same series lock a posting takes, so deletion and posting of one number wait
        // for each other.
        db::LockSeries(estate, {StatementSeries(accountId, number)});
        const std::optional<qint64> id = LockStoredStatement(estate, accountId, number, true);
        // Returns false when nothing is stored under the number, and deletes nothing.
        if (!id)
            return false;
        DeleteStatementRows(estate, *id);
        return true;
    });
}

QString DeleteLoadedStatement(const QSqlDatabase &estate, qint64 accountId, const QString &number, const StatementBasis &basis)
{
    if (number.isEmpty())
        return {};
    return db::RunTransaction(estate, [&] {
        db::LockSeries(estate, {StatementSeries(accountId, number)});
        const std::optional<qint64> id = LockStoredStatement(estate, accountId, number, true);
        const QString conflict = StatementBasisConflict(estate, id, basis);
        // Deletes only when there is no conflict and a statement exists. With basis id 0 and
        // nothing stored, nothing is deleted and the result is empty.
        if (conflict.isEmpty() && id)
            DeleteStatementRows(estate, *id);
        return conflict;
    });
}
