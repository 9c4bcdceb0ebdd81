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
void ManageEstates(TfrmMain &main)
{
    auto *management = new TfrmHazak(&main);
    management->SetSelectionMode(false);
    ShowModal(management);
    if (dmPartner && dmPartner->currentEstate.db.isEmpty())
        ShowChooserOrEnd(main);
}

// The chooser's "Házak": the list in selection mode; its OK picks a condominium.
QString SelectEstate(QWidget *parent)
{
    auto *management = new TfrmHazak(parent);
    management->SetSelectionMode(true);
    QString chosen;
    QObject::connect(management, &QDialog::accepted, management, [management, &chosen] { chosen = management->selectedSection(); });
    management->exec();
    return chosen;
}

// "Adatbázis törlése": after a successful deletion the program ends.
void EraseDatabases(TfrmMain &)
{
    if (!dmPartner)
        return;
    LabelDots dots;
    EraseOutcome outcome = EraseOutcome::Failed;
    try {
        outcome = EraseAllDatabases(*dmPartner, dots.callback());
    } catch (const ProgramEnd &end) {
        ShowNotices(end.notices);
        outcome = EraseOutcome::Erased;
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    dots.restore();
    if (outcome == EraseOutcome::Erased)
        QApplication::exit(0);
}

} // namespace

void RegisterCoreMenuActions()
{
    FormRegistry::Register(QStringLiteral("TfrmParameterek"), [](QWidget *parent) { return new TfrmParameterek(parent); });
    FormRegistry::Register(QStringLiteral("TfrmDatabaseExport"), [](QWidget *parent) { return new TfrmDatabaseExport(parent); });
    FormRegistry::Register(QStringLiteral("TfrmDatabaseImport"), [](QWidget *parent) { return new TfrmDatabaseImport(parent); });
    FormRegistry::Register(QStringLiteral("TfrmReszlegesExport"), [](QWidget *parent) { return new TfrmReszlegesExport(parent); });
    RegisterMenuAction(QStringLiteral("DbErase"), EraseDatabases);
    RegisterMenuAction(QStringLiteral("MNU902"), ManageEstates);
    RegisterMenuAction(QStringLiteral("Webexport1"), [](TfrmMain &) {
        if (dmPartner)
            ExportCurrentEstateFromMenu(*dmPartner, BoxConversation());
    });
    RegisterMenuAction(QStringLiteral("sszesalbettwebexport1"), [](TfrmMain &main) {
        if (!dmPartner)
            return;
        try {
            ExportAllEstatesFromMenu(*dmPartner, BoxConversation());
        } catch (const ProgramEnd &end) {
            ShowNotices(end.notices);
            QApplication::exit(0);
            return;
        }
        main.ShowEstateName(dmPartner->currentEstate.name);
    });
    TfrmHazValt::openManagement = SelectEstate;
    RegisterMenuAction(QStringLiteral("MNU901"), [](TfrmMain &main) { ShowChooserOrEnd(main); });
    RegisterMenuAction(QStringLiteral("hazinformacio"), [](TfrmMain &) {
        if (!dmPartner)
            return;
        RunGuarded([&] {
            const TdmPartner &dm = *dmPartner;
            ShowInfo(DatabaseInfoText(dm.connection(TdmPartner::dbEstate), dm.settingsOf(TdmPartner::dbEstate),
                                      dm.currentEstate, dm.InstallationId, dm.WorkDir));
        });
    });
    RegisterMenuAction(QStringLiteral("Pnzgyittelekellenrzse1"), [](TfrmMain &) {
        if (!dmPartner)
            return;
        RunGuarded([&] {
            ShowNotice(CheckFinancialItems(dmPartner->connection(TdmPartner::dbEstate)));
        });
    });
}
