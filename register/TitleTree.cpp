#include "register/TitleTree.h"

#include "core/db/Db.h"
#include "core/db/RowReader.h"

#include <QHash>
#include <QSqlQuery>

namespace {

// The title in the current row of a query over every column of jogcim.
LedgerTitle TitleFromRow(const db::RowReader &row)
{
    LedgerTitle title;
    title.id = row.integer("jogcim_id");
    title.level = row.int32("jogcim_szint");
    title.parentId = row.integer("jogcim_eszintid");
    title.name = row.text("jogcim_nev");
    title.order = row.integer("jogcim_sorrend");
    if (!row.isNull("jogcim_csekkdij_datum"))
        title.feeDate = row.dateTime("jogcim_csekkdij_datum").date();
    title.fee1 = row.int32("jogcim_csekkdij_1");
    title.fee2 = row.int32("jogcim_csekkdij_2");
    title.feeName = row.text("jogcim_csekkdij_nev");
    return title;
}

struct Row {
    qint64 id;
    QString name;
};

// Below a node go the titles that name it as parent. Only roots stand at level 0, so a
// chain of parents that loops never hangs below a root.
void AddChildren(TitleNode &node, const QHash<qint64, QList<Row>> &children)
{
    for (const Row &row : children.value(node.id)) {
        TitleNode child{row.id, row.name, {}};
        AddChildren(child, children);
        node.children.append(std::move(child));
    }
}

} // namespace

QList<TitleNode> LoadTitleTree(const QSqlDatabase &estate)
{
    // One read of every live title; the tree is put together here.
    db::RowReader rows(db::Exec(estate, QStringLiteral("SELECT jogcim_id, jogcim_szint, jogcim_eszintid, jogcim_nev "
                                                       "FROM jogcim WHERE jogcim_torolve IS NULL "
                                                       "ORDER BY jogcim_sorrend, jogcim_id")));
    QList<Row> roots;
    QHash<qint64, QList<Row>> children;
    while (rows.next()) {
        const Row row{rows.integer("jogcim_id"), rows.text("jogcim_nev")};
        if (rows.int32("jogcim_szint") == 0)
            roots.append(row);
        else
            children[rows.integer("jogcim_eszintid")].append(row);
    }
    QList<TitleNode> tree;
    for (const Row &root : roots) {
        TitleNode node{root.id, root.name, {}};
        AddChildren(node, children);
        tree.append(std::move(node));
    }
    return tree;
}

std::optional<LedgerTitle> LoadTitle(const QSqlDatabase &estate, qint64 id)
{
    db::RowReader row(db::Exec(estate, QStringLiteral("SELECT * FROM jogcim WHERE jogcim_torolve IS NULL AND jogcim_id = ?"),
                               {id}));
    if (!row.next())
        return std::nullopt;
    return TitleFromRow(row);
}
