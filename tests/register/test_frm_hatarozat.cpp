/*
 * Drives the resolution-book window and its add, change and show dialog through the real widgets.
 * Message boxes go to a recorder, and each nested modal dialog is handled by a WhenModal callback
 * registered before the click that opens it. The fixture builds a scratch condominium database and
 * a data module on it, then fills in the name and the agent. Each test either starts on an empty
 * book or seeds two resolutions, and it opens the window itself, so seeding must come before
 * open(). Expectations placed after a button handler run only once all of that handler's modal
 * dialogs have closed.
 */
#include "core/db/DataModule.h"
#include "core/db/Db.h"
#include "register/ui/frmHatarozat.h"
#include "register/ui/frmUjHatarozat.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"
#include "tests/support/WhenModal.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPrintPreviewDialog>

namespace {

// Writes one text into each share field in order, so the list must hold at least kShareCount
// entries, since at() has nothing to give past the list's end.
void FillShares(TfrmUjHatarozat &dialog, const QStringList &shares)
{
    for (int i = 0; i < kShareCount; ++i)
        dialog.ratios[i]->setText(shares.at(i));
}

} // namespace

// The book of resolutions of a condominium with a name and an agent, its window opened.
class frmHatarozat : public ::testing::Test {
protected:
    // Declared first because the work directory and the data module below are built from it, and
    // members are initialised in declaration order.
    ScratchEstate estate;
    MessageRecorder boxes;
    TestWorkDir work{estate.scratch()};
    // The data module of the scratch condominium; SetUp writes the name and the agent on it before
    // any test opens the window.
    std::unique_ptr<TdmPartner> dm = work.dataModuleOn(estate.name());
    const QString text = QString("Határozat ").repeated(15); // 150 characters
    // A guarded pointer, so TearDown's delete does nothing when the window is already gone:
    // deleting a null pointer is a no-op.
    QPointer<TfrmHatarozat> window;

    void SetUp() override
    {
        dm->currentEstate.name = "Napsugár Társasház";
        dm->estateSettings.estateAgent = "Kovács Éva";
    }

    void TearDown() override { delete window.data(); }

    // The two resolutions the new-resolution case saves: the roof of today's meeting with
    // the long text, then "Egyebek" of a later meeting.
    void seedTwo()
    {
        ResolutionInput roof;
        roof.title = "Tetőfelújítás";
        // Today's meeting is earlier than the one of "Egyebek", so this resolution becomes row 0
        // once the window opens.
        roof.meetingDate = estate.clock().now().date();
        // The first share equals the sum of the other three, 4000 + 1500 + 500 = 6000, which the
        // dialog demands whenever shares are given.
        roof.shares = {"6000", "4000", "1500", "500"};
        roof.text = text;
        InsertResolution(estate.db(), roof);
        ResolutionInput other;
        other.title = "Egyebek";
        other.meetingDate = QDate(2026, 2, 1);
        InsertResolution(estate.db(), other);
    }

    void open()
    {
        // Shown without a modal loop, so the test keeps control and calls the window's handlers
        // directly.
        window = new TfrmHatarozat(ProgramContext());
        window->show();
    }
};

TEST_F(frmHatarozat, OpensOnAnEmptyBook)
{
    open();
    EXPECT_EQ(window->windowTitle(), "Közgyűlési határozatok");
    // An empty book leaves nothing to change, so the change button starts disabled.
    EXPECT_EQ(window->Panel2->text(), " Összesen: 0 határozat");
    EXPECT_FALSE(window->btnModTetel->isEnabled());
}

// New: an empty title, a share left with a letter, shares that do not add up, then saved and
// on with a second one, of a later meeting.
TEST_F(frmHatarozat, NewRefusesEachFaultThenSavesAndGoesOn)
{
    open();
    WhenModal<TfrmUjHatarozat>([&](TfrmUjHatarozat &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Közgyűlési határozat hozzáadása");
        EXPECT_EQ(dialog.dateKozgy->date(), estate.clock().now().date());
        EXPECT_EQ(dialog.unitLabels[0]->text(), "/ 10000");
        // With the title still empty, this click raises the first recorded message and the dialog
        // stays open.
        dialog.btnOK->click();
        dialog.txtNev->setText("Tetőfelújítás");
        // Focus leaves the faulty share by Tab, and processEvents delivers that change; the check
        // confirms that focus was sent back to the field holding "4x" after the number-format
        // message.
        dialog.ratios[1]->setFocus();
        dialog.ratios[1]->setText("4x");
        dialog.ratios[2]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), dialog.ratios[1]);
        // Here 4000 + 1500 + 400 = 5900, not the 6000 of the first share, so the next click is
        // refused with the third message and the dialog stays visible.
        FillShares(dialog, {"6000", "4000", "1500", "400"});
        dialog.btnOK->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.ratios[3]->setText("500");
        // The 900 typed characters are cut, so the 150-character text set next fits.
        dialog.txtSzoveg->setPlainText(QString(900, QLatin1Char('a'))); // the column holds 800
        EXPECT_EQ(dialog.txtSzoveg->toPlainText().size(), 800);
        dialog.txtSzoveg->setPlainText(text);
        // Armed before btnOKNext, whose click saves the first resolution and opens a fresh, empty
        // dialog for the next one from inside the click.
        WhenModal<TfrmUjHatarozat>([](TfrmUjHatarozat &next) {
            EXPECT_EQ(next.txtNev->text(), "");
            next.txtNev->setText("Egyebek");
            next.dateKozgy->setDate(QDate(2026, 2, 1));
            next.btnOK->click();
        });
        dialog.btnOKNext->click();
    });
    // Returns only after both dialogs have closed, so the three messages and the two saved rows
    // can be checked right after it.
    window->btnUjTetelClick();
    EXPECT_EQ(boxes.texts(), QStringList({"A cím mező nem lehet üres!", "Hibás szám formátum!",
                                          "A jelenlévők aránya nem egyezik a szavazatok összegével!"}));
    EXPECT_EQ(window->Panel2->text(), " Összesen: 2 határozat");
    EXPECT_EQ(window->rows->item(0, 1)->text(), "Tetőfelújítás");
    // The text column shows only the first 100 of the 150 characters.
    EXPECT_EQ(window->rows->item(0, 4)->text(), text.left(100));
    // Row 0's date is the dialog's default meeting date, the clock's today.
    EXPECT_EQ(window->rows->item(0, 0)->text(), "2026.01.15.");
}

// Change the first, moving it after the second, and go on with the row that was next.
TEST_F(frmHatarozat, ChangeMovesTheRowAndGoesOnWithTheNext)
{
    seedTwo();
    open();
    // Row 0 is the roof resolution, whose meeting comes before that of "Egyebek".
    window->suiDBGrid1->selectRow(0);
    WhenModal<TfrmUjHatarozat>([](TfrmUjHatarozat &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Közgyűlési határozat módosítása");
        EXPECT_EQ(dialog.ratios[3]->text(), "500");
        EXPECT_TRUE(dialog.btnOKNext->isEnabled());
        // A meeting date after that of "Egyebek" moves this resolution to row 1 once it is saved.
        dialog.txtHatSzam->setText("3/2026");
        dialog.dateKozgy->setDate(QDate(2026, 3, 1));
        // All shares left empty is accepted and stored as NULL, as the query at the end shows.
        FillShares(dialog, {"", "", "", ""});
        WhenModal<TfrmUjHatarozat>([](TfrmUjHatarozat &next) {
            EXPECT_EQ(next.txtNev->text(), "Egyebek");
            // After the move, "Egyebek" comes before the changed row, so the next button stays
            // enabled.
            EXPECT_TRUE(next.btnOKNext->isEnabled()); // no longer the last row
            next.btnCancel->click();
        });
        dialog.btnOKNext->click();
    });
    window->btnModTetelClick();
    // The stored number sits in column 2 of the moved row.
    EXPECT_EQ(window->rows->item(1, 2)->text(), "3/2026");
    EXPECT_TRUE(db::Scalar(estate.db(), "SELECT jelenlevok FROM hatarozat WHERE hatarozat_nev = 'Tetőfelújítás'").isNull());
}

// Show: nothing can be changed, but the resolution prints.
TEST_F(frmHatarozat, ShowChangesNothingButPrints)
{
    ResolutionInput numbered;
    numbered.title = "Tetőfelújítás";
    numbered.number = "3/2026";
    numbered.meetingDate = QDate(2026, 3, 1);
    InsertResolution(estate.db(), numbered);
    open();
    window->suiDBGrid1->selectRow(0);
    // Stays false if the show dialog never opens, a case that would otherwise pass unnoticed.
    bool shown = false;
    WhenModal<TfrmUjHatarozat>([&shown](TfrmUjHatarozat &dialog) {
        shown = true;
        EXPECT_EQ(dialog.windowTitle(), "Közgyűlési határozat megtekintése");
        EXPECT_FALSE(dialog.btnOK->isEnabled());
        EXPECT_FALSE(dialog.txtNev->isEnabled());
        // The printed sheet carries the number even though every field is locked.
        EXPECT_TRUE(dialog.sheetReport().pages[0].texts().contains("3/2026"));
        dialog.btnCancel->click();
    });
    window->suiButton2Click();
    EXPECT_TRUE(shown);
}

TEST_F(frmHatarozat, BookGoesToThePreview)
{
    seedTwo();
    open();
    // Unlike the list column, the printed book holds the whole 150-character text.
    EXPECT_TRUE(window->bookReport().pages[0].texts().contains(text));
    // Rejecting the preview lets the handler's modal loop return.
    WhenModal<QPrintPreviewDialog>([](QPrintPreviewDialog &preview) { preview.reject(); });
    window->btnAlbetetListClick();
}

// Each deletion asks first; "Nem" keeps the resolution, and the empty book has nothing to
// change or delete.
TEST_F(frmHatarozat, DeleteAsksEachTimeAndEmptiesTheBook)
{
    seedTwo();
    open();
    // Answers are used in queue order: the first deletion is declined and the next two remove both
    // rows.
    boxes.answer(DlgButton::No);
    boxes.answer(DlgButton::Yes);
    boxes.answer(DlgButton::Yes);
    for (int i = 0; i < 3; ++i)
        window->btnTetelTorolClick();
    EXPECT_EQ(boxes.texts(), QStringList(3, "Biztosan törölni kívánja a határozatot?"));
    EXPECT_EQ(window->Panel2->text(), " Összesen: 0 határozat");
    // With no rows left, both the change button and the delete button are disabled.
    EXPECT_FALSE(window->btnModTetel->isEnabled());
    EXPECT_FALSE(window->btnTetelTorol->isEnabled());
    window->close();
}
