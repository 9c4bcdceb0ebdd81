/*
 * Tests for moving titles in the tree: swapping with a sibling, lifting a title one level up, and
 * lowering it one level down. Each test starts from the seed tree of a fresh ScratchEstate and
 * moves one title. It then reads positions back with Place (level/parent/position) and
 * LiveChildren and checks which message box, if any, was shown. In the refused cases the title's
 * place must be the same afterwards.
 */
#include "core/platform/MessageBoxes.h"
#include "register/TitleEdit.h"
#include "register/TitleMoves.h"
#include "tests/register/TitleTestUtils.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <gtest/gtest.h>

TEST(JogcimMoves, SiblingsSwapWithTheNearestLiveNeighbourOnly)
{
    ScratchEstate estate;
    MessageRecorder boxes;
    const auto db = estate.db();
    // Under 3: 4, 11, 12, 13 at positions 1 to 4.
    EXPECT_TRUE(ShowVerdict(MoveTitleAmongSiblings(db, 11, SiblingDirection::Up)));
    EXPECT_EQ(LiveChildren(db, 3), QList<qint64>({11, 4, 12, 13}));
    EXPECT_EQ(Place(db, 11), "2/3/1");
    EXPECT_EQ(Place(db, 4), "2/3/2");

    // The first cannot go up nor the last down: nothing happens, nothing is said.
    EXPECT_FALSE(ShowVerdict(MoveTitleAmongSiblings(db, 11, SiblingDirection::Up)));
    EXPECT_FALSE(ShowVerdict(MoveTitleAmongSiblings(db, 13, SiblingDirection::Down)));

    // A deleted sibling is stepped over; one in the same position is never taken.
    estate.exec("UPDATE jogcim SET jogcim_torolve = '2025-01-01' WHERE jogcim_id = 12");
    // With 12 deleted, the next live sibling below 4 (position 2) is 13 at position 4, so 4 and 13
    // swap positions. The deleted 12 is left out of LiveChildren.
    EXPECT_TRUE(ShowVerdict(MoveTitleAmongSiblings(db, 4, SiblingDirection::Down)));
    EXPECT_EQ(LiveChildren(db, 3), QList<qint64>({11, 13, 4}));
    // Once 4 and 13 share position 7, neither has a live sibling at a strictly later position, so
    // both Down moves are refused and both stay at 7.
    estate.exec("UPDATE jogcim SET jogcim_sorrend = 7 WHERE jogcim_id IN (4, 13)");
    EXPECT_FALSE(ShowVerdict(MoveTitleAmongSiblings(db, 4, SiblingDirection::Down)));
    EXPECT_FALSE(ShowVerdict(MoveTitleAmongSiblings(db, 13, SiblingDirection::Down)));
    EXPECT_EQ(Place(db, 4), "2/3/7");
    EXPECT_EQ(Place(db, 13), "2/3/7");
    // None of the refusals above, ends of list or equal positions, showed a box.
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Roots stay where they are.
    EXPECT_FALSE(ShowVerdict(MoveTitleAmongSiblings(db, 1, SiblingDirection::Down)));
    // Unlike the sibling-end cases, refusing to move a root does show a plain box.
    EXPECT_EQ(Boxes(boxes), QStringList({"plain: Ezt nem lehet mozgatni !"}));
}

TEST(JogcimMoves, LiftingPutsATitleBeforeItsFormerParent)
{
    ScratchEstate estate;
    MessageRecorder boxes;
    const auto db = estate.db();
    // Under 2: 8, 27, 77, 14, 90, 35, 40 at positions 1, 2, 3, 4, 5, 7, 10.
    const qint64 title = *AddTitleChild(db, 14, "Kémény");
    // The lifted title takes 14's old position 4 under 2, and every later child of 2 moves down
    // one: 14 goes from 4 to 5 and 40 from 10 to 11. 77 at position 3, before it, is unchanged.
    EXPECT_TRUE(ShowVerdict(LiftTitle(db, title, 2)));
    EXPECT_EQ(Place(db, title), "1/2/4");
    EXPECT_EQ(LiveChildren(db, 2), QList<qint64>({8, 27, 77, title, 14, 90, 35, 40}));
    EXPECT_EQ(Place(db, 14), "1/2/5");
    EXPECT_EQ(Place(db, 40), "1/2/11");
    EXPECT_EQ(Place(db, 77), "1/2/3");

    // Each refused case gives the title, the level argument passed to LiftTitle, and the single
    // box expected.
    const struct {
        qint64 id;
        int claimLevel;
        const char *box;
    } refused[] = {
        {16, 2, "warning: Ez egy beépített jogcím ami szintek között nem mozgatható!"},
        {title, 2, "plain: Ezt nem lehet mozgatni!"},  // not at the deepest level
        {title, 1, "plain: Ezt nem lehet mozgatni!"},  // would become a third root
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.box);
        boxes.clear();
        // Place is read before and after, so a refusal must not write anything.
        const QString before = Place(db, c.id);
        EXPECT_FALSE(ShowVerdict(LiftTitle(db, c.id, c.claimLevel)));
        EXPECT_EQ(Boxes(boxes), QStringList({QString::fromUtf8(c.box)}));
        EXPECT_EQ(Place(db, c.id), before);
    }
}

TEST(JogcimMoves, LoweringMakesAnEmptyTitleTheFirstChildOfItsNextSibling)
{
    ScratchEstate estate;
    MessageRecorder boxes;
    const auto db = estate.db();
    const qint64 title = *AddTitleChild(db, 2, "Új csoport"); // last under 2, position 11

    // As the last child under 2, the title has no next sibling to go under, so it is refused with
    // this box.
    EXPECT_FALSE(ShowVerdict(LowerTitle(db, title, 2)));
    EXPECT_EQ(Boxes(boxes), QStringList({"plain: A jogcímet nem lehet egy szinttel lefelé mozgatni, mert utolsó helyen van!"}));

    // Placed between 90 (5) and 35 (7), it goes under 35 and 35's children follow it.
    estate.exec("UPDATE jogcim SET jogcim_sorrend = 6 WHERE jogcim_id = ?", {title});
    const QList<qint64> before = LiveChildren(db, 35);
    EXPECT_TRUE(ShowVerdict(LowerTitle(db, title, 2)));
    EXPECT_EQ(Place(db, title), "2/35/1");
    // 35's former children keep their order after the new first child, so 36 is now at position 2.
    EXPECT_EQ(LiveChildren(db, 35), QList<qint64>({title}) + before);
    EXPECT_EQ(Place(db, 36), "2/35/2");

    // full is a level-1 title that gets a child of its own, so it is refused because it is not
    // empty. Its position is set to 1 before the refused cases run.
    const qint64 full = *AddTitleChild(db, 1, "Teli");
    AddTitleChild(db, full, "Gyerek");
    estate.exec("UPDATE jogcim SET jogcim_sorrend = 1 WHERE jogcim_id = ?", {full});
    const struct {
        qint64 id;
        const char *box;
    } refused[] = {
        {8, "warning: Ez egy beépített jogcím ami szintek között nem mozgatható!"},
        {title, "plain: Ezt nem lehet mozgatni!"}, // already at the deepest level
        {full, "plain: A jogcímet nem lehet egy szinttel lefelé mozgatni, mert nem üres!"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.box);
        boxes.clear();
        const QString place = Place(db, c.id);
        // Every case is called with 2 as the level argument.
        EXPECT_FALSE(ShowVerdict(LowerTitle(db, c.id, 2)));
        EXPECT_EQ(Boxes(boxes), QStringList({QString::fromUtf8(c.box)}));
        EXPECT_EQ(Place(db, c.id), place);
    }
}
