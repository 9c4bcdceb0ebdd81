/*
 * Drives the database export and import windows, the partial export and import windows and the
 * condominium chooser through their real widgets and the main menu, against a `DumpInstallation`
 * fixture. `MessageRecorder` collects every message box text and can be given the answer to the
 * next question. `WhenModal` scripts a dialog that will open modally, so it is always set up
 * before the click that opens it. Each test points the global `dmPartner` at its fixture's data
 * module and clears it at the end, because the fixture that owns the module is destroyed when the
 * test returns.
 */
#include "core/dump/DatabaseDump.h"
#include "core/platform/FileUtils.h"
#include "core/ui/CoreMenuActions.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MainMenu.h"
#include "core/ui/frmDatabaseExport.h"
#include "core/ui/frmDatabaseImport.h"
#include "core/ui/frmHazAdatok.h"
#include "core/ui/frmHazValt.h"
#include "core/ui/frmHazak.h"
#include "core/ui/frmMain.h"
#include "core/ui/frmReszlegesExport.h"
#include "core/ui/frmReszlegesImport.h"
#include "tests/core/DumpInstallation.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/NoBalanceDocuments.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WhenModal.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QMenuBar>

namespace {

// One mark per row, "x" for checked and "-" for unchecked, so a fully checked two-row list
// compares equal to {"x", "x"}.
QStringList CheckMarks(const EstateCheckList &list)
{
    QStringList marks;
    for (int r = 0; r < list.rowCount(); ++r)
        marks << (list.isChecked(r) ? "x" : "-");
    return marks;
}

} // namespace

// "Adatbázis export" from the menu writes the file; "Adatbázis törlése" answered "Nem" does nothing.
TEST(DumpWindows, MenuItemsExportAndAskBeforeErasing)
{
    DumpInstallation f;
    MessageRecorder boxes;
    const QString db1 = f.dbOf(f.addEstate(QStringLiteral("Fő utca 1.")));
    // The menu actions and windows find the data through this global, not through an argument.
    dmPartner = f.dm.get();
    RegisterCoreMenuActions();
    // Checks that the registration call above made these three form class names known to
    // `FormRegistry`.
    for (const char *name : {"TfrmDatabaseExport", "TfrmDatabaseImport", "TfrmReszlegesExport"})
        EXPECT_TRUE(FormRegistry::Has(QString::fromLatin1(name))) << name;
    TfrmMain main{NoBalanceDocuments()};
    BuildMainMenu(main);

    const QString file = f.file(QStringLiteral("menu.Omnar"));
    // Runs when the export window opens from the menu trigger below. The suggested name is the
    // common database name plus ".Omnar"; it is replaced by a path inside the fixture.
    WhenModal<TfrmDatabaseExport>([&](TfrmDatabaseExport &window) {
        EXPECT_EQ(window.Filename->text(), f.dm->params.commonDbName + ".Omnar");
        EXPECT_EQ(window.btnImport->text(), "Export");
        window.Filename->setText(file);
        window.btnImport->click();
    });
    main.suiMainMenu1->findChild<QAction *>("Adatbzisexport1")->trigger();
    EXPECT_EQ(boxes.texts(), QStringList({"Az exportálás sikeresen megtörtént!"}));
    // The dump holds one section per condominium database, followed by the common section.
    EXPECT_EQ(ReadDump(LoadTextFile(file)).sectionNames(), QStringList({db1, "____common____"}));
    // Exporting opens no condominium, so the main window's name label stays empty.
    EXPECT_EQ(main.lblHaz->text(), QString());

    boxes.clear();
    // Queued before the trigger, so the erase question is answered with No.
    boxes.answer(DlgButton::No);
    main.DiagnosticMode = true;
    // Erasing is enabled only after diagnostic mode is switched on and the menu access is
    // recomputed; the assertion stops the test if it is not.
    main.UpdateMenuAccess();
    QAction *erase = main.suiMainMenu1->findChild<QAction *>("DbErase");
    ASSERT_TRUE(erase->isEnabled());
    erase->trigger();
    EXPECT_EQ(boxes.texts(), QStringList({"Az adatbázis törlődni fog. Folytatja?"}));
    // Refusing writes no autosave and leaves the condominium database in place.
    EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("AUTOSAVE_BEFORE_DELETE.Omnar"))));
    EXPECT_TRUE(f.exists(db1));
    dmPartner = nullptr;
}

TEST(DumpWindows, PartialExportWindow)
{
    DumpInstallation f;
    MessageRecorder boxes;
    // The first condominium's identifier is kept to check which one the partial dump holds.
    const qint64 first = f.addEstate(QStringLiteral("Alma utca 1."));
    f.addEstate(QStringLiteral("Barack utca 2."));
    dmPartner = f.dm.get();

    auto *window = new TfrmReszlegesExport(ProgramContext());
    EXPECT_EQ(window->windowTitle(), "Részleges Adatbázis Export");
    ASSERT_EQ(window->ListView1->rowCount(), 2);
    EXPECT_EQ(window->ListView1->topLevelItem(0)->text(1), "Alma utca 1.");
    // A new partial export window starts with every row checked.
    EXPECT_EQ(CheckMarks(*window->ListView1), QStringList({"x", "x"}));

    // A click on the title "Export" inverts every mark; nothing checked stops the export.
    emit window->ListView1->header()->sectionClicked(0);
    EXPECT_EQ(CheckMarks(*window->ListView1), QStringList({"-", "-"}));
    window->btnExport->click();
    EXPECT_EQ(boxes.texts(), QStringList({"Hiba történt az exportálás során! Nincs kiválasztva exportálandó ház!"}));

    // Only the first row is checked, so the dump must hold exactly one condominium, the first.
    window->ListView1->setChecked(0, true);
    const QString file = f.file(QStringLiteral("alma.Omnar"));
    window->Filename->setText(file);
    boxes.clear();
    window->btnExport->click();
    EXPECT_EQ(boxes.texts(), QStringList({"Az adatbázis mentése sikeresen megtörtént!"}));
    EXPECT_EQ(window->result(), QDialog::Accepted);
    const QList<DumpEstate> saved = DumpEstates(ReadDump(LoadTextFile(file)));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].id, first);
    delete window;

    // A parenthesis in a condominium's name blocks the export.
    db::Exec(f.dm->connection(TdmPartner::dbCommon), "UPDATE hazak SET haz_nev = 'Barack (B)' WHERE haz_id <> ?", {first});
    window = new TfrmReszlegesExport(ProgramContext());
    window->Filename->setText(f.file(QStringLiteral("masik.Omnar")));
    boxes.clear();
    window->btnExport->click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("A Barack (B) ház exportja/importja nem engedélyezett"));
    EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("masik.Omnar"))));
    delete window;
    dmPartner = nullptr;
}

// "Adatbázis hozzáadása": the choice window marks what exists already; no row checked cancels.
TEST(DumpWindows, AddingThroughTheImportWindows)
{
    DumpInstallation f;
    MessageRecorder boxes;
    const QString db1 = f.dbOf(f.addEstate(QStringLiteral("Alma utca 1.")));
    dmPartner = f.dm.get();
    const QString file = f.file(QStringLiteral("alma.Omnar"));
    // An empty returned string means the partial export of the single condominium succeeded; this
    // file feeds both imports below.
    ASSERT_EQ(PartialExportToFile(InstallationDumpSource(*f.dm), file, {db1}), QString());

    auto *window = new TfrmDatabaseImport(ProgramContext());
    // The overwrite box starts checked and hidden.
    EXPECT_TRUE(window->cbxOverwrite->isChecked());
    EXPECT_TRUE(window->cbxOverwrite->isHidden());
    // With no file name, the click only reports the error and leaves the window rejected.
    window->btnImport->click();
    EXPECT_EQ(boxes.texts(), QStringList({"Hiba történt az importálás során: nincs file név megadva!"}));
    EXPECT_EQ(window->result(), QDialog::Rejected);

    // With overwrite off, the import goes through the choice window scripted below.
    window->cbxOverwrite->setChecked(false);
    window->Filename->setText(file);
    boxes.clear();
    WhenModal<TfrmReszlegesImport>([](TfrmReszlegesImport &choice) {
        EXPECT_EQ(choice.Label1->text(), "Jelölje ki az importálandó házakat! A pirossal jelölt házak felül fognak íródni!");
        // The row's name column is red because that condominium already exists in the installation
        // and would be overwritten.
        EXPECT_EQ(choice.ListView1->topLevelItem(0)->foreground(1).color(), QColor(255, 0, 0));
        // Inverting the only checked mark leaves nothing chosen, so the import is cancelled before
        // any autosave is written.
        emit choice.ListView1->header()->sectionClicked(0);
        choice.btnImport->click();
    });
    // Called directly, so the scripted choice window opens and closes inside this call.
    window->btnImportClick();
    EXPECT_EQ(boxes.texts(), QStringList({"Nincs társasház kiválasztva!"}));
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("AUTOSAVE_BEFORE_IMPORT.Omnar"))));
    // A closed window is new again.
    EXPECT_TRUE(window->cbxOverwrite->isChecked());
    EXPECT_TRUE(window->Filename->text().isEmpty());

    window->cbxOverwrite->setChecked(false);
    window->Filename->setText(file);
    boxes.clear();
    // The choice is accepted with its default marks, so the import runs and writes its autosave
    // first.
    WhenModal<TfrmReszlegesImport>([](TfrmReszlegesImport &choice) { choice.btnImport->click(); });
    window->btnImportClick();
    EXPECT_EQ(boxes.texts(), QStringList({"Az importálás sikeresen megtörtént!"}));
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(f.file(QStringLiteral("AUTOSAVE_BEFORE_IMPORT.Omnar"))));
    EXPECT_TRUE(f.exists(db1));
    delete window;
    dmPartner = nullptr;
}

// The chooser lists the condominiums as "Házak" left them, enabled while there are any: a new one
// chosen there, a deleted one gone, the one chosen here kept while it is listed, and after an
// import, which connects the common database anew, the imported ones, ready to be opened.
TEST(DumpWindows, TheChooserListsTheCondominiumsAsHousesLeftThem)
{
    DumpInstallation f;
    MessageRecorder boxes;
    RegisterCoreMenuActions();
    f.addEstate(QStringLiteral("Alma utca 1."));
    const qint64 barack = f.addEstate(QStringLiteral("Barack utca 2."));
    const QString file = f.file(QStringLiteral("hazak.Omnar"));
    // Exported before the third condominium is added, so a later import brings back only the first
    // two.
    ASSERT_EQ(ExportToFile(InstallationDumpSource(*f.dm), file), QString());
    const qint64 cseresznye = f.addEstate(QStringLiteral("Cseresznye utca 3."));
    dmPartner = f.dm.get();

    TfrmHazValt chooser(ProgramContext());
    QComboBox *list = chooser.suiDBLookupComboBox1;
    // Also checks that the combo box and the select button are enabled exactly when the list has
    // names.
    auto listed = [&] {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->itemText(i);
        EXPECT_EQ(list->isEnabled(), !names.isEmpty());
        EXPECT_EQ(chooser.btnKivalaszt->isEnabled(), !names.isEmpty());
        return names;
    };
    // "Házak" with what is done in the management window, which then closes.
    auto houses = [&](const std::function<void(TfrmHazak &)> &act) {
        WhenModal<TfrmHazak>([act](TfrmHazak &management) { act(management); });
        chooser.btnHazak->click();
    };
    // Captures the recorder by reference and the identifier by value, and queues Yes for the
    // delete confirmation.
    auto deleteAndCancel = [&](qint64 id) {
        return [&boxes, id](TfrmHazak &management) {
            management.selectId(id);
            boxes.answer(DlgButton::Yes);
            management.btnTetelTorolClick();
            management.btnKeresCancel->click();
        };
    };
    chooser.show();
    EXPECT_EQ(listed(), QStringList({"Alma utca 1.", "Barack utca 2.", "Cseresznye utca 3."}));
    // Index 1 is the second condominium; later steps check whether this selection survives.
    list->setCurrentIndex(1);

    houses([](TfrmHazak &management) { management.btnKeresCancel->click(); });
    EXPECT_EQ(listed(), QStringList({"Alma utca 1.", "Barack utca 2.", "Cseresznye utca 3."}));
    EXPECT_EQ(list->currentText(), "Barack utca 2.");

    // A condominium created in the management window becomes the chooser's selection after OK.
    houses([](TfrmHazak &management) {
        WhenModal<TfrmHazAdatok>([](TfrmHazAdatok &dialog) {
            dialog.txtNev->setText(QStringLiteral("Dió utca 4."));
            dialog.txtVaros->setText(QStringLiteral("Szeged"));
            dialog.btnRogzit->click();
        });
        management.btnNewClick();
        management.btnKeresOK->click();
    });
    EXPECT_EQ(listed(), QStringList({"Alma utca 1.", "Barack utca 2.", "Cseresznye utca 3.", "Dió utca 4."}));
    EXPECT_EQ(list->currentText(), "Dió utca 4.");

    list->setCurrentIndex(1);
    houses(deleteAndCancel(cseresznye));
    EXPECT_EQ(listed(), QStringList({"Alma utca 1.", "Barack utca 2.", "Dió utca 4."}));
    EXPECT_EQ(list->currentText(), "Barack utca 2.");
    // Deleting the selected condominium moves the selection to the first remaining row.
    houses(deleteAndCancel(barack));
    EXPECT_EQ(listed(), QStringList({"Alma utca 1.", "Dió utca 4."}));
    EXPECT_EQ(list->currentText(), "Alma utca 1.");

    // The import replaces everything with what the file holds.
    boxes.clear();
    // The import window opens with overwrite checked, so no choice window appears; the Yes answers
    // the replace-everything question that comes first.
    houses([&](TfrmHazak &management) {
        WhenModal<TfrmDatabaseImport>([&](TfrmDatabaseImport &window) {
            window.Filename->setText(file);
            window.btnImport->click();
        });
        boxes.answer(DlgButton::Yes);
        management.btnImportClick();
        management.btnKeresOK->click();
    });
    EXPECT_EQ(boxes.texts(), QStringList({"Ha új adatbázist importál, a mostani adatbázis el fog veszni. Folytatja?",
                                          "Az importálás sikeresen megtörtént!"}));
    EXPECT_EQ(listed(), QStringList({"Alma utca 1.", "Barack utca 2."}));
    list->setCurrentIndex(1);
    chooser.btnKivalaszt->click();
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    // The identifier recorded before the export opens after the import, so identifiers survive the
    // round trip.
    EXPECT_EQ(f.dm->currentEstate.id, barack);
    dmPartner = nullptr;
}
