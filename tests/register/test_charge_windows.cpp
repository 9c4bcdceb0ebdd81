/*
 * Drives the register's charge windows end to end through the main menu, message-box answers and
 * modal-dialog handlers, then checks both what the widgets show and the rows left in the database.
 * Each test builds an OpenCondominium, whose message boxes record what was shown and answer with a
 * button set beforehand, and a Menu, whose clicks open windows that Open then finds by form name.
 * Closed windows are destroyed only once deferred deletions are flushed, so checks on form tags,
 * closed windows and guarded pointers come after DeleteClosedWindows. The fixture class shares one
 * legal-charges window and the amount-entering steps among the grid tests.
 */
#include "core/ui/FormTag.h"
#include "core/ui/MainMenu.h"
#include "core/ui/frmMain.h"
#include "register/ConsumptionCharges.h"
#include "register/SingleCharges.h"
#include "register/ui/ChargeGridModel.h"
#include "register/ui/RegisterForms.h"
#include "register/ui/frmAlbetetek.h"
#include "register/ui/frmEgyediKotTorles.h"
#include "register/ui/frmEgyediKotelez.h"
#include "register/ui/frmFogyKot.h"
#include "register/ui/frmFogyasztasTetelek.h"
#include "register/ui/frmUjFogyasztasTetel.h"
#include "tests/register/RegisterFixture.h"
#include "tests/support/NoBalanceDocuments.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SqlRows.h"
#include "tests/support/WhenModal.h"
#include "tests/support/XlsxReadBack.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Flushes pending deferred deletions, so a window whose closing scheduled its deletion is really
// destroyed before the test checks QPointer nulls, IsFormOpen or the data-module tags its
// destruction releases.
void DeleteClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList Rows(const OpenCondominium &c, const QString &sql)
{
    return SqlRows(c.estate.db(), sql);
}

QStringList Charges(const OpenCondominium &c)
{
    // Every charge row in id order, so in insertion order, as one pipe-joined string of unit,
    // date, amount, title and kind, the form the expectations compare.
    return Rows(c, "SELECT kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, kozoskoltseg_jogcim, "
                   "kozoskoltseg_kottipus FROM kozoskoltseg ORDER BY id");
}

// The main window with its menu, the register's windows available.
struct Menu {
    // The main window is built over NoBalanceDocuments, and the register's forms are registered
    // before BuildMainMenu fills the menu.
    TfrmMain main{NoBalanceDocuments()};
    Menu()
    {
        RegisterRegisterForms();
        BuildMainMenu(main);
    }
    // Triggers the action found by object name among the menu's children, opening its window as a
    // user's click would.
    void click(const char *component) { main.suiMainMenu1->findChild<QAction *>(component)->trigger(); }
};

template <typename T>
T *Open(const char *name)
{
    // Looks up an open form by name; nullptr when none is open or it is not a T, which is why the
    // tests assert before use.
    return qobject_cast<T *>(TfrmMain::FindForm(QString::fromLatin1(name)));
}

// Units A1 and A2 (with the note "régi"), and a seventh legal item.
void SeedChargeUnits(const OpenCondominium &c)
{
    // A2's note is read back by the note test; item 20 raises the legal grid to seven items, but
    // gets no switch in the legal window.
    c.estate.exec("INSERT INTO albetetek (albetet_id, albetet_nev, albetet_megjegyzes) VALUES (1, 'A1', NULL), (2, 'A2', 'régi')");
    c.estate.exec("INSERT INTO fogy_tetel (id, fogy_tetel_nev, fogy_tetel_tipus) VALUES (20, 'Hetedik jogi', 4)");
}

// A bulk-maintenance window that counts how often it was told to reload.
class BulkMaintenanceStandIn : public QWidget {
    Q_OBJECT
public:
    BulkMaintenanceStandIn()
        : QWidget(nullptr, Qt::Window)
    {
        setObjectName("frmTomKarb");
    }
    Q_INVOKABLE void RefreshData() { ++reloads; }
    int reloads = 0;
};

} // namespace

TEST(frmEgyediKotelez, RecordsAnIndividualChargeOfThePickedUnit)
{
    OpenCondominium c;
    c.estate.seedUnits({{1, "A1"}, {2, "A2"}});
    Menu menu;
    // MNU503 opens the individual-charge entry window; its date starts at the fixture's day, and
    // while it is open qryAlbetetek's tag is 1.
    menu.click("MNU503");
    auto *window = Open<TfrmEgyediKotelez>("frmEgyediKotelez");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Egyedi kötelezettségek felvitele");
    EXPECT_EQ(window->datTol->date(), QDate(2026, 1, 15));
    EXPECT_EQ(c.dm->tagOf("qryAlbetetek"), 1);

    window->txtJogcim->setText("Ablakcsere");
    // Without a unit the record is refused with the unit message and nothing is written.
    window->btnRogzit->click();
    // The picker handling is set up before btnAlbetet opens it; picker row 1 is A2.
    WhenModal<TfrmAlbetetek>([](TfrmAlbetetek &picker) {
        picker.selectRow(1);
        picker.btnKeresOK->click();
    });
    window->albetet->btnAlbetet->click();
    EXPECT_EQ(window->albetet->txtAlbetet->text(), "A2");
    window->txtJogcim->clear();
    // With a unit but an empty title the second refusal comes, also writing nothing.
    window->btnRogzit->click();
    ASSERT_EQ(c.boxes.shown().size(), 2);
    EXPECT_EQ(c.boxes.shown()[0].style, MessageRequest::Style::Plain);
    EXPECT_EQ(c.boxes.texts(), QStringList({"Kérem az albetétet kiválasztani!", "Kérem töltse ki a megnevezést!"}));
    EXPECT_TRUE(Charges(c).isEmpty());

    window->datTol->setDate(QDate(2026, 2, 1));
    window->txtJogcim->setText("Ablakcsere");
    window->txtOsszeg->setText("-12500");
    // A typed -12500 is shown as -12 500 Ft once editing finishes, yet is stored as -12500.00.
    emit window->txtOsszeg->editingFinished();
    EXPECT_EQ(window->txtOsszeg->text(), "-12 500 Ft");
    window->btnRogzit->click();
    EXPECT_EQ(Charges(c), QStringList({"2|2026-02-01|-12500.00|Ablakcsere|2"}));
    // A successful record adds no box, clears unit, title and amount, and keeps the date for the
    // next entry.
    EXPECT_EQ(c.boxes.shown().size(), 2);
    EXPECT_EQ(window->albetet->unitId(), -1);
    EXPECT_EQ(window->albetet->txtAlbetet->text(), "");
    EXPECT_EQ(window->txtJogcim->text(), "");
    EXPECT_EQ(window->txtOsszeg->text(), "");
    EXPECT_EQ(window->datTol->date(), QDate(2026, 2, 1));

    window->close();
    DeleteClosedWindows();
    // Destroying the window releases its hold on qryAlbetetek, so the tag drops back to 0.
    EXPECT_EQ(c.dm->tagOf("qryAlbetetek"), 0);
}

TEST(frmEgyediKotTorles, DeletesChargesOfTheMonthAndStaysOpen)
{
    OpenCondominium c;
    // An A1 January row, deleted in the A1 run; an A2 legal row on January 31, deleted in the
    // all-units run, so the range end is inclusive; an A1 January row with ref 5, never deleted;
    // and an A1 February row outside the range.
    c.estate.exec("INSERT INTO kozoskoltseg (kozoskoltseg_albetet_id, kozoskoltseg_datum, kozoskoltseg_osszeg, kozoskoltseg_jogcim, "
                  "kozoskoltseg_kottipus, kozoskoltseg_ref) VALUES (1, '2026-01-01', 100, 'Egyedi', 2, NULL), "
                  "(2, '2026-01-31', 200, 'Jogi', 1010, NULL), (1, '2026-01-10', 300, 'Díj', 2, 5), "
                  "(1, '2026-02-01', 400, 'Február', 2, NULL)");
    BulkMaintenanceStandIn bulk;
    bulk.show();
    Menu menu;
    menu.click("Egyediktelezettsgektrlse1");
    auto *window = Open<TfrmEgyediKotTorles>("frmEgyediKotTorles");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(FormTag(window), TfrmEgyediKotTorles::kChargeMode);
    EXPECT_EQ(window->windowTitle(), "Egyedi kötelezettségek törlése");
    // Opened from the menu, the range spans the month of the fixture's clock, 2026-01-15 giving
    // the 1st to the 31st, for all units.
    EXPECT_EQ(window->datTol->date(), QDate(2026, 1, 1));
    EXPECT_EQ(window->datIg->date(), QDate(2026, 1, 31));
    EXPECT_FALSE(window->datIg->isHidden());
    EXPECT_EQ(window->albetet->txtAlbetet->text(), "Összes albetét");

    // A range ending before it starts; a question answered "Mégsem".
    window->datIg->setDate(QDate(2025, 12, 31));
    // An end before the start gives the error box and asks no question.
    window->btnTorles->click();
    window->datIg->setDate(QDate(2026, 1, 31));
    c.boxes.answer(DlgButton::Cancel);
    // Cancelling the question deletes nothing and triggers no reload.
    window->btnTorles->click();
    EXPECT_EQ(Charges(c).size(), 4);
    EXPECT_EQ(bulk.reloads, 0);

    window->albetet->setUnit(1, "A1");
    c.boxes.answer(DlgButton::OK);
    // Limited to A1, only its January row without ref goes; the unit then returns to all units, so
    // the next run takes A2's row and the third finds nothing.
    window->btnTorles->click();
    EXPECT_EQ(Charges(c), QStringList({"2|2026-01-31|200.00|Jogi|1010", "1|2026-01-10|300.00|Díj|2", "1|2026-02-01|400.00|Február|2"}));
    c.boxes.answer(DlgButton::OK);
    window->btnTorles->click();
    c.boxes.answer(DlgButton::OK);
    window->btnTorles->click();

    const QList<MessageRequest> &shown = c.boxes.shown();
    // Eight boxes: the error, the cancelled question, then a question and its result for each of
    // the three confirmed runs.
    ASSERT_EQ(shown.size(), 8);
    EXPECT_EQ(shown[0].text, "Hibás dátum intervallum!");
    EXPECT_EQ(shown[0].kind, mkError);
    EXPECT_EQ(shown[1].text, charges::kAskCharges);
    EXPECT_EQ(shown[1].buttonTexts, QStringList({"Igen", "Mégsem"}));
    EXPECT_EQ(shown[3].text, "Az egyedi, fogyasztásfüggő és jogi kötelezettségek törlődtek! (1 tétel)");
    EXPECT_EQ(shown[5].text, "Az egyedi, fogyasztásfüggő és jogi kötelezettségek törlődtek! (1 tétel)");
    EXPECT_EQ(shown[7].text, "Nincs törölhető tétel a megadott dátumok között!");
    EXPECT_EQ(shown[7].kind, mkInformation);
    EXPECT_EQ(Charges(c), QStringList({"1|2026-01-10|300.00|Díj|2", "1|2026-02-01|400.00|Február|2"}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->albetet->unitId(), -1);
    EXPECT_EQ(window->albetet->txtAlbetet->text(), "Összes albetét");
    // Each of the three confirmed runs, the empty one included, reloaded the bulk window, and the
    // window stayed open through all of them.
    EXPECT_EQ(bulk.reloads, 3);
    window->close();
}

TEST(frmEgyediKotTorles, PeriodModeDeletesFromTheCallersDateAndCloses)
{
    OpenCondominium c;
    // Unit 1's first period ends the day before its second starts; unit 2 has its own open period
    // from the same day.
    c.estate.exec("INSERT INTO tulajkktg (id, tulajkktg_albetet_id, dattol, datig) VALUES "
                  "(1, 1, '2025-01-01', '2025-06-30'), (2, 1, '2025-07-01', NULL), (3, 2, '2025-07-01', NULL)");
    WhenModal<TfrmEgyediKotTorles>([&c](TfrmEgyediKotTorles &window) {
        EXPECT_EQ(window.windowTitle(), "Közös költség törlése");
        EXPECT_EQ(window.datTol->date(), QDate(2025, 7, 1));
        EXPECT_TRUE(window.datIg->isHidden());
        window.albetet->setUnit(1, "A1");
        c.boxes.answer(DlgButton::OK);
        window.btnTorles->click();
    });
    // Called with 2025-07-01, the window opens modally without an end date; deleting for A1
    // removes period 2 and leaves period 1 open-ended, with datig NULL, while unit 2's period
    // stays.
    ShowPeriodDeletion(ProgramContext(), nullptr, QDate(2025, 7, 1));
    DeleteClosedWindows();
    // In this mode the window closes after the question is answered, not only after a deletion.
    EXPECT_FALSE(TfrmMain::IsFormOpen("frmEgyediKotTorles"));
    EXPECT_EQ(c.boxes.texts(), QStringList({charges::kAskPeriods, "A közös költség előírások törlődtek (1 tétel)"}));
    EXPECT_EQ(Rows(c, "SELECT id, datig FROM tulajkktg ORDER BY id"), QStringList({"1|NULL", "3|NULL"}));

    // "Mégsem" closes it as well, deleting nothing.
    WhenModal<TfrmEgyediKotTorles>([&c](TfrmEgyediKotTorles &window) {
        c.boxes.answer(DlgButton::Cancel);
        window.btnTorles->click();
    });
    ShowPeriodDeletion(ProgramContext(), nullptr, QDate(2025, 1, 1));
    DeleteClosedWindows();
    EXPECT_FALSE(TfrmMain::IsFormOpen("frmEgyediKotTorles"));
    EXPECT_EQ(Rows(c, "SELECT id FROM tulajkktg ORDER BY id"), QStringList({"1", "3"}));
    // Once the window is destroyed, its hold on qryAlbetetek is released as well.
    EXPECT_EQ(c.dm->tagOf("qryAlbetetek"), 0);
}

TEST(frmFogyasztasTetelek, OneWindowSwitchedBetweenTheFamilies)
{
    OpenCondominium c;
    Menu menu;
    // Both catalogue menu items use one window: 2 consumption items, then 6 legal ones after
    // switching, with the title following the family.
    menu.click("Fogyasztsfggktelezettsgek1");
    auto *window = Open<TfrmFogyasztasTetelek>("frmFogyasztasTetelek");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Fogyasztásfüggő kötelezettségek tételei");
    EXPECT_EQ(window->lblOsszesen->text(), " Összesen: 2 tétel");
    menu.click("Jogiktelezettsgekttelei1");
    EXPECT_EQ(Open<TfrmFogyasztasTetelek>("frmFogyasztasTetelek"), window);
    EXPECT_EQ(window->type(), charges::kLegalType);
    EXPECT_EQ(window->windowTitle(), "Jogi kötelezettségek tételei");
    EXPECT_EQ(window->lblOsszesen->text(), " Összesen: 6 tétel");

    // A name of the other family is refused; "save and go on" offers an empty dialog.
    WhenModal<TfrmUjFogyasztasTetel>([](TfrmUjFogyasztasTetel &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Jogi tétel létrehozása");
        // vízdíj is a consumption item yet is refused in the legal catalogue despite its case, so
        // names are checked across both families ignoring letter case; the dialog stays open after
        // the refusal.
        dialog.txtNev->setText("vízdíj");
        dialog.btnRogzitNext->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.txtNev->setText("Behajtás");
        dialog.txtMemo->setPlainText("külső cég");
        // Save and go on records Behajtás with its note, then opens a fresh, empty dialog,
        // cancelled here.
        WhenModal<TfrmUjFogyasztasTetel>([](TfrmUjFogyasztasTetel &next) {
            EXPECT_EQ(next.txtNev->text(), "");
            next.btnMegse->click();
        });
        dialog.btnRogzitNext->click();
    });
    window->btnUj->click();
    EXPECT_EQ(c.boxes.texts(), QStringList({"Hiba a bevitt adatokban: Ez a tétel már szerepel az adatbázisban!"}));
    EXPECT_EQ(window->lblOsszesen->text(), " Összesen: 7 tétel");
    EXPECT_EQ(window->items().last().note, "külső cég");
    // The new item is selected as the seventh row, index 6.
    EXPECT_EQ(window->currentRow(), 6);

    // Changing the last row: no "next".
    WhenModal<TfrmUjFogyasztasTetel>([](TfrmUjFogyasztasTetel &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Jogi tétel módosítása");
        // The edited row is the last one, so there is no next row and save-and-go-on is disabled.
        EXPECT_FALSE(dialog.btnRogzitNext->isEnabled());
        dialog.txtNev->setText("Behajtási költség");
        dialog.btnRogzit->click();
    });
    window->btnModositas->click();
    EXPECT_EQ(window->items().last().name, "Behajtási költség");

    // A Yes to the confirmation removes the item and the count drops back to 6.
    c.boxes.answer(DlgButton::Yes);
    window->btnTorles->click();
    EXPECT_EQ(c.boxes.shown().last().text, "Biztosan törölni kívánja a tételt?");
    EXPECT_EQ(window->lblOsszesen->text(), " Összesen: 6 tétel");
    EXPECT_FALSE(db::Scalar(c.estate.db(), "SELECT id FROM fogy_tetel WHERE fogy_tetel_nev = 'Behajtási költség'").isValid());
    window->close();
}

TEST(frmFogyKot, MenuReplacesTheWindowOfTheOtherFamily)
{
    OpenCondominium c;
    SeedChargeUnits(c);
    Menu menu;
    // The consumption window shows one switch per consumption item, 2.
    menu.click("Fogyasztsfggktelezettsgek2");
    QPointer<TfrmFogyKot> first = Open<TfrmFogyKot>("frmFogyKot");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type(), charges::kConsumptionType);
    EXPECT_EQ(first->windowTitle(), "Nyitóegyenleg és fogyasztásfüggő kötelezettségek");
    EXPECT_EQ(first->itemSwitches.size(), 2);

    // Opening the other family closes the consumption window; the QPointer goes null once deferred
    // deletion runs, and a new window of the legal type is found under the same name.
    menu.click("Jogiktelezettsgek1");
    DeleteClosedWindows();
    EXPECT_TRUE(first.isNull());
    auto *window = Open<TfrmFogyKot>("frmFogyKot");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->type(), charges::kLegalType);
    EXPECT_EQ(window->windowTitle(), "Jogi kötelezettségek");
    window->close();
}

// The legal charges' window opened from the menu over units A1 and A2.
class frmFogyKotLegal : public ::testing::Test {
protected:
    OpenCondominium c;
    Menu menu;
    // Set by SetUp; TearDown closes it only when SetUp got that far.
    TfrmFogyKot *window = nullptr;

    void SetUp() override
    {
        SeedChargeUnits(c);
        menu.click("Jogiktelezettsgek1");
        window = Open<TfrmFogyKot>("frmFogyKot");
        // A failed ASSERT in SetUp stops the test before its body runs.
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        if (window)
            window->close();
    }

    // Shows two items and enters a typed amount, a pasted pair of cells and a hidden item's amount.
    void enterAmounts()
    {
        ASSERT_GE(window->itemSwitches.size(), 6);
        window->itemSwitches[1]->setChecked(true); // FMH díj, id 3
        window->itemSwitches[5]->setChecked(true); // Földhivatali költség, id 7
        ChargeGridModel *model = window->model();
        const int fmh = ChargeGridModel::columnOfItem(1);
        // The recorded charge is 2500.00, since ReadGridAmount rounds halves to even, as 2,5 to 2.
        model->setData(model->index(1, fmh), "2 500,5");
        model->setData(model->index(0, ChargeGridModel::columnOfItem(0)), "999"); // hidden column: not recorded
        // Pasted at A1's FMH cell, 1000 goes there and -200 to the next visible column,
        // Földhivatali költség, skipping the hidden items between.
        QGuiApplication::clipboard()->setText("1 000 Ft\t-200 Ft\r\n");
        window->dbgFogy->setCurrentIndex(model->index(0, fmh));
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(window->dbgFogy, &paste);
    }

    // Enters the amounts and records them on 2026.03.05.
    void recordAmounts()
    {
        enterAmounts();
        window->DateEdit1->setDate(QDate(2026, 3, 5));
        window->btnRogzit->click();
    }
};

TEST_F(frmFogyKotLegal, ShowsSixItemSwitchesAndHidesTheColumnsOfTheOthers)
{
    EXPECT_EQ(window->DateEdit1->date(), QDate(2026, 1, 15));
    // Seven items: the six legal ones and item 20 from SeedChargeUnits.
    ASSERT_EQ(window->grid().items().size(), 7);
    ASSERT_EQ(window->itemSwitches.size(), 6); // the seventh item has no switch and stays hidden
    EXPECT_EQ(window->itemSwitches[0]->text(), "Felszólító levél díja");
    EXPECT_TRUE(window->dbgFogy->isColumnHidden(ChargeGridModel::columnOfItem(6)));
    EXPECT_TRUE(window->dbgFogy->isColumnHidden(ChargeGridModel::ZipColumn));
}

// Two items shown; one typed amount, a pasted pair of cells, a hidden item's amount: the shown
// items' amounts are recorded.
TEST_F(frmFogyKotLegal, GridRecordsTheAmountsOfTheShownItems)
{
    enterAmounts();
    ChargeGridModel *model = window->model();
    const int fmh = ChargeGridModel::columnOfItem(1);
    EXPECT_FALSE(window->dbgFogy->isColumnHidden(fmh));
    // Row 2 is the total row under the two units: 1000 + 2500 = 3 500 Ft, and it cannot be edited.
    EXPECT_EQ(model->data(model->index(2, fmh)).toString(), "3 500 Ft");
    EXPECT_EQ(model->data(model->index(2, ChargeGridModel::NameColumn)).toString(), "Összesen");
    EXPECT_FALSE(model->flags(model->index(2, fmh)) & Qt::ItemIsEditable);

    window->DateEdit1->setDate(QDate(2026, 3, 5));
    window->btnRogzit->click();
    EXPECT_EQ(c.boxes.texts(), QStringList({"A jogi kötelezettségek leosztása sikeresen megtörtént!"}));
    // Items 3 and 7 give kinds 1006 and 1010; A2's zero Földhivatali cell and the hidden 999 are
    // not written.
    EXPECT_EQ(Charges(c), QStringList({"1|2026-03-05|1000.00|FMH díj|1006", "1|2026-03-05|-200.00|Földhivatali költség|1010",
                                       "2|2026-03-05|2500.00|FMH díj|1006"}));
}

// Ctrl+C: the visible columns without the total row.
TEST_F(frmFogyKotLegal, CopyGivesTheShownColumnsWithoutTheTotalRow)
{
    recordAmounts();
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(window->dbgFogy, &copy);
    // Family and date lines come first, then the column header and one line per unit with its
    // owners, empty here; every line ends with a tab, and A2's empty cell copies as 0.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "jogi kötelezettségek\t\nDátum: 2026.03.05.\t\nAlbetét\tTulajdonos\tFMH díj\tFöldhivatali költség\t\n"
              "A1\t\t1000\t-200\t\nA2\t\t2500\t0\t\n");
    // Only the record's success box was shown; copying adds none.
    EXPECT_EQ(c.boxes.shown().size(), 1);
}

// The note of the current unit is stored on leaving it; the total row has none.
TEST_F(frmFogyKotLegal, NoteOfTheCurrentUnitIsStoredOnLeavingIt)
{
    recordAmounts();
    ChargeGridModel *model = window->model();
    const int fmh = ChargeGridModel::columnOfItem(1);
    // Moving to A2 loads its note; moving on to the total row stores the edited note and leaves
    // the editor read-only.
    window->dbgFogy->setCurrentIndex(model->index(1, fmh));
    EXPECT_EQ(window->txtMegjegyzes->toPlainText(), "régi");
    window->txtMegjegyzes->setPlainText("új mérő");
    window->dbgFogy->setCurrentIndex(model->index(2, fmh));
    EXPECT_TRUE(window->txtMegjegyzes->isReadOnly());
    EXPECT_EQ(db::Scalar(c.estate.db(), "SELECT albetet_megjegyzes FROM albetetek WHERE albetet_id = 2").toString(), "új mérő");
}

// "Excel": the same text in a sheet named after the family.
TEST_F(frmFogyKotLegal, ExcelWritesTheGridInASheetNamedAfterTheFamily)
{
    recordAmounts();
    QTemporaryDir folder;
    // The file goes to a temporary folder and the opening hook only records the path, so no
    // outside program is started.
    window->exportFolder = folder.path();
    QString opened;
    window->openDocument = [&opened](const QString &file) {
        opened = file;
        return true;
    };
    const QString file = window->btnExcelClick();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(opened, file);
    EXPECT_TRUE(ZipMember(file, "xl/workbook.xml").contains("name=\"jogi kötelezettségek\""));
    const QString sheet = ZipMember(file, "xl/worksheets/sheet1.xml");
    // Three text lines come before A1's row and two name columns before the first item, so C4
    // holds A1's FMH amount, 1000.
    EXPECT_TRUE(sheet.contains("<c r=\"C4\" s=\"1\"><v>1000</v></c>")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("<col min=\"1\" max=\"8\"")) << sheet.toStdString();
    const QString styles = ZipMember(file, "xl/styles.xml");
    EXPECT_TRUE(styles.contains("<b/><i/><sz val=\"12\"/>")) << styles.toStdString();
    EXPECT_TRUE(styles.contains("<name val=\"Calibri\"/>"));
}

#include "test_charge_windows.moc"
