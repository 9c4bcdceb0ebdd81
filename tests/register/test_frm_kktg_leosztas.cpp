/*
 * Drives the common-cost allocation window and the current-obligations list from the main menu of
 * a TfrmMain, on a condominium with three units added by AddUnits. Prices typed for each item go
 * through AmountField::commitText, and the window totals them per item and overall. The view
 * button fills a TfrmBrowse list table. Recording stores open-ended obligation periods and emits
 * ObligationEvents::periodsChanged, which the fixture counts. Windows are found by object name
 * through TfrmMain::FindForm after the menu action runs, and closed windows are freed by flushing
 * deferred deletions.
 */
#include "core/ui/MainMenu.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "core/ui/frmMain.h"
#include "register/AllocationRecording.h"
#include "register/AllocationTexts.h"
#include "register/ObligationEvents.h"
#include "register/ui/AmountField.h"
#include "register/ui/RegisterForms.h"
#include "register/ui/frmAktKktgLista.h"
#include "register/ui/frmAlbetetek.h"
#include "register/ui/frmKKtgLeosztas.h"
#include "register/ui/frmKktgLeosztBrowse.h"
#include "tests/register/AllocationFixture.h"
#include "tests/register/RegisterFixture.h"
#include "tests/support/NoBalanceDocuments.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace allocation_fixture;

namespace {

// Types a number into a field and leaves it.
void Type(AmountField *field, const QString &text)
{
    // Setting the text alone does not reach the totals; commitText does what leaving the field
    // does.
    field->setText(text);
    field->commitText();
}

QStringList ListRows(const TfrmBrowse &browse)
{
    // Reads the list's table rather than the widget and returns one string per row, its cells
    // joined by '|'.
    const ListTable &table = browse.Utils->mtTemp;
    QStringList rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columnCount(); ++c)
            cells << (table.column(c).isNumber() ? table.number(r, c).value_or(Decimal()).toString() : table.text(r, c));
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QAction *MenuItem(TfrmMain &main, const char *name)
{
    // Finds the action by object name, or returns null if the menu has none by that name.
    return main.suiMainMenu1->findChild<QAction *>(QString::fromLatin1(name));
}

} // namespace

// The common-cost allocation of a condominium with three units, opened from the menu.
class frmKKtgLeosztas : public ::testing::Test {
protected:
    OpenCondominium c;
    TfrmMain main{NoBalanceDocuments()};
    int notices = 0; // the changes of obligation periods told to the windows
    // The context of the connection made in SetUp; declared after the counter, it is destroyed
    // first, which drops the connection before the counter goes.
    QObject listener;
    QPointer<TfrmKKtgLeosztas> window;

    void SetUp() override
    {
        AddUnits(c.estate.db());
        RegisterRegisterForms();
        BuildMainMenu(main);
        // Counts every periods-changed signal from here on, so tests can check that recording
        // tells the windows once and that declining tells them nothing.
        QObject::connect(&ObligationEvents::instance(), &ObligationEvents::periodsChanged, &listener, [this] { ++notices; });
    }

    void open()
    {
        // Triggering the action creates the window, which is then found by its object name.
        MenuItem(main, "MNU505")->trigger();
        window = qobject_cast<TfrmKKtgLeosztas *>(TfrmMain::FindForm("frmKKtgLeosztas"));
        ASSERT_TRUE(window);
    }

    // Item 1: 100 a m2 and 2 500 on the shares.
    void priceTheFirstItem()
    {
        Type(window->edtEgysegar[2], "100");
        // 2 500 spread over 5 000 shares gives 0,50 a share.
        Type(window->edtOsszeg[1], "2 500");
    }

    // The first item priced, the second at 333,33 a unit and -0,5 a share; back on the first.
    void priceBothItems()
    {
        priceTheFirstItem();
        window->tetelek[1]->click();
        // 333,33 for each of the two counted units is 666,66, and -0,5 on 5 000 shares is -2 500.
        Type(window->edtEgysegar[0], "333,33");
        Type(window->edtEgysegar[1], "-0,5");
        window->tetelek[0]->click();
    }
};

TEST_F(frmKKtgLeosztas, OpensOnTheFirstItemWithTheRatiosTotals)
{
    open();
    EXPECT_EQ(window->windowTitle(), "Közös költség leosztás");
    ASSERT_EQ(window->tetelek.size(), 2);
    EXPECT_TRUE(window->tetelek[0]->isChecked());
    QStringList captions;
    for (QLabel *label : window->lblArany)
        captions << label->text();
    // Three units are added, yet the count shows two.
    EXPECT_EQ(captions, QStringList({"Albetétek száma (2 db)", "Tulajdoni hányad (5 000 / 10000)", "Alapterület (30,75 m2)",
                                     "Nem vízórás alapterület (0 m2)"}));
    EXPECT_EQ(window->datErvKezd->date(), QDate(2026, 1, 1)); // no allocation yet: this month
    // A zero price hides its digits until a value is typed.
    EXPECT_TRUE(window->edtEgysegar[2]->zeroHidden());
}

// Item 1: a price per m2, and an amount on the shares that works back to its price.
TEST_F(frmKKtgLeosztas, PriceGivesTheAmountAndAnAmountWorksBackToItsPrice)
{
    open();
    Type(window->edtEgysegar[2], "100");
    EXPECT_EQ(window->edtEgysegar[2]->text(), "100 Ft / m2");
    // 100 a m2 on 30,75 m2 gives 3 075.
    EXPECT_EQ(window->edtOsszeg[2]->text(), "3 075 Ft");
    EXPECT_FALSE(window->edtOsszeg[2]->zeroHidden());
    Type(window->edtOsszeg[1], "2 500");
    EXPECT_EQ(window->edtEgysegar[1]->text(), "0,50 Ft / 1 th.");
    EXPECT_EQ(window->lblTetelOsszesen->text(), "Közös költség összesen:");
    // 3 075 on the m2 plus 2 500 on the shares.
    EXPECT_EQ(window->lblTetelOsszeg->text(), "5 575 Ft");
}

// Item 2 keeps its own prices; the overall total covers both.
TEST_F(frmKKtgLeosztas, EachItemKeepsItsOwnPricesAndTheTotalCoversBoth)
{
    open();
    priceTheFirstItem();
    window->tetelek[1]->click();
    EXPECT_EQ(window->edtEgysegar[2]->text(), "0 Ft / m2");
    EXPECT_TRUE(window->edtEgysegar[2]->zeroHidden());
    Type(window->edtEgysegar[0], "333,33");
    Type(window->edtEgysegar[1], "-0,5");
    EXPECT_EQ(window->lblTetelOsszesen->text(), "Felújítási alap összesen:");
    // 666,66 - 2 500 = -1 833,34, shown rounded.
    EXPECT_EQ(window->lblTetelOsszeg->text(), "-1 833 Ft");
    // 5 575 - 1 833,34 = 3 741,66, rounded to 3 742.
    EXPECT_EQ(window->lblOsszesKktgOsszeg->text(), "3 742 Ft");
    window->tetelek[0]->click();
    EXPECT_EQ(window->edtEgysegar[2]->text(), "100 Ft / m2");
}

// "Leosztás megtekintése": the units' rounded amounts in the list window.
TEST_F(frmKKtgLeosztas, ViewListsTheUnitsRoundedAmounts)
{
    open();
    priceBothItems();
    window->btnMegtekint->click();
    TfrmBrowse *browse = window->frmKktgLeosztBrowse->browse();
    ASSERT_NE(browse, nullptr);
    EXPECT_TRUE(browse->isVisible());
    EXPECT_EQ(browse->lblListafej->text(), "Közös költségek leosztása");
    EXPECT_EQ(browse->mmoBrowseDet->toPlainText(), "Érvényesség kezdete: 2026.01.01.");
    EXPECT_EQ(browse->Utils->ExcelHeaderText, "Közös költségek leosztása\nÉrvényesség kezdete: 2026.01.01.");
    // Each unit's amount is rounded on its own, so the totals row sums rounded values: 1 052 + 4
    // 524 = 5 576 and 331 - 2 166 = -1 835, one off the window's totals. C gets nothing in either
    // item.
    EXPECT_EQ(ListRows(*browse), QStringList({"A|A utca 1.|1052|331|1383", "B|B utca 1.|4524|-2166|2358",
                                              "C|C utca 1.|0|0|0", "Összesen||5576|-1835|3741"}));
    EXPECT_TRUE(Periods(c.estate.db()).isEmpty()); // viewing records nothing
}

// Today as the start asks first; "Nem" records nothing and tells no window.
TEST_F(frmKKtgLeosztas, TodayAsTheStartAsksFirst)
{
    open();
    priceBothItems();
    // Choosing the clock's today as the start date raises the question before anything is stored.
    window->datErvKezd->setDate(QDate(2026, 1, 15));
    c.boxes.answer(DlgButton::No);
    window->btnRogzit->click();
    EXPECT_EQ(c.boxes.texts(), QStringList({allocation::kTodayQuestion}));
    EXPECT_TRUE(Periods(c.estate.db()).isEmpty());
    EXPECT_EQ(notices, 0);
}

// Recording stores each unit's obligations from the start and tells the windows once.
TEST_F(frmKKtgLeosztas, RecordingStoresTheUnitsObligations)
{
    open();
    priceBothItems();
    window->datErvKezd->setDate(QDate(2026, 2, 1));
    window->btnRogzit->click();
    EXPECT_EQ(c.boxes.texts(), QStringList({allocation::DoneMessage(QDate(2026, 2, 1), QDate(2026, 2, 10))}));
    // Each period starts at the chosen date and stays open; a unit with no amounts is stored with
    // no item values.
    EXPECT_EQ(Periods(c.estate.db()), QStringList({"A 2026-02-01..open 1=1052 2=331", "B 2026-02-01..open 1=4524 2=-2166",
                                                   "C 2026-02-01..open"}));
    // One notice covers all three units.
    EXPECT_EQ(notices, 1);
}

// "Bezár" frees the window; the next opening starts from the recorded allocation.
TEST_F(frmKKtgLeosztas, NextOpeningStartsFromTheRecordedAllocation)
{
    open();
    priceBothItems();
    window->datErvKezd->setDate(QDate(2026, 2, 1));
    window->btnRogzit->click();
    window->btnBezar->click();
    // Bezár schedules the deletion; flushing frees the window, so open() creates a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    open();
    // The new window reads the start date and the prices back from the stored allocation.
    EXPECT_EQ(window->datErvKezd->date(), QDate(2026, 2, 1));
    EXPECT_EQ(window->edtEgysegar[1]->text(), "0,50 Ft / 1 th.");
    EXPECT_EQ(window->lblOsszesKktgOsszeg->text(), "3 742 Ft");
    window->close();
}

// A units list that is open while an allocation is recorded shows the new common cost at once.
TEST_F(frmKKtgLeosztas, AnOpenUnitsListShowsTheRecordedCommonCost)
{
    MenuItem(main, "MNU101")->trigger();
    auto *units = qobject_cast<TfrmAlbetetek *>(TfrmMain::FindForm("frmAlbetetek"));
    ASSERT_NE(units, nullptr);
    auto sums = [units] {
        QStringList texts;
        for (int row = 0; row < units->list().rows.size(); ++row)
            texts << units->list().text(row, "kktg_tetel_sum");
        return texts;
    };
    // Nothing is recorded yet, so every unit owes nothing.
    EXPECT_EQ(sums(), QStringList({"0 Ft", "0 Ft", "0 Ft"}));

    open();
    Type(window->edtEgysegar[2], "100");
    // Starting today, the recorded amounts apply at once, and the open list shows them without
    // being reopened.
    window->datErvKezd->setDate(QDate(2026, 1, 15)); // today
    c.boxes.answer(DlgButton::Yes);
    window->btnRogzit->click();
    // Only the m2 price is set: A owes 1 050 and B 2 025, together 100 × 30,75, while C still owes
    // nothing.
    EXPECT_EQ(sums(), QStringList({"1 050 Ft", "2 025 Ft", "0 Ft"}));
    window->close();
    units->close();
}

TEST(frmAktKktgLista, ListsTheObligationsOfADay)
{
    OpenCondominium c;
    AddUnits(c.estate.db());
    // Stores the fixture's prices from the first of a later month, so the list's default day falls
    // before the allocation starts.
    RecordAllocation(c.estate.db(), WorkedPrices(c.estate.db()), QDate(2026, 2, 1));
    RegisterRegisterForms();
    TfrmMain main{NoBalanceDocuments()};
    BuildMainMenu(main);

    MenuItem(main, "MNU506")->trigger();
    auto *window = qobject_cast<TfrmAktKktgLista *>(TfrmMain::FindForm("frmAktKktgLista"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Aktuális közös költségek megtekintése");
    // The day defaults to the clock's today.
    EXPECT_EQ(window->datErv->date(), QDate(2026, 1, 15));

    // A day inside the recorded period, which stays open.
    window->datErv->setDate(QDate(2026, 3, 31));
    window->btnMegtekint->click();
    TfrmBrowse *browse = window->frmKktgLeosztBrowse->browse();
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(browse->lblListafej->text(), "Közös költségek listája");
    EXPECT_EQ(browse->mmoBrowseDet->toPlainText(), "Érvényesség dátuma: 2026.03.31.");
    // The same rounded rows as the allocation's own view, built here from the stored obligations.
    EXPECT_EQ(ListRows(*browse), QStringList({"A|A utca 1.|1052|331|1383", "B|B utca 1.|4524|-2166|2358",
                                              "C|C utca 1.|0|0|0", "Összesen||5576|-1835|3741"}));
    window->close();
}
