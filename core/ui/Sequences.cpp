#include "core/ui/Sequences.h"

#include "core/Clock.h"
#include "core/DataModule.h"
#include "core/MessageBoxes.h"
#include "core/ProgramEnd.h"
#include "core/ui/frmConnect.h"
#include "core/ui/frmMain.h"


#include <memory>

bool RunStartupSequence(TfrmMain &main)
{
    if (!dmPartner)
        return false;
    dmPartner->StartTime = Now();
    try {
        dmPartner->ConnectToConfigRootOrExit();
        auto wait = std::make_unique<TfrmConnect>();
        wait->show();
        dmPartner->ConnectToCommonRootOrExit();
        dmPartner->SetGlobalSQLVariables();
        main.ShowEstateName(QString());
        return true;
    } catch (const ProgramEnd &) {
        return false;
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("Kritikus hiba az inicializáció során: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

void RunShutdownSequence(TfrmMain &)
{
    if (!dmPartner)
        return;
    dmPartner->CloseCurrentEstateDatabase();
    dmPartner->CloseCommonDatabase();
    dmPartner->CloseConfigDatabase();
    dmPartner->CleanUpFiles();
}
