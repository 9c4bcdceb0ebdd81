/*
 * Moves ledger titles in the tree. A title can go up or down among its siblings, up one level
 * beside its parent, or down one level as the first child of its next sibling. Each move loads the
 * title, refuses with a message box and false when the move is not allowed, then rewrites
 * jogcim_szint, jogcim_eszintid and jogcim_sorrend inside db::RunTransaction. Level changes happen
 * only between depth claimLevel-1 and claimLevel. Built-in titles never change level.
 */
#include "register/JogcimMoves.h"

#include "core/db/Db.h"
#include "core/platform/MessageBoxes.h"
#include "register/JogcimTree.h"

#include <QSqlQuery>

namespace {

const char *const kCannotMoveText = "Ezt nem lehet mozgatni!";

// Shows the warning itself and returns true when the caller must stop.
bool RefuseBuiltIn(qint64 id)
{
    if (!IsBuiltInJogcim(id))
        return false;
    ShowWarning(QStringLiteral("Ez egy beépített jogcím ami szintek között nem mozgatható!"));
    return true;
}

} // namespace

bool MoveJogcimAmongSiblings(const QSqlDatabase &estate, qint64 id, SiblingDirection direction)
{
    const std::optional<Jogcim> title = LoadJogcim(estate, id);
    if (!title)
        return false;
    // Level-0 roots keep their place.
    if (title->level == 0) {
        ShowPlainMessage(QStringLiteral("Ezt nem lehet mozgatni !"));
        return false;
    }
    const bool up = direction == SiblingDirection::Up;
    // Takes the nearest live sibling in the chosen direction, with ties on order broken by id.
    // Moving up from order 5 with siblings at 2 and 4 picks the one at 4.
    QSqlQuery neighbour = db::Exec(
        estate,
        QStringLiteral("SELECT jogcim_id, jogcim_sorrend FROM jogcim "
                       "WHERE jogcim_torolve IS NULL AND jogcim_eszintid = ? AND jogcim_sorrend %1 ? "
                       "ORDER BY jogcim_sorrend %2, jogcim_id %2 LIMIT 1")
            .arg(up ? QStringLiteral("<") : QStringLiteral(">"), up ? QStringLiteral("DESC") : QStringLiteral("ASC")),
        {title->parentId, title->order});
    // No such sibling means the title is already first (up) or last (down). The call returns false
    // with no message.
    if (!neighbour.next())
        return false;
    const qint64 neighbourId = neighbour.value(0).toLongLong();
    const qint64 neighbourOrder = neighbour.value(1).toLongLong();
    // The two order values are swapped in one transaction, so a failure leaves both titles as they
    // were.
    return db::RunTransaction(estate, [&] {
        const QString update = QStringLiteral("UPDATE jogcim SET jogcim_sorrend = ? WHERE jogcim_id = ?");
        db::Exec(estate, update, {neighbourOrder, id});
        db::Exec(estate, update, {title->order, neighbourId});
        return true;
    });
}

bool LiftJogcim(const QSqlDatabase &estate, qint64 id, int claimLevel)
{
    if (RefuseBuiltIn(id))
        return false;
    const std::optional<Jogcim> title = LoadJogcim(estate, id);
    if (!title)
        return false;
    // Only titles at depth claimLevel get a parent here. Any other level leaves parent empty and
    // is refused below.
    const std::optional<Jogcim> parent =
        title->level == claimLevel ? LoadJogcim(estate, title->parentId) : std::optional<Jogcim>();
    // The roots are the only titles of level 0; nothing is lifted beside them.
    if (!parent || parent->level == 0) {
        ShowPlainMessage(QString::fromUtf8(kCannotMoveText));
        return false;
    }
    return db::RunTransaction(estate, [&] {
        // Makes room at the parent's place by moving the parent and its later siblings, deleted
        // ones included, one step down. A parent at order 3 becomes 4, and the lifted title takes
        // 3, just before it.
        db::Exec(estate,
                 QStringLiteral("UPDATE jogcim SET jogcim_sorrend = jogcim_sorrend + 1 "
                                "WHERE jogcim_szint = ? AND jogcim_eszintid = ? AND jogcim_sorrend >= ?"),
                 {parent->level, parent->parentId, parent->order});
        db::Exec(estate,
                 QStringLiteral("UPDATE jogcim SET jogcim_szint = ?, jogcim_eszintid = ?, jogcim_sorrend = ? WHERE jogcim_id = ?"),
                 {parent->level, parent->parentId, parent->order, id});
        return true;
    });
}

bool LowerJogcim(const QSqlDatabase &estate, qint64 id, int claimLevel)
{
    if (RefuseBuiltIn(id))
        return false;
    const std::optional<Jogcim> title = LoadJogcim(estate, id);
    if (!title)
        return false;
    // Only titles one level above claimLevel may go down into depth claimLevel.
    if (title->level != claimLevel - 1) {
        ShowPlainMessage(QString::fromUtf8(kCannotMoveText));
        return false;
    }
    // A title with any live child is refused.
    if (db::Scalar(estate, QStringLiteral("SELECT COUNT(*) FROM jogcim WHERE jogcim_torolve IS NULL AND jogcim_eszintid = ?"),
                   {id})
            .toLongLong()
        > 0) {
        ShowPlainMessage(QStringLiteral("A jogcímet nem lehet egy szinttel lefelé mozgatni, mert nem üres!"));
        return false;
    }
    // The new parent is the next live sibling after the title by order. An invalid value is taken
    // as there being none.
    const QVariant target = db::Scalar(estate,
                                       QStringLiteral("SELECT jogcim_id FROM jogcim WHERE jogcim_szint = ? AND jogcim_eszintid = ? "
                                                      "AND jogcim_torolve IS NULL AND jogcim_sorrend > ? "
                                                      "ORDER BY jogcim_sorrend, jogcim_id LIMIT 1"),
                                       {claimLevel - 1, title->parentId, title->order});
    if (!target.isValid()) {
        ShowPlainMessage(QStringLiteral("A jogcímet nem lehet egy szinttel lefelé mozgatni, mert utolsó helyen van!"));
        return false;
    }
    return db::RunTransaction(estate, [&] {
        // The target's live children move one step down, so the lowered title takes order 1 at
        // their front.
        db::Exec(estate,
                 QStringLiteral("UPDATE jogcim SET jogcim_sorrend = jogcim_sorrend + 1 "
                                "WHERE jogcim_szint = ? AND jogcim_eszintid = ? AND jogcim_torolve IS NULL"),
                 {claimLevel, target});
        db::Exec(estate,
                 QStringLiteral("UPDATE jogcim SET jogcim_szint = ?, jogcim_eszintid = ?, jogcim_sorrend = 1 WHERE jogcim_id = ?"),
                 {claimLevel, target, id});
        return true;
    });
}
