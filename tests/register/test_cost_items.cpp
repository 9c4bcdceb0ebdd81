/*
 * Tests the cost-item register at two levels: the free functions run directly against a scratch
 * estate database, and the TfrmKktgTetelek window driven through its button handlers. Message
 * boxes never wait for a user, because the MessageRecorder answers them from a queue filled
 * beforehand and records each box shown. The first test covers the refusal rule and the deletion
 * stamp. The second walks through adding, renaming and deleting, including the retry loop for
 * names the database cannot store.
 */
#include "core/db/DataModule.h"
#include "core/text/StorableText.h"
#include "register/CostItems.h"
#include "register/ui/frmKktgTetelek.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"

#include <gtest/gtest.h>

TEST(CostItems, DeletingNeedsObligationsAddingUpToZero)
{
    ScratchEstate estate;
    // Item 1 gets obligations 1500.50 and -1500.50, which add up to zero; item 2 gets 0.01, so
    // only item 2 is left with a balance.
    estate.exec("INSERT INTO tulajkktg_tetel (tulajkktg_id, tulajkktg_tetel_tetel_id, osszeg) VALUES (1, 1, 1500.50), (2, 1, -1500.50), (3, 2, 0.01)");
    // An empty optional means nothing stops the deletion.
    EXPECT_FALSE(CostItemDeleteRefusal(estate.db(), 1));
    EXPECT_EQ(CostItemDeleteRefusal(estate.db(), 2), std::optional<QString>("A tétel nem törölhető, mert van kötelezettség felvíve rá!"));
    DeleteCostItem(estate.db(), 1);
    const QList<CostItem> live = LiveCostItems(estate.db());
    ASSERT_EQ(live.size(), 1);
    EXPECT_EQ(live[0].name, "Felújítási alap");
    // Deletion stamps kktg_tetelek_torolve with the estate clock's time instead of removing the
    // row, which is why the row can still be queried here.
    EXPECT_EQ(db::Scalar(estate.db(), "SELECT kktg_tetelek_torolve FROM kktg_tetelek WHERE kktg_tetelek_id = 1").toDateTime(),
              estate.clock().now());
}

TEST(frmKktgTetelek, AddRenameDeleteThroughTheWindow)
{
    ScratchEstate estate;
    MessageRecorder boxes;
    TestWorkDir work(estate.scratch());
    auto dm = work.dataModuleOn(estate.name());

    auto *window = new TfrmKktgTetelek(ProgramContext());
    window->show();
    // The scratch estate starts with two cost items.
    EXPECT_EQ(window->lblOsszesen->text(), " Összesen: 2 tétel");

    // Each queued answer is used by the next box shown: the button pressed and, for an input box,
    // the text entered.
    boxes.answer(static_cast<int>(DlgButton::OK), "Lift");
    window->btnUjTetelClick();
    EXPECT_EQ(boxes.shown().last().caption, "Adatbevitel");
    EXPECT_EQ(boxes.shown().last().buttonTexts, QStringList({"OK", "Mégse"}));
    // The new item becomes the third row, index 2, after the two seeded ones.
    EXPECT_EQ(window->rows->item(2)->text(), "Lift");

    boxes.answer(static_cast<int>(DlgButton::OK), "Lift karbantartás");
    window->btnModTetelClick();
    // The rename box opens filled with the item's current name.
    EXPECT_EQ(boxes.shown().last().inputText, "Lift");
    EXPECT_EQ(window->rows->item(2)->text(), "Lift karbantartás");

    // A name the database cannot keep is asked for again with what was typed, until it is
    // written or the box is cancelled.
    boxes.clear();
    // Three answers for three boxes: the name with the unstorable character, OK on the refusal
    // message, then the retyped name.
    boxes.answer(static_cast<int>(DlgButton::OK), "Lift – karbantartás €");
    boxes.answer(DlgButton::OK);
    boxes.answer(static_cast<int>(DlgButton::OK), "Lift – karbantartás");
    window->btnModTetelClick();
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[1].text, UnstorableTextMessage("Költségtétel neve", U'€'));
    // The retry box is filled with the refused text, not with the old name.
    EXPECT_EQ(boxes.shown()[2].inputText, "Lift – karbantartás €");
    // The typographic dash typed in the name is stored as a plain hyphen.
    EXPECT_EQ(window->rows->item(2)->text(), "Lift - karbantartás");
    boxes.clear();
    boxes.answer(static_cast<int>(DlgButton::OK), "Víz €");
    boxes.answer(DlgButton::OK);
    // Cancelling the retry box ends the add with nothing written, so the count stays at three.
    boxes.answer(DlgButton::Cancel);
    window->btnUjTetelClick();
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[2].inputText, "Víz €");
    EXPECT_EQ(window->lblOsszesen->text(), " Összesen: 3 tétel");

    // Deleting every item leaves nothing to change or delete.
    for (int i = 0; i < 3; ++i) {
        boxes.answer(DlgButton::Yes);
        window->btnTetelTorolClick();
    }
    EXPECT_EQ(window->lblOsszesen->text(), " Összesen: 0 tétel");
    // With no rows left, the modify and delete buttons are disabled.
    EXPECT_FALSE(window->btnModTetel->isEnabled());
    EXPECT_FALSE(window->btnTetelTorol->isEnabled());
    window->close();
}
