/*
 * Checks and performs changes to single ledger titles: adding a child, soft deletion and storing
 * name and fee edits. Each Check function returns a Verdict for the window before the matching
 * write runs; AddTitleChild loads the parent again and stores nothing when it is no longer live.
 * Texts pass through ToStorableText and are cut to the column widths from TitleTree.h before being
 * bound.
 */
#include "register/TitleEdit.h"

#include "core/platform/Clock.h"
#include "core/db/Db.h"
#include "core/books/Codes.h"
#include "core/text/StorableText.h"
#include "register/TitleTree.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {

// Titles tied to the cash desk: the bank's cash withdrawal and deposit and their mirrors.
bool IsCashDeskTitle(qint64 id)
{
    using namespace ledger_titles;
    return id == kCashWithdrawal || id == kCashDeposit || id == kCashDeskIncomeFromBank || id == kCashDeskExpenseToBank;
}

} // namespace

Verdict CheckAddTitleChild(const QSqlDatabase &estate, qint64 parentId, int claimLevel)
{
    const std::optional<LedgerTitle> parent = LoadTitle(estate, parentId);
    if (!parent)
        return Verdict::Refuse();
    // Example: with claimLevel 3 a parent at level 2 may get a child at level 3, while a parent at
    // level 3 gives 4 > 3 and is refused.
    if (parent->level + 1 > claimLevel)
        return Verdict::Refuse(
            {PlainNotice(QStringLiteral("A maximálisan beállított szint: %1 ez már nem bontható tovább !").arg(claimLevel))});
    return Verdict::Pass();
}

std::optional<qint64> AddTitleChild(const QSqlDatabase &estate, qint64 parentId, const QString &name)
{
    const std::optional<LedgerTitle> parent = LoadTitle(estate, parentId);
    if (!parent)
        return std::nullopt;
    // MAX covers every child row including deleted ones, and COALESCE makes the first child of a
    // parent get position 0 + 1 = 1.
    const qint64 order =
        db::Scalar(estate, QStringLiteral("SELECT COALESCE(MAX(jogcim_sorrend), 0) FROM jogcim WHERE jogcim_eszintid = ?"),
                   {parentId})
            .toLongLong()
        + 1;
    // The child's level is always one below its parent's.
    QSqlQuery insert = db::Exec(estate,
                                QStringLiteral("INSERT INTO jogcim (jogcim_szint, jogcim_eszintid, jogcim_nev, jogcim_sorrend) "
                                               "VALUES (?, ?, ?, ?)"),
                                {parent->level + 1, parentId, CutToWidth(ToStorableText(name).text, kTitleNameLength), order});
    return insert.lastInsertId().toLongLong();
}

Verdict CheckDeleteTitle(const QSqlDatabase &estate, qint64 id)
{
    // The cash-desk test comes first so those titles get their own warning text; both id tests
    // need no database read.
    if (IsCashDeskTitle(id))
        return Verdict::Refuse(
            {WarningNotice(QStringLiteral("Ez a tétel nem törölhető, mert automatikus összeköttetésben áll a házipénztárral!"))});
    if (IsBuiltInTitle(id))
        return Verdict::Refuse({WarningNotice(QStringLiteral("Ez egy beépített jogcím és nem törölhető!"))});
    const std::optional<LedgerTitle> title = LoadTitle(estate, id);
    if (!title)
        return Verdict::Refuse();
    // Level 0 holds the roots.
    if (title->level == 0)
        return Verdict::Refuse({PlainNotice(QStringLiteral("Ez az elem nem törölhető !"))});
    // Only live children block the deletion; deleted children do not.
    if (db::Scalar(estate, QStringLiteral("SELECT COUNT(*) FROM jogcim WHERE jogcim_eszintid = ? AND jogcim_torolve IS NULL"),
                   {id})
            .toLongLong()
        > 0)
        return Verdict::Refuse({PlainNotice(QStringLiteral("A jogcímnek van alábontása, így nem törölhető !"))});
    // Any money item row on the title counts, whatever its state.
    if (db::Scalar(estate, QStringLiteral("SELECT COUNT(*) FROM pforgtet WHERE pforgtet_jogcim_id = ?"), {id}).toLongLong() > 0)
        return Verdict::Refuse({PlainNotice(QStringLiteral("A jogcímre már lett tétel rögzítve, így nem törölhető!"))});
    return Verdict::Pass();
}

void SoftDeleteTitle(const QSqlDatabase &estate, qint64 id)
{
    // The row stays in the table; the jogcim_torolve IS NULL filters of LoadTitle and the choice
    // lists hide it from then on.
    db::Exec(estate, QStringLiteral("UPDATE jogcim SET jogcim_torolve = ? WHERE jogcim_id = ?"), {Now(), id});
}

void WriteTitleChanges(const QSqlDatabase &estate, qint64 id, const TitleChanges &changes)
{
    // An invalid date is bound as a typed null QDateTime so the column becomes NULL; a valid one
    // is stored at midnight.
    const QVariant feeDate = changes.feeDate.isValid() ? QVariant(QDateTime(changes.feeDate, QTime(0, 0)))
                                                       : QVariant(QMetaType::fromType<QDateTime>());
    QString sql = QStringLiteral("UPDATE jogcim SET ");
    QVariantList values;
    // The name clause and its value are added together, so the placeholders and values stay in the
    // same order.
    if (!IsBuiltInTitle(id)) {
        sql += QStringLiteral("jogcim_nev = ?, ");
        values << CutToWidth(ToStorableText(changes.name).text, kTitleNameLength);
    }
    sql += QStringLiteral("jogcim_csekkdij_datum = ?, jogcim_csekkdij_1 = ?, jogcim_csekkdij_2 = ?, jogcim_csekkdij_nev = ? "
                          "WHERE jogcim_id = ?");
    // The id goes last because it fills the WHERE placeholder.
    values << feeDate << changes.fee1 << changes.fee2 << CutToWidth(ToStorableText(changes.feeName).text, kTitleFeeNameLength) << id;
    db::Exec(estate, sql, values);
}
