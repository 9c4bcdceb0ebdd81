#include "core/db/DataModule.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/EstateList.h"
#include "core/estate/EstateManagement.h"
#include "core/platform/ProgramValues.h"
#include "core/ui/CoreMenuActions.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "core/ui/frmHazAdatok.h"
#include "core/ui/frmHazValt.h"
#include "core/ui/frmHazak.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDataModule.h"
#include "tests/support/WhenModal.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {

QStringList Names(const TfrmHazak &window)
{
    QStringList names;
    for (int r = 0; r < window.rows->rowCount(); ++r)
        names << window.rows->item(r, 0)->text();
    return names;
}

void FillAndSave(TfrmHazAdatok &dialog, const QString &name, bool cooperative = false)
{
    dialog.txtNev->setText(name);
    dialog.txtVaros->setText("Szeged");
    dialog.rbLakasszovetkezet->setChecked(cooperative);
    dialog.btnRogzit->click();
}

} // namespace

// The condominiums of an installation with its common database and no condominium yet.
class frmHazak : public ::testing::Test {
protected:
    ScratchDatabases scratch;
    TestWorkDir work{scratch};
    FakeClock clock;
    MessageRecorder boxes;
    std::unique_ptr<TdmPartner> dm;
    QPointer<TfrmHazak> window;

    void SetUp() override
    {
        CreateCommonDatabase(scratch.server(), work.commonDbName(), ProgramVersion(), CommonDbVersion, 5);
        dm = work.dataModule();
        dm->ConnectToCommonDatabaseOrExit();
    }

    void TearDown() override { delete window.data(); }

    void open()
    {
        window = new TfrmHazak(ProgramContext());
        window->show();
    }

    // A condominium made through the dialog; the name of its database.
    QString create(const QString &name, bool cooperative = false)
    {
        WhenModal<TfrmHazAdatok>([&](TfrmHazAdatok &dialog) { FillAndSave(dialog, name, cooperative); });
        window->btnNewClick();
        return window->selectedSection();
    }
};

TEST_F(frmHazak, OpensWithNothingToChangeOrDelete)
{
    open();
    EXPECT_EQ(window->btnKeresCancel->text(), "Bezár");
    EXPECT_FALSE(window->btnKeresOK->isVisible());
    EXPECT_FALSE(window->btnEdit->isEnabled());
    EXPECT_FALSE(window->btnTetelTorol->isEnabled());
    EXPECT_GE(window->width(), 910);
}

// A name with a parenthesis is refused and the dialog stays; then a good one is saved with a
// database of its own.
TEST_F(frmHazak, NewRefusesANameWithAParenthesisThenCreatesTheDatabase)
{
    open();
    WhenModal<TfrmHazAdatok>([](TfrmHazAdatok &dialog) {
        FillAndSave(dialog, "Rossz (név)");
        EXPECT_TRUE(dialog.isVisible());
        FillAndSave(dialog, "Tisza utca 5.", true);
    });
    window->btnNewClick();
    EXPECT_EQ(Names(*window), QStringList({"Tisza utca 5."}));
    EXPECT_EQ(boxes.texts(), QStringList({"A név nem megengedett karaktert tartalmaz! Kérem módosítsa!"}));
    const QString section = window->selectedSection();
    EXPECT_TRUE(db::DatabaseExists(scratch.server(), section));
    EXPECT_TRUE(window->btnEdit->isEnabled());
}

// A database of the new condominium's name already on the server (another workstation made
// it): the condominium is made under a later identifier and listed, and that database is left
// as it is.
TEST_F(frmHazak, ATakenDatabaseNameIsPassedOverForALaterOne)
{
    open();
    const QString taken = EstateDatabaseName(dm->params, EstateIdAt(clock.now()));
    db::Exec(scratch.server(), "CREATE DATABASE " + db::QuoteName(taken));
    WhenModal<TfrmHazAdatok>([](TfrmHazAdatok &dialog) { FillAndSave(dialog, "Ütköző ház"); });
    window->btnNewClick();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(Names(*window), QStringList({"Ütköző ház"}));
    EXPECT_NE(window->selectedSection(), taken);
    EXPECT_EQ(db::Scalar(scratch.server(), "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?", {taken}).toInt(), 0);
}

TEST_F(frmHazak, ChangeShowsAndStoresTheData)
{
    open();
    create("Tisza utca 5.", true);
    WhenModal<TfrmHazAdatok>([](TfrmHazAdatok &dialog) {
        EXPECT_EQ(dialog.txtNev->text(), "Tisza utca 5.");
        EXPECT_TRUE(dialog.rbLakasszovetkezet->isChecked());
        FillAndSave(dialog, "Tisza utca 5/B");
    });
    window->btnEditClick();
    EXPECT_EQ(Names(*window), QStringList({"Tisza utca 5/B"}));
}

// The list shows the visible columns; the address boxes off hide three columns. It is about
// every condominium: its print has no heading of the open one.
TEST_F(frmHazak, ListShowsTheVisibleColumnsAndNoHeadingOfTheOpenOne)
{
    open();
    create("Tisza utca 5/B");
    dm->currentEstate.name = "Nyitott ház";
    dm->currentEstate.city = "Makó";
    window->cbxCim->setChecked(false);
    EXPECT_TRUE(window->dbgHazak->isColumnHidden(2));
    window->btnPrintClick();
    ASSERT_NE(window->lastList(), nullptr);
    // The management window may be modal: the list is a window of its own, not one it blocks.
    EXPECT_EQ(window->lastList()->parentWidget(), window);
    EXPECT_TRUE(window->lastList()->isWindow());
    const ListTable &list = window->lastList()->Utils->mtTemp;
    EXPECT_EQ(list.columnCount(), 5);
    EXPECT_EQ(list.text(0, 0), "Tisza utca 5/B");
    EXPECT_EQ(window->lastList()->windowTitle(), "Társasházak");
    EXPECT_EQ(window->lastList()->Utils->ExcelHeaderText, "Társasházak");
    const report::Document print = window->lastList()->Utils->BuildPrint();
    ASSERT_FALSE(print.pages.isEmpty());
    const QStringList printed = print.pages.first().texts();
    EXPECT_TRUE(printed.contains("Társasházak"));
    EXPECT_TRUE(printed.contains("Tisza utca 5/B"));
    EXPECT_FALSE(printed.contains("Nyitott ház")) << printed.join('|').toStdString();
    EXPECT_FALSE(printed.join('|').contains("Makó"));
    window->lastList()->close();
}

// Deleting asks first, then drops the condominium's database.
TEST_F(frmHazak, DeleteAsksAndDropsTheDatabase)
{
    open();
    const QString section = create("Tisza utca 5/B");
    boxes.answer(DlgButton::Yes);
    window->btnTetelTorolClick();
    EXPECT_EQ(boxes.texts(), QStringList({"A ház összes adata visszavonhatatlanul törlődni fog, folytatja?"}));
    EXPECT_TRUE(Names(*window).isEmpty());
    EXPECT_FALSE(db::DatabaseExists(scratch.server(), section));
    window->close();
}

TEST_F(frmHazak, TheChoosersHousesButtonCreatesAndPreselects)
{
    RegisterCoreMenuActions();

    TfrmHazValt chooser(ProgramContext());
    WhenModal<TfrmHazValt>([](TfrmHazValt &c) {
        EXPECT_FALSE(c.btnKivalaszt->isEnabled());
        WhenModal<TfrmHazak>([](TfrmHazak &management) {
            EXPECT_TRUE(management.btnKeresOK->isVisible());
            EXPECT_TRUE(management.btnImport->isVisible());
            WhenModal<TfrmHazAdatok>([](TfrmHazAdatok &dialog) { FillAndSave(dialog, "Új ház"); });
            management.btnNewClick();
            management.btnKeresOK->click();
        });
        c.btnHazak->click();
        EXPECT_TRUE(c.btnKivalaszt->isEnabled());
        EXPECT_EQ(c.suiDBLookupComboBox1->currentText(), "Új ház");
        c.btnKivalaszt->click();
    });
    EXPECT_EQ(chooser.exec(), QDialog::Accepted);
    EXPECT_EQ(dm->currentEstate.name, "Új ház");
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join('|').toStdString();
}
