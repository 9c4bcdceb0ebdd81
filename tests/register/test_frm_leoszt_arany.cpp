#include "core/ui/MainMenu.h"
#include "core/ui/frmMain.h"
#include "register/AllocationRatios.h"
#include "register/ui/RegisterForms.h"
#include "register/ui/frmLeosztArany.h"
#include "register/ui/frmUjLeosztArany.h"
#include "tests/register/RegisterFixture.h"
#include "tests/support/NoBalanceDocuments.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WhenModal.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>

namespace {

QStringList Row(const TfrmLeosztArany &window, int row)
{
    QStringList cells;
    for (int c = 0; c < window.rows->columnCount(); ++c)
        cells << window.rows->item(row, c)->text();
    return cells;
}

} // namespace

// The catalogue of allocation ratios of a condominium with the five built in, opened from the
// menu.
class frmLeosztArany : public ::testing::Test {
protected:
    OpenCondominium c;
    TfrmMain main{NoBalanceDocuments()};
    QPointer<TfrmLeosztArany> window;

    void SetUp() override
    {
        RegisterRegisterForms();
        BuildMainMenu(main);
    }

    void open()
    {
        main.suiMainMenu1->findChild<QAction *>("MNU108")->trigger();
        window = qobject_cast<TfrmLeosztArany *>(TfrmMain::FindForm("frmLeosztArany"));
        ASSERT_TRUE(window);
    }

    // A sixth ratio, the one the new-ratio case saves.
    void seedBalcony()
    {
        AllocationRatio balcony;
        balcony.name = "Erkély";
        balcony.unit = "/ 1";
        balcony.defaultValue = "2";
        balcony.perUnit = true;
        ratios::InsertRatio(c.estate.db(), balcony);
    }
};

TEST_F(frmLeosztArany, OpensFromTheMenuOnTheCatalogue)
{
    open();
    EXPECT_EQ(window->windowTitle(), "Közös költség leosztási arányok");
    EXPECT_EQ(window->lblOsszesen->text(), " Összesen: 5 tétel");
    EXPECT_EQ(Row(*window, 1), QStringList({"Tulajdoni hányad", "", "/ 10000", "10000", "0"}));
    EXPECT_EQ(c.dm->tagOf("tblKktgLeosztArany"), 1);
}

// A new ratio: the name and the unit are required; it never takes the share's unit rule.
TEST_F(frmLeosztArany, NewRatioNeedsANameAndAUnit)
{
    open();
    WhenModal<TfrmUjLeosztArany>([](TfrmUjLeosztArany &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Leosztási arány létrehozása");
        EXPECT_FALSE(dialog.txtDefaultSum->isEnabled());
        dialog.btnRogzit->click();
        dialog.txtNev->setText("Erkély");
        dialog.btnRogzit->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.txtMe->setText("/ 1");
        EXPECT_EQ(dialog.lblMe1->text(), "/ 1");
        EXPECT_EQ(dialog.txtDefaultSum->text(), "");
        dialog.txtDefault->setText("2");
        dialog.chLeoszt->setChecked(true);
        dialog.btnRogzit->click();
    });
    window->btnUjTetelClick();
    EXPECT_EQ(c.boxes.texts(), QStringList({ratios::kEmptyName, ratios::kEmptyUnit}));
    EXPECT_EQ(window->lblOsszesen->text(), " Összesen: 6 tétel");
    EXPECT_EQ(window->currentRow(), 5);
    EXPECT_EQ(Row(*window, 5), QStringList({"Erkély", "2", "/ 1", "", "1"}));
}

// The share: its name is fixed, its total follows its unit, and a unit out of rule is refused.
TEST_F(frmLeosztArany, ShareKeepsItsNameAndItsTotalFollowsItsUnit)
{
    open();
    window->selectRow(1);
    WhenModal<TfrmUjLeosztArany>([](TfrmUjLeosztArany &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Leosztási arány módosítása");
        EXPECT_FALSE(dialog.txtNev->isEnabled());
        EXPECT_TRUE(dialog.txtMe->isEnabled());
        EXPECT_TRUE(dialog.btnRogzitNext->isEnabled());
        dialog.txtMe->setText("/ 1");
        EXPECT_EQ(dialog.txtDefaultSum->text(), "");
        dialog.btnRogzit->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.txtMe->setText("/1000");
        EXPECT_EQ(dialog.txtDefaultSum->text(), "1000");
        dialog.btnRogzit->click();
    });
    window->btnModositasClick();
    EXPECT_EQ(c.boxes.texts(), QStringList({ratios::kBadShareUnit}));
    EXPECT_EQ(Row(*window, 1), QStringList({"Tulajdoni hányad", "", "/1000", "1000", "0"}));
}

// A ratio of the condominium's own can be renamed, and the last row has no "next"; a built-in
// ratio other than the share keeps name and unit.
TEST_F(frmLeosztArany, OnlyOwnRatiosAreRenamedAndTheLastRowHasNoNext)
{
    seedBalcony();
    open();
    int shown = 0;
    window->selectRow(5);
    WhenModal<TfrmUjLeosztArany>([&shown](TfrmUjLeosztArany &dialog) {
        ++shown;
        EXPECT_TRUE(dialog.txtNev->isEnabled());
        EXPECT_FALSE(dialog.btnRogzitNext->isEnabled());
        dialog.btnMegse->click();
    });
    window->btnModositasClick();
    window->selectRow(0);
    WhenModal<TfrmUjLeosztArany>([&shown](TfrmUjLeosztArany &dialog) {
        ++shown;
        EXPECT_FALSE(dialog.txtNev->isEnabled());
        EXPECT_FALSE(dialog.txtMe->isEnabled());
        dialog.btnMegse->click();
    });
    window->btnModositasClick();
    EXPECT_EQ(shown, 2);
}

// Deleting: a built-in ratio is refused; another one goes after "Igen".
TEST_F(frmLeosztArany, DeletingRefusesABuiltInRatioAndAsksForAnother)
{
    seedBalcony();
    open();
    window->selectRow(2);
    window->btnTorlesClick();
    c.boxes.answer(DlgButton::Yes);
    window->selectRow(5);
    window->btnTorlesClick();
    EXPECT_EQ(c.boxes.texts(), QStringList({ratios::kBuiltIn, ratios::kDeleteQuestion}));
    EXPECT_EQ(window->lblOsszesen->text(), " Összesen: 5 tétel");
}

// The note is stored when the window closes; the window is freed and lets the dataset go.
TEST_F(frmLeosztArany, NoteIsStoredOnClosingAndTheWindowIsFreed)
{
    open();
    window->selectRow(3);
    window->suiDBMemo1->setPlainText("Csak a fűtött helyiségek");
    window->btnKilep->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(ratios::LoadRatio(c.estate.db(), 4)->note, "Csak a fűtött helyiségek");
    EXPECT_EQ(c.dm->tagOf("tblKktgLeosztArany"), 0);
}
