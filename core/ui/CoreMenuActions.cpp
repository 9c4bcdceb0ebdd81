#include "core/ui/CoreMenuActions.h"

#include "core/DataModule.h"
#include "core/DatabaseInfo.h"
#include "core/FinancialCheck.h"
#include "core/MessageBoxes.h"
#include "core/ui/MainMenu.h"
#include "core/ui/frmMain.h"

void RegisterCoreMenuActions()
{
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
