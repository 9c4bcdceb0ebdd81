#include "bank/ui/frmBankrogzit.h"
#include "core/db/DatabaseSetup.h"
#include "register/ui/frmJogcim.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"
#include "tests/support/WhenModal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

// The statement window's "+" opens the ledger titles for a new title; closing them
// (Escape, or the window's close button) returns to the statement window.
TEST(frmBankrogzit, TitleWindowOpenedForANewTitleClosesBackToTheStatement)
{
    ScratchEstate estate;
    MessageRecorder boxes;
    TestWorkDir work(estate.scratch());
    CreateCommonDatabase(estate.scratch().server(), work.commonDbName(), "1.3.9.7", "1.3.9.7", 1);
    auto dm = work.dataModuleOn(estate.name());

    QPointer<TfrmBankrogzit> window = new TfrmBankrogzit;
    window->show();
    for (const bool byCloseButton : {false, true}) {
        WhenModal<TfrmJogcim>([byCloseButton](TfrmJogcim &titles) {
            if (byCloseButton)
                titles.close();
            else
                titles.reject();
        });
        window->btnJogcimAddClick();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        ASSERT_TRUE(window) << byCloseButton;
        EXPECT_GT(window->cbxJogcim->count(), 0) << byCloseButton;
    }
    delete window;
}
