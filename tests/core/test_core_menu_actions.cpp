#include "core/db/DataModule.h"
#include "core/ui/CoreMenuActions.h"
#include "core/ui/MainMenu.h"
#include "core/ui/frmMain.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/NoBalanceDocuments.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>

// "Pénzügyi tételek ellenőrzése" runs the check on the open condominium.
TEST(CoreMenuActions, FinancialCheckItem)
{
    ScratchEstate estate;
    TestWorkDir work(estate.scratch());
    auto dm = work.dataModuleOn(estate.name());
    dmPartner = dm.get();
    RegisterCoreMenuActions();
    TfrmMain main{NoBalanceDocuments()};
    BuildMainMenu(main);
    MessageRecorder boxes;

    QAction *item = main.suiMainMenu1->findChild<QAction *>("Pnzgyittelekellenrzse1");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    // The check starts on 1 January of last year by the program's clock.
    estate.clock().set(QDateTime(QDate(2031, 3, 1), QTime(9, 0)));
    item->trigger();
    EXPECT_EQ(boxes.texts(), QStringList({QString::fromUtf8("2030.01.01-től számítva az ellenőrzés nem talált hibát!")}));

    // A database error reaches the user in an error box.
    boxes.clear();
    estate.exec("DROP TABLE pforgtet");
    item->trigger();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].kind, mkError);
    dmPartner = nullptr;
}
