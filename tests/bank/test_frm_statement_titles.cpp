#include "bank/ui/frmBankrogzit.h"
#include "core/db/DatabaseSetup.h"
#include "core/platform/ProgramValues.h"
#include "register/ui/frmJogcim.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/OpenEstate.h"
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
    MessageRecorder boxes;
    OpenEstate opened;

    QPointer<TfrmBankrogzit> window = new TfrmBankrogzit(WindowContext(opened.dm.get()));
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
