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

#include <QPrintPreviewDialog>

namespace {

void FillShares(TfrmUjHatarozat &dialog, const QStringList &shares)
{
    for (int i = 0; i < kShareCount; ++i)
        dialog.ratios[i]->setText(shares.at(i));
}

} // namespace

TEST(frmHatarozat, NewChangeShowPrintAndDelete)
{
    ScratchEstate estate;
    MessageRecorder boxes;
    TestWorkDir work(estate.scratch());
    auto dm = work.dataModuleOn(estate.name());
    dm->currentEstate.name = "Napsugár Társasház";
    dm->estateSettings.estateAgent = "Kovács Éva";
    const QString text = QString("Határozat ").repeated(15); // 150 characters

    auto *window = new TfrmHatarozat(ProgramContext());
    window->show();
    EXPECT_EQ(window->windowTitle(), "Közgyűlési határozatok");
    EXPECT_EQ(window->Panel2->text(), " Összesen: 0 határozat");
    EXPECT_FALSE(window->btnModTetel->isEnabled());

    // New: an empty title, a share left with a letter, shares that do not add up, then saved.
    WhenModal<TfrmUjHatarozat>([&](TfrmUjHatarozat &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Közgyűlési határozat hozzáadása");
        EXPECT_EQ(dialog.dateKozgy->date(), estate.clock().now().date());
        EXPECT_EQ(dialog.unitLabels[0]->text(), "/ 10000");
        dialog.btnOK->click();
        dialog.txtNev->setText("Tetőfelújítás");
        dialog.ratios[1]->setFocus();
        dialog.ratios[1]->setText("4x");
        dialog.ratios[2]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), dialog.ratios[1]);
        FillShares(dialog, {"6000", "4000", "1500", "400"});
        dialog.btnOK->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.ratios[3]->setText("500");
        dialog.txtSzoveg->setPlainText(QString(900, QLatin1Char('a'))); // the column holds 800
        EXPECT_EQ(dialog.txtSzoveg->toPlainText().size(), 800);
        dialog.txtSzoveg->setPlainText(text);
        // Save and go on with a second one, of a later meeting.
        WhenModal<TfrmUjHatarozat>([](TfrmUjHatarozat &next) {
            EXPECT_EQ(next.txtNev->text(), "");
            next.txtNev->setText("Egyebek");
            next.dateKozgy->setDate(QDate(2026, 2, 1));
            next.btnOK->click();
        });
        dialog.btnOKNext->click();
    });
    window->btnUjTetelClick();
    EXPECT_EQ(boxes.texts(), QStringList({"A cím mező nem lehet üres!", "Hibás szám formátum!",
                                          "A jelenlévők aránya nem egyezik a szavazatok összegével!"}));
    EXPECT_EQ(window->Panel2->text(), " Összesen: 2 határozat");
    EXPECT_EQ(window->rows->item(0, 1)->text(), "Tetőfelújítás");
    EXPECT_EQ(window->rows->item(0, 4)->text(), text.left(100));
    EXPECT_EQ(window->rows->item(0, 0)->text(), "2026.01.15.");

    // Change the first, moving it after the second, and go on with the row that was next.
    window->suiDBGrid1->selectRow(0);
    WhenModal<TfrmUjHatarozat>([](TfrmUjHatarozat &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Közgyűlési határozat módosítása");
        EXPECT_EQ(dialog.ratios[3]->text(), "500");
        EXPECT_TRUE(dialog.btnOKNext->isEnabled());
        dialog.txtHatSzam->setText("3/2026");
        dialog.dateKozgy->setDate(QDate(2026, 3, 1));
        FillShares(dialog, {"", "", "", ""});
        WhenModal<TfrmUjHatarozat>([](TfrmUjHatarozat &next) {
            EXPECT_EQ(next.txtNev->text(), "Egyebek");
            EXPECT_TRUE(next.btnOKNext->isEnabled()); // no longer the last row
            next.btnCancel->click();
        });
        dialog.btnOKNext->click();
    });
    window->btnModTetelClick();
    EXPECT_EQ(window->rows->item(1, 2)->text(), "3/2026");
    EXPECT_TRUE(db::Scalar(estate.db(), "SELECT jelenlevok FROM hatarozat WHERE hatarozat_nev = 'Tetőfelújítás'").isNull());
    window->suiDBGrid1->selectRow(1);

    // Show: nothing can be changed, but the resolution prints.
    WhenModal<TfrmUjHatarozat>([](TfrmUjHatarozat &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Közgyűlési határozat megtekintése");
        EXPECT_FALSE(dialog.btnOK->isEnabled());
        EXPECT_FALSE(dialog.txtNev->isEnabled());
        EXPECT_TRUE(dialog.sheetReport().pages[0].texts().contains("3/2026"));
        dialog.btnCancel->click();
    });
    window->suiButton2Click();

    // The book goes to the preview.
    EXPECT_TRUE(window->bookReport().pages[0].texts().contains(text));
    WhenModal<QPrintPreviewDialog>([](QPrintPreviewDialog &preview) { preview.reject(); });
    window->btnAlbetetListClick();

    boxes.clear();
    boxes.answer(DlgButton::No);
    boxes.answer(DlgButton::Yes);
    boxes.answer(DlgButton::Yes);
    for (int i = 0; i < 3; ++i)
        window->btnTetelTorolClick();
    EXPECT_EQ(boxes.texts(), QStringList(3, "Biztosan törölni kívánja a határozatot?"));
    EXPECT_EQ(window->Panel2->text(), " Összesen: 0 határozat");
    EXPECT_FALSE(window->btnModTetel->isEnabled());
    EXPECT_FALSE(window->btnTetelTorol->isEnabled());
    window->close();
}
