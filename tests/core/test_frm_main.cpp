/*
 * Tests the main window's title and estate label, a key that toggles a diagnostic mode, and the
 * lookup and closing of open forms by object name. In the first test, diagnostic mode shows
 * timer-filled labels and reveals a menu entry that is otherwise hidden outside demo mode. The
 * second test shows plain widgets as top-level windows, then checks that the static lookup finds
 * them by exact name and that closing estate forms hides only some of them.
 */
#include "core/db/DataModule.h"
#include "core/platform/ProgramValues.h"
#include "core/ui/FormTag.h"
#include "core/ui/WindowParts.h"
#include "core/ui/frmMain.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/NoBalanceDocuments.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTemporaryDir>

namespace {

// The event carries only text and an unknown key code, so the window must react to the typed
// character; sendEvent delivers it synchronously, so its effect is visible at the next line.
void PressKey(QWidget *widget, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

} // namespace

TEST(frmMain, TitleNameDiagnosticKeyAndMenuAccess)
{
    QTemporaryDir dir;
    MessageRecorder boxes;
    TdmPartner dm(dir.path(), {"DEMO"});
    TfrmMain main{NoBalanceDocuments()};
    // Before any estate name is shown, the title ends in the separator with nothing after it.
    EXPECT_EQ(main.windowTitle(), "Karvo/Omnar társasházi könyvelőprogram v" + ProgramVersion() + " - ");
    // 1046×720 kept within the height a 1366×768 screen leaves with a frame and a panel.
    EXPECT_EQ(main.size(), QSize(1046, kLargestWindowSize.height()));
    main.ShowEstateName("Fő utca 1.");
    EXPECT_EQ(main.windowTitle(), "Karvo/Omnar társasházi könyvelőprogram v" + ProgramVersion() + " - Fő utca 1.");
    // The label joins the estate name to the name "DEMO" given to the data module above.
    EXPECT_EQ(main.lblHaz->text(), "Fő utca 1. - DEMO");

    auto *erase = main.suiMainMenu1->addAction("Adatbázis törlése");
    erase->setObjectName("DbErase");
    dm.params.demoMode = false;
    // With demo mode off and diagnostic mode not yet on, the access update hides the action named
    // DbErase.
    main.UpdateMenuAccess();
    EXPECT_FALSE(erase->isVisible());

    // Lowercase "d" switches diagnostic mode on; uppercase "D" below switches it off again.
    PressKey(&main, "d");
    EXPECT_TRUE(main.DiagnosticMode);
    EXPECT_TRUE(main.ShowWebExportSettings);
    EXPECT_FALSE(main.Label1->isHidden());
    EXPECT_TRUE(erase->isVisible());
    EXPECT_EQ(main.lblHaz->text(), "Fő utca 1. - DEMO"); // unchanged by diagnostic mode
    // Calling the timer slot directly fills the labels without waiting for the timer to fire.
    main.Timer1Timer();
    EXPECT_TRUE(main.Label1->text().startsWith("Total:"));
    EXPECT_TRUE(main.Label1->text().contains("frmMain(0)"));
    EXPECT_TRUE(main.Label2->text().startsWith("dbConfig:"));
    EXPECT_EQ(main.Timer1->interval(), 1350);

    PressKey(&main, "D");
    EXPECT_FALSE(main.DiagnosticMode);
    EXPECT_TRUE(main.Label1->isHidden());
    EXPECT_FALSE(erase->isVisible());
}

TEST(frmMain, FormsAreFoundByNameAndClosedExceptTheKeptOnes)
{
    TfrmMain main{NoBalanceDocuments()};
    QWidget units, management, chooser;
    units.setObjectName("frmAlbetetek");
    management.setObjectName("frmHazak");
    chooser.setObjectName("frmHazValt");
    // Only this widget gets a tag before the forms are shown.
    SetFormTag(&units, 3);
    for (QWidget *w : {&units, &management, &chooser})
        w->show();

    EXPECT_TRUE(TfrmMain::IsFormOpen("frmAlbetetek"));
    EXPECT_FALSE(TfrmMain::IsFormOpen("frmalbetetek")); // names are case-sensitive
    EXPECT_FALSE(TfrmMain::IsFormOpen("frmPartner"));

    // Only the units form is hidden; the management and chooser windows stay open.
    main.CloseEstateForms();
    EXPECT_FALSE(units.isVisible());
    EXPECT_TRUE(management.isVisible());
    EXPECT_TRUE(chooser.isVisible());
}
