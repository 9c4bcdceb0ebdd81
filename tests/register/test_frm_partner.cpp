/*
 * Exercises the partner list window in three uses, the menu's counted list, a standalone window in
 * basic handling and the modal picker, plus the partner detail pages and their edit dialog.
 * PartnerWindows adds three partners, connects the data module to the common database and
 * registers the forms. The tests read the list through the shared qryPartner dataset, whose tag is
 * 1 while one window uses it and 0 once that window is gone. Modal dialogs are driven by WhenModal
 * callbacks set up before the click that opens them. Message boxes go to MessageRecorder, whose
 * answers are queued before the click that asks.
 */
#include "core/db/DataModule.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Db.h"
#include "core/text/StorableText.h"
#include "core/platform/ProgramValues.h"
#include "core/ui/FormTag.h"
#include "core/ui/MainMenu.h"
#include "core/ui/frmBrowse.h"
#include "core/ui/frmFrmUtils.h"
#include "register/Partners.h"
#include "register/ui/PartnerPicker.h"
#include "register/ui/RegisterForms.h"
#include "register/ui/frmPartner.h"
#include "register/ui/frmPartnerAdatok.h"
#include "register/ui/frmPartnerDetails.h"
#include "register/ui/frmPartnerDetailsEdit.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/OpenEstate.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchEstate.h"
#include "tests/support/TestDataModule.h"
#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QAbstractButton>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

// The data module dataset all partner windows share; its tag shows how many windows hold it.
const QString kQuery = "qryPartner";

// A condominium with a few partners, its common database and a data module on both.
struct PartnerWindows : OpenEstate {
    // The last two values are the ledger title id and the partner type id, as the picker test
    // reads them back: 4 and 1 for the owners, 108 and 3 for Lift Kft.
    qint64 anna = 0, bela = 0, kft = 0;

    PartnerWindows()
    {
        // Besides these three, the list also shows "Ismeretlen banki befizetések" and "Postai
        // csekkbefizetések", which the tests treat as built-in partners that cannot be changed or
        // deleted.
        EXPECT_TRUE(dm->connect(TdmPartner::dbCommon));
        // Full handling by default, so the e-mail and phone columns show; frmPartnerDialog
        // switches to basic handling.
        dm->estateSettings.basicPartnerHandling = false;
        anna = AddPartner(estate.db(), {"Kiss Anna", "+36 1 111 1111", "anna@example.hu", "", 4, 1});
        bela = AddPartner(estate.db(), {"Nagy Béla", "", "", "", 4, 1});
        kft = AddPartner(estate.db(), {"Lift Kft", "", "", "", 108, 3});
        RegisterRegisterForms();
    }

    // Reads a field from the dataset's current row, which the tests expect to follow the list's
    // current row.
    QString current(const char *field) const { return dm->datasets().currentValue(kQuery, field).toString(); }
};

QSqlQueryModel &Rows()
{
    // Goes through the global dmPartner rather than the fixture's dm.
    return *dmPartner->datasets().dataset(kQuery).model;
}

int Field(const char *field)
{
    // QSqlRecord::indexOf gives -1 for a field the query lacks.
    return Rows().record().indexOf(field);
}

// The list's names in the grid's order.
QStringList Names(TfrmPartner &window)
{
    // Reads through the grid's own model, so the rows come in the order the grid shows.
    QAbstractItemModel *model = window.dbgPartner->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, Field("partner_nev")).data().toString();
    return names;
}

// The captions of the grid's visible columns, left to right.
QStringList Captions(TfrmPartner &window)
{
    QHeaderView *header = window.dbgPartner->horizontalHeader();
    QStringList captions;
    // Walks visual positions and maps each to its logical section, so moved columns come out in
    // screen order and hidden ones are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            captions << window.dbgPartner->model()->headerData(logical, Qt::Horizontal).toString();
    }
    return captions;
}

void Press(QWidget *widget, int key)
{
    // A plain press with no modifier and no release, delivered synchronously.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// The partner list as the main menu's "Partnerek" opens it: reused, counted, without "OK".
class frmPartnerList : public ::testing::Test {
protected:
    PartnerWindows f;
    MessageRecorder boxes;
    FormOpening menu;
    QPointer<TfrmPartner> window;

    void SetUp() override
    {
        // The settings the main menu uses for "Partnerek": the form class to create or reuse, a
        // tag raised on every open, and a hook that hides OK before the first show.
        menu.formClass = "TfrmPartner";
        menu.counted = true;
        menu.beforeShow = [](QWidget *form) { form->findChild<QWidget *>("btnKeresOK")->hide(); };
        window = qobject_cast<TfrmPartner *>(OpenMenuForm(menu, nullptr));
        ASSERT_TRUE(window);
    }

    // data() is null once a test has freed the window, and deleting null does nothing.
    void TearDown() override { delete window.data(); }

    // Owners only, sorted on the name downward.
    void ownersSortedDown()
    {
        // Item 0 of the type list is the owner type. Two clicks on the name heading sort it
        // ascending, then descending.
        window->clbTipus->item(0)->setCheckState(Qt::Checked);
        window->btnPartnerSzurClick();
        window->dbgPartnerTitleClick(Field("partner_nev"));
        window->dbgPartnerTitleClick(Field("partner_nev"));
    }
};

TEST_F(frmPartnerList, OpensFromTheMenuOnEveryPartnerByName)
{
    EXPECT_EQ(window->objectName(), "frmPartner");
    // The counted tag is 1 after the first menu open.
    EXPECT_EQ(FormTag(window), 1);
    EXPECT_EQ(window->windowTitle(), "Partnerek kezelése");
    // One window holds qryPartner.
    EXPECT_EQ(f.dm->tagOf(kQuery), 1);
    EXPECT_FALSE(window->btnKeresOK->isVisible());
    EXPECT_FALSE(window->btnKeresCancel->isVisible());
    EXPECT_TRUE(window->btnClose->isVisible());
    // Full handling shows Email and Telefonszám; compare BasicHandlingHidesTheEmailAndThePhone.
    EXPECT_EQ(Captions(*window), QStringList({"Név", "Típus", "Email", "Telefonszám", "Hozzárendelt karaktersor", "Hozzárendelt Jogcím"}));
    // All five names sorted by name, the two built-in partners included.
    EXPECT_EQ(Names(*window), QStringList({"Ismeretlen banki befizetések", "Kiss Anna", "Lift Kft", "Nagy Béla", "Postai csekkbefizetések"}));
    EXPECT_EQ(f.current("partner_nev"), "Ismeretlen banki befizetések");
}

// A second click brings the same window forward; its tag of 2 filters only at a new show.
TEST_F(frmPartnerList, SecondMenuClickBringsTheSameWindowForward)
{
    // Reopening returns the same window and raises its tag to 2. All five rows remain, since the
    // tag filters only when the window is shown anew.
    EXPECT_EQ(OpenMenuForm(menu, nullptr), window.data());
    EXPECT_EQ(FormTag(window), 2);
    EXPECT_EQ(Names(*window).size(), 5);
}

// The search finds the first name that begins so; the arrow and page keys move on.
TEST_F(frmPartnerList, SearchFindsTheFirstNameAndTheKeysMoveOn)
{
    // The search is case-insensitive on the start of the name. Up then steps one row back, and
    // with only five rows PageDown reaches the last row and PageUp the first.
    window->txtKeres->setText("NAGY");
    EXPECT_EQ(f.current("partner_nev"), "Nagy Béla");
    Press(window->txtKeres, Qt::Key_Up);
    EXPECT_EQ(f.current("partner_nev"), "Lift Kft");
    Press(window->txtKeres, Qt::Key_PageDown);
    EXPECT_EQ(f.current("partner_nev"), "Postai csekkbefizetések");
    Press(window->txtKeres, Qt::Key_PageUp);
    EXPECT_EQ(window->currentRow(), 0);
    window->txtKeres->setText("kiss");
    EXPECT_EQ(window->currentPartnerId(), f.anna);
}

// The memo shows the current partner's assigned texts and titles.
TEST_F(frmPartnerList, MemoShowsTheCurrentPartnersAssignedTextsAndTitles)
{
    window->txtKeres->setText("kiss");
    // Inserted straight into the table after the window opened. btnPartnerSzurClick requeries, so
    // the memo shows the text and title id 4 by its name.
    f.estate.exec("INSERT INTO partner_megj (partner_megj_partner_id, partner_megj_megj, partner_megj_trtipus, partner_megj_jogcim_id) "
                  "VALUES (?, 'LAKAS 12', 'B', 4)",
                  {f.anna});
    window->btnPartnerSzurClick();
    EXPECT_EQ(window->currentPartnerId(), f.anna);
    EXPECT_EQ(window->Memo1->toPlainText(), "Hozzárendelt karaktersor: LAKAS 12\nHozzárendelt jogcímek: Közös költség banki utalás");
}

// Owners only, then sorted on the name downward; the current partner stays current and the
// search box is emptied.
TEST_F(frmPartnerList, FilterAndSortKeepTheCurrentPartner)
{
    // Kiss Anna is made current by the search and stays current through the owner filter and both
    // sorts. Afterwards the search box is empty.
    window->txtKeres->setText("kiss");
    window->clbTipus->item(0)->setCheckState(Qt::Checked);
    window->btnPartnerSzurClick();
    EXPECT_EQ(Names(*window), QStringList({"Kiss Anna", "Nagy Béla"}));
    window->dbgPartnerTitleClick(Field("partner_nev"));
    window->dbgPartnerTitleClick(Field("partner_nev"));
    EXPECT_EQ(window->order().orderByLine(), "order by partner_nev desc");
    EXPECT_EQ(Names(*window), QStringList({"Nagy Béla", "Kiss Anna"}));
    EXPECT_EQ(window->currentPartnerId(), f.anna);
    EXPECT_TRUE(window->txtKeres->text().isEmpty());
}

// The print lists the rows in the window's order, with the type filter in its heading.
TEST_F(frmPartnerList, PrintFollowsTheWindowsOrderAndNamesTheFilter)
{
    ownersSortedDown();
    // The print takes the window's filter and order: its heading names the owner filter, and Nagy
    // Béla leads the two rows because of the descending sort.
    window->btnPartnerListClick();
    ASSERT_TRUE(window->list);
    TfrmFrmUtils *utils = window->list->Utils;
    EXPECT_EQ(utils->qrldbCim, "Partnerek");
    EXPECT_EQ(utils->mmodbFej, QStringList({"Partner típus:Tulajdonos"}));
    EXPECT_EQ(utils->ExcelHeaderText, "Partnerek\nPartner típus:Tulajdonos");
    ASSERT_EQ(utils->mtTemp.rowCount(), 2);
    EXPECT_EQ(utils->mtTemp.text(0, 0), "Nagy Béla");
}

TEST_F(frmPartnerList, ClosingFreesTheWindowAndItsDataset)
{
    // processEvents lets the pending deletion run; then the QPointer reads null and the dataset
    // tag falls to 0.
    window->close();
    QApplication::processEvents();
    EXPECT_FALSE(window); // closing frees the window
    EXPECT_EQ(f.dm->tagOf(kQuery), 0);
}

// The partner list in the basic handling, opened as a window of its own.
class frmPartnerDialog : public ::testing::Test {
protected:
    PartnerWindows f;
    MessageRecorder boxes;
    QPointer<TfrmPartner> window;

    // Basic handling is set before any window exists. open() creates the window directly instead
    // of through OpenMenuForm.
    void SetUp() override { f.dm->estateSettings.basicPartnerHandling = true; }
    void TearDown() override { delete window.data(); }

    void open()
    {
        window = new TfrmPartner(ProgramContext());
        window->show();
    }

    // A water supplier, billed under "Vízdíj".
    qint64 seedSupplier(const QString &name) { return AddPartner(f.estate.db(), {name, "", "", "", 17, 2}); }
};

// The basic handling hides the e-mail and the phone.
TEST_F(frmPartnerDialog, BasicHandlingHidesTheEmailAndThePhone)
{
    open();
    // Basic handling leaves out the Email and Telefonszám columns.
    EXPECT_EQ(Captions(*window), QStringList({"Név", "Típus", "Hozzárendelt karaktersor", "Hozzárendelt Jogcím"}));
}

// A new partner needs a name; it is stored with its kind and ledger title and becomes current.
TEST_F(frmPartnerDialog, NewPartnerNeedsAName)
{
    open();
    WhenModal<TfrmPartnerAdatok>([&](TfrmPartnerAdatok &dialog) {
        // Tag 0 when adding; changing a built-in partner opens the dialog with tag 1.
        EXPECT_EQ(FormTag(&dialog), 0);
        EXPECT_TRUE(dialog.txtPartnerNev->text().isEmpty());
        // isVisibleTo judges the e-mail field against the dialog, which basic handling hides it
        // from.
        EXPECT_FALSE(dialog.txtPartnerEmail->isVisibleTo(&dialog));
        dialog.btnRogzit->click(); // no name yet: refused, the dialog stays
        EXPECT_EQ(boxes.texts(), QStringList({"A név kitöltése kötelező!"}));
        // After the refusal, focus goes back to the name field.
        EXPECT_EQ(dialog.focusWidget(), dialog.txtPartnerNev);
        dialog.txtPartnerNev->setText("Víz Zrt");
        dialog.cbxPartnerTip->setCurrentIndex(dialog.cbxPartnerTip->findText("Szolgáltató"));
        dialog.cbxPartnerJogcim->setCurrentIndex(dialog.cbxPartnerJogcim->findText("Vízdíj"));
        dialog.btnRogzit->click();
    });
    window->btnUjPartnerClick();
    EXPECT_EQ(f.current("partner_nev"), "Víz Zrt");
    const qint64 added = window->currentPartnerId();
    // The chosen title and type are stored as ids: "Vízdíj" gives 17 and "Szolgáltató" gives 2.
    // seedSupplier uses the same pair.
    EXPECT_EQ(LoadPartner(f.estate.db(), added)->titleId, 17);
    EXPECT_EQ(LoadPartner(f.estate.db(), added)->typeId, 2);
}

// A dash in the name is saved as a plain one. A character the database cannot keep is refused
// by name before anything is written, and the dialog stays open with what was typed.
TEST_F(frmPartnerDialog, NameIsSavedAsTheDatabaseKeepsItOrRefusedWithTheTypedDataKept)
{
    open();
    // Counts stored names starting with "Kovács", to show that nothing was written on refusal.
    const auto partnersNamed = [&] {
        return db::Scalar(f.estate.db(), "SELECT COUNT(*) FROM partner WHERE partner_nev LIKE 'Kovács%'").toInt();
    };
    WhenModal<TfrmPartnerAdatok>([&](TfrmPartnerAdatok &dialog) {
        // An en dash and a smiley. The smiley cannot be stored, so the message names the field and
        // that character.
        dialog.txtPartnerNev->setText("Kovács – Tóth ☺");
        dialog.cbxPartnerTip->setCurrentIndex(dialog.cbxPartnerTip->findText("Szolgáltató"));
        dialog.cbxPartnerJogcim->setCurrentIndex(dialog.cbxPartnerJogcim->findText("Vízdíj"));
        dialog.btnRogzit->click();
        EXPECT_EQ(boxes.texts(), QStringList({UnstorableTextMessage("Partner neve", U'☺')}));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.txtPartnerNev->text(), "Kovács – Tóth ☺");
        EXPECT_EQ(dialog.cbxPartnerTip->currentText(), "Szolgáltató");
        EXPECT_EQ(dialog.cbxPartnerJogcim->currentText(), "Vízdíj");
        EXPECT_EQ(partnersNamed(), 0);
        // Without the smiley the save goes through, and the en dash is stored as a plain hyphen.
        dialog.txtPartnerNev->setText("Kovács – Tóth");
        dialog.btnRogzit->click();
    });
    window->btnUjPartnerClick();
    EXPECT_EQ(f.current("partner_nev"), "Kovács - Tóth");
    EXPECT_EQ(partnersNamed(), 1);
}

TEST_F(frmPartnerDialog, ChangeRenamesThePartner)
{
    seedSupplier("Víz Zrt");
    open();
    // The search makes the seeded supplier current, so change opens on it.
    window->txtKeres->setText("Víz");
    WhenModal<TfrmPartnerAdatok>([&](TfrmPartnerAdatok &dialog) {
        EXPECT_EQ(dialog.txtPartnerNev->text(), "Víz Zrt");
        EXPECT_EQ(dialog.cbxPartnerJogcim->currentText(), "Vízdíj");
        dialog.txtPartnerNev->setText("Vízművek Zrt");
        dialog.btnRogzit->click();
    });
    window->btnModPartnerClick();
    EXPECT_EQ(f.current("partner_nev"), "Vízművek Zrt");
}

// A built-in partner is shown but neither saved nor deleted.
TEST_F(frmPartnerDialog, BuiltInPartnerIsNeitherSavedNorDeleted)
{
    open();
    // The search selects the built-in postal partner. Saving is refused and Mégse closes the
    // dialog, then deleting is refused with its own message.
    window->txtKeres->setText("Postai");
    WhenModal<TfrmPartnerAdatok>([&](TfrmPartnerAdatok &dialog) {
        EXPECT_EQ(FormTag(&dialog), 1);
        EXPECT_EQ(dialog.cbxPartnerJogcim->currentText(), "Közös költség postai befiz.");
        dialog.btnRogzit->click();
        EXPECT_EQ(boxes.texts(), QStringList({"Ez egy beépített partner, nem módosítható!"}));
        dialog.btnMegse->click();
    });
    window->btnModPartnerClick();
    window->btnTorolClick();
    EXPECT_EQ(boxes.texts().last(), "Ez egy beépített partner, nem törölhető!");
}

// Deleting asks first; "Nem" keeps the partner, "Igen" marks it deleted.
TEST_F(frmPartnerDialog, DeletingAsksFirst)
{
    const qint64 added = seedSupplier("Vízművek Zrt");
    open();
    window->txtKeres->setText("Vízm");
    // No is queued first, so the first delete keeps the partner; Yes follows for the second.
    boxes.answer(DlgButton::No);
    window->btnTorolClick();
    EXPECT_EQ(boxes.texts().last(), "Biztosan törölhetem a partnert?");
    EXPECT_EQ(f.current("partner_nev"), "Vízművek Zrt");
    boxes.answer(DlgButton::Yes);
    window->btnTorolClick();
    // Deletion is soft: the row leaves the list but stays in the table with partner_torolve
    // filled.
    EXPECT_FALSE(Names(*window).contains("Vízművek Zrt"));
    EXPECT_FALSE(db::Scalar(f.estate.db(), "SELECT partner_torolve FROM partner WHERE partner_id = ?", {added}).isNull());
    window->close();
}

TEST(frmPartner, PickerReturnsThePickedPartner)
{
    PartnerWindows f;
    MessageRecorder boxes;
    // An open list window gives way to the picker.
    QPointer<TfrmPartner> list = new TfrmPartner(ProgramContext());
    // This list window is expected to be freed while the picker runs, so the QPointer reads null
    // afterwards.
    list->show();

    // The caller holds no use of the shared query: the picker takes and gives back its own.
    WhenModal<TfrmPartner>([&](TfrmPartner &picker) {
        // As a picker, OK and Cancel show and Close is hidden. The Owners filter leaves only the
        // two owners, and the picker holds the dataset alone.
        EXPECT_TRUE(picker.btnKeresOK->isVisible());
        EXPECT_TRUE(picker.btnKeresCancel->isVisible());
        EXPECT_FALSE(picker.btnClose->isVisible());
        EXPECT_EQ(Names(picker), QStringList({"Kiss Anna", "Nagy Béla"})); // owners only
        EXPECT_EQ(f.dm->tagOf(kQuery), 1);
        picker.txtKeres->setText("Nagy");
        picker.btnKeresOK->click();
    });
    const std::optional<PickedPartner> picked = ShowPartnerPicker(ProgramContext(), nullptr, PartnerPickerFilter::Owners);
    // After processEvents the list window is gone and nobody holds the dataset.
    QApplication::processEvents();
    EXPECT_FALSE(list);
    EXPECT_EQ(f.dm->tagOf(kQuery), 0);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->id, f.bela);
    EXPECT_EQ(picked->name, "Nagy Béla");
    // Title and type come from the partner row: 4 and 1 as seeded.
    EXPECT_EQ(picked->titleId, std::optional<qint64>(4));
    EXPECT_EQ(picked->typeId, 1);

    // A supplier; then a cancelled picker picks nothing.
    WhenModal<TfrmPartner>([&](TfrmPartner &picker) {
        // NotOwners keeps Lift Kft and the two built-in partners.
        EXPECT_EQ(Names(picker), QStringList({"Ismeretlen banki befizetések", "Lift Kft", "Postai csekkbefizetések"}));
        picker.txtKeres->setText("Lift");
        picker.btnKeresOK->click();
    });
    const std::optional<PickedPartner> supplier = ShowPartnerPicker(ProgramContext(), nullptr, PartnerPickerFilter::NotOwners);
    ASSERT_TRUE(supplier);
    EXPECT_EQ(supplier->id, f.kft);
    EXPECT_EQ(supplier->name, "Lift Kft");
    EXPECT_EQ(supplier->titleId, std::optional<qint64>(108));
    EXPECT_EQ(supplier->typeId, 3);
    // Cancel yields an empty optional and still gives the dataset back.
    WhenModal<TfrmPartner>([](TfrmPartner &picker) { picker.btnKeresCancel->click(); });
    EXPECT_FALSE(ShowPartnerPicker(ProgramContext(), nullptr, PartnerPickerFilter::NotOwners));
    EXPECT_EQ(f.dm->tagOf(kQuery), 0);
}

// The detail pages of Kiss Anna, who has one remark, opened from the list searched for her.
class frmPartnerDetailPages : public ::testing::Test {
protected:
    PartnerWindows f;
    MessageRecorder boxes;
    QPointer<TfrmPartner> window;
    QPointer<TfrmPartnerDetails> details;

    void SetUp() override
    {
        // A remark with trtipus 'M' and no title. The edit dialog opens it with direction id 2,
        // which saving refuses.
        f.estate.exec("INSERT INTO partner_megj (partner_megj_partner_id, partner_megj_megj, partner_megj_trtipus) "
                      "VALUES (?, 'LAKAS 12', 'M')",
                      {f.anna});
        window = new TfrmPartner(ProgramContext());
        window->show();
        // The search makes Kiss Anna current before the details open, so the details belong to
        // her.
        window->txtKeres->setText("Kiss");
        window->btnPartnerDetailsClick();
        details = window->frmPartnerDetails;
        ASSERT_TRUE(details);
    }

    void TearDown() override { delete window.data(); }

    // The remark made outgoing, for water.
    void directTheRemark()
    {
        // Direction button 1 shows as "Elutalt" in the remarks grid, as
        // RuleIsSavedOnlyWithADirection checks.
        details->pgDetails->setCurrentIndex(TfrmPartnerDetails::Remarks);
        WhenModal<TfrmPartnerDetailsEdit>([](TfrmPartnerDetailsEdit &edit) {
            const auto fields = edit.ruleFields(RuleKind::Remark);
            fields.direction->button(1)->setChecked(true);
            fields.jogcim->setCurrentIndex(fields.jogcim->findText("Vízdíj"));
            edit.btnDetailDataPost->click();
        });
        details->btnAdatModClick();
    }

    // An account of either direction and no title.
    void addAccount(const QString &number)
    {
        // A bank account keeps its default direction 0 and title index 0.
        details->pgDetails->setCurrentIndex(TfrmPartnerDetails::Accounts);
        WhenModal<TfrmPartnerDetailsEdit>([&](TfrmPartnerDetailsEdit &edit) {
            edit.ruleFields(RuleKind::BankAccount).text->setText(number);
            edit.btnDetailDataPost->click();
        });
        details->btnUjAdatClick();
    }
};

TEST_F(frmPartnerDetailPages, OpenOnTheFirstPageOfTheSearchedPartner)
{
    EXPECT_TRUE(details->isVisible());
    EXPECT_EQ(details->partnerId(), f.anna);
    EXPECT_EQ(details->pgDetails->currentIndex(), 0);
    EXPECT_EQ(details->rowCount(TfrmPartnerDetails::Remarks), 1);
}

// A unit link: the unit's free shares are offered, and no more can be taken.
TEST_F(frmPartnerDetailPages, UnitLinkOffersOnlyTheFreeShares)
{
    // Béla already holds 40 of A/1's ownership share and 100 of its cost share. That leaves 100 −
    // 40 = 60 and 0 free.
    f.estate.exec("INSERT INTO albetetek (albetet_id, albetet_nev, albetet_cim) VALUES (1, 'A/1', 'Fő u. 1.')");
    f.estate.exec("INSERT INTO partner_albetet (partner_albetet_partner_id, partner_albetet_albetet_id, partner_albetet_tulajhanyad, "
                  "partner_albetet_kktgfizhanyad) VALUES (?, 1, 40, 100)",
                  {f.bela});
    WhenModal<TfrmPartnerDetailsEdit>([&](TfrmPartnerDetailsEdit &edit) {
        // The details are still on their first page, so the edit dialog opens on the unit page.
        EXPECT_EQ(edit.page(), TfrmPartnerDetailsEdit::UnitPage);
        edit.btnDetailDataPost->click();
        EXPECT_EQ(boxes.texts().last(), "Kérem válasszon egy albetétet!");
        edit.UnitChosen(1);
        EXPECT_EQ(edit.txtAlbetet->text(), "A/1 Fő u. 1.");
        EXPECT_EQ(edit.txtTulajHanyad->text(), "60.0");
        EXPECT_EQ(edit.txtKktgHanyad->text(), "0.0");
        // 70 is more than the 60 free and is refused. "50,5" with a decimal comma is taken,
        // leaving 60 − 50.5 = 9.5, shown with a point.
        edit.txtTulajHanyad->setText("70");
        emit edit.txtTulajHanyad->editingFinished();
        EXPECT_EQ(boxes.texts().last(), "Nincs ekkora szabad tulajdoni hányad !");
        edit.txtTulajHanyad->setText("50,5");
        emit edit.txtTulajHanyad->editingFinished();
        EXPECT_EQ(edit.txtSzabadTulajHanyad->text(), "9.5");
        edit.btnDetailDataPost->click();
    });
    details->btnUjAdatClick();
    EXPECT_EQ(details->rowCount(TfrmPartnerDetails::Units), 1);
    // The grid shows the stored share as 50,50, with a comma and two decimals.
    EXPECT_EQ(details->rows[TfrmPartnerDetails::Units]->item(0, 5)->text(), "50,50");
    // Every column head shows whole, "Közös költség fizetés %" too.
    QTableView *grid = details->grids[TfrmPartnerDetails::Units];
    // Each column must be at least as wide as its header's size hint, so no heading is cut.
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        SCOPED_TRACE(grid->model()->headerData(c, Qt::Horizontal).toString().toStdString());
        EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c));
    }
}

TEST_F(frmPartnerDetailPages, OneMailingAddressOnly)
{
    details->pgDetails->setCurrentIndex(TfrmPartnerDetails::Addresses);
    WhenModal<TfrmPartnerDetailsEdit>([](TfrmPartnerDetailsEdit &edit) {
        EXPECT_EQ(edit.page(), TfrmPartnerDetailsEdit::AddressPage);
        edit.txtIrsz->setText("1111");
        edit.txtVaros->setText("Budapest");
        edit.mmoCimMegjegyzes->setPlainText("kapucsengő 12");
        edit.btnDetailDataPost->click();
    });
    // The first address is saved, and its note appears in the details memo.
    details->btnUjAdatClick();
    EXPECT_EQ(details->rowCount(TfrmPartnerDetails::Addresses), 1);
    EXPECT_EQ(details->mmoCimMegjegyzes->toPlainText(), "kapucsengő 12");
    // A second new address is refused with a message while one exists.
    details->btnUjAdatClick();
    EXPECT_EQ(boxes.texts().last(), "Csak egy levelezési cím engedélyezett!");
}

// A rule of either direction opens so and is saved only with a direction.
TEST_F(frmPartnerDetailPages, RuleIsSavedOnlyWithADirection)
{
    details->pgDetails->setCurrentIndex(TfrmPartnerDetails::Remarks);
    WhenModal<TfrmPartnerDetailsEdit>([&](TfrmPartnerDetailsEdit &edit) {
        const auto fields = edit.ruleFields(RuleKind::Remark);
        EXPECT_EQ(edit.page(), TfrmPartnerDetailsEdit::RemarkPage);
        EXPECT_EQ(fields.text->text(), "LAKAS 12");
        // The seeded remark opens with direction id 2, which saving refuses until another
        // direction is chosen.
        EXPECT_EQ(fields.direction->checkedId(), 2);
        edit.btnDetailDataPost->click();
        EXPECT_EQ(boxes.texts().last(), "A tranzakció típusa nem lehet mindegy!");
        fields.direction->button(1)->setChecked(true);
        fields.jogcim->setCurrentIndex(fields.jogcim->findText("Vízdíj"));
        edit.btnDetailDataPost->click();
    });
    details->btnAdatModClick();
    // Direction 1 shows as "Elutalt" and the title by its name.
    EXPECT_EQ(details->rows[TfrmPartnerDetails::Remarks]->item(0, 1)->text(), "Elutalt");
    EXPECT_EQ(details->rows[TfrmPartnerDetails::Remarks]->item(0, 2)->text(), "Vízdíj");
}

// An account typed in groups is stored as digits and shown in groups.
TEST_F(frmPartnerDetailPages, AccountIsStoredAsDigitsAndShownInGroups)
{
    details->pgDetails->setCurrentIndex(TfrmPartnerDetails::Accounts);
    WhenModal<TfrmPartnerDetailsEdit>([](TfrmPartnerDetailsEdit &edit) {
        const auto fields = edit.ruleFields(RuleKind::BankAccount);
        EXPECT_EQ(fields.direction->checkedId(), 0);
        EXPECT_EQ(fields.jogcim->currentIndex(), 0);
        // Typed here as 16 bare digits. They are stored unchanged and shown as two groups of eight
        // joined by a hyphen.
        fields.text->setText("1177301611111111");
        edit.btnDetailDataPost->click();
    });
    details->btnUjAdatClick();
    EXPECT_EQ(db::Scalar(f.estate.db(), "SELECT partner_bankszla_bankszlsz FROM partner_bankszla WHERE partner_bankszla_partner_id = ?",
                         {f.anna}).toString(),
              "1177301611111111");
    EXPECT_EQ(details->rows[TfrmPartnerDetails::Accounts]->item(0, 0)->text(), "11773016-11111111");
}

// Deleting asks first; the deleted phone disappears from its page.
TEST_F(frmPartnerDetailPages, DeletingAPhoneAsksFirst)
{
    details->pgDetails->setCurrentIndex(TfrmPartnerDetails::Phones);
    WhenModal<TfrmPartnerDetailsEdit>([](TfrmPartnerDetailsEdit &edit) {
        // The phone type starts on "Mobil".
        EXPECT_EQ(edit.cbxTelTipus->currentText(), "Mobil");
        edit.txtTelefonszam->setText("+36 30 123 4567");
        edit.btnDetailDataPost->click();
    });
    details->btnUjAdatClick();
    EXPECT_EQ(details->rowCount(TfrmPartnerDetails::Phones), 1);
    // Yes is queued before the delete, so the question finds it ready.
    boxes.answer(DlgButton::Yes);
    details->btnTorolClick();
    EXPECT_EQ(boxes.texts().last(), "Biztosan törli a telefonszám hozzárendelést?");
    EXPECT_EQ(details->rowCount(TfrmPartnerDetails::Phones), 0);
}

// Closing the details brings the list's assigned texts up to date; the details are freed
// with the list.
TEST_F(frmPartnerDetailPages, ClosingBringsTheListsAssignedTextsUpToDate)
{
    directTheRemark();
    addAccount("1177301611111111");
    details->close();
    // Closing the details refreshes the list memo. The texts list the account, then the remark,
    // joined by a comma; the titles list "-" for the untitled account, then Vízdíj.
    EXPECT_EQ(window->currentPartnerId(), f.anna);
    EXPECT_EQ(window->Memo1->toPlainText(),
              "Hozzárendelt karaktersor: 1177301611111111,LAKAS 12\nHozzárendelt jogcímek: -,Vízdíj");
    // Closing the list frees the details with it once the pending events run.
    window->close();
    QApplication::processEvents();
    EXPECT_FALSE(details); // freed with the list
}
