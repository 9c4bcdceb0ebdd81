/*
 * Builds the income and expense title sets by walking the jogcim tree two levels down from each
 * root. Rows whose jogcim_torolve is set are skipped. Each set is filled by one query per level.
 */
#include "core/books/TitleSets.h"

#include "core/books/Codes.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"

#include <QList>
#include <QStringList>

namespace {


// parentCondition is pasted into the SQL text, so callers pass only "= id" or "IN (list)" built
// from numbers.
QList<qint64> LiveChildren(const QSqlDatabase &estate, int level, const QString &parentCondition)
{
    db::RowReader query(db::Exec(estate, QStringLiteral("SELECT jogcim_id FROM jogcim WHERE jogcim_szint=%1 AND "
                                                        "jogcim_eszintid %2 AND jogcim_torolve IS NULL")
                                             .arg(level)
                                             .arg(parentCondition)));
    QList<qint64> ids;
    while (query.next())
        ids.append(query.integer("jogcim_id"));
    return ids;
}

// Fills one tree's set: the root, its level-1 children and their level-2 children.
// The level-1 identifiers above 255 still count as parents of level 2.
ByteSet LoadTree(const QSqlDatabase &estate, int root)
{
    ByteSet set;
    IncludeInByteSet(set, root);
    const QList<qint64> level1 = LiveChildren(estate, 1, QStringLiteral("= %1").arg(root));
    // With no level-1 children the IN list would be empty, which is invalid SQL, so the level-2
    // query is skipped.
    if (level1.isEmpty())
        return set;
    QStringList list;
    for (qint64 id : level1) {
        IncludeInByteSet(set, id);
        list << QString::number(id);
    }
    for (qint64 id : LiveChildren(estate, 2, QStringLiteral("IN (%1)").arg(list.join(QLatin1Char(',')))))
        IncludeInByteSet(set, id);
    return set;
}

} // namespace

TitleSets LoadTitleSets(const QSqlDatabase &estate)
{
    TitleSets sets;
    // The two trees are loaded separately, so a title found under both roots is a member of both
    // sets.
    sets.income = LoadTree(estate, ledger_titles::kIncomeRoot);
    sets.expense = LoadTree(estate, ledger_titles::kExpenseRoot);
    return sets;
}
