/*
 * Drives the common-cost obligation window and the bulk maintenance window through their menu
 * entries and public slots. Each test checks screen state, recorded message boxes and the periods
 * stored for each unit. Every fixture adds units and periods first, then registers the register
 * forms and builds the main menu, and only then triggers menu actions, so the actions exist when
 * they are triggered. The obligation fixture opens the bulk window before the obligation window,
 * so a period saved in one can be seen to reload the other. The bulk fixture points exports at a
 * temporary folder and records the opened file instead of opening it.
 */
#include "core/ui/MainMenu.h"
#include "core/ui/frmMain.h"
#include "register/ui/RegisterForms.h"
#include "register/ui/frmKktgKotFelv.h"
#include "register/ui/frmTomKarb.h"
#include "tests/register/ObligationFixture.h"
#include "tests/register/RegisterFixture.h"
#include "tests/support/NoBalanceDocuments.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTemporaryDir>

using namespace obligation_fixture;

namespace {

// Triggers the menu action with this object name, then looks the opened form up by its form name.
// qobject_cast yields null when no form is found or it is not a T, and the callers assert against
// null.
template <typename T>
T *OpenFromMenu(TfrmMain &main, const char *component, const QString &name)
{
    main.suiMainMenu1->findChild<QAction *>(component)->trigger();
    return qobject_cast<T *>(TfrmMain::FindForm(name));
}

// Sends only a Ctrl-modified press, with no release, synchronously through sendEvent. The copy or
// paste it triggers has therefore finished when the call returns.
void PressCtrl(QWidget *widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QApplication::sendEvent(widget, &press);
}

// Collects one column's texts top to bottom. Each row must have an item in that column, because
// the item is dereferenced without a check.
QStringList Column(const QStandardItemModel *model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->item(row, column)->text();
    return texts;
}

} // namespace

// Built directly rather than from the menu. With no unit at all, showing the window reports
// obligations::kNoUnits and leaves record, change and delete disabled.
TEST(frmKktgKotFelv, WithoutUnitsNothingCanBeRecorded)
{
    OpenCondominium c;
    TfrmKktgKotFelv window(ProgramContext());
    window.show();
    EXPECT_EQ(c.boxes.texts(), QStringList({obligations::kNoUnits}));
    EXPECT_FALSE(window.btnUjFelvitel->isEnabled());
    EXPECT_FALSE(window.btnModosit->isEnabled());
    EXPECT_FALSE(window.btnTorol->isEnabled());
}

// The obligations of two units, A/1 with a running period since 2025, opened from the menu
// after the bulk maintenance.
class frmKktgKotFelvPeriods : public ::testing::Test {
protected:
    OpenCondominium c;
    // Id of A/1, the only unit that gets periods; A/2 stays without any.
    qint64 a = 0;
    TfrmMain main{NoBalanceDocuments()};
    // Both stay null until open() fills them from the menu.
    TfrmTomKarb *bulk = nullptr;
    TfrmKktgKotFelv *window = nullptr;

    void SetUp() override
    {
        a = AddUnit(c.estate, "A/1");
        AddUnit(c.estate, "A/2");
        RegisterRegisterForms();
        BuildMainMenu(main);
    }

    // The periods of A/1: from 2025 on, or cut at July with the renovation fund from then on.
    void seedPeriods(bool cutAtJuly)
    {
        // Each item pair is {item number, amount}. An invalid QDate as the end leaves the period
        // running, which Periods() prints as "open".
        if (!cutAtJuly) {
            AddPeriod(c.estate, a, QDate(2025, 1, 1), QDate(), {{1, "10000"}});
            return;
        }
        // The cut case ends the first period on June 30 and starts the running one on July 1 with
        // item 2 added. This gives OnlyTheRunningPeriodIsDeleted one closed and one running
        // period.
        AddPeriod(c.estate, a, QDate(2025, 1, 1), QDate(2025, 6, 30), {{1, "10000"}});
        AddPeriod(c.estate, a, QDate(2025, 7, 1), QDate(), {{1, "10000"}, {2, "2500"}});
    }

    void open()
    {
        // The bulk window opens first, so it is already open when the obligation window records a
        // period.
        bulk = OpenFromMenu<TfrmTomKarb>(main, "megeskarbantarts1", "frmTomKarb");
        window = OpenFromMenu<TfrmKktgKotFelv>(main, "MNU504", "frmKktgKotFelv");
        ASSERT_NE(window, nullptr);
        ASSERT_NE(bulk, nullptr);
    }
};

TEST_F(frmKktgKotFelvPeriods, OpensOnTheFirstUnitsRunningPeriod)
{
    seedPeriods(false);
    open();
    EXPECT_EQ(window->windowTitle(), "Közös költségek karbantartása");
    EXPECT_EQ(Column(window->units, 0), QStringList({"A/1", "A/2"}));
    EXPECT_EQ(Column(window->periods, 0), QStringList({"2025.01.01."}));
    // Column 2 of the periods list is the period's total, 10 000, grouped with a space.
    EXPECT_EQ(Column(window->periods, 2), QStringList({"10 000"}));
    // One amount per item; item 2 has none in this period and shows 0.
    EXPECT_EQ(Column(window->items, 1), QStringList({"10 000", "0"}));
    // The start date field starts on the running period's own start.
    EXPECT_EQ(window->datErvKezd->date(), QDate(2025, 1, 1));
    // Delete is enabled because the only period is the running one.
    EXPECT_TRUE(window->btnTorol->isEnabled());
}

// Starting on the same day is refused in the plain box; the list keeps following the period.
TEST_F(frmKktgKotFelvPeriods, SameStartDayIsRefused)
{
    seedPeriods(false);
    open();
    // Item 2 is changed to 999 before recording. After the refusal the list is expected to show
    // the stored amounts again, not the typed text.
    window->items->item(1, 1)->setText("999");
    // The start date is still 2025-01-01, the running period's start, which is not later, so the
    // plain box shows kStartNotLater.
    window->btnUjFelvitelClick();
    ASSERT_FALSE(c.boxes.shown().isEmpty());
    EXPECT_EQ(c.boxes.shown().last().style, MessageRequest::Style::Plain);
    EXPECT_EQ(c.boxes.shown().last().text, obligations::kStartNotLater);
    EXPECT_EQ(Column(window->items, 1), QStringList({"10 000", "0"}));
}

// A typed text that is no amount leaves the amount as it was.
TEST_F(frmKktgKotFelvPeriods, TextThatIsNoAmountIsNotTaken)
{
    seedPeriods(false);
    open();
    // Non-numeric text set through the model is not taken, and the formatted amount remains.
    window->items->item(0, 1)->setText("tízezer");
    EXPECT_EQ(window->items->item(0, 1)->text(), "10 000");
}

// A later start ends the running period the day before; the open bulk maintenance reloads.
TEST_F(frmKktgKotFelvPeriods, NewPeriodEndsTheRunningOneAndTheBulkWindowFollows)
{
    seedPeriods(false);
    open();
    // Item 2 gets 2 500 and the start moves to July 1. Recording ends the running period on June
    // 30 and opens a new one totalling 10 000 + 2 500 = 12 500.
    window->items->item(1, 1)->setText("2 500");
    window->datErvKezd->setDate(QDate(2025, 7, 1));
    window->btnUjFelvitelClick();
    EXPECT_EQ(Periods(c.estate, a), QStringList({"2025-01-01-2025-06-30 1:10000", "2025-07-01-open 1:10000 2:2500"}));
    EXPECT_EQ(Column(window->periods, 2), QStringList({"10 000", "12 500"}));
    // The period grid's current row moves to the new period, row 1.
    EXPECT_EQ(window->dbgKotelez->currentIndex().row(), 1);
    // cbxTetel index 1 selects item 2 in the bulk window. FirstMonth + 6 is the seventh month
    // column; counting from the 2025.01.10. first header, that is July 2025, where the new 2 500
    // Ft appears.
    bulk->cbxTetel->setCurrentIndex(1);
    EXPECT_EQ(bulk->model->index(0, BulkGridModel::FirstMonth + 6).data().toString(), "2 500 Ft");
}

// Only the running period can be deleted; deleting it reopens the previous one.
TEST_F(frmKktgKotFelvPeriods, OnlyTheRunningPeriodIsDeleted)
{
    seedPeriods(true);
    open();
    // Period 0 is the closed January–June one, so delete is disabled for it.
    window->selectPeriod(0);
    EXPECT_FALSE(window->btnTorol->isEnabled());
    window->selectPeriod(1);
    // The Yes answer is queued before the click, so the delete question finds it ready.
    c.boxes.answer(DlgButton::Yes);
    window->btnTorolClick();
    EXPECT_EQ(c.boxes.texts(), QStringList({obligations::kDeleteQuestion}));
    // Deleting the July period reopens the first one: its end becomes open again.
    EXPECT_EQ(Periods(c.estate, a), QStringList({"2025-01-01-open 1:10000"}));
}

// A unit without periods: nothing to change or delete.
TEST_F(frmKktgKotFelvPeriods, UnitWithoutPeriodsHasNothingToChangeOrDelete)
{
    seedPeriods(false);
    open();
    // Unit row 1 is A/2, which has no periods.
    window->selectUnit(1);
    EXPECT_EQ(window->periods->rowCount(), 0);
    EXPECT_FALSE(window->btnModosit->isEnabled());
    EXPECT_FALSE(window->btnTorol->isEnabled());
    window->close();
    bulk->close();
}

// The bulk maintenance of two units with running obligations, opened from the menu, its
// spreadsheets kept in a folder of the test.
class frmTomKarb : public ::testing::Test {
protected:
    OpenCondominium c;
    qint64 a = 0, b = 0;
    TfrmMain main{NoBalanceDocuments()};
    TfrmTomKarb *window = nullptr;
    BulkGridModel *model = nullptr;
    // Exports go to this folder, which is removed with the fixture.
    QTemporaryDir dir;
    QString opened;

    void SetUp() override
    {
        a = AddUnit(c.estate, "A/1");
        b = AddUnit(c.estate, "A/2");
        AddPeriod(c.estate, a, QDate(2024, 1, 1), QDate(), {{1, "10000"}});
        AddPeriod(c.estate, b, QDate(2024, 1, 1), QDate(), {{1, "8000"}, {2, "1000"}});
        RegisterRegisterForms();
        BuildMainMenu(main);
        window = OpenFromMenu<TfrmTomKarb>(main, "megeskarbantarts1", "frmTomKarb");
        ASSERT_NE(window, nullptr);
        // openDocument is replaced by a recorder that keeps the file name and reports success, so
        // an export opens nothing.
        window->exportFolder = dir.path();
        window->openDocument = [this](const QString &file) {
            opened = file;
            return true;
        };
        model = window->model;
    }

    // 11 000 typed into the last month of A/1, two renovation-fund amounts pasted into December.
    void typeAndPaste()
    {
        // Typed into A/1's last month column while cbxTetel still shows its first item. The saving
        // test reads this back as item 1 = 11 000 from January 2026.
        model->setData(model->index(0, BulkGridModel::LastMonth), "11 000");
        window->cbxTetel->setCurrentIndex(1);
        // Two CRLF-separated lines with the Ft suffix are pasted from A/1's December column
        // downward. A/1 gets 1 500 and A/2 gets 2 000 for item 2.
        QApplication::clipboard()->setText("1 500 Ft\r\n2 000 Ft\r\n");
        window->dbgFogy->setCurrentIndex(model->index(0, BulkGridModel::LastMonth - 1));
        PressCtrl(window->dbgFogy, Qt::Key_V);
    }
};

TEST_F(frmTomKarb, OpensOnTheMonthsOfTheLastYear)
{
    EXPECT_EQ(window->windowTitle(), "Tömeges karbantartás");
    // The combo holds two items and "Összesen". The month headers run from 2025.01.10. to
    // 2026.01.10.
    ASSERT_EQ(window->cbxTetel->count(), 3);
    EXPECT_EQ(window->cbxTetel->itemText(2), "Összesen");
    EXPECT_FALSE(window->btnListazas->isEnabled());
    EXPECT_EQ(model->headerData(BulkGridModel::FirstMonth, Qt::Horizontal).toString(), "2025.01.10.");
    EXPECT_EQ(model->headerData(BulkGridModel::LastMonth, Qt::Horizontal).toString(), "2026.01.10.");
    EXPECT_TRUE(window->dbgFogy->isColumnHidden(BulkGridModel::Address));
    // A/2's item 1 is 8 000 in its running period, shown with the Ft suffix.
    EXPECT_EQ(model->index(1, BulkGridModel::LastMonth).data().toString(), "8 000 Ft");
}

// Type the last month of A/1, paste two renovation-fund amounts into December.
TEST_F(frmTomKarb, AmountsAreTypedOrPastedIntoTheMonths)
{
    // setData reports whether the text was taken: a grouped whole number is taken, a decimal comma
    // is refused.
    EXPECT_TRUE(model->setData(model->index(0, BulkGridModel::LastMonth), "11 000"));
    EXPECT_FALSE(model->setData(model->index(0, BulkGridModel::LastMonth), "11,5"));
    window->cbxTetel->setCurrentIndex(1);
    QApplication::clipboard()->setText("1 500 Ft\r\n2 000 Ft\r\n");
    window->dbgFogy->setCurrentIndex(model->index(0, BulkGridModel::LastMonth - 1));
    PressCtrl(window->dbgFogy, Qt::Key_V);
    EXPECT_EQ(model->index(1, BulkGridModel::LastMonth - 1).data().toString(), "2 000 Ft");
}

// With "Összesen" the months are sums, read-only, and pasting does nothing.
TEST_F(frmTomKarb, TotalsAreReadOnlySums)
{
    typeAndPaste();
    window->cbxTetel->setCurrentIndex(2);
    // A/1 has no item 2 in January 2026, so its total there is the typed 11 000 alone.
    EXPECT_EQ(model->index(0, BulkGridModel::LastMonth).data().toString(), "11 000 Ft");
    EXPECT_FALSE(model->flags(model->index(0, BulkGridModel::LastMonth)) & Qt::ItemIsEditable);
    PressCtrl(window->dbgFogy, Qt::Key_V);
    // A/2's December total is 8 000 + 2 000 = 10 000, unchanged by the paste made while totals are
    // shown.
    EXPECT_EQ(model->index(1, BulkGridModel::LastMonth - 1).data().toString(), "10 000 Ft");
}

// The note is stored when the memo is left.
TEST_F(frmTomKarb, NoteIsStoredWhenTheMemoIsLeft)
{
    window->dbgFogy->setCurrentIndex(model->index(1, BulkGridModel::FirstMonth));
    window->mmoMegjegyzes->setPlainText("Új tulajdonos márciustól");
    // saveNote is called directly in place of leaving the memo. The note goes to the unit on the
    // current row, A/2.
    window->saveNote();
    EXPECT_EQ(db::Scalar(c.estate.db(), "SELECT albetet_megjegyzes FROM albetetek WHERE albetet_id = ?", {b}).toString(),
              "Új tulajdonos márciustól");
}

// Saving cuts each unit's periods around the changed months.
TEST_F(frmTomKarb, SavingCutsThePeriodsAroundTheChangedMonths)
{
    typeAndPaste();
    window->btnRogzitClick();
    EXPECT_EQ(c.boxes.texts(), QStringList({bulk::kSaved}));
    // A/1: December is split out with item 2 = 1 500, and the changed January 2026 starts a new
    // running period with 11 000 and no item 2. A/2: December carries 2 000, then January returns
    // to 1 000.
    EXPECT_EQ(Periods(c.estate, a), QStringList({"2024-01-01-2025-11-30 1:10000", "2025-12-01-2025-12-31 1:10000 2:1500",
                                                 "2026-01-01-open 1:11000"}));
    EXPECT_EQ(Periods(c.estate, b), QStringList({"2024-01-01-2025-11-30 1:8000 2:1000", "2025-12-01-2025-12-31 1:8000 2:2000",
                                                 "2026-01-01-open 1:8000 2:1000"}));
}

TEST_F(frmTomKarb, CopyPutsTheGridOnTheClipboard)
{
    typeAndPaste();
    window->cbxTetel->setCurrentIndex(2);
    // Copying the totals puts a tab-separated, CRLF-ended grid on the clipboard, a title line
    // first, and reports kCopied.
    PressCtrl(window->dbgFogy, Qt::Key_C);
    EXPECT_EQ(c.boxes.texts(), QStringList({bulk::kCopied}));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Kktg tételek\r\nAlbetét\tTulajdonos\t2025.01.10.\t"));
}

TEST_F(frmTomKarb, SpreadsheetIsWrittenInTheFolderAndOpened)
{
    // btnExcelClick returns the written path. The recorder set in SetUp shows the same path was
    // handed to openDocument.
    const QString file = window->btnExcelClick();
    EXPECT_EQ(opened, file);
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_TRUE(file.startsWith(dir.path()));
    window->close();
}
