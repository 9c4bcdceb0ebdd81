/*
 * Tests for LoadTitleTree and LoadTitle on the seed data. Roots and children come in stored
 * position order, each title at its stored level under its stored parent. Deleted titles are
 * hidden together with their subtrees, ties in position keep a stable order, and a level-0 row
 * becomes a root whatever its parent field says. Ids flattens one level of nodes, and Find
 * searches the whole tree depth first.
 */
#include "register/TitleTree.h"
#include "tests/register/TitleTestUtils.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

QList<qint64> Ids(const QList<TitleNode> &nodes)
{
    QList<qint64> ids;
    for (const TitleNode &node : nodes)
        ids << node.id;
    return ids;
}

// A node is checked before its children, so the first match in depth-first order is returned. The
// result is nullptr when no node has the id.
const TitleNode *Find(const QList<TitleNode> &nodes, qint64 id)
{
    for (const TitleNode &node : nodes) {
        if (node.id == id)
            return &node;
        if (const TitleNode *found = Find(node.children, id))
            return found;
    }
    return nullptr;
}

} // namespace

TEST(JogcimTree, SeedTreeHasTwoRootsAndEveryTitleAtItsLevelInOrder)
{
    ScratchEstate estate;
    const QList<TitleNode> tree = LoadTitleTree(estate.db());

    ASSERT_EQ(Ids(tree), QList<qint64>({1, 2}));
    EXPECT_EQ(tree[0].name, "Bevételek");
    EXPECT_EQ(tree[1].name, "Kiadások");
    EXPECT_EQ(Ids(tree[0].children), QList<qint64>({3, 5, 18, 21, 65}));
    // Children follow their position, not their id: 77 comes before 14, and 90 before 35.
    EXPECT_EQ(Ids(tree[1].children), QList<qint64>({8, 27, 77, 14, 90, 35, 40}));
    EXPECT_EQ(Ids(Find(tree, 3)->children), QList<qint64>({4, 11, 12, 13}));
    EXPECT_EQ(Ids(Find(tree, 65)->children), QList<qint64>({66, 70, 93}));
    EXPECT_EQ(Ids(Find(tree, 40)->children), QList<qint64>({42, 71, 94}));
    EXPECT_EQ(Find(tree, 117)->name, "Közös költség visszafizetése");

    // Each of the 70 titles appears once, at its stored level below its stored parent.
    int count = 0;
    // walk recurses with depth + 1 and the node's id as the parent, so each stored level must
    // equal the depth and each stored parent must be the enclosing node. Roots start at depth 0
    // with parent 0.
    std::function<void(const TitleNode &, int, qint64)> walk = [&](const TitleNode &node, int depth, qint64 parent) {
        ++count;
        const std::optional<LedgerTitle> stored = LoadTitle(estate.db(), node.id);
        ASSERT_TRUE(stored.has_value()) << node.id;
        EXPECT_EQ(stored->level, depth) << node.id;
        EXPECT_EQ(stored->parentId, parent) << node.id;
        EXPECT_LE(depth, 2) << node.id;
        for (const TitleNode &child : node.children)
            walk(child, depth + 1, node.id);
    };
    for (const TitleNode &root : tree)
        walk(root, 0, 0);
    // Counting every node reached catches any title that is missing or listed twice.
    EXPECT_EQ(count, 70);
}

TEST(JogcimTree, DeletedTitlesHideTheirSubtreesAndEqualPositionsKeepAStableOrder)
{
    ScratchEstate estate;
    estate.exec("UPDATE jogcim SET jogcim_torolve = '2025-01-01' WHERE jogcim_id IN (5, 12)");
    estate.exec("UPDATE jogcim SET jogcim_sorrend = 2 WHERE jogcim_id = 13");
    // A level-0 row pointing into the tree is shown only as a root.
    estate.exec("INSERT INTO jogcim (jogcim_id, jogcim_szint, jogcim_eszintid, jogcim_nev, jogcim_sorrend) "
                "VALUES (300, 0, 3, 'Harmadik gyökér', 3)");
    const QList<TitleNode> tree = LoadTitleTree(estate.db());

    // 300 has level 0, so it becomes a third root even though its parent field is 3, and it is not
    // listed among 3's children.
    EXPECT_EQ(Ids(tree), QList<qint64>({1, 2, 300}));
    EXPECT_EQ(Ids(tree[0].children), QList<qint64>({3, 18, 21, 65}));
    EXPECT_EQ(Find(tree, 6), nullptr); // child of the deleted 5
    EXPECT_EQ(Ids(Find(tree, 3)->children), QList<qint64>({4, 11, 13}));
    // LoadTitle returns nothing for a deleted title, not just a hidden tree node.
    EXPECT_FALSE(LoadTitle(estate.db(), 12).has_value());

    const std::optional<LedgerTitle> fees = LoadTitle(estate.db(), 11);
    ASSERT_TRUE(fees.has_value());
    EXPECT_EQ(fees->feeName, "Banki befiz. díja");
    // A title with no fee date gives an invalid QDate rather than some default date.
    EXPECT_FALSE(fees->feeDate.isValid());
}
