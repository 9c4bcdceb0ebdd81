/*
 * Writes a checked bank statement. PostStatementItems loads the facts, runs CheckStatement and
 * stops at its refusal; only then does WriteCheckedStatement open one transaction. Inside it, the
 * number series and the stored statement are locked, and the stored statement is compared with the
 * window's basis. The header is then updated or inserted, followed by the items, the mirror cash
 * vouchers and the fee charges. Mirrors and fee charges both carry the statement's id, which is
 * how UndoStatementEffects finds them again on a later repost or deletion.
 */
#include "bank/StatementPosting.h"

#include "bank/StatementStore.h"
#include "core/books/Codes.h"
#include "core/platform/Clock.h"
#include "core/db/Db.h"
#include "core/books/VoucherNumbers.h"

#include <QSqlQuery>
#include <QVariant>

namespace pt = postingtexts;

namespace {

QVariant IdOrNull(qint64 id)
{
    // Ids below 1 are stored as a typed NULL, so an item without a partner, unit or title stores
    // NULL rather than 0.
    return id < 1 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(id);
}

// Texts of the items are stored with every "--" as "-".
QString SingleDashes(QString text)
{
    // Occurrences are replaced left to right without overlap: "a--b" becomes "a-b", while "a---b"
    // becomes "a--b".
    return text.replace(QStringLiteral("--"), QStringLiteral("-"));
}

// Writes a statement that CheckStatement let through.
StatementPostingResult WriteCheckedStatement(const QSqlDatabase &estate, const StatementHeader &header,
                                             const QList<StatementItem> &items, const StatementCheck &check,
                                             const CashAccount &cash, const std::optional<StatementBasis> &basis)
{
    const QStringList warnings = check.warnings();
    const QList<StatementMirror> &mirrors = check.mirrors;
    // The statement (account and bank number) and the number series it takes from are locked
    // first, then the stored statement is read with a locking read: two users posting the same
    // statement, or one posting while another deletes it, come one after the other.
    return db::RunTransaction(estate, [&] {
        StatementPostingResult result;
        result.warnings = warnings;
        const QString shortId =
            db::Scalar(estate, QStringLiteral("SELECT penzeszkoz_azonosito FROM penzeszkozok WHERE penzeszkoz_id=?"),
                       {header.accountId})
                .toString();
        // The statement's own series is the same one deletion locks, so posting and deleting the
        // same account and bank number wait for each other. The cash desk's "L" and "K" series are
        // locked only when mirror vouchers will take numbers from them.
        QStringList series{StatementSeries(header.accountId, header.bankNumber), VoucherSeries(shortId, QStringLiteral("B"))};
        if (!mirrors.isEmpty())
            series << VoucherSeries(cash.shortId, QStringLiteral("L")) << VoucherSeries(cash.shortId, QStringLiteral("K"));
        db::LockSeries(estate, series);

        const std::optional<qint64> stored = LockStoredStatement(estate, header.accountId, header.bankNumber, true);
        // A conflict returns with posted false and the conflict as error, before anything has been
        // written.
        if (basis) {
            const QString conflict = StatementBasisConflict(estate, stored, *basis);
            if (!conflict.isEmpty()) {
                StatementPostingResult refused;
                refused.error = conflict;
                refused.warnings = warnings;
                return refused;
            }
        }
        // A repost keeps the header row and its own number. Earlier mirrors are cancelled and
        // their fees deleted, the header fields are rewritten, and all old items are removed
        // before the new ones are inserted.
        if (stored) {
            result.statementId = *stored;
            UndoStatementEffects(estate, *stored);
            db::Exec(estate,
                     QStringLiteral("UPDATE pforgfej SET pforgfej_penzeszkoz_id=?, pforgfej_ebsz=?, pforgfej_rdatum=?, "
                                    "pforgfej_tdatum=? WHERE pforgfej_id=?"),
                     {header.accountId, header.bankNumber, header.recordedOn, header.statementDate, *stored});
            db::Exec(estate, QStringLiteral("DELETE FROM pforgtet WHERE pforgtet_pforgfej_id=?"), {*stored});
            result.ownNumber =
                db::Scalar(estate, QStringLiteral("SELECT pforgfej_bsz FROM pforgfej WHERE pforgfej_id=?"), {*stored}).toString();
        } else {
            // A new statement takes the next number of the account's "B" series, under the series
            // lock taken above.
            result.ownNumber = NextVoucherNumber(estate, shortId, QStringLiteral("B"));
            QSqlQuery insert = db::Exec(
                estate,
                QStringLiteral("INSERT INTO pforgfej (pforgfej_penzeszkoz_id, pforgfej_bsz, pforgfej_biztip, pforgfej_ebsz, "
                               "pforgfej_rdatum, pforgfej_tdatum) VALUES (?, ?, 'B', ?, ?, ?)"),
                {header.accountId, result.ownNumber, header.bankNumber, header.recordedOn, header.statementDate});
            result.statementId = insert.lastInsertId().toLongLong();
            // Without a usable insert id this throws db::DbError rather than writing the items
            // under an id of 0 or less.
            if (result.statementId <= 0)
                throw db::DbError(QStringLiteral("the new statement got no identifier"));
        }

        // Every sign other than -1 is stored as 1.
        for (const StatementItem &item : items)
            db::Exec(estate,
                     QStringLiteral("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_osszeg, pforgtet_szoveg, pforgtet_datum, "
                                    "pforgtet_partner_id, pforgtet_albetet_id, pforgtet_jogcim_id, pforgtet_szorzo, "
                                    "pforgtet_megjegyzes, pforgtet_bankszla) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {result.statementId, item.amount.toString(), SingleDashes(item.text), item.date,
                      IdOrNull(item.partnerId), IdOrNull(item.unitId), IdOrNull(item.titleId),
                      item.sign == -1 ? -1 : 1, SingleDashes(item.remark), item.counterAccount});

        if (!mirrors.isEmpty()) {
            // Each number is fetched once. It is advanced with IncVoucherNumber after each voucher
            // of its kind, so later mirrors of the same kind in this posting do not reuse it.
            QString income = NextVoucherNumber(estate, cash.shortId, QStringLiteral("L"));
            QString expense = NextVoucherNumber(estate, cash.shortId, QStringLiteral("K"));
            for (const StatementMirror &mirror : mirrors) {
                const StatementItem &item = items[mirror.item];
                QString &number = mirror.kind == QLatin1String("L") ? income : expense;
                // pforgfej_ruser_id '1' together with pforgfej_ref set to the statement's id marks
                // the voucher as this statement's mirror. UndoStatementEffects cancels by exactly
                // these two columns.
                QSqlQuery voucher = db::Exec(
                    estate,
                    QStringLiteral("INSERT INTO pforgfej (pforgfej_penzeszkoz_id, pforgfej_biztip, pforgfej_bsz, "
                                   "pforgfej_partner_id, pforgfej_rdatum, pforgfej_tdatum, pforgfej_ref, pforgfej_megjegyzes, "
                                   "pforgfej_ruser_id) VALUES (?, ?, ?, ?, ?, ?, ?, NULL, '1')"),
                    {cash.id, mirror.kind, number, IdOrNull(item.partnerId), header.recordedOn, header.statementDate,
                     result.statementId});
                const qint64 voucherId = voucher.lastInsertId().toLongLong();
                // The mirror item takes the opposite sign of the bank item: sign 1 becomes -1, and
                // any other sign becomes 1.
                db::Exec(estate,
                         QStringLiteral("INSERT INTO pforgtet (pforgtet_pforgfej_id, pforgtet_jogcim_id, pforgtet_partner_id, "
                                        "pforgtet_albetet_id, pforgtet_datum, pforgtet_osszeg, pforgtet_szorzo, "
                                        "pforgtet_megjegyzes) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {voucherId, mirror.title, IdOrNull(item.partnerId), IdOrNull(item.unitId), item.date,
                          item.amount.toString(), item.sign == 1 ? -1 : 1, SingleDashes(item.remark)});
                IncVoucherNumber(number);
            }
        }

        // Each charge is an obligation of kind kIndividual that refers to the statement, which is
        // the pair UndoStatementEffects deletes by.
        for (const StatementFeeCharge &charge : check.charges)
            db::Exec(estate,
                     QStringLiteral("INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, "
                                    "kozoskoltseg_jogcim, kozoskoltseg_kottipus, kozoskoltseg_ref) VALUES (?, ?, ?, ?, ?, ?)"),
                     {charge.unitId, charge.date, charge.fee, charge.name, obligation_kinds::kIndividual,
                      result.statementId});

        result.posted = true;
        result.mirrorCount = static_cast<int>(mirrors.size());
        result.feeCount = static_cast<int>(check.charges.size());
        return result;
    });
}

} // namespace

StatementPostingResult PostStatementItems(const QSqlDatabase &estate, const StatementHeader &header,
                                          const QList<StatementItem> &items, const std::optional<StatementBasis> &basis)
{
    // The facts are read and the items judged before the transaction opens, so a refusal returns
    // with nothing written.
    const StatementPostingFacts facts = LoadStatementPostingFacts(estate, Now());
    const StatementCheck check = CheckStatement(facts, header, items);
    if (const std::optional<StatementPostingResult> refused = check.refusal())
        return *refused;
    return WriteCheckedStatement(estate, header, items, check, facts.cash, basis);
}
