/*
 * Tests editing the ledger title tree: adding a child within the allowed depth, deleting a title,
 * and storing changed fields. MessageRecorder captures the message boxes that are shown and
 * supplies the answers to questions. Boxes gives those messages as "kind: text" lines. The tests
 * rely on the scratch estate's built-in titles and their ids, such as 3, 13, 42 and 90. A deleted
 * title keeps its row and gets a timestamp in jogcim_torolve, which IsDeleted reads.
 */
#include "register/ui/TitleBoxes.h"
#include "register/TitleTree.h"
#include "tests/register/TitleTestUtils.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"

#include <gtest/gtest.h>

namespace {

bool IsDeleted(const ScratchEstate &estate, qint64 id)
{
    // A NULL timestamp means the title is live, and any value means it was marked deleted.
    return !db::Scalar(estate.db(), "SELECT jogcim_torolve FROM jogcim WHERE jogcim_id = ?", {id}).isNull();
}

} // namespace

TEST(JogcimEdit, ChildrenGoLastWithinTheDepthAndKeepTheirNameExactly)
{
    ScratchEstate estate;
    MessageRecorder boxes;

    // Level 1 under a depth of 2 takes a child after its four children.
    ASSERT_TRUE(CanAddJogcimChild(estate.db(), 3, 2));
    // The quote and the backslash test that the name comes back exactly as given.
    const QString name = QStringLiteral("Kert 'B' \\ tároló");
    const std::optional<qint64> id = AddTitleChild(estate.db(), 3, name);
    ASSERT_TRUE(id.has_value());
    EXPECT_GE(*id, ledger_titles::kFirstOrdinary + 1);
    // The place ends in 5, the position after title 3's four children.
    EXPECT_EQ(Place(estate.db(), *id), "2/3/5");
    EXPECT_EQ(LoadTitle(estate.db(), *id)->name, name);
    EXPECT_EQ(LiveChildren(estate.db(), 3).last(), *id);

    // A level-2 title is as deep as the tree goes, unless the condominium allows more.
    EXPECT_FALSE(CanAddJogcimChild(estate.db(), 4, 2));
    EXPECT_TRUE(CanAddJogcimChild(estate.db(), 4, 3));
    EXPECT_EQ(Boxes(boxes), QStringList({"plain: A maximálisan beállított szint: 2 ez már nem bontható tovább !"}));

    // Deleted children still count for the position; a name is cut to the column's size.
    estate.exec("UPDATE jogcim SET jogcim_torolve = '2025-01-01' WHERE jogcim_eszintid = 90");
    // Although the children of 90 are marked deleted, the new child is placed at 3, and its 70
    // characters are cut to 64.
    const std::optional<qint64> after = AddTitleChild(estate.db(), 90, QString(70, 'x'));
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(Place(estate.db(), *after), "2/90/3");
    EXPECT_EQ(LoadTitle(estate.db(), *after)->name, QString(64, 'x'));
    // The cut comes after the text is written as the database keeps it ("…" is "...").
    const std::optional<qint64> folded = AddTitleChild(estate.db(), 90, QString(62, 'x') + "…");
    ASSERT_TRUE(folded.has_value());
    // 62 x and "…" become 62 x and "...", which is 65 characters, so the cut to 64 leaves "..".
    EXPECT_EQ(LoadTitle(estate.db(), *folded)->name, QString(62, 'x') + "..");

    // A parent that is gone takes nothing.
    estate.exec("UPDATE jogcim SET jogcim_torolve = '2025-01-01' WHERE jogcim_id = 90");
    boxes.clear();
    // A parent marked deleted is refused without any message box.
    EXPECT_FALSE(CanAddJogcimChild(estate.db(), 90, 2));
    EXPECT_FALSE(AddTitleChild(estate.db(), 90, "y").has_value());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(JogcimEdit, DeletionIsRefusedForProtectedAndUsedTitlesAndOtherwiseSoft)
{
    ScratchEstate estate;
    MessageRecorder boxes;
    // A parent with a child that has a money item and a free child, a title whose only child is
    // marked deleted, and a level-0 row 400 inserted directly.
    const qint64 parent = *AddTitleChild(estate.db(), 2, "Új csoport");
    const qint64 used = *AddTitleChild(estate.db(), parent, "Használt");
    const qint64 free = *AddTitleChild(estate.db(), parent, "Szabad");
    const qint64 emptied = *AddTitleChild(estate.db(), 1, "Kiürített");
    estate.exec("UPDATE jogcim SET jogcim_torolve = '2025-01-01' WHERE jogcim_id = ?",
                {*AddTitleChild(estate.db(), emptied, "Törölt gyerek")});
    estate.exec("INSERT INTO pforgtet (pforgtet_jogcim_id, pforgtet_osszeg, pforgtet_szorzo, pforgtet_storno) "
                "VALUES (?, 1000, 0, '2025-02-01 10:00:00')",
                {used});
    estate.exec("INSERT INTO jogcim (jogcim_id, jogcim_szint, jogcim_eszintid, jogcim_nev, jogcim_sorrend) "
                "VALUES (400, 0, 0, 'Copied root', 3)");

    // 42 and 71 are linked to the cash register, 13 and 117 are built in, 400 is at root level,
    // the parent still has live children, and "used" has a money item.
    const struct {
        qint64 id;
        const char *box;
    } refused[] = {
        {42, "warning: Ez a tétel nem törölhető, mert automatikus összeköttetésben áll a házipénztárral!"},
        {71, "warning: Ez a tétel nem törölhető, mert automatikus összeköttetésben áll a házipénztárral!"},
        {13, "warning: Ez egy beépített jogcím és nem törölhető!"},
        {117, "warning: Ez egy beépített jogcím és nem törölhető!"},
        {400, "plain: Ez az elem nem törölhető !"},
        {parent, "plain: A jogcímnek van alábontása, így nem törölhető !"},
        {used, "plain: A jogcímre már lett tétel rögzítve, így nem törölhető!"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.id);
        boxes.clear();
        // Each refusal shows exactly one box and leaves the title undeleted.
        EXPECT_FALSE(DeleteJogcim(estate.db(), c.id));
        EXPECT_EQ(Boxes(boxes), QStringList({QString::fromUtf8(c.box)}));
        EXPECT_FALSE(IsDeleted(estate, c.id));
    }

    // Saying "Nem" keeps the title; "Igen" stamps it with the current time.
    boxes.clear();
    boxes.answer(DlgButton::No);
    EXPECT_FALSE(DeleteJogcim(estate.db(), free));
    EXPECT_EQ(Boxes(boxes), QStringList({"question: Biztosan töröljük a jogcimet?"}));
    EXPECT_FALSE(IsDeleted(estate, free));
    EXPECT_TRUE(DeleteJogcim(estate.db(), free));
    // The deletion mark equals the estate's clock time.
    EXPECT_EQ(db::Scalar(estate.db(), "SELECT jogcim_torolve FROM jogcim WHERE jogcim_id = ?", {free}).toDateTime(),
              estate.clock().now());
    // A title whose only child was deleted goes; so does one once its money item and children are gone.
    EXPECT_TRUE(DeleteJogcim(estate.db(), emptied));
    estate.exec("DELETE FROM pforgtet");
    EXPECT_TRUE(DeleteJogcim(estate.db(), used));
    // The parent is deletable only after both of its children were deleted, which is why it comes
    // last.
    EXPECT_TRUE(DeleteJogcim(estate.db(), parent));
    EXPECT_FALSE(LiveChildren(estate.db(), 2).contains(parent));
}

TEST(JogcimEdit, StoringKeepsBuiltInNamesAndWritesTheFees)
{
    ScratchEstate estate;
    MessageRecorder boxes;
    const qint64 own = *AddTitleChild(estate.db(), 3, "Régi név");

    // The fields are the name, fee date, two fee amounts and fee name. Title 13 is built in, so
    // its fees are written but its name stays.
    TitleChanges changes{"Átnevezett", QDate(2025, 7, 1), 120, 150, "Kp. díj"};
    EXPECT_TRUE(StoreJogcim(estate.db(), 13, changes));
    std::optional<LedgerTitle> stored = LoadTitle(estate.db(), 13);
    EXPECT_EQ(stored->name, "Közös költség kp. befizetés");
    EXPECT_EQ(stored->feeDate, QDate(2025, 7, 1));
    EXPECT_EQ(stored->fee1, 120);
    EXPECT_EQ(stored->fee2, 150);
    EXPECT_EQ(stored->feeName, "Kp. díj");
    // Storing asks one confirmation question.
    EXPECT_EQ(Boxes(boxes), QStringList({"question: Biztosan módosítani szeretné a kiválasztott jogcímet?"}));

    // An ordinary title takes its new name; an empty date is stored as none.
    changes = {"Új név", QDate(), 0, 0, ""};
    EXPECT_TRUE(StoreJogcim(estate.db(), own, changes));
    stored = LoadTitle(estate.db(), own);
    EXPECT_EQ(stored->name, "Új név");
    EXPECT_FALSE(stored->feeDate.isValid());
    // The empty date is checked in the column itself, where it must be NULL.
    EXPECT_TRUE(db::Scalar(estate.db(), "SELECT jogcim_csekkdij_datum FROM jogcim WHERE jogcim_id = ?", {own}).isNull());

    // "Nem" changes nothing.
    boxes.answer(DlgButton::No);
    changes.name = "Harmadik";
    // The refusal returns false and leaves the earlier name stored.
    EXPECT_FALSE(StoreJogcim(estate.db(), own, changes));
    EXPECT_EQ(LoadTitle(estate.db(), own)->name, "Új név");
}
