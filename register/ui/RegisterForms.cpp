#include "register/ui/RegisterForms.h"

#include "core/ui/FormRegistry.h"
#include "register/ui/frmAlbetetek.h"
#include "register/ui/frmEgyediKotTorles.h"
#include "register/ui/frmEgyediKotelez.h"
#include "register/ui/frmFogyKot.h"
#include "register/ui/frmFogyasztasTetelek.h"
#include "register/ui/frmJogcim.h"
#include "register/ui/frmKamat.h"
#include "register/ui/frmKktgTetelek.h"
#include "register/ui/frmLeosztArany.h"

void RegisterRegisterForms()
{
    FormRegistry::Register(QStringLiteral("TfrmAlbetetek"), [](QWidget *parent) -> QWidget * { return new TfrmAlbetetek(parent); });
    FormRegistry::Register(QStringLiteral("TfrmEgyediKotelez"), [](QWidget *parent) -> QWidget * { return new TfrmEgyediKotelez(parent); });
    FormRegistry::Register(QStringLiteral("TfrmEgyediKotTorles"), [](QWidget *parent) -> QWidget * { return new TfrmEgyediKotTorles(parent); });
    FormRegistry::Register(QStringLiteral("TfrmFogyKot"), [](QWidget *parent) -> QWidget * { return new TfrmFogyKot(parent); });
    FormRegistry::Register(QStringLiteral("TfrmFogyasztasTetelek"), [](QWidget *parent) -> QWidget * { return new TfrmFogyasztasTetelek(parent); });
    FormRegistry::Register(QStringLiteral("TfrmJogcim"), [](QWidget *parent) -> QWidget * { return new TfrmJogcim(parent); });
    FormRegistry::Register(QStringLiteral("TfrmKamat"), [](QWidget *parent) -> QWidget * { return new TfrmKamat(parent); });
    FormRegistry::Register(QStringLiteral("TfrmKktgTetelek"), [](QWidget *parent) -> QWidget * { return new TfrmKktgTetelek(parent); });
    FormRegistry::Register(QStringLiteral("TfrmLeosztArany"), [](QWidget *parent) -> QWidget * { return new TfrmLeosztArany(parent); });
}
