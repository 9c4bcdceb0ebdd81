/*
 * Moves ledger titles by rewriting jogcim_sorrend, jogcim_szint and jogcim_eszintid. Each move
 * loads the title through LoadTitle, checks where it may go, then does its writes inside
 * db::RunTransaction so a failed write leaves the tree as it was. A gone title or a missing
 * neighbour yields a refusal without notice, while a move the rules forbid yields a box. LiftTitle
 * and LowerTitle refuse built-in titles by id before any database read.
 */
#include "register/TitleMoves.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"
#include "register/TitleTree.h"


namespace {

const char *const kCannotMoveText = "Ezt nem lehet mozgatni!";

Verdict RefusedBuiltIn()
{
    return Verdict::Refuse({WarningNotice(QStringLiteral("Ez egy beépített jogcím ami szintek között nem mozgatható!"))});
}

Verdict Refused(const QString &text)
{
    return Verdict::Refuse({PlainNotice(text)});
}

} // namespace

Verdict MoveTitleAmongSiblings(const QSqlDatabase &estate, qint64 id, SiblingDirection direction)
{
    const std::optional<LedgerTitle> title = LoadTitle(estate, id);
    if (!title)
        return Verdict::Refuse();
    if (title->level == 0)
        return Refused(QStringLiteral("Ezt nem lehet mozgatni !"));
    const bool up = direction == SiblingDirection::Up;
    // The comparison is strict and the sort runs toward the title, so the closest sibling is
    // chosen. Example: the title at position 5 with siblings at 3, 4 and 7 gets 4 for Up and 7 for
    // Down; equal positions are ordered by id.
    db::RowReader neighbour(db::Exec(
        estate,
        QStringLiteral("SELECT jogcim_id, jogcim_sorrend FROM jogcim "
                       "WHERE jogcim_torolve IS NULL AND jogcim_eszintid = ? AND jogcim_sorrend %1 ? "
                       "ORDER BY jogcim_sorrend %2, jogcim_id %2 LIMIT 1")
            .arg(up ? QStringLiteral("<") : QStringLiteral(">"), up ? QStringLiteral("DESC") : QStringLiteral("ASC")),
        {title->parentId, title->order}));
    if (!neighbour.next())
        return Verdict::Refuse();
    const qint64 neighbourId = neighbour.integer("jogcim_id");
    const qint64 neighbourOrder = neighbour.integer("jogcim_sorrend");
    // The two positions are exchanged: the title takes the neighbour's position and the neighbour
    // takes the title's old one.
    db::RunTransaction(estate, [&] {
        const QString update = QStringLiteral("UPDATE jogcim SET jogcim_sorrend = ? WHERE jogcim_id = ?");
        db::Exec(estate, update, {neighbourOrder, id});
        db::Exec(estate, update, {title->order, neighbourId});
    });
    return Verdict::Pass();
}

Verdict LiftTitle(const QSqlDatabase &estate, qint64 id, int claimLevel)
{
    if (IsBuiltInTitle(id))
        return RefusedBuiltIn();
    const std::optional<LedgerTitle> title = LoadTitle(estate, id);
    if (!title)
        return Verdict::Refuse();
    // The parent is loaded only when the title is at claimLevel; for any other level it stays
    // empty and the move is refused.
    const std::optional<LedgerTitle> parent =
        title->level == claimLevel ? LoadTitle(estate, title->parentId) : std::optional<LedgerTitle>();
    // The roots are the only titles of level 0; nothing is lifted beside them.
    if (!parent || parent->level == 0)
        return Refused(QString::fromUtf8(kCannotMoveText));
    db::RunTransaction(estate, [&] {
        // Positions at or after the parent's among the parent's siblings are shifted first,
        // deleted rows included, to free the parent's position. Example: parent at 3 with a
        // sibling at 4 become 4 and 5, then the title takes 3 under the grandparent.
        db::Exec(estate,
                 QStringLiteral("UPDATE jogcim SET jogcim_sorrend = jogcim_sorrend + 1 "
                                "WHERE jogcim_szint = ? AND jogcim_eszintid = ? AND jogcim_sorrend >= ?"),
                 {parent->level, parent->parentId, parent->order});
        db::Exec(estate,
                 QStringLiteral("UPDATE jogcim SET jogcim_szint = ?, jogcim_eszintid = ?, jogcim_sorrend = ? WHERE jogcim_id = ?"),
                 {parent->level, parent->parentId, parent->order, id});
    });
    return Verdict::Pass();
}

Verdict LowerTitle(const QSqlDatabase &estate, qint64 id, int claimLevel)
{
    if (IsBuiltInTitle(id))
        return RefusedBuiltIn();
    const std::optional<LedgerTitle> title = LoadTitle(estate, id);
    if (!title)
        return Verdict::Refuse();
    // Only a title one level above claimLevel can go down, because its new level is claimLevel.
    if (title->level != claimLevel - 1)
        return Refused(QString::fromUtf8(kCannotMoveText));
    // Only live children block the move.
    if (db::Scalar(estate, QStringLiteral("SELECT COUNT(*) FROM jogcim WHERE jogcim_torolve IS NULL AND jogcim_eszintid = ?"),
                   {id})
            .toLongLong()
        > 0)
        return Refused(QStringLiteral("A jogcímet nem lehet egy szinttel lefelé mozgatni, mert nem üres!"));
    // The target is the nearest live sibling after the title, ordered by position and then id.
    const QVariant target = db::Scalar(estate,
                                       QStringLiteral("SELECT jogcim_id FROM jogcim WHERE jogcim_szint = ? AND jogcim_eszintid = ? "
                                                      "AND jogcim_torolve IS NULL AND jogcim_sorrend > ? "
                                                      "ORDER BY jogcim_sorrend, jogcim_id LIMIT 1"),
                                       {claimLevel - 1, title->parentId, title->order});
    if (!target.isValid())
        return Refused(QStringLiteral("A jogcímet nem lehet egy szinttel lefelé mozgatni, mert utolsó helyen van!"));
    db::RunTransaction(estate, [&] {
        // The target's live children are shifted by one first so the title can take position 1.
        // Example: children at 1 and 2 become 2 and 3, and the title takes 1 at level claimLevel.
        db::Exec(estate,
                 QStringLiteral("UPDATE jogcim SET jogcim_sorrend = jogcim_sorrend + 1 "
                                "WHERE jogcim_szint = ? AND jogcim_eszintid = ? AND jogcim_torolve IS NULL"),
                 {claimLevel, target});
        db::Exec(estate,
                 QStringLiteral("UPDATE jogcim SET jogcim_szint = ?, jogcim_eszintid = ?, jogcim_sorrend = 1 WHERE jogcim_id = ?"),
                 {claimLevel, target, id});
    });
    return Verdict::Pass();
}
