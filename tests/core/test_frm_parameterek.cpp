/*
 * Tests the saving of print settings into the estate_param name–value table and the parameters
 * window that shows and saves them. Saving splits a long message over several footnote rows and
 * stores flags as "T" or "F". It appends rows that are missing and changes existing ones in place.
 * The window test runs on a scratch estate with a data module on it. It checks labels chosen by
 * the estate's kind and by whether a server address is set, and it checks that switches saved from
 * the window live only in the current run's data module.
 */
#include "core/db/DataModule.h"
#include "core/estate/ParameterSettings.h"
#include "core/ui/frmMain.h"
#include "core/ui/frmParameterek.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/NoBalanceDocuments.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"

#include <gtest/gtest.h>

#include <QButtonGroup>

namespace {

// Reads one parameter's value by its bucket name, passing the name as a bound value rather than
// splicing it into the SQL.
QString Param(const ScratchEstate &estate, const char *name)
{
    return db::Scalar(estate.db(), "SELECT bucket_value FROM estate_param WHERE bucket_name = ?", {QString::fromLatin1(name)}).toString();
}

// Counting rows by name tells an appended row from one changed in place.
int Rows(const ScratchEstate &estate, const char *name)
{
    return db::Scalar(estate.db(), "SELECT COUNT(*) FROM estate_param WHERE bucket_name = ?", {QString::fromLatin1(name)}).toInt();
}

} // namespace

TEST(ParameterSettings, LongMessagesAreSplitAndMissingRowsAppended)
{
    ScratchEstate estate;
    EstateSettings settings;
    // The estate_agent row is missing at first, so the save has to append it.
    ASSERT_EQ(Rows(estate, "estate_agent"), 0);

    PrintSettings p;
    p.fontSize = 1;
    p.estateAgent = "Kovács Éva";
    p.standardMessage = false;
    // 300 characters: the first footnote row takes 255, the second the remaining 45, and the third
    // and fourth are left empty, as the checks below show.
    p.message = QString(300, QChar(u'ő'));
    p.hidePartnerData = true;
    SavePrintSettings(estate.db(), settings, p);

    EXPECT_EQ(Param(estate, "common_expense_footnote").size(), 255);
    EXPECT_EQ(Param(estate, "common_expense_footnote2").size(), 45);
    EXPECT_EQ(Param(estate, "common_expense_footnote3"), "");
    EXPECT_EQ(Param(estate, "common_expense_footnote4"), "");
    EXPECT_EQ(Param(estate, "estate_agent"), "Kovács Éva");
    EXPECT_EQ(Param(estate, "print_font_size"), "1");
    EXPECT_EQ(Param(estate, "print_standard_report_message"), "F");
    EXPECT_EQ(Param(estate, "basic_partner_handling"), "T");
    EXPECT_EQ(Rows(estate, "common_expense_footnote"), 1); // changed, not added again
    // The in-memory settings keep the whole message, unsplit.
    EXPECT_EQ(settings.footnote, p.message);

    // A second save changes the rows in place.
    p.message = "Rövid";
    // After the short message, the second footnote row is emptied, and estate_agent is updated
    // rather than duplicated.
    SavePrintSettings(estate.db(), settings, p);
    EXPECT_EQ(Param(estate, "common_expense_footnote2"), "");
    EXPECT_EQ(Rows(estate, "estate_agent"), 1);
}

TEST(frmParameterek, ShowsTheSettingsAndTheSwitchesLastOnlyForTheRun)
{
    ScratchEstate estate;
    TestWorkDir work(estate.scratch());
    MessageRecorder boxes;
    auto dm = work.dataModuleOn(estate.name());
    // Marking the estate as a housing cooperative changes the wording of Label7 checked below.
    dm->currentEstate.isHousingCooperative = true;
    TfrmMain main{NoBalanceDocuments()};

    auto *window = new TfrmParameterek(ProgramContext(), &main);
    window->show();
    EXPECT_EQ(window->Label7->text(), "Lakásszövetkezeti Elnök:");
    // The web export panel stays hidden because diagnostic mode is off.
    EXPECT_FALSE(window->webExportPanel->isVisible()); // only in diagnostic mode
    EXPECT_EQ(window->height(), 390);
    EXPECT_TRUE(window->CheckBox5->isChecked());
    // Without a web address the window says that the notices leave the standard message out.
    EXPECT_TRUE(dm->params.karvoServerName.isEmpty());
    EXPECT_FALSE(window->chbStandardMessage->text().contains("example")) << window->chbStandardMessage->text().toStdString();
    EXPECT_TRUE(window->chbStandardMessage->text().endsWith("oldallal kapcsolatos tájékoztató megjelenítése az egyenlegközlőn"));
    EXPECT_TRUE(window->lblStandardMessageAddress->isVisible());
    EXPECT_TRUE(window->lblStandardMessageAddress->text().contains("nem jelenik meg"));

    window->CheckBox5->setChecked(false);
    window->txtKKName->setText("Nagy Béla");
    // Minimised and restored, the window keeps what was typed.
    window->setWindowState(Qt::WindowMinimized);
    window->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(window->txtKKName->text(), "Nagy Béla");
    EXPECT_FALSE(window->CheckBox5->isChecked());
    // Saving writes the switch into the data module and the agent name into the estate's table.
    window->btnSaveClick();
    EXPECT_FALSE(dm->webExport.autoExport);
    EXPECT_EQ(Param(estate, "estate_agent"), "Nagy Béla");

    // With an address the switch names its site.
    dm->params.karvoServerName = "https://egyenleg.haz.example.net/omnar";
    auto *again = new TfrmParameterek(ProgramContext(), &main);
    again->show();
    EXPECT_EQ(again->chbStandardMessage->text(),
              "Az egyenleg.haz.example.net oldallal kapcsolatos tájékoztató megjelenítése az egyenlegközlőn");
    EXPECT_FALSE(again->lblStandardMessageAddress->isVisible());
    again->close();

    // The next start begins with the built-in switches again.
    auto next = work.dataModule();
    EXPECT_TRUE(next->webExport.autoExport);
    // No message box appeared at any point in the test.
    EXPECT_TRUE(boxes.shown().isEmpty());
}
