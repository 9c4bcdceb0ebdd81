#include "core/ui/CoreMenuActions.h"

#include "core/DataModule.h"
#include "core/DatabaseInfo.h"
#include "core/FinancialCheck.h"
#include "core/MessageBoxes.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MainMenu.h"
#include "core/ui/frmParameterek.h"
#include "core/ui/frmHazValt.h"
#include "core/ui/frmHazak.h"
#include "core/ui/frmMain.h"

namespace {

// "Társasházak kezelése": when the open condominium was deleted there, a condominium must be chosen.
void ManageEstates(TfrmMain &main)
{
    auto *management = new TfrmHazak(&main);
    management->SetSelectionMode(false);
    ShowModal(management);
    if (dmPartner && dmPartner->CurrentEstateDb.isEmpty())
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

} // namespace

void RegisterCoreMenuActions()
{
    FormRegistry::Register(QStringLiteral("TfrmParameterek"), [](QWidget *parent) { return new TfrmParameterek(parent); });
    RegisterMenuAction(QStringLiteral("MNU902"), ManageEstates);
    TfrmHazValt::openManagement = SelectEstate;
    RegisterMenuAction(QStringLiteral("MNU901"), [](TfrmMain &main) { ShowChooserOrEnd(main); });
    RegisterMenuAction(QStringLiteral("hazinformacio"), [](TfrmMain &) {
        if (!dmPartner)
            return;
        try {
            ShowInfo(DatabaseInfoText(*dmPartner));
        } catch (const std::exception &e) {
            ShowError(QString::fromUtf8(e.what()));
        }
    });
    RegisterMenuAction(QStringLiteral("Pnzgyittelekellenrzse1"), [](TfrmMain &) {
        if (!dmPartner)
            return;
        try {
            CheckFinancialItems(*dmPartner);
        } catch (const std::exception &e) {
            ShowError(QString::fromUtf8(e.what()));
        }
    });
}
