/*
 * Registers the core windows with FormRegistry by class name, and binds the menu components that
 * run code instead of opening a window to their actions through RegisterMenuAction. Most actions
 * return at once when the context has no data module. Paths that end the program either catch
 * ProgramEnd, show its notices and exit the application with code 0, or exit after an erase that
 * reports Erased. The management list also serves the chooser: SelectEstate opens it in selection
 * mode and is installed as TfrmHazValt::openManagement.
 */
#include "core/ui/CoreMenuActions.h"

#include "core/db/DataModule.h"
#include "core/ui/DumpBoxes.h"
#include "core/db/DatabaseInfo.h"
#include "core/books/FinancialCheck.h"
#include "core/platform/MessageBoxes.h"
#include "core/ui/GuardedAction.h"
#include "core/webexport/WebExportRuns.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MainMenu.h"
#include "core/ui/frmParameterek.h"
#include "core/platform/ProgramEnd.h"
#include "core/ui/ProgressDots.h"
#include "core/ui/frmDatabaseExport.h"
#include "core/ui/frmDatabaseImport.h"
#include "core/ui/frmHazValt.h"
#include "core/ui/frmHazak.h"
#include "core/ui/frmMain.h"
#include "core/ui/frmReszlegesExport.h"

#include <QApplication>

namespace {

// "Társasházak kezelése": when the open condominium was deleted there, a condominium must be chosen.
void ManageEstates(TfrmMain &main, const WindowContext &context)
{
    // Selection mode off opens the list for maintenance, so its OK picks nothing; ShowModal waits
    // until the window is hidden or destroyed, so the check below sees what was deleted in it.
    auto *management = new TfrmHazak(context, &main);
    management->SetSelectionMode(false);
    ShowModal(management);
    // An empty db in the estate values means no condominium is open any more; ShowChooserOrEnd
    // then exits when its chooser is cancelled with still none open.
    if (context.hasDataModule() && context.estateValues().db.isEmpty())
        ShowChooserOrEnd(main, context);
}

// The chooser's "Házak": the list in selection mode; its OK picks a condominium.
QString SelectEstate(QWidget *parent, const WindowContext &context)
{
    auto *management = new TfrmHazak(context, parent);
    management->SetSelectionMode(true);
    QString chosen;
    // chosen is written only on accepted, and exec returns only after the dialog finishes, so the
    // reference capture stays valid; on cancel an empty string comes back, meaning no choice.
    QObject::connect(management, &QDialog::accepted, management, [management, &chosen] { chosen = management->selectedSection(); });
    management->exec();
    return chosen;
}

// "Adatbázis törlése": after a successful deletion the program ends.
void EraseDatabases(TfrmMain &, const WindowContext &context)
{
    if (!context.hasDataModule())
        return;
    LabelDots dots(context);
    // Failed stays when a std::exception escapes, so after the error box the program keeps
    // running.
    EraseOutcome outcome = EraseOutcome::Failed;
    try {
        outcome = EraseAllDatabases(context.dataModule(), dots.callback());
    } catch (const ProgramEnd &end) {
        ShowNotices(end.notices);
        outcome = EraseOutcome::Erased;
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    // restore runs on every path, errors included, before the program may exit.
    dots.restore();
    if (outcome == EraseOutcome::Erased)
        QApplication::exit(0);
}

} // namespace

// The registrations decide which menu items Available enables; the menu checks them again each
// time a menu is about to show.
void RegisterCoreMenuActions()
{
    FormRegistry::Register(QStringLiteral("TfrmParameterek"), [](QWidget *parent, const WindowContext &context) {
        return new TfrmParameterek(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmDatabaseExport"), [](QWidget *parent, const WindowContext &context) {
        return new TfrmDatabaseExport(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmDatabaseImport"), [](QWidget *parent, const WindowContext &context) {
        return new TfrmDatabaseImport(context, parent);
    });
    FormRegistry::Register(QStringLiteral("TfrmReszlegesExport"), [](QWidget *parent, const WindowContext &context) {
        return new TfrmReszlegesExport(context, parent);
    });
    RegisterMenuAction(QStringLiteral("DbErase"), EraseDatabases);
    RegisterMenuAction(QStringLiteral("MNU902"), ManageEstates);
    RegisterMenuAction(QStringLiteral("Webexport1"), [](TfrmMain &main, const WindowContext &context) {
        if (context.hasDataModule())
            ExportCurrentEstateFromMenu(context.dataModule(), BoxConversation(), main.balanceDocuments());
    });
    RegisterMenuAction(QStringLiteral("sszesalbettwebexport1"), [](TfrmMain &main, const WindowContext &context) {
        if (!context.hasDataModule())
            return;
        // A ProgramEnd from the all-estates export shows its notices and exits with code 0 before
        // the title is touched.
        try {
            ExportAllEstatesFromMenu(context.dataModule(), BoxConversation(), main.balanceDocuments());
        } catch (const ProgramEnd &end) {
            ShowNotices(end.notices);
            QApplication::exit(0);
            return;
        }
        // The name is read from the context again after the export, not kept from before it.
        main.ShowEstateName(context.estateValues().name);
    });
    // The chooser's "Házak" goes through this hook; an empty string returned means nothing was
    // chosen.
    TfrmHazValt::openManagement = SelectEstate;
    RegisterMenuAction(QStringLiteral("MNU901"), [](TfrmMain &main, const WindowContext &context) {
        ShowChooserOrEnd(main, context);
    });
    RegisterMenuAction(QStringLiteral("hazinformacio"), [](TfrmMain &, const WindowContext &context) {
        if (!context.hasDataModule())
            return;
        // The box describes the data module's own connection and installation.
        RunGuarded([&] {
            const TdmPartner &dm = context.dataModule();
            ShowInfo(DatabaseInfoText(context.estate(), dm.settingsOf(TdmPartner::dbEstate), context.estateValues(),
                                      dm.InstallationId, context.workDir()));
        });
    });
    RegisterMenuAction(QStringLiteral("Pnzgyittelekellenrzse1"), [](TfrmMain &, const WindowContext &context) {
        if (!context.hasDataModule())
            return;
        RunGuarded([&] {
            // The check's result text is shown as a notice; a thrown exception goes to the guard's
            // error box instead.
            ShowNotice(CheckFinancialItems(context.estate()));
        });
    });
}
